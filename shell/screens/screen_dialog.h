#pragma once

#include "shell/dialogs/dialog.h"
#include "shell/screen_ids.h"

#include <QPointer>

namespace ks {

class CRuntimeView;
struct CSettings;

/// A built-in screen: a dialog that fills the runtime view, is made on first use and kept, and
/// leaves by posting a command. To add one, derive from this as CAboutDialog does, give it a
/// `kScreenId` and add its line to shell/screens/registry.cpp.
class CScreenDialog : public CDialog {
public:
    /// `firstFocus` is the control that has the focus at the first showing.
    CScreenDialog(CRuntimeView& owner, QString caption, ControlTable controls, int firstFocus);

    /// Shows the screen; the focus returns, a message later, to where it was when the screen was
    /// left. A screen overrides this to fill its controls, and calls it first.
    virtual void ShowScreen();
    void RestoreFocus();

    void OnMessage(const Message& message) override;

protected:
    [[nodiscard]] CRuntimeView& Owner() const { return m_owner; }
    [[nodiscard]] CSettings& Settings() const;

    void SaveFocus();
    /// Saves the focus and posts WM_KS_SCREEN_COMMAND. A screen that serves several callers names
    /// the one that SCREEN_CMD_BACK returns to.
    void PostScreenCommand(ScreenCommand command, int returnScreen = 0);

private:
    CRuntimeView& m_owner;
    QPointer<QWidget> m_savedFocus;
};

} // namespace ks
