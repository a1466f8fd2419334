#include "script/config/object_reader.h"

#include "data/db/dict_structure.h"
#include "forms/model/component.h"
#include "forms/model/form.h"
#include "script/config/config_stream.h"
#include "script/config/form_tags.h"
#include "script/config/script_reader.h"

#include <utility>

namespace ks {
namespace {

constexpr int OBJECT_TAG_DICTIONARY = 9000;
constexpr int OBJECT_TAG_FORM = 9001;
constexpr int OBJECT_TAG_COMPONENT = 9100;

enum DictionaryTag {
    DICTIONARY_TAG_NAME = 12063,
    DICTIONARY_TAG_FIELD = 15001,
    DICTIONARY_TAG_ID = 15002,
    DICTIONARY_TAG_UNUSED_WORD_1 = 15003,
    DICTIONARY_TAG_UNUSED_WORD_2 = 15004,
    DICTIONARY_TAG_SORT_ORDER = 15005,
    DICTIONARY_TAG_UNUSED_MARK_1 = 15006,
    DICTIONARY_TAG_UNUSED_MARK_2 = 15007,
};

constexpr int kFirstFieldTypeCode = 15101;
constexpr DictFieldType kFieldTypesByCode[] = {
    DictFieldType::Integer,  DictFieldType::UnsignedInteger, DictFieldType::Text,
    DictFieldType::Real,     DictFieldType::AutoIncrement,   DictFieldType::UnsignedReal,
    DictFieldType::DateTime,
};

constexpr QStringView kUnknownObject = u"Неизвестный объект: %d, позиция: %d";
constexpr QStringView kUnknownFormTag = u"Неизвестное свойство формы %i, позиция: %d";
constexpr QStringView kUnknownComponentTag = u"Неизвестное свойство компонента %i, позиция: %d";
constexpr QStringView kUnknownFunction = u"Неизвестная функция %i, позиция: %d";

/// Descends through the records. Every failure fails the stream, which ends all levels at once.
class CObjectReader {
public:
    explicit CObjectReader(CConfigStream& stream) : m_stream(stream) {}

    ConfigFailure Read(std::vector<std::unique_ptr<CForm>>& forms, CDictStructure& dictionaries) {
        while (NextTag()) {
            if (m_tag == OBJECT_TAG_FORM)
                ReadForm(forms);
            else if (m_tag == OBJECT_TAG_DICTIONARY)
                ReadDictionary(dictionaries.tables.emplace_back());
            else
                RefuseTag(kUnknownObject);
        }
        if (!m_failure && !m_stream.Ok())
            return FormatError();
        return m_failure;
    }

private:
    bool NextTag() {
        if (m_stream.AtEnd())
            return false;
        m_tag = m_stream.ReadInt();
        m_positionAfterTag = m_stream.Position();
        return m_stream.Ok();
    }

    void RefuseTag(QStringView message, bool inCommand = false) {
        m_failure = ConfigError{FormatTranslated(message, m_tag, m_positionAfterTag), inCommand};
        m_stream.Fail();
    }

    /// Calls `readTag` for each tag of a record. False when the record is not closed.
    template <typename ReadTag>
    bool ReadUntilEnd(ReadTag readTag) {
        while (NextTag()) {
            if (m_tag == CONFIG_TAG_END)
                return true;
            readTag();
        }
        return false;
    }

    void ReadForm(std::vector<std::unique_ptr<CForm>>& forms) {
        auto form = std::make_unique<CForm>();
        const bool closed = ReadUntilEnd([&] {
            if (m_tag == OBJECT_TAG_COMPONENT)
                ReadComponent(*form);
            else
                ReadPropertyOrActions(*form, kUnknownFormTag);
        });
        if (closed) {
            form->BuildTabOrder();
            forms.push_back(std::move(form));
        }
    }

    void ReadComponent(CForm& form) {
        auto component = std::make_unique<CComponent>();
        if (ReadUntilEnd([&] { ReadPropertyOrActions(*component, kUnknownComponentTag); }))
            form.AddComponent(std::move(component));
    }

    template <typename Owner>
    void ReadPropertyOrActions(Owner& owner, QStringView unknownTag) {
        if (ReadProperty(m_stream, m_tag, owner.Properties()))
            return;
        const std::optional<EventKind> event = EventOfTag(m_tag);
        if (CEventHandler* list = event ? owner.FindEventHandlers(*event) : nullptr)
            ReadActionList(*list);
        else
            RefuseTag(unknownTag);
    }

    void ReadActionList(CEventHandler& list) {
        ReadUntilEnd([&] {
            ReadCommand(m_stream, m_tag, list);
            if (!m_stream.Ok())
                RefuseTag(kUnknownFunction, /*inCommand=*/true);
        });
    }

    void ReadDictionary(CDictTableDesc& table) {
        ReadUntilEnd([&] {
            switch (m_tag) {
            case DICTIONARY_TAG_NAME: table.name = m_stream.ReadString(); break;
            case DICTIONARY_TAG_ID: table.id = m_stream.ReadInt(); break;
            case DICTIONARY_TAG_FIELD: table.fields.push_back(ReadField()); break;
            case DICTIONARY_TAG_SORT_ORDER: table.indexes.push_back(ReadSortOrder()); break;
            case OBJECT_TAG_RESERVED_BLOCK: m_stream.Skip(kReservedBlockSize); break;
            case DICTIONARY_TAG_UNUSED_WORD_1:
            case DICTIONARY_TAG_UNUSED_WORD_2: m_stream.ReadInt(); break;
            case DICTIONARY_TAG_UNUSED_MARK_1:
            case DICTIONARY_TAG_UNUSED_MARK_2: break;
            default: RefuseTag(kUnknownFunction);
            }
        });
    }

    CDictFieldDesc ReadField() {
        // An unknown type code repeats the type and length of the field before it, even across
        // dictionaries; the file's first field has nothing to repeat.
        CDictFieldDesc& field = m_lastField;
        field.name = m_stream.ReadString();
        const int typeIndex = static_cast<int16_t>(m_stream.ReadInt()) - kFirstFieldTypeCode;
        const auto length = static_cast<int16_t>(m_stream.ReadInt());
        if (typeIndex >= 0 && typeIndex < std::ssize(kFieldTypesByCode)) {
            field.type = kFieldTypesByCode[typeIndex];
            field.length = length;
        } else if (field.type == DictFieldType::Unknown) {
            m_stream.Fail();
        }
        // The sign is extended, and databases in the field have stored it so.
        field.flags =
            static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(m_stream.ReadInt())));
        field.hostValue1 = m_stream.ReadInt();
        field.hostValue2 = m_stream.ReadInt();
        return field;
    }

    CDictIndexDesc ReadSortOrder() {
        CDictIndexDesc order;
        m_stream.ReadList(
            [&] { order.fields.push_back(static_cast<uint8_t>(m_stream.ReadInt())); });
        return order;
    }

    CConfigStream& m_stream;
    int m_tag = 0;
    size_t m_positionAfterTag = 0;
    CDictFieldDesc m_lastField;
    /// Empty also when the stream merely ran out.
    ConfigFailure m_failure;
};

} // namespace

ConfigFailure ReadObjectSection(CConfigStream& stream, std::vector<std::unique_ptr<CForm>>& forms,
                                CDictStructure& dictionaries) {
    return CObjectReader(stream).Read(forms, dictionaries);
}

} // namespace ks
