#include "shell/dialogs/calculator.h"

#include "base/numbers.h"
#include "base/translate.h"

#include <cmath>

namespace ks {
namespace {

using enum CalculatorOperation;

constexpr int kDisplayDecimals = 6;
constexpr QStringView kZero = u"0.";

} // namespace

double CCalculator::GetValue() const {
    return ParseDouble(m_display);
}

void CCalculator::Type(QChar character) {
    if (m_error)
        return;
    if ((character >= u'0' && character <= u'9') || character == u'.' || character == u',')
        TypeDigitOrPoint(character);
    else if (character == u'\b' && !m_newNumber)
        Backspace();
}

void CCalculator::TypeDigitOrPoint(QChar character) {
    if (m_newNumber)
        ShowNumber(0);
    m_newNumber = false;
    m_hasOperand = true;

    if (!character.isDigit())
        m_inFraction = true;
    else if (m_inFraction)
        m_display.append(character);
    else if (m_display == kZero)
        m_display[0] = character;
    else
        m_display.insert(m_display.size() - 1, character);
}

void CCalculator::Backspace() {
    if (m_display.size() == (m_display.startsWith(u'-') ? 3 : 2)) {
        ShowNumber(0);
    } else if (m_display.endsWith(u'.')) {
        m_display.remove(m_display.size() - 2, 1);
        m_inFraction = false;
    } else {
        m_display.chop(1);
    }
}

void CCalculator::ChangeSign() {
    if (m_error || m_display == kZero)
        return;
    if (m_display.startsWith(u'-'))
        m_display.remove(0, 1);
    else
        m_display.prepend(u'-');
}

void CCalculator::ClearEntry() {
    ShowNumber(0);
    m_pending = None;
    m_newNumber = false;
    m_error = false;
}

void CCalculator::ClearAll() {
    *this = CCalculator();
    ClearEntry();
}

void CCalculator::Operator(CalculatorOperation operation) {
    if (m_error)
        return;
    if (m_pending == None || !m_hasOperand) {
        m_accumulator = GetValue();
    } else if (m_pending == Repeat) {
        m_accumulator = GetValue();
        ShowNumber(m_accumulator);
    } else if (!Compute({m_accumulator, m_pending, GetValue()})) {
        return;
    }
    AwaitOperand(operation);
    m_shownOperation = operation;
}

void CCalculator::Equals() {
    if (m_error || m_pending == None)
        return;
    if (m_pending != Repeat)
        m_repeat = {m_accumulator, m_pending, GetValue()};
    if (!Compute(m_repeat))
        return;
    m_repeat.left = m_accumulator;
    AwaitOperand(Repeat);
}

bool CCalculator::Compute(const Calculation& calculation) {
    const auto [left, operation, right] = calculation;
    if (operation == Divide && right == 0) {
        ShowError(u"Нельзя делить на нуль!");
        return false;
    }
    switch (operation) {
    case Add: m_accumulator = left + right; break;
    case Subtract: m_accumulator = left - right; break;
    case Multiply: m_accumulator = left * right; break;
    default: m_accumulator = left / right; break;
    }
    ShowNumber(m_accumulator);
    return true;
}

void CCalculator::SquareRoot() {
    if (m_error)
        return;
    if (GetValue() < 0)
        ShowError(u"Ариф. корень из отриц. числа");
    else
        ShowOperand(std::sqrt(GetValue()));
}

void CCalculator::Percent() {
    if (!m_error)
        ShowOperand(m_accumulator * GetValue() * 0.01);
}

void CCalculator::Reciprocal() {
    if (m_error)
        return;
    if (GetValue() == 0)
        ShowError(u"На нуль делить нельзя");
    else
        ShowOperand(1 / GetValue());
}

void CCalculator::MemoryClear() {
    if (m_error)
        return;
    m_memory = 0;
    m_hasMemory = false;
}

void CCalculator::MemoryRecall() {
    if (m_error)
        return;
    ShowNumber(m_memory);
    m_hasOperand = true;
}

void CCalculator::MemoryStore() {
    MemoryClear();
    MemoryAdd();
}

void CCalculator::MemoryAdd() {
    if (m_error)
        return;
    m_memory += GetValue();
    m_hasMemory = true;
}

void CCalculator::ShowNumber(double value) {
    m_display = DoubleToShortText(value, kDisplayDecimals);
    m_inFraction = m_display.contains(u'.');
    if (!m_inFraction)
        m_display.append(u'.');
}

void CCalculator::ShowOperand(double value) {
    ShowNumber(value);
    m_newNumber = true;
    m_hasOperand = true;
}

void CCalculator::ShowError(QStringView text) {
    m_display = Translate(text);
    m_error = true;
}

void CCalculator::AwaitOperand(CalculatorOperation pending) {
    m_pending = pending;
    m_newNumber = true;
    m_hasOperand = false;
}

} // namespace ks
