#pragma once

#include "base/numbers.h"
#include "script/formula/evaluator.h"

#include <QString>
#include <QVarLengthArray>

#include <cstdint>
#include <variant>

namespace ks {

/// The arguments of one call. An operand is read only when, and each time, the built-in asks for
/// it.
class CBuiltinCall {
public:
    explicit CBuiltinCall(CFormulaHost& host) : m_host(host) {}

    /// Both keep a reference.
    void Add(const COperand& operand) { m_arguments.push_back(&operand); }
    void Add(const QString& earlierResult) { m_arguments.push_back(&earlierResult); }

    [[nodiscard]] int Count() const { return static_cast<int>(m_arguments.size()); }
    [[nodiscard]] QString Text(int position) const;
    [[nodiscard]] int64_t Integer(int position) const { return ParseInt64(Text(position)); }
    [[nodiscard]] double Real(int position) const { return ParseDouble(Text(position)); }

    /// A real result, with the script's decimal places and no trailing zeros.
    [[nodiscard]] QString FormatNumber(double value) const {
        return DoubleToShortText(value, m_host.GetDecimalPlaces());
    }

private:
    CFormulaHost& m_host;
    QVarLengthArray<std::variant<const COperand*, const QString*>, 4> m_arguments;
};

/// One operator or function of the formula language.
struct FormulaBuiltin {
    int id;
    int minArguments;
    int maxArguments;
    /// Never fails: a text that is no number counts as 0.
    QString (*compute)(const CBuiltinCall& call);
};

/// Null when no built-in has the id.
[[nodiscard]] const FormulaBuiltin* FindFormulaBuiltin(int id);

} // namespace ks
