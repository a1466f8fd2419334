#pragma once

#include "base/date_time.h"
#include "forms/model/text_style.h"

#include <optional>
#include <variant>

namespace ks {

/// The battery's charge as a bar, with a dot while on external power.
struct PercentIndicator {
    int dotSize = 8;
    ColorRef barColor = Rgb(0, 0, 255);
    ColorRef borderColor = Rgb(0, 0, 0);
    ColorRef emptyColor = Rgb(255, 255, 255);
    ColorRef dotColor = Rgb(0, 255, 0);
};

/// The state of the exchange. A picture id of -1 gives a dot of that colour.
struct LampIndicator {
    /// Left out of the pictures, unless its top byte is set.
    ColorRef transparentColor = 0;
    int greyPicture = -1;  ///< No link.
    int greenPicture = -1; ///< Connected.
    int redPicture = -1;   ///< Connecting.
};

struct ClockIndicator {
    DateTimeFormat format{DateStyle::Time};
};

/// How many of the polled servers answer. Pictures are as the lamp's.
struct CounterIndicator {
    ColorRef transparentColor = 0;
    int greenPicture = -1;  ///< All.
    int redPicture = -1;    ///< None.
    int yellowPicture = -1; ///< Some.
};

/// How one cell of a status bar looks. The values that it shows are kept by the bar's window.
struct Indicator {
    std::variant<PercentIndicator, LampIndicator, ClockIndicator, CounterIndicator> kind;
    int width = 0;
    /// kTransparentColor takes the component's.
    ColorRef backColor = Rgb(255, 255, 255);
    CTextStyle textStyle;
};

/// By the configuration's number: 1 percent, 2 lamp, 3 clock, 4 counter. Empty for any other.
[[nodiscard]] std::optional<Indicator> CreateIndicator(int kind);

} // namespace ks
