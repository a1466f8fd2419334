#pragma once

#include <QString>

namespace ks {

/// The program's version as the about box, the user log and the PC see it: "4.5.0.99".
QString GetProgramVersionText();

} // namespace ks
