#pragma once

#include <QString>
#include <QStringList>

#include <utility>
#include <variant>
#include <vector>

namespace ks {

class CTableColumn;
class CTableStyle;

/// The declared type of an event or procedure parameter.
enum class ValueType {
    TableColumn = 13,
    Text = 17,
    StringList = 18,
    StringArray = 19,
    TableStyle = 22,
};

/// Texts that a script reaches by index. An index outside the range reads as empty and is not
/// written.
class CStringContainer {
public:
    CStringContainer() = default;
    explicit CStringContainer(QStringList strings) : m_strings(std::move(strings)) {}

    [[nodiscard]] int GetCount() const { return static_cast<int>(m_strings.size()); }
    /// New texts are empty, extra ones are dropped. `count` is not negative.
    void SetCount(int count) { m_strings.resize(count); }

    [[nodiscard]] QString GetAt(int index) const { return m_strings.value(index); }
    void SetAt(int index, const QString& text) {
        if (index >= 0 && index < GetCount())
            m_strings[index] = text;
    }

    [[nodiscard]] QStringList& GetStrings() { return m_strings; }
    [[nodiscard]] const QStringList& GetStrings() const { return m_strings; }

private:
    QStringList m_strings;
};

/// A list whose length a script cannot change: the texts of a table row, the states of the servers.
class CStringListValue : public CStringContainer {
public:
    using CStringContainer::CStringContainer;
};

/// An array that a script may resize: the fields of a record.
class CStringArrayValue : public CStringContainer {
public:
    using CStringContainer::CStringContainer;
};

/// The value of one parameter. Texts and lists held by value travel with a queued event. A pointer
/// refers to an object of whoever runs the event at once and reads the script's changes afterwards;
/// it may be null.
using CValue = std::variant<QString, CStringListValue, CStringListValue*, CStringArrayValue*,
                            CTableStyle*, CTableColumn*>;

/// The values of an event's parameters, in the order of CEventHandler::GetParameters.
using CValueList = std::vector<CValue>;

} // namespace ks
