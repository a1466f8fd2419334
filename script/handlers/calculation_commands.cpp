// Вычислить, СлучайноеЧисло, the calculator and the commands that give a date or an error as text.

#include "shell/runtime_view.h"

#include "base/date_time.h"
#include "base/numbers.h"
#include "base/translate.h"
#include "platform/clock.h"
#include "script/handlers/command_call.h"
#include "shell/dialogs/calculator_dialog.h"

#include <QRandomGenerator>

#include <cstdint>
#include <cstdlib>

namespace ks {
namespace {

/// Of every real that a command writes, whatever the script has set for formulas.
constexpr int kResultDecimals = 3;

enum class Operation { Add, Join, Subtract, Multiply, Divide };

/// Exact, and saturating at the limits of 64 bits.
int64_t Apply(Operation operation, int64_t x, int64_t y) {
    int64_t result = 0;
    const auto limit = [](bool negative) { return negative ? INT64_MIN : INT64_MAX; };
    switch (operation) {
    case Operation::Add: return __builtin_add_overflow(x, y, &result) ? limit(x < 0) : result;
    case Operation::Subtract: return __builtin_sub_overflow(x, y, &result) ? limit(x < 0) : result;
    case Operation::Multiply:
        return __builtin_mul_overflow(x, y, &result) ? limit((x < 0) != (y < 0)) : result;
    default: return y == 0 ? 0 : x == INT64_MIN && y == -1 ? INT64_MAX : x / y;
    }
}

double Apply(Operation operation, double x, double y) {
    switch (operation) {
    case Operation::Add: return x + y;
    case Operation::Subtract: return x - y;
    case Operation::Multiply: return x * y;
    default: return y == 0 ? 0 : x / y;
    }
}

/// A number without a point is an integer, even when an exponent follows it.
double ToReal(const QString& text) {
    return text.contains(u'.') ? ParseDouble(text) : static_cast<double>(ParseInt64(text));
}

QString Calculate(Operation operation, const QString& x, const QString& y) {
    if (operation == Operation::Join)
        return x + y;
    if (x.contains(u'.') || y.contains(u'.'))
        return DoubleToText(Apply(operation, ToReal(x), ToReal(y)), kResultDecimals);
    return Int64ToText(Apply(operation, ParseInt64(x), ParseInt64(y)));
}

} // namespace

bool CRuntimeView::CmdCalculate(CCommandCall& call) {
    enum { kResult, kOperation, kX, kY };
    QString x;
    QString y;
    if (!call.Read(kX, x) || !call.Read(kY, y))
        return false;
    const auto operation = call.Choice<Operation>(kOperation);
    if (operation < Operation::Add || operation > Operation::Divide)
        return call.Fail(RESULT_INVALID_OPERATION_TYPE);

    const QString result = Calculate(operation, x, y);
    call.LogValue(u"Результат", result);
    return call.Write(kResult, result);
}

bool CRuntimeView::CmdShowCalculator(CCommandCall& call) {
    enum { kResult, kValue };
    QString value;
    if (!call.Read(kValue, value))
        return false;
    CCalculatorDialog calculator(ParseDouble(value));
    if (RunModalDialog(calculator) != IDOK)
        return call.Report(RESULT_VALUE_NOT_SET);
    return call.Write(kResult, DoubleToText(calculator.GetValue(), kResultDecimals));
}

bool CRuntimeView::CmdRandomNumber(CCommandCall& call) {
    enum { kResult, kMaximum };
    int maximum = 0;
    if (!call.Read(kMaximum, maximum))
        return false;
    const qint64 count = std::abs(qint64{maximum} + 1);
    return call.Write(kResult, count > 0 ? QRandomGenerator::global()->bounded(count) : 0);
}

bool CRuntimeView::CmdGetDateTime(CCommandCall& call) {
    enum { kResult, kStyle, kDateSeparator, kTimeSeparator };
    const DateTimeFormat format{call.Choice<DateStyle>(kStyle), call.Literal(kDateSeparator),
                                call.Literal(kTimeSeparator)};
    return call.Write(kResult, FormatDateTime(ToDateValue(platform::LocalTime()), format));
}

bool CRuntimeView::CmdGetErrorText(CCommandCall& call) {
    enum { kCode, kResult };
    Result code = RESULT_OK;
    return call.Read(kCode, code) && call.Write(kResult, Translate(ResultText(code)));
}

} // namespace ks
