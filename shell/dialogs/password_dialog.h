#pragma once

#include "shell/dialogs/dialog.h"

namespace ks {

/// Asks for a password. Its run gives IDOK for "ОК" or Enter, wherever the focus is, and IDCANCEL
/// for "Отмена" or Escape.
class CPasswordDialog : public CDialog {
public:
    static constexpr int kPromptId = 1030;
    static constexpr int kEntryId = 1039;
    static constexpr int kShowId = 1268;

    /// The prompt is shown as given, on up to three lines.
    explicit CPasswordDialog(const QString& prompt);

    /// As typed, edge spaces too.
    [[nodiscard]] QString GetPassword() const { return GetText(kEntryId); }

protected:
    void OnInitDialog() override;
    void OnCommand(int id) override;
    bool OnKeyDown(int virtualKey) override;
};

} // namespace ks
