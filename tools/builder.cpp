#include "tools/builder.h"

#include "tools/builder/string_table.h"
#include "tools/builder/tags.h"

namespace ks::builder {
namespace {

constexpr int FIELD_KEY = 1;
constexpr int FIELD_SORTED = 2;

} // namespace

CDictionaryBuilder& CDictionaryBuilder::RawField(const std::string& name, int typeCode, int length,
                                                 int flags) {
    m_fields.push_back({name, typeCode, length, flags});
    return *this;
}

CDictionaryBuilder& CDictionaryBuilder::Key() {
    LastField().flags |= FIELD_KEY;
    return *this;
}

CDictionaryBuilder& CDictionaryBuilder::Sorted() {
    LastField().flags |= FIELD_SORTED;
    return *this;
}

CDictionaryBuilder& CDictionaryBuilder::HostValues(int first, int second) {
    LastField().hostValue1 = first;
    LastField().hostValue2 = second;
    return *this;
}

CDictionaryBuilder& CDictionaryBuilder::SortOrder(const std::vector<int>& fields) {
    Append(m_sortOrders, {tags::SORT_ORDER, fields.size()});
    Append(m_sortOrders, Words(fields.begin(), fields.end()));
    return *this;
}

Words CDictionaryBuilder::ToWords() const {
    Words words{tags::DICTIONARY, tags::NAME, m_name, tags::DICTIONARY_ID, m_id};
    for (const FieldRecord& field : m_fields) {
        Append(words, {tags::FIELD, field.name, field.typeCode, field.length, field.flags,
                       field.hostValue1, field.hostValue2});
    }
    Append(words, m_sortOrders);
    words.emplace_back(tags::END);
    return words;
}

int CConfigBuilder::CountedRecords::Add(const Words& record) {
    Append(words, record);
    return count++;
}

Words CConfigBuilder::CountedRecords::ToWords() const {
    Words section{count};
    Append(section, words);
    return section;
}

CConfigBuilder& CConfigBuilder::Version(int major, int minor, int release, int build) {
    m_version = {major, minor, release, build};
    return *this;
}

CFormBuilder& CConfigBuilder::Form(int id, const std::string& caption) {
    m_startForm = m_startForm.value_or(id);
    return m_forms.emplace_back(id, caption);
}

CConfigBuilder& CConfigBuilder::StartWith(int form) {
    m_startForm = form;
    return *this;
}

CDictionaryBuilder& CConfigBuilder::Dictionary(int id, const std::string& name) {
    return m_dictionaries.emplace_back(id, name);
}

Operand CConfigBuilder::Variable(int id, const std::string& name) {
    m_variables.Add({id, name});
    return Var(id);
}

Operand CConfigBuilder::Formula(const std::string& name, const std::vector<Step>& steps) {
    Words record{name, steps.size()};
    for (size_t number = 0; number < steps.size(); ++number) {
        record.emplace_back(number);
        Append(record, steps[number].words);
    }
    return FormulaAt(m_formulas.Add(record));
}

int CConfigBuilder::Procedure(const std::string& name, const std::vector<Parameter>& parameters,
                              const Actions& body) {
    Words record{name, parameters.size()};
    for (const Parameter& parameter : parameters)
        Append(record, {parameter.byReference, parameter.name});
    record.emplace_back(body.size());
    for (const Action& action : body)
        Append(record, action.words);
    return m_procedures.Add(record);
}

CConfigBuilder& CConfigBuilder::Picture(int id, const std::string& bytes) {
    ++m_pictureCount;
    m_pictures += LittleEndian({static_cast<uint32_t>(id), static_cast<uint32_t>(bytes.size())});
    m_pictures += bytes;
    return *this;
}

ConfigFile CConfigBuilder::Build() const {
    CStringTable strings;
    ConfigFile file{.version = m_version};
    for (const CDictionaryBuilder& dictionary : m_dictionaries)
        file.objects += strings.Encode(dictionary.ToWords());
    for (const CFormBuilder& form : m_forms) {
        file.objects += strings.Encode({tags::FORM, tags::START_FORM, form.GetId() == m_startForm});
        file.objects += strings.Encode(form.ToWords()) + strings.Encode({tags::END});
    }
    file.pictures = LittleEndian({m_pictureCount}) + m_pictures;
    file.formulas = strings.Encode(m_formulas.ToWords());
    file.procedures = strings.Encode(m_procedures.ToWords());
    file.variables = strings.Encode(m_variables.ToWords());
    file.strings = strings.Bytes();
    return file;
}

} // namespace ks::builder
