#include "forms/model/indicator.h"

namespace ks {

std::optional<Indicator> CreateIndicator(int kind) {
    switch (kind) {
    case 1: return Indicator{PercentIndicator{}};
    case 2: return Indicator{LampIndicator{}};
    case 3: return Indicator{ClockIndicator{}};
    case 4: return Indicator{CounterIndicator{}};
    default: return std::nullopt;
    }
}

} // namespace ks
