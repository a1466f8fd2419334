#include "shell/dialogs/message_dialog.h"

#include "platform/ui/drawing.h"
#include "shell/dialogs/controls.h"
#include "shell/dialogs/look.h"
#include "shell/display_metrics.h"

#include <QPainter>

#include <algorithm>

namespace ks {
namespace {

constexpr int kFirstIconId = 1152;
constexpr Milliseconds kTimeoutWithoutButtons = 15s;

constexpr int kMargin = 10;
constexpr int kCaptionIndent = 2;
constexpr int kMinWidth = 80;
constexpr int kMinHeight = 60;
constexpr int kIconSize = 32;
constexpr int kTextSlack = 4;
constexpr int kButtonHeight = 20;
constexpr int kMinButtonWidth = 54;
constexpr int kWidthPerCharacter = 10;
constexpr int kButtonRowHeight = kButtonHeight + kMargin;
constexpr int kMaxButtonRows = 2;

struct ButtonLayout {
    struct Button {
        QString label;
        /// From the top left of the first row.
        QRect rect;
    };

    std::vector<Button> buttons;
    int rows = 0;
    int boxWidth = kMinWidth;
};

QStringList ParseButtons(const QString& list) {
    QStringList labels = list.split(u';');
    if (labels.last().isEmpty())
        labels.removeLast();
    return labels;
}

ButtonLayout LayoutButtons(const QStringList& labels, int maxWidth) {
    ButtonLayout layout{.rows = labels.isEmpty() ? 0 : 1};
    int x = kMargin;
    for (const QString& label : labels) {
        const int wanted = std::max(kMinButtonWidth, kWidthPerCharacter * int(label.size()));
        const int width = std::min(wanted, maxWidth - 2 * kMargin);
        if (x + width + kMargin > maxWidth) {
            if (layout.rows == kMaxButtonRows)
                break;
            ++layout.rows;
            layout.boxWidth = maxWidth;
            x = kMargin;
        }
        layout.buttons.push_back(
            {label, {x, (layout.rows - 1) * kButtonRowHeight, width, kButtonHeight}});
        x += width + kMargin;
        layout.boxWidth = std::max(layout.boxWidth, x);
    }
    return layout;
}

} // namespace

CMessageDialog::CMessageDialog(const Setup& setup)
    : CDialog(nullptr, kStandardScreen, setup.caption, {}), m_icon(setup.icon),
      m_timeout(std::chrono::seconds(setup.timeoutSeconds)) {
    setFont(look::Font(setup.fontSize));
    LayOut(setup);
    if (m_timeout <= 0ms && !FindControl(kFirstButtonId))
        m_timeout = kTimeoutWithoutButtons;
}

void CMessageDialog::LayOut(const Setup& setup) {
    const CDisplayMetrics& metrics = GetDisplayMetrics();
    const int maxWidth = std::max(kMinWidth, metrics.screen.width() - 2 * kMargin);
    const QPixmap icon = look::Icon(m_icon);
    const int textLeft = icon.isNull() ? kMargin : kIconSize + 2 * kMargin;
    const int top = metrics.rowHeight + kMargin;
    const ButtonLayout layout = LayoutButtons(ParseButtons(setup.buttons), maxWidth);

    // The box grows until the text fits on one line, or the screen ends.
    int boxWidth = layout.boxWidth;
    if (!setup.text.isEmpty()) {
        const int oneLine = textLeft + fontMetrics().horizontalAdvance(setup.text) + kMargin;
        boxWidth = std::min(std::max(boxWidth, oneLine) + kTextSlack, maxWidth);
    }
    const int textWidth = boxWidth - textLeft - kMargin;
    auto& text = static_cast<CTextStatic&>(AddControl(kTextId, ControlKind::Label, {}, setup.text));
    const int contentHeight =
        std::max(text.heightForWidth(textWidth), icon.isNull() ? 0 : kIconSize);
    const int buttonsHeight = layout.rows * kButtonRowHeight;
    const int boxHeight =
        std::min(std::max(top + contentHeight + kMargin + buttonsHeight, kMinHeight),
                 metrics.screen.height());

    setGeometry(metrics.screen.width() / 2 - boxWidth / 2,
                metrics.screen.height() / 2 - boxHeight / 2, boxWidth, boxHeight);
    text.setGeometry(textLeft, top, textWidth, boxHeight - buttonsHeight - kMargin - top);
    if (!icon.isNull()) {
        const int id = kFirstIconId + static_cast<int>(m_icon);
        AddControl(id, ControlKind::Picture, {kMargin, top, kIconSize, kIconSize}, {});
        Control<CPictureStatic>(id).SetPicture(icon);
    }
    int id = kFirstButtonId;
    for (const auto& [label, rect] : layout.buttons)
        AddControl(id++, ControlKind::Button, rect.translated(0, boxHeight - buttonsHeight), label);
}

int CMessageDialog::DoModal() {
    m_choice = kTimedOut;
    CDialog::DoModal();
    m_timer.Stop();
    platform::Sleep(kClosingPause);
    return m_choice;
}

void CMessageDialog::OnInitDialog() {
    if (m_timeout > 0ms)
        m_timer.StartOnce(m_timeout, [this] { EndDialog(IDCANCEL); });
}

void CMessageDialog::OnCommand(int id) {
    m_choice = id - kFirstButtonId;
    EndDialog(IDOK);
}

void CMessageDialog::PaintCaption(QPainter& painter, const QRect& band) {
    painter.fillRect(band, look::kAccent);
    // DT_VCENTER alone leaves the text at the band's top.
    platform::DrawText(painter, band.adjusted(kCaptionIndent, 0, -kCaptionIndent, 0), GetCaption(),
                       DT_VCENTER | kCaptionFormat, font(), look::kCaptionText);
}

} // namespace ks
