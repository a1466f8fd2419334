#pragma once

#include "script/model/operand.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <functional>

namespace ks {

/// Text holds a text, Expression an operand, and every other kind a 32-bit number: a plain one,
/// one of a list of named choices, or (the ...Ref kinds) the id of an object.
enum class ArgumentKind : std::int32_t {
    Integer = 1,
    Text = 2,
    Expression = 3,
    SoundType = 4,
    Operation = 5,
    FilterType = 6,
    Comparison = 7,
    DataType = 8,
    DateFormat = 9,
    Availability = 10,
    Icon = 11,
    SearchDirection = 12,
    KeyboardAction = 13,
    LoopType = 14,
    WriteMode = 15,
    Visibility = 16,
    YesNo = 17,
    Consider = 18,
    ConnectAction = 19,
    BlockingMode = 20,
    Alignment = 21,
    BarcodeType = 22,
    BarcodeWidth = 23,
    DictionaryRef = 24,
    ComponentRef = 25,
    FormRef = 26,
    VariableRef = 27,
    RebootType = 28,
    HttpMethod = 29,
};

/// One declared argument of a command.
struct ArgumentDescriptor {
    ArgumentKind kind;
    QStringView name; ///< As the user log shows it, untranslated.
};

/// Describes an operand for the user log, with or without its current value.
using OperandDescriber = std::function<QString(const COperand& operand, bool withValue)>;

/// One argument of a command as the configuration gives it. Only the value that belongs to its
/// kind is used; the others stay -1, empty and OperandKind::None.
class CArgument {
public:
    /// The descriptor must outlive the argument.
    explicit CArgument(const ArgumentDescriptor& descriptor) : m_descriptor(&descriptor) {}

    [[nodiscard]] ArgumentKind GetKind() const { return m_descriptor->kind; }
    [[nodiscard]] QStringView GetName() const { return m_descriptor->name; }

    /// A choice is handed on as it is stored, even if it has no name.
    [[nodiscard]] int GetIntValue() const { return m_intValue; }
    [[nodiscard]] const QString& GetTextValue() const { return m_textValue; }
    /// Of kind OperandKind::None when the configuration left the argument empty.
    [[nodiscard]] const COperand& GetOperand() const { return m_operand; }

    void SetIntValue(int value) { m_intValue = value; }
    void SetTextValue(QString text);
    void SetOperand(COperand operand);

    /// The value as the user log shows it; "<описание недоступно>" for a choice without a name.
    [[nodiscard]] QString GetDisplayText(const OperandDescriber& describe) const;

private:
    const ArgumentDescriptor* m_descriptor;
    int m_intValue = -1;
    QString m_textValue;
    COperand m_operand;
};

} // namespace ks
