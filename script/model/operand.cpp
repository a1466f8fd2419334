#include "script/model/operand.h"

#include <utility>

namespace ks {
namespace {

constexpr int kFirstExtraSlot = 3;

struct OperandKindInfo {
    OperandKind kind;
    QStringView shortName;
};

constexpr OperandKindInfo kOperandKinds[] = {
    {OperandKind::Constant, u"Конст"},
    {OperandKind::Component, u"Кмп"},
    {OperandKind::Variable, u"Пер"},
    {OperandKind::DictionaryField, u"ПолеСпр"},
    {OperandKind::Macro, u"Мак"},
    {OperandKind::Form, u"Фрм"},
    {OperandKind::SystemConstant, u"СистКонст"},
    {OperandKind::SystemVariable, u"СистПер"},
    {OperandKind::Dictionary, u"Спр"},
    {OperandKind::Formula, u"Формула"},
    {OperandKind::Font, u"Шрифт"},
    {OperandKind::Color, u"Цвет"},
};

} // namespace

QStringView OperandKindName(OperandKind kind) {
    for (const OperandKindInfo& row : kOperandKinds) {
        if (row.kind == kind)
            return row.shortName;
    }
    return u"<неизвестный объект>";
}

COperand::COperand(OperandKind kind, int id, int index, QString name)
    : m_kind(kind), m_id(id), m_index(index), m_name(std::move(name)) {}

void COperand::SetName(QString name) {
    m_name = std::move(name);
}

void COperand::SetEventParameter(int position) {
    m_isEventParameter = true;
    m_eventParameterIndex = position;
}

int COperand::GetSlotCount() const {
    return kFirstExtraSlot + static_cast<int>(m_extraSlots.size());
}

int COperand::GetSlot(int slot) const {
    if (slot < 0 || slot >= GetSlotCount())
        return -1;
    if (slot >= kFirstExtraSlot)
        return m_extraSlots[static_cast<std::size_t>(slot - kFirstExtraSlot)];
    const int fixedSlots[kFirstExtraSlot] = {static_cast<int>(m_kind), m_id, m_index};
    return fixedSlots[slot];
}

void COperand::SetSlot(int slot, int value) {
    if (slot == 0) {
        m_kind = static_cast<OperandKind>(value);
    } else if (slot == 1) {
        m_id = value;
    } else if (slot == 2) {
        m_index = value;
    } else if (slot >= kFirstExtraSlot) {
        const auto extra = static_cast<std::size_t>(slot - kFirstExtraSlot);
        if (extra >= m_extraSlots.size())
            m_extraSlots.resize(extra + 1, -1);
        m_extraSlots[extra] = value;
    }
}

const COperand* COperand::GetArgument(int position) const {
    if (position < 0 || position >= std::ssize(m_arguments))
        return nullptr;
    return &m_arguments[static_cast<std::size_t>(position)];
}

void COperand::AddArgument(COperand argument) {
    m_arguments.push_back(std::move(argument));
}

} // namespace ks
