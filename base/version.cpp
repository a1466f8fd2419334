#include "base/version.h"

#include "platform/literals.h"

namespace ks {

QString GetProgramVersionText() {
    return u"4.5.0.99"_s;
}

} // namespace ks
