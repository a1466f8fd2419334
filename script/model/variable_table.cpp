#include "script/model/variable_table.h"

#include "base/code_pages.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace ks {
namespace {

constexpr std::string_view kMarker = "%vid";
constexpr std::size_t kReferenceLength = kMarker.size() + 2;
constexpr int kMaxReplacements = 1000;

struct Reference {
    std::size_t position;
    int id;
};

template <typename Char>
std::optional<Reference> FindReference(std::basic_string_view<Char> text, std::size_t from) {
    const auto isDigit = [](Char unit) { return unit >= '0' && unit <= '9'; };
    for (std::size_t at = from; at + kReferenceLength <= text.size(); ++at) {
        if (!std::equal(kMarker.begin(), kMarker.end(), text.begin() + at))
            continue;
        const Char tens = text[at + kMarker.size()];
        const Char ones = text[at + kMarker.size() + 1];
        if (isDigit(tens) && isDigit(ones))
            return Reference{at, (tens - '0') * 10 + (ones - '0')};
    }
    return std::nullopt;
}

std::u16string_view UnitsOf(QStringView text) {
    return {text.utf16(), static_cast<std::size_t>(text.size())};
}

} // namespace

void CVariableTable::Add(CVariable variable) {
    const int id = variable.id;
    m_variables.insert_or_assign(id, std::move(variable));
}

CVariable& CVariableTable::Get(int id) {
    CVariable& variable = m_variables[id];
    variable.id = id;
    return variable;
}

const CVariable* CVariableTable::Find(int id) const {
    const auto found = m_variables.find(id);
    return found != m_variables.end() ? &found->second : nullptr;
}

Result CVariableTable::SubstituteVariablesInText(QString& text) {
    std::size_t from = 0;
    for (int replacements = 0;; ++replacements) {
        const std::optional<Reference> reference = FindReference(UnitsOf(text), from);
        if (!reference)
            return RESULT_OK;
        if (replacements == kMaxReplacements)
            return RESULT_SUBSTITUTION_LIMIT;
        text.replace(static_cast<qsizetype>(reference->position), kReferenceLength,
                     Get(reference->id).value);
        // The value may complete a reference that begins just before it.
        from = reference->position - std::min(reference->position, kReferenceLength - 1);
    }
}

std::string CVariableTable::SubstituteVariables(std::string_view bytes) const {
    std::string result;
    while (const std::optional<Reference> reference = FindReference(bytes, 0)) {
        result += bytes.substr(0, reference->position);
        if (const CVariable* variable = Find(reference->id))
            result += WideToAnsi(variable->value);
        bytes.remove_prefix(reference->position + kReferenceLength);
    }
    return result += bytes;
}

} // namespace ks
