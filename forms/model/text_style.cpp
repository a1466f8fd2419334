#include "forms/model/text_style.h"

#include "platform/ui/fonts.h"

#include <QFont>

namespace ks {

ColorRef ResolveColor(uint32_t value) {
    constexpr uint32_t kFirstSystemColor = 0xFF000000;
    if (value < kFirstSystemColor)
        return value;
    return platform::SystemColor(static_cast<int>(value - kFirstSystemColor));
}

QFont CreateFontFromSpec(const FontSpec& spec) {
    return platform::MakeFont(spec.face, spec.height, spec.flags);
}

} // namespace ks
