#include "base/version.h"

namespace ks {

QString GetProgramVersionText() {
    return QStringLiteral(KS_VERSION);
}

} // namespace ks
