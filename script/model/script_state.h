#pragma once

#include "base/result.h"
#include "script/model/command_table.h"
#include "script/model/operand.h"

#include <QString>

#include <algorithm>
#include <cstdint>
#include <utility>

namespace ks {

/// Where an error happened.
struct ErrorLocationInfo {
    /// The object that the error concerns; an empty operand when there is none.
    COperand operand;
    /// The command that was running.
    CommandId commandId = COMMAND_NONE;
};

/// The last error. A command that succeeds may leave a notice here too.
struct ScriptErrorInfo {
    /// A Result, in 64 bits because a script may store any number in КодОшибки.
    int64_t code = RESULT_OK;
    ErrorLocationInfo location;
    /// Shown after the code's own text.
    QString message;

    /// The code as a Result. A number beyond 32 bits saturates, and so stays an error or a notice.
    [[nodiscard]] Result GetCode() const;
    [[nodiscard]] bool IsError() const { return IsErrorResult(GetCode()); }

    void Clear();
    /// Records a code and the object that it concerns. The command and the message stay.
    void Set(Result newCode, const COperand& operand);
};

/// What a configuration sees of the terminal through its system variables.
class CScriptState {
public:
    static constexpr int kMaxDecimalPlaces = 15;

    [[nodiscard]] int GetPressedKey() const { return m_pressedKey; }
    void SetPressedKey(int key) { m_pressedKey = key; }

    [[nodiscard]] int GetKeyboardMode() const { return m_keyboardMode; }
    void SetKeyboardMode(int mode) { m_keyboardMode = mode; }

    [[nodiscard]] const QString& GetScannedValue() const { return m_scannedValue; }
    void SetScannedValue(QString value) { m_scannedValue = std::move(value); }

    /// Digits after the point in the results of formulas.
    [[nodiscard]] int GetDecimalPlaces() const { return m_decimalPlaces; }
    void SetDecimalPlaces(int places) {
        m_decimalPlaces = std::clamp(places, 0, kMaxDecimalPlaces);
    }

    [[nodiscard]] ScriptErrorInfo& GetError() { return m_error; }
    [[nodiscard]] const ScriptErrorInfo& GetError() const { return m_error; }

    /// Forgets the key, the scan and the error, but not the decimal places.
    void Reset();

private:
    int m_pressedKey = 0;
    int m_keyboardMode = 0;
    QString m_scannedValue;
    int m_decimalPlaces = 6;
    ScriptErrorInfo m_error;
};

/// The value of ТекстОшибки: the translated text of the error's code, then its message.
[[nodiscard]] QString FormatStateError(const CScriptState& state);

} // namespace ks
