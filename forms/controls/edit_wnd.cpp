#include "forms/controls/edit_wnd.h"

#include "base/messages.h"
#include "forms/form_host.h"
#include "forms/form_wnd.h"
#include "forms/model/component.h"
#include "forms/paint_pacer.h"
#include "platform/literals.h"
#include "platform/ui/drawing.h"

#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSignalBlocker>

#include <optional>
#include <utility>

namespace ks {
namespace {

ColorRef BackColor(const ComponentProperties& edit, bool enabled) {
    constexpr ColorRef kStandsForWindowColor = 0xC6C6C6;
    if (enabled)
        return edit.backColor;
    return edit.disabledBackColor == kStandsForWindowColor ? platform::SystemColor(COLOR_WINDOW)
                                                           : edit.disabledBackColor;
}

QPalette MakePalette(const ComponentProperties& edit) {
    QPalette palette = platform::SystemPalette();
    palette.setColor(QPalette::Base, platform::ToQColor(BackColor(edit, true)));
    palette.setColor(QPalette::Text, platform::ToQColor(edit.textStyle.color));
    palette.setColor(QPalette::Disabled, QPalette::Base,
                     platform::ToQColor(BackColor(edit, false)));
    palette.setColor(QPalette::Disabled, QPalette::Text,
                     platform::ToQColor(edit.disabledTextColor));
    return palette;
}

} // namespace

CEditWnd::CEditWnd(CComponent& component, CFormWnd& form)
    : QWidget(&form), CControl(*this, component, form) {
    // Its frame and its field, which fills itself, cover it: the form need not paint beneath.
    setAttribute(Qt::WA_OpaquePaintEvent);
    const ComponentProperties& properties = Properties();
    const bool isPassword = properties.inputKind == INPUT_PASSWORD;
    const bool readOnly = !component.IsEditable() || (properties.inputKind == INPUT_SCAN &&
                                                      !Host().AllowsTypingInScanFields());
    setFont(CreateFontFromSpec(properties.textStyle.font));

    QWidget* field = nullptr;
    if (properties.singleLine || isPassword) {
        field = m_line = new QLineEdit(this);
        // It fills itself, so that its frame alone is left to the edit.
        m_line->setAttribute(Qt::WA_OpaquePaintEvent);
        m_line->setFrame(false);
        m_line->setReadOnly(readOnly);
        m_line->setEchoMode(isPassword ? QLineEdit::Password : QLineEdit::Normal);
        connect(m_line, &QLineEdit::textEdited, this, [this] { Notify(WM_KS_EDIT_CHANGED); });
    } else {
        field = m_lines = new QPlainTextEdit(this);
        m_lines->setFrameShape(QFrame::NoFrame);
        m_lines->setReadOnly(readOnly);
        m_lines->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_lines->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_lines->document()->setDocumentMargin(2);
        connect(m_lines, &QPlainTextEdit::textChanged, this, [this] {
            if (std::exchange(m_knownLines, GetText()) != GetText())
                Notify(WM_KS_EDIT_CHANGED);
        });
    }
    field->setPalette(MakePalette(properties));
    field->setGeometry(platform::Shrunk(rect(), 1));
    field->setContextMenuPolicy(Qt::NoContextMenu);
    field->installEventFilter(this);
    setFocusProxy(field);
}

QString CEditWnd::GetText() const {
    if (m_heldText)
        return *m_heldText;
    if (m_line)
        return m_line->text();
    // The raw text keeps its no-break spaces.
    return m_lines->document()
        ->toRawText()
        .replace(QChar::ParagraphSeparator, u"\r\n"_s)
        .replace(QChar::LineSeparator, u"\r\n"_s);
}

void CEditWnd::SetText(const QString& text) {
    const bool changes = text != GetText();
    m_wasAllSelected = false;
    if (m_line && !isVisible()) {
        // Qt lays out the text of a line that nobody sees, and a hidden edit that holds a value
        // for the script may be written many times in one event.
        m_heldText = text.left(m_line->maxLength());
    } else if (m_line) {
        WriteLine(text, changes);
    } else {
        const QSignalBlocker programWrite(m_lines);
        m_lines->setPlainText(text);
        m_knownLines = GetText();
    }
    // The frame around the field stays as it is.
    if (changes)
        paints::Request(m_line ? static_cast<QWidget&>(*m_line) : *m_lines);
}

void CEditWnd::WriteLine(const QString& text, bool changes) {
    // Qt lays the text out again even when it stays the same. It is the same for the user while
    // no edit of theirs could be undone.
    if (changes || m_line->isModified() || m_line->isUndoAvailable() || m_line->isRedoAvailable())
        m_line->setText(text);
    else
        m_line->end(false);
    // A text that is too long shows its start, unless the user is about to type on.
    if (m_line->isReadOnly() || !HasFocus())
        m_line->setCursorPosition(0);
}

void CEditWnd::ShowHeldText() {
    // No paint to ask for: the edit is painted whole as it shows.
    if (std::optional<QString> text = std::exchange(m_heldText, std::nullopt))
        WriteLine(*text, *text != m_line->text());
}

bool CEditWnd::HasSelection() const {
    if (m_heldText)
        return false;
    return m_line ? m_line->hasSelectedText() : m_lines->textCursor().hasSelection();
}

void CEditWnd::SelectAll() {
    ShowHeldText();
    if (m_line) {
        m_line->selectAll();
    } else {
        m_lines->selectAll();
        m_lines->ensureCursorVisible();
    }
}

bool CEditWnd::eventFilter(QObject*, QEvent* event) {
    const QEvent::Type type = event->type();
    if (!IsAttached() || (type != QEvent::FocusIn && type != QEvent::FocusOut))
        return false;
    const auto& focusEvent = static_cast<const QFocusEvent&>(*event);
    if (!IsFocusMove(focusEvent))
        return false;
    if (focusEvent.gotFocus()) {
        OnFocusIn(focusEvent.reason());
    } else {
        m_wasAllSelected = m_line && HasSelection() && m_line->selectedText() == m_line->text();
        Notify(WM_KS_COMPONENT_LEAVE);
    }
    return false;
}

void CEditWnd::showEvent(QShowEvent*) {
    ShowHeldText();
}

void CEditWnd::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    platform::FrameRect(painter, rect(), platform::SystemColor(COLOR_WINDOWFRAME));
}

void CEditWnd::OnFocusIn(Qt::FocusReason reason) {
    if (std::exchange(m_wasAllSelected, false) && reason != Qt::MouseFocusReason)
        SelectAll();
    if (Host().GetFocusedComponent() != &Component()) {
        NotifyFocus(WM_KS_COMPONENT_ENTER);
        return;
    }
    if (Component().AcceptsScan())
        Host().UpdateScannerTarget();
    NotifyFocus(WM_KS_SETFOCUS_NOTIFY);
}

} // namespace ks
