#pragma once

#include "shell/screens/settings/settings_screen.h"

#include <optional>

namespace ks {

/// Shows, changes and tries out the chosen printer.
class CPrinterSettingsDialog : public CSettingsScreen {
public:
    static constexpr int kScreenId = SCREEN_PRINTER_SETTINGS;
    enum Id { kPrinterLineId = kFirstControlId, kFindId, kResetId, kTestId, kPropertiesId };

    explicit CPrinterSettingsDialog(CRuntimeView& owner);

protected:
    void FillControls() override;
    void OnOK() override;
    void OnCommand(int id) override;

private:
    void OnTest();
    /// The text of the failure, if any.
    [[nodiscard]] std::optional<QString> RunTest();
};

} // namespace ks
