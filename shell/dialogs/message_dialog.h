#pragma once

#include "platform/timer.h"
#include "shell/dialogs/dialog.h"

namespace ks {

/// The numbers are those of the script's message commands; any other shows no icon.
enum class MessageIcon { Information = 0, Question = 1, Warning = 2, Error = 3, None = 4 };

/// The message box, sized to its text. DoModal gives the index of the pressed button, or kTimedOut
/// when none was pressed. Escape does nothing. Most callers want a function of
/// shell/dialogs/message_boxes.h.
class CMessageDialog : public CDialog {
public:
    static constexpr int kTimedOut = -1;
    static constexpr int kTextId = 1156;
    /// The other buttons follow.
    static constexpr int kFirstButtonId = 5000;

    struct Setup {
        QString caption;
        QString text;
        /// Labels separated by ";". Those that do not fit in two rows are left out.
        QString buttons;
        MessageIcon icon = MessageIcon::None;
        int fontSize = 14;
        /// 0 for none; a box without buttons then closes after 15.
        int timeoutSeconds = 0;
    };

    explicit CMessageDialog(const Setup& setup);

    [[nodiscard]] MessageIcon GetIcon() const { return m_icon; }

    /// Pauses briefly after the run, so that the press that closed the box is over.
    int DoModal() override;

protected:
    void OnInitDialog() override;
    void OnCommand(int id) override;
    void PaintCaption(QPainter& painter, const QRect& band) override;

private:
    void LayOut(const Setup& setup);

    MessageIcon m_icon;
    int m_choice = kTimedOut;
    Milliseconds m_timeout;
    platform::CTimer m_timer;
};

} // namespace ks
