#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <span>
#include <vector>

namespace ks {

/// What an operand names. A configuration may store any other number here too: the kind of an
/// event-parameter operand is the id of a property.
enum class OperandKind : std::int32_t {
    None = -1,           ///< An argument that the configuration left empty.
    Constant = 0,        ///< name: the text.
    Component = 1,       ///< id: a component of the current form; index: which of its values.
    Variable = 2,        ///< id: the variable.
    DictionaryField = 3, ///< id: the dictionary; index: the field number.
    Macro = 4,           ///< id: a component of the current form; index: an event.
    Form = 5,            ///< id: the form; index: an event.
    SystemConstant = 6,  ///< id: the constant; index: its stored value, where it has one.
    SystemVariable = 7,  ///< id: the variable.
    Formula = 9,         ///< id: the formula's position in the configuration.
    Constant10 = 10,     ///< Behaves as Constant, but has no name in descriptions.
    Constant11 = 11,     ///< Likewise.
    Font = 15,           ///< name: face; id: height; index: flags; kFontColorSlot: colour.
    Color = 16,          ///< id: the colour, 0x00BBGGRR.
    Dictionary = 1100,   ///< id: the dictionary.
};

/// The kind's short name for descriptions, untranslated; "<неизвестный объект>" if it has none.
[[nodiscard]] QStringView OperandKindName(OperandKind kind);

/// Names something that a command or a formula reads or writes; it holds no value of its own.
/// A plain value: copies are deep.
///
/// The numbers also form one sequence of slots: 0 is the kind, 1 the id, 2 the index, and 3 and
/// up are extra.
class COperand {
public:
    static constexpr int kFontColorSlot = 3;

    COperand() = default;
    COperand(OperandKind kind, int id, int index = -1, QString name = {});

    [[nodiscard]] OperandKind GetKind() const { return m_kind; }
    [[nodiscard]] int GetId() const { return m_id; }
    [[nodiscard]] int GetIndex() const { return m_index; }
    [[nodiscard]] const QString& GetName() const { return m_name; }
    void SetKind(OperandKind kind) { m_kind = kind; }
    void SetId(int id) { m_id = id; }
    void SetIndex(int index) { m_index = index; }
    void SetName(QString name);

    /// Looks at the kind alone, so ask IsEventParameter first.
    [[nodiscard]] bool IsConstant() const {
        return m_kind == OperandKind::Constant || m_kind == OperandKind::Constant10 ||
               m_kind == OperandKind::Constant11;
    }

    /// True when this names a parameter of the running event or user procedure. If that parameter
    /// is an object, slot 0 is the id of one of its properties.
    [[nodiscard]] bool IsEventParameter() const { return m_isEventParameter; }
    /// The parameter's position; -1 for any other operand.
    [[nodiscard]] int GetEventParameterIndex() const { return m_eventParameterIndex; }
    void SetEventParameter(int position);

    /// At least 3.
    [[nodiscard]] int GetSlotCount() const;
    /// -1 for a slot that does not exist.
    [[nodiscard]] int GetSlot(int slot) const;
    /// Missing slots before it are added as -1. A negative slot is ignored.
    void SetSlot(int slot, int value);

    /// The operands that an indexed property takes its index from.
    [[nodiscard]] std::span<const COperand> GetArguments() const { return m_arguments; }
    /// Null outside the list.
    [[nodiscard]] const COperand* GetArgument(int position) const;
    void AddArgument(COperand argument);

    bool operator==(const COperand&) const = default;

private:
    OperandKind m_kind = OperandKind::None;
    int m_id = -1;
    int m_index = -1;
    int m_eventParameterIndex = -1;
    bool m_isEventParameter = false;
    QString m_name;
    std::vector<int> m_extraSlots;
    std::vector<COperand> m_arguments;
};

} // namespace ks
