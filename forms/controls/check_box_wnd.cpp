#include "forms/controls/check_box_wnd.h"

#include "base/messages.h"
#include "base/numbers.h"
#include "forms/form_wnd.h"
#include "forms/model/form.h"
#include "platform/literals.h"
#include "platform/ui/drawing.h"

#include <QFocusEvent>
#include <QPainter>

namespace ks {
namespace {

constexpr int kBoxSize = 13;
constexpr int kCaptionGap = 4;

/// The tick: columns 3 pixels high, by how far each hangs down.
constexpr int kTickColumns[] = {2, 3, 4, 3, 2, 1, 0};

} // namespace

CCheckBoxWnd::CCheckBoxWnd(CComponent& component, CFormWnd& form)
    : QAbstractButton(&form), CControl(*this, component, form) {
    setFont(CreateFontFromSpec(Properties().textStyle.font));
    setCheckable(true);
    connect(this, &QAbstractButton::clicked, this, [this] { Notify(WM_KS_CHECK_CHANGED); });
}

QString CCheckBoxWnd::GetCheckText() const {
    return isChecked() ? u"1"_s : u"0"_s;
}

void CCheckBoxWnd::SetCheckText(QStringView text) {
    setChecked(ParseLowInt32(text) != 0);
}

void CCheckBoxWnd::paintEvent(QPaintEvent*) {
    const ComponentProperties& properties = Properties();
    const ColorRef formColor = Component().GetForm()->Properties().backColor;
    QPainter painter(this);
    platform::FillRect(painter, rect(), IsEnabled() ? properties.backColor : formColor);
    PaintBox(painter, {0, (height() - kBoxSize) / 2, kBoxSize, kBoxSize});

    constexpr uint32_t kFormat = DT_VCENTER | DT_SINGLELINE;
    const QRect room = rect().adjusted(kBoxSize + kCaptionGap, 0, 0, 0);
    platform::DrawText(painter, room, properties.text, kFormat, font(),
                       IsEnabled() ? properties.textStyle.color
                                   : platform::SystemColor(COLOR_GRAYTEXT));
    if (hasFocus()) {
        const QSize text = platform::MeasureText(properties.text, kFormat, font(), room.width());
        const QRect covered({room.x(), (height() - text.height()) / 2}, text);
        platform::DrawFocusRect(painter, platform::Shrunk(covered, -1) & rect());
    }
}

void CCheckBoxWnd::focusInEvent(QFocusEvent* event) {
    QAbstractButton::focusInEvent(event);
    if (IsFocusMove(*event))
        NotifyFocus(WM_KS_COMPONENT_ENTER);
}

void CCheckBoxWnd::PaintBox(QPainter& painter, const QRect& box) const {
    const ColorRef ink = platform::SystemColor(IsEnabled() ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
    const int fill = IsEnabled() && !isDown() ? COLOR_WINDOW : COLOR_BTNFACE;
    platform::FillRect(painter, box, platform::SystemColor(fill));
    platform::FrameRect(painter, box, ink);
    if (!isChecked())
        return;
    int x = box.x() + 3;
    for (const int drop : kTickColumns)
        platform::FillRect(painter, {x++, box.y() + 3 + drop, 1, 3}, ink);
}

} // namespace ks
