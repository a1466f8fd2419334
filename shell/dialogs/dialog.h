#pragma once

#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/ui/text_format.h"
#include "shell/dialogs/control_table.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <initializer_list>
#include <memory>
#include <vector>

namespace ks {

/// The base of every window of the shell: a caption band, controls made from a table and reached
/// by their ids, the keys that move between them, and the modal run.
///
/// Tab and the arrows move the focus, Enter presses the focused button or check box, or else the
/// default button. Nothing
/// closes a dialog unless it says so in OnCommand or OnKeyDown. Both run from the message queue,
/// so they may open boxes.
class CDialog : public QWidget, public platform::CMessageTarget {
public:
    /// A hidden dialog, centred on the screen. `size` is in pixels of the standard screen; on any
    /// other the dialog and its controls are scaled. The caption is shown as given.
    CDialog(QWidget* parent, QSize size, QString caption, ControlTable controls);
    ~CDialog() override;

    [[nodiscard]] const QString& GetCaption() const { return m_caption; }
    void SetCaption(const QString& caption);

    /// Shows the dialog above everything else and takes all input until EndDialog, whose result it
    /// returns; IDCANCEL when the program ends first. Messages and timers go on meanwhile.
    /// The first control that can takes the focus; afterwards it is where it was. For dialogs
    /// without a parent.
    virtual int DoModal();
    /// Also good in OnInitDialog: the dialog is then never seen. The first call decides.
    void EndDialog(int result);
    /// The innermost dialog that runs modally; null when none does.
    [[nodiscard]] static CDialog* ActiveModal();
    /// A script may move the focus behind a modal dialog. This takes a key message that went there,
    /// and the focus, back to the dialog; false for any other message.
    static bool RedirectToModal(const Message& message);

    // The controls. Except for FindControl, the id is one of the table's and of a fitting kind.

    [[nodiscard]] QWidget* FindControl(int id) const;
    template <typename Widget = QWidget>
    [[nodiscard]] Widget& Control(int id) const {
        return dynamic_cast<Widget&>(RequireControl(id));
    }

    /// Of a combo box or list: the selected item's first column. Texts are shown as given.
    [[nodiscard]] QString GetText(int id) const;
    void SetText(int id, const QString& text);
    static constexpr int kNoLengthLimit = 32767;
    /// Fills an edit and shows the start of the text. The limit is for typing: it never cuts
    /// `text`.
    void SetEditText(int id, const QString& text, int maxLength = kNoLengthLimit);
    [[nodiscard]] bool IsChecked(int id) const;
    void SetChecked(int id, bool checked);
    /// An edit shows "*" for every character.
    void SetMasked(int id, bool masked);
    void EnableControl(int id, bool enabled);
    void ShowControl(int id, bool visible);
    /// An edit's text is selected.
    void FocusControl(int id);
    /// 0 when the focus is elsewhere.
    [[nodiscard]] int FocusedControl() const;

    /// Of a combo box or list; nothing is selected afterwards.
    void SetItems(int id, const QStringList& items);
    /// -1 for none.
    [[nodiscard]] int GetSelection(int id) const;
    void SetSelection(int id, int index);

    struct Column {
        QStringView title; ///< Shown translated.
        int width;         ///< On the standard screen; the last column takes what is left.
    };
    /// Gives a list a header.
    void SetColumns(int id, std::initializer_list<Column> columns);
    /// As SetItems, with a text for each column.
    void SetRows(int id, const std::vector<QStringList>& rows);

    /// Puts each control below the one before it; the first keeps its place.
    void StackControls(std::initializer_list<int> ids, int gap);

    bool PreTranslateMessage(const Message& message) override;
    void OnMessage(const Message& message) override;

protected:
    /// The user pressed a button, ticked a box or chose an item.
    virtual void OnCommand(int /*id*/) {}
    /// Sees a key before the dialog and its controls do; true consumes it.
    virtual bool OnKeyDown(int /*virtualKey*/) { return false; }
    /// At the start of each modal run, before anything of it is shown. The dialog already takes
    /// all input, but none is delivered here. One that ends here is never seen.
    virtual void OnPrepareDialog() {}
    /// At the start of each modal run, once the dialog is shown and before it is painted. It may
    /// hide the dialog, and later show it again: the run goes on.
    virtual void OnInitDialog() {}

    /// For controls that no table can list; `rect` is in the pixels of this screen.
    QWidget& AddControl(int id, ControlKind kind, const QRect& rect, const QString& text);
    /// For a dialog without a parent that shows the progress of work on the UI thread: puts it
    /// above everything else and paints it, running no message.
    void ShowOnTop();
    /// While a modal dialog runs, has the focus go to the widget when it ends; false when none
    /// runs.
    static bool DeferFocus(QWidget* widget);

    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    virtual void PaintCaption(QPainter& painter, const QRect& band);
    /// A caption shows "&" as it is, and one too long for its band ends in an ellipsis.
    static constexpr uint32_t kCaptionFormat = DT_NOPREFIX | DT_END_ELLIPSIS;

private:
    class CModalRun;
    struct Entry {
        int id;
        ControlKind kind;
        QWidget* widget;
    };

    void InitControls(ControlTable controls);
    [[nodiscard]] QWidget& RequireControl(int id) const;
    [[nodiscard]] const Entry* FocusedEntry() const;
    bool HandleDialogKey(int virtualKey);
    void OnEnterKey();

    QString m_caption;
    std::vector<Entry> m_controls;
    CModalRun* m_run = nullptr;
    /// Dims the rest of the screen after ShowOnTop.
    std::unique_ptr<QWidget> m_shade;
};

/// While it is true, no hardware key reaches the configuration.
[[nodiscard]] inline bool ModalDialogActive() {
    return CDialog::ActiveModal() != nullptr;
}

/// After a box closes the program waits this long, so that the press that closed it is over.
inline constexpr Milliseconds kClosingPause{300};

/// DoModal, then drops the taps and keys that piled up.
int RunModalDialog(CDialog& dialog);

/// Shows the busy pointer while it exists.
class CWaitCursor {
public:
    CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
    ~CWaitCursor();
};

} // namespace ks
