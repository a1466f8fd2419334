#pragma once

#include "shell/screens/screen_dialog.h"

namespace ks {

/// The product, its version, and the terminal's identifier or the reason why there is none.
class CAboutDialog : public CScreenDialog {
public:
    static constexpr int kScreenId = SCREEN_ABOUT;
    static constexpr int kVersionId = 1006;
    static constexpr int kDeviceId = 1007;
    static constexpr int kCloseId = 1008;
    static constexpr int kProductId = 1251;
    static constexpr int kLogoId = 1252;

    explicit CAboutDialog(CRuntimeView& owner);

protected:
    void OnCommand(int id) override;

private:
    void SpreadFreeSpace();
};

} // namespace ks
