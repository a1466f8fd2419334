#pragma once

#include "forms/controls/control.h"

#include <QString>
#include <QWidget>

#include <optional>

class QLineEdit;
class QPlainTextEdit;

namespace ks {

/// An input field of one line or of several.
class CEditWnd : public QWidget, public CControl {
public:
    CEditWnd(CComponent& component, CFormWnd& form);

    /// Lines end in CR LF.
    [[nodiscard]] QString GetText() const;
    /// Reports no change, and leaves nothing selected.
    void SetText(const QString& text);

    [[nodiscard]] bool HasSelection() const;
    /// Also scrolls the caret into view.
    void SelectAll();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void OnFocusIn(Qt::FocusReason reason);
    void WriteLine(const QString& text, bool changes);
    /// Gives the line the text that the program wrote while it was hidden.
    void ShowHeldText();

    /// One of the two is null.
    QLineEdit* m_line = nullptr;
    QPlainTextEdit* m_lines = nullptr;
    /// Qt signals some changes of a text of several lines twice.
    QString m_knownLines;
    /// What the program wrote to a line while it was hidden.
    std::optional<QString> m_heldText;
    /// Qt forgets a line's selection with the focus, but a message box must not change what the
    /// next key replaces.
    bool m_wasAllSelected = false;
};

} // namespace ks
