#include "shell/screens/settings/busy_button.h"

#include "base/translate.h"
#include "platform/keys.h"

namespace ks {

CBusyButton::CBusyButton(CDialog& dialog, int id, QStringView busyText)
    : m_dialog(dialog), m_id(id), m_text(dialog.GetText(id)) {
    // Otherwise Qt would light up the next control.
    dialog.setFocus();
    dialog.SetText(id, Translate(busyText));
    dialog.EnableControl(id, false);
    dialog.repaint();
}

CBusyButton::~CBusyButton() {
    platform::DrainInputMessages();
    m_dialog.SetText(m_id, m_text);
    m_dialog.EnableControl(m_id, true);
    m_dialog.FocusControl(m_id);
}

} // namespace ks
