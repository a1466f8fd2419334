#include "script/model/script_state.h"

#include "base/translate.h"

#include <limits>

namespace ks {

Result ScriptErrorInfo::GetCode() const {
    using Limits = std::numeric_limits<Result>;
    return static_cast<Result>(std::clamp<int64_t>(code, Limits::min(), Limits::max()));
}

void ScriptErrorInfo::Clear() {
    *this = {};
}

void ScriptErrorInfo::Set(Result newCode, const COperand& operand) {
    code = newCode;
    location.operand = operand;
}

void CScriptState::Reset() {
    m_pressedKey = 0;
    m_keyboardMode = 0;
    m_scannedValue.clear();
    m_error.Clear();
}

QString FormatStateError(const CScriptState& state) {
    const ScriptErrorInfo& error = state.GetError();
    QString text = Translate(ResultText(error.code));
    if (!text.isEmpty() && !error.message.isEmpty())
        text += u": ";
    return text + error.message;
}

} // namespace ks
