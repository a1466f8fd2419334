#pragma once

#include "platform/messages.h"

#include <QWidget>

class QEventLoop;

namespace ks {

class CComponent;
class CForm;
class CFormHost;

/// The window of one form: a child of the view that covers the screen. It paints the background,
/// the caption band, labels and pictures, and moves the focus on Tab and the arrow keys.
/// WM_KS_FORM_FOCUS, posted to its handle, brings a stray focus back into the current form.
///
/// CForm makes and destroys it. A destroyed window lingers, hidden and inert, until the event loop
/// deletes it.
class CFormWnd : public QWidget, public platform::CMessageTarget {
public:
    /// True for the window itself too.
    [[nodiscard]] bool ContainsFocus() const;
    /// Takes the focus, unless one of its controls has it.
    void EnsureFocus();

    /// The next component in tab order whose control is enabled and visible; null when there is no
    /// other. The tab order's position moves with the search; the focus does not.
    [[nodiscard]] CComponent* FindNextTabControl(bool forward, bool ignoreTabStops = false);
    /// Gives that component the focus, an edit with all its text selected.
    void MoveFocus(bool forward, bool ignoreTabStops = false);

    [[nodiscard]] CFormHost& GetHost() const { return m_host; }

    bool PreTranslateMessage(const Message& message) override;
    void OnMessage(const Message& message) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    friend class CForm;

    CFormWnd(CForm& form, CFormHost& host);

    void DoModal();
    void EndModal();
    void HideAndDropFocus();
    /// Cuts the window off from its form, and has it deleted.
    void Dispose();

    /// The view's focused component, if it is this form's.
    [[nodiscard]] CComponent* FocusedComponent() const;
    [[nodiscard]] bool IsOwnWindow(WindowHandle window) const;
    bool OnKeyDown(int virtualKey);
    bool OnEnterKey(const CComponent* focused);
    void OnFormFocus();

    /// Null once disposed of.
    CForm* m_form;
    CFormHost& m_host;
    /// Set for the time of a modal run.
    QEventLoop* m_modalLoop = nullptr;
    bool m_modalEnded = false;
    bool m_firstPaint = true;
};

} // namespace ks
