#pragma once

#include <QString>
#include <QStringView>

namespace ks {

enum class CalculatorOperation { None, Add, Subtract, Divide, Multiply, Repeat };

/// A desk calculator without its window. The display always shows a number with a decimal point,
/// or an error; after an error only ClearEntry and ClearAll do anything.
class CCalculator {
public:
    explicit CCalculator(double value = 0) : m_accumulator(value) { ShowNumber(value); }

    [[nodiscard]] const QString& GetDisplay() const { return m_display; }
    /// As displayed, so rounded to six places.
    [[nodiscard]] double GetValue() const;
    [[nodiscard]] bool HasError() const { return m_error; }
    /// The operator that was pressed last; "=" and ClearEntry leave it.
    [[nodiscard]] CalculatorOperation GetShownOperation() const { return m_shownOperation; }
    [[nodiscard]] bool HasMemory() const { return m_hasMemory; }

    /// A digit, "." or ",", or a backspace; any other character does nothing.
    void Type(QChar character);
    void ChangeSign();
    /// Also drops the pending operation.
    void ClearEntry();
    /// The memory too.
    void ClearAll();

    /// Completes the pending operation, or replaces it when no operand has come since.
    void Operator(CalculatorOperation operation);
    /// Pressed again, it repeats the last operation on the last result.
    void Equals();
    void SquareRoot();
    /// That many percent of the left operand.
    void Percent();
    void Reciprocal();

    void MemoryClear();
    void MemoryRecall();
    void MemoryStore();
    void MemoryAdd();

private:
    struct Calculation {
        double left = 0;
        CalculatorOperation operation = CalculatorOperation::None;
        double right = 0;
    };

    void TypeDigitOrPoint(QChar character);
    void Backspace();
    /// Makes the result the accumulator and shows it; false after showing an error.
    bool Compute(const Calculation& calculation);
    void ShowNumber(double value);
    /// The result of a function key: complete, and good as a right operand.
    void ShowOperand(double value);
    void ShowError(QStringView text);
    void AwaitOperand(CalculatorOperation pending);

    QString m_display;
    double m_accumulator;
    CalculatorOperation m_pending = CalculatorOperation::None;
    CalculatorOperation m_shownOperation = CalculatorOperation::None;
    /// What "=" does next while the repeat is pending.
    Calculation m_repeat;
    double m_memory = 0;
    bool m_hasMemory = false;
    /// Digits go after the point.
    bool m_inFraction = false;
    /// The next digit starts a new number.
    bool m_newNumber = true;
    /// A number has been typed, computed or recalled since the last operator.
    bool m_hasOperand = false;
    bool m_error = false;
};

} // namespace ks
