#include "script/formula/evaluator.h"

#include "script/formula/builtins.h"

#include <QVarLengthArray>

#include <utility>

namespace ks {
namespace {

using ResultStack = QVarLengthArray<QString, 8>;

/// Replaces the results that the operation takes by its own.
Result Apply(const CFormula& operation, CFormulaHost& host, ResultStack& results) {
    CBuiltinCall call(host);
    qsizetype kept = results.size();
    for (const CFormulaItem& item : operation.items) {
        if (item.operand)
            call.Add(*item.operand);
        else if (kept > 0)
            call.Add(results[--kept]);
        else
            return RESULT_FORMULA_STACK_EMPTY;
    }

    const FormulaBuiltin* builtin = FindFormulaBuiltin(operation.functionId);
    if (!builtin)
        return RESULT_FORMULA_UNKNOWN_OPERATION;
    if (call.Count() < builtin->minArguments)
        return RESULT_FORMULA_TOO_FEW_ARGUMENTS;
    if (call.Count() > builtin->maxArguments)
        return RESULT_FORMULA_TOO_MANY_ARGUMENTS;

    QString result = builtin->compute(call);
    results.resize(kept);
    results.push_back(std::move(result));
    return RESULT_OK;
}

} // namespace

Result CFormulaEvaluator::Evaluate(const CFormulaList& formula, CFormulaHost& host, QString& text) {
    text.clear();
    if (m_depth == kMaxDepth)
        m_tooDeep = true;
    if (m_tooDeep)
        return RESULT_FORMULA_NO_RESULT;

    ++m_depth;
    const Result result = Run(formula, host, text);
    if (--m_depth == 0)
        m_tooDeep = false;
    return result;
}

Result CFormulaEvaluator::Run(const CFormulaList& formula, CFormulaHost& host,
                              QString& text) const {
    ResultStack results;
    for (const CFormula& operation : formula.operations) {
        const Result result = Apply(operation, host, results);
        if (m_tooDeep)
            return RESULT_FORMULA_NO_RESULT;
        if (result != RESULT_OK)
            return result;
    }
    if (!results.isEmpty())
        text = std::move(results.back());
    return RESULT_OK;
}

} // namespace ks
