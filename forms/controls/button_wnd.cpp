#include "forms/controls/button_wnd.h"

#include "base/messages.h"
#include "forms/form_host.h"
#include "forms/form_wnd.h"
#include "forms/model/component.h"
#include "forms/paint_pacer.h"
#include "forms/pictures/placement.h"
#include "platform/ui/drawing.h"

#include <QKeyEvent>
#include <QPainter>

#include <utility>

namespace ks {
namespace {

constexpr int kFocusFrameWidth = 2;

PictureSide SideOf(int layoutKind) {
    const bool isKnown = layoutKind >= 0 && layoutKind <= static_cast<int>(PictureSide::Below);
    return isKnown ? static_cast<PictureSide>(layoutKind) : PictureSide::Left;
}

} // namespace

CButtonWnd::CButtonWnd(CComponent& component, CFormWnd& form)
    : QWidget(&form), CControl(*this, component, form), m_caption(Properties().text) {
    setFont(CreateFontFromSpec(Properties().textStyle.font));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CButtonWnd::SetText(const QString& caption) {
    if (std::exchange(m_caption, caption) != caption)
        paints::Request(*this);
}

void CButtonWnd::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        Click();
    else if (event->key() == Qt::Key_Space && !event->isAutoRepeat())
        SetPressed(true);
}

void CButtonWnd::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat() && m_pressed)
        Click();
}

void CButtonWnd::paintEvent(QPaintEvent*) {
    ColorRef face = Properties().backColor;
    ColorRef text = Properties().textStyle.color;
    if (!IsEnabled()) {
        face = platform::SystemColor(COLOR_BTNFACE);
        text = platform::SystemColor(COLOR_GRAYTEXT);
    } else if (m_pressed) {
        std::swap(face, text);
    }
    QPainter painter(this);
    platform::FillRect(painter, rect(), face);
    PaintContent(painter, text);
    platform::FrameRect(painter, rect(), kBlack, hasFocus() ? kFocusFrameWidth : 1);
}

void CButtonWnd::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    m_tracking = true;
    SetPressed(true);
}

void CButtonWnd::mouseMoveEvent(QMouseEvent* event) {
    if (m_tracking)
        SetPressed(rect().contains(event->pos()));
}

void CButtonWnd::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && std::exchange(m_tracking, false) && m_pressed)
        Click();
}

void CButtonWnd::focusInEvent(QFocusEvent* event) {
    update();
    if (IsFocusMove(*event))
        NotifyFocus(WM_KS_COMPONENT_ENTER);
}

void CButtonWnd::focusOutEvent(QFocusEvent*) {
    // The release of a held Space now goes elsewhere.
    if (!m_tracking)
        m_pressed = false;
    update();
}

void CButtonWnd::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange)
        m_pressed = m_tracking = false;
    QWidget::changeEvent(event);
}

void CButtonWnd::SetPressed(bool pressed) {
    if (std::exchange(m_pressed, pressed) != pressed)
        update();
}

void CButtonWnd::Click() {
    // The button must look released while its action list runs.
    m_pressed = false;
    paints::Request(*this);
    Notify(WM_KS_COMPONENT_CLICK);
}

void CButtonWnd::PaintContent(QPainter& painter, ColorRef textColor) const {
    const ComponentProperties& button = Properties();
    const QRect area = platform::Shrunk(rect(), kFocusFrameWidth);
    const uint32_t format = (button.captionFormat & 0xFFFF) | DT_NOPREFIX;
    const CPicture* picture = Host().GetPictures().Get(button.pictureId);

    TextPlacement caption;
    if (picture && !picture->IsEmpty()) {
        const ColorKey key = Component().GetColorKey();
        // Without a grey look the button shows its picture as it is.
        const bool isGrey = !IsEnabled() && picture->HasGreyLook();
        const CaptionedPicture layout =
            PlaceCaptionAndPicture(m_caption, font(), area, format, picture->GetSize(),
                                   SideOf(button.layoutKind), button.pictureGap);
        picture->Draw(painter, layout.picture, key,
                      isGrey ? PictureLook::Grey : PictureLook::Normal);
        caption = layout.caption;
    } else {
        caption = AlignWrappedText(m_caption, font(), area, format);
    }
    platform::DrawText(painter, caption.rect, m_caption, caption.format, font(), textColor);
}

} // namespace ks
