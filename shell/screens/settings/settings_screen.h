#pragma once

#include "base/numbers.h"
#include "shell/screens/screen_dialog.h"

#include <concepts>
#include <cstdint>
#include <functional>
#include <vector>

namespace ks {

/// A screen that edits settings. At each showing FillControls binds the controls to their values;
/// "ОК" writes all of them back and leaves, "Отмена" only leaves. Nothing here saves the file.
class CSettingsScreen : public CScreenDialog {
public:
    /// The caption is shown translated.
    CSettingsScreen(CRuntimeView& owner, QStringView caption, ControlTable controls,
                    int firstFocus = IDOK);

    void ShowScreen() final;

protected:
    /// A screen's own ids start here, above IDOK and IDCANCEL.
    static constexpr int kFirstControlId = 1000;

    virtual void FillControls() = 0;
    virtual void OnOK();
    virtual void OnCancel();
    /// A screen passes on the commands that are not its own.
    void OnCommand(int id) override;

    // Each of these shows the value at once. The value must last until the screen is left.

    void BindText(int id, QString& value, int maxLength = kNoLengthLimit);
    /// Stored without the white space at its ends.
    void BindTrimmedText(int id, QString& value);
    /// What is no number is stored as 0, and what does not fit wraps around, as in the file.
    template <std::integral Number>
    void BindNumber(int id, Number& value) {
        SetEditText(id, QString::number(static_cast<int32_t>(value)));
        m_writers.push_back(
            [this, id, &value] { value = static_cast<Number>(ParseInt32(GetText(id))); });
    }
    /// A check box or radio button: ticked for any value but 0, and stored as 1 or 0.
    template <std::integral Number>
    void BindSwitch(int id, Number& value) {
        SetChecked(id, value != 0);
        m_writers.push_back([this, id, &value] { value = IsChecked(id); });
    }
    /// Masks the edits, until the user ticks the check box.
    void BindSecrets(int showId, std::vector<int> editIds);

    /// Writes every bound control to its value.
    void StoreControls();
    /// Shows the translated text and sends the user back to the control. Always false.
    bool Refuse(int id, QStringView text);
    /// The focus starts there at this showing, wherever it was when the screen was left.
    void StartFocusAt(int id);

private:
    void MaskSecrets();

    std::vector<std::function<void()>> m_writers;
    int m_showSecretsId = 0;
    std::vector<int> m_secretIds;
};

/// In place of the index of the item that a screen is to edit.
inline constexpr int kNewItem = -1;

// The rows that the screens' tables of controls have in common.

/// The id of the labels and frames that never change.
inline constexpr int kStaticId = -1;

/// The title of a field that starts 18 below it.
constexpr ControlSpec FieldLabel(int y, QStringView text, QStringView suffix = u":") {
    return {kStaticId, ControlKind::Label, {10, y, 220, 18}, text, suffix};
}

inline constexpr ControlSpec kLoneOkButton{
    IDOK, ControlKind::DefaultButton, {10, 282, 220, 28}, u"ОК"};
inline constexpr ControlSpec kOkButton{IDOK, ControlKind::DefaultButton, {10, 282, 106, 28}, u"ОК"};
inline constexpr ControlSpec kCancelButton{
    IDCANCEL, ControlKind::Button, {124, 282, 106, 28}, u"Отмена"};

} // namespace ks
