#pragma once

#include "script/model/operand.h"

#include <QString>
#include <QStringView>

namespace ks {

class CRuntimeView;

/// A system constant or system variable of the script language.
struct SystemValue {
    int id;
    /// Untranslated; empty for one that has none.
    QStringView name;
    QString (*get)(CRuntimeView& view, const COperand& operand);
    /// Null for one that is read-only.
    void (*set)(CRuntimeView& view, const QString& text) = nullptr;
};

/// The one that an operand of kind SystemConstant or SystemVariable names; null for an unknown id.
[[nodiscard]] const SystemValue* FindSystemValue(const COperand& operand);

} // namespace ks
