#pragma once

#include "script/model/operand.h"

#include <QString>

#include <optional>
#include <vector>

namespace ks {

/// One argument of an operation.
struct CFormulaItem {
    /// Empty when the argument is an earlier result. The first such item takes the newest result.
    std::optional<COperand> operand;
};

/// One operation: the call of a built-in operator or function.
struct CFormula {
    int functionId = 0;
    std::vector<CFormulaItem> items;
};

/// A compiled expression: its operations in postfix order. CFormulaEvaluator computes it.
struct CFormulaList {
    /// Only shown in the user log.
    QString name;
    std::vector<CFormula> operations;
};

} // namespace ks
