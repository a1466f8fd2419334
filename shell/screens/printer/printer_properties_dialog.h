#pragma once

#include "shell/screens/settings/settings_screen.h"

namespace ks {

/// How the end of a print job is awaited.
class CPrinterPropertiesDialog : public CSettingsScreen {
public:
    static constexpr int kScreenId = SCREEN_PRINTER_PROPERTIES;
    enum Id { kAskStatusId = kFirstControlId, kWaitId, kTimeoutId, kAskReprintId };

    explicit CPrinterPropertiesDialog(CRuntimeView& owner);

protected:
    void FillControls() override;
};

} // namespace ks
