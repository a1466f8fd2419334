#include "shell/display_metrics.h"

#include "base/system_library.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace ks {
namespace {

constexpr int kMinFontSize = 10;
constexpr int kMinRowHeight = 14;
constexpr int kMaxHeight = 72;
constexpr int kLinesPerScreen = 20;
constexpr int kRowPadding = 4;

} // namespace

CDisplayMetrics::CDisplayMetrics(CSystemLibrary& adapter) {
    DisplayMetricsInfo info;
    if (adapter.GetDisplayMetrics(info) == ADAPTER_NOT_HANDLED)
        return;

    screen = info.useSystemMetrics ? QGuiApplication::primaryScreen()->size()
                                   : QSize(info.width, info.height);
    const int automaticFont =
        std::clamp(screen.height() / kLinesPerScreen, kMinFontSize, kMaxHeight);
    firstFontSize = info.autoFont1 == 1 ? automaticFont : info.font1;
    secondFontSize = info.autoFont2 == 1 ? automaticFont : info.font2;
    rowHeight = info.autoRowHeight == 1
                    ? std::clamp(secondFontSize + kRowPadding, kMinRowHeight, kMaxHeight)
                    : info.rowHeight;
    useOwnMessageBoxes = info.useOwnMessageBoxes == 1;
    keepSoftKeyboard = info.keepSoftKeyboard == 1;
}

QRect CDisplayMetrics::Scale(const QRect& rect) const {
    const auto scale = [this](QPoint point) {
        return QPoint(point.x() * screen.width() / kStandardScreen.width(),
                      point.y() * screen.height() / kStandardScreen.height());
    };
    constexpr QPoint kOnePixel(1, 1);
    return {scale(rect.topLeft()), scale(rect.bottomRight() + kOnePixel) - kOnePixel};
}

} // namespace ks
