#pragma once

#include "base/result.h"
#include "script/formula/formula.h"
#include "script/model/operand.h"

#include <QString>

namespace ks {

/// What a formula needs of the running configuration.
class CFormulaHost {
public:
    /// The operand's value. A read that fails gives an empty text and does not stop the formula.
    /// For an operand that is itself a formula, the host calls the same evaluator again.
    [[nodiscard]] virtual QString ReadFormulaArgument(const COperand& operand) = 0;
    /// Digits after the point in real results.
    [[nodiscard]] virtual int GetDecimalPlaces() const = 0;

protected:
    ~CFormulaHost() = default;
};

class CFormulaEvaluator {
public:
    /// How deep formulas may name formulas.
    static constexpr int kMaxDepth = 64;

    /// `text` becomes the last operation's result; it is empty for a formula without operations and
    /// after a failure. Nesting beyond kMaxDepth fails every evaluation in progress with
    /// RESULT_FORMULA_NO_RESULT, since a formula that names itself twice would otherwise never end.
    [[nodiscard]] Result Evaluate(const CFormulaList& formula, CFormulaHost& host, QString& text);

private:
    [[nodiscard]] Result Run(const CFormulaList& formula, CFormulaHost& host, QString& text) const;

    int m_depth = 0;
    bool m_tooDeep = false;
};

} // namespace ks
