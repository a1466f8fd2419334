#pragma once

#include "forms/controls/control.h"

#include <QString>
#include <QWidget>

#include <optional>

class QLineEdit;

namespace ks {

class CComboListWnd;

/// One line of text with a drop button, over a list of one field of a dictionary's rows.
/// The program sets the count, the index and the text each on its own, and none of that is
/// reported.
class CComboWnd : public QWidget, public CControl {
public:
    CComboWnd(CComponent& component, CFormWnd& form);

    /// An open list reads its rows again.
    void SetItemCount(int count);
    /// The position of the chosen record in the dictionary; -1 for none.
    [[nodiscard]] int GetCurSel() const { return m_current; }
    void SetCurSel(int index);
    [[nodiscard]] QString GetText() const;
    void SetText(const QString& text);

    [[nodiscard]] bool IsOpen() const { return m_open; }
    /// Closing it this way picks nothing.
    void ShowList(bool open);

    bool PreTranslateMessage(const Message& message) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    friend class CComboListWnd;

    bool OnEditEvent(QEvent& event);
    bool OnKeyWhileClosed(int virtualKey, bool isRelease);
    bool OnKeyWhileOpen(int virtualKey, bool isRelease);
    void OnRowTapped(int row);

    void Step(int direction);
    /// Closes the list on its selected row, which may be none.
    void Pick();
    /// Shows the row's text, and makes it the current one.
    void ChangeRow(int row);
    /// Empty when the control has been detached, or even deleted, meanwhile.
    [[nodiscard]] std::optional<QString> ReadRow(int row);

    [[nodiscard]] QRect ButtonRect() const;
    [[nodiscard]] QRect ListRect() const;
    [[nodiscard]] bool IsHighlighted() const;
    void UpdateColors();

    QLineEdit* m_edit;
    /// Covers the form while the list is open, and takes the tap that closes it.
    QWidget* m_shield;
    /// A child of the shield, so that it can hang over other controls.
    CComboListWnd* m_list;
    int m_current = -1;
    bool m_open = false;
    bool m_buttonPressed = false;
};

} // namespace ks
