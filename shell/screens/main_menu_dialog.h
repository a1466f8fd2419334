#pragma once

#include "shell/screens/screen_dialog.h"

namespace ks {

/// The first screen, and where every way back ends.
class CMainMenuDialog : public CScreenDialog {
public:
    static constexpr int kScreenId = SCREEN_MAIN_MENU;
    static constexpr int kRunId = 1003;
    static constexpr int kLoadId = 1004;
    static constexpr int kSettingsId = 1005;
    static constexpr int kAboutId = 1006;
    static constexpr int kExitId = 1007;

    explicit CMainMenuDialog(CRuntimeView& owner);

    /// While it is requested, the next showing performs the exit instead.
    void RequestExit(bool requested = true) { m_exitRequested = requested; }
    void ShowScreen() override;

protected:
    void OnCommand(int id) override;

private:
    bool m_exitRequested = false;
};

} // namespace ks
