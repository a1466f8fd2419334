#pragma once

#include <QString>

namespace ks {

/// The program's version as the about box, the user log and the PC see it: four numbers joined by
/// ".".
QString GetProgramVersionText();

} // namespace ks
