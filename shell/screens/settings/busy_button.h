#pragma once

#include "shell/dialogs/dialog.h"

namespace ks {

/// For a button whose work blocks the UI thread: while this exists the button is disabled and says
/// so. Afterwards it has its own text and the focus, and the impatient taps and keys are dropped.
class CBusyButton {
public:
    /// The text is shown translated.
    CBusyButton(CDialog& dialog, int id, QStringView busyText);
    ~CBusyButton();

private:
    CDialog& m_dialog;
    int m_id;
    QString m_text;
    CWaitCursor m_cursor;
};

} // namespace ks
