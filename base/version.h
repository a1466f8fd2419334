#pragma once

#include <QString>
#include <QStringView>

namespace ks {

inline constexpr QStringView kProductName = u"Kestrion";

/// The program's version as the about box, the user log and the PC see it: four numbers joined by
/// ".".
QString GetProgramVersionText();

} // namespace ks
