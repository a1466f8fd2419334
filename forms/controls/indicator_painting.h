#pragma once

#include "base/date_time.h"
#include "platform/ui/colors.h"

class QPainter;
class QRect;

namespace ks {

class CPictureCollection;
struct Indicator;

/// What the indicators of a status bar show.
struct StatusReadings {
    int exchangeState = 0;
    int reachableServers = 0;
    int servers = 0;
    int batteryPercent = 0;
    bool isExternalPower = false;
    DateValue time = 0;

    bool operator==(const StatusReadings&) const = default;
};

/// `barBackColor` is the status bar's own.
void PaintIndicator(QPainter& painter, const QRect& rect, const Indicator& indicator,
                    const StatusReadings& readings, ColorRef barBackColor,
                    const CPictureCollection& pictures);

} // namespace ks
