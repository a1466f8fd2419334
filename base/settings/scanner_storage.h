#pragma once

#include "base/settings/ini_file.h"

#include <QStringView>

/// The scanner settings that the device adapter holds and the program only stores for it: a list of
/// parameters, the path of a file or one text. Most devices have none.
namespace ks {

class CSystemLibrary;

inline constexpr QStringView kScannerSection = u"Scanner";

void LoadAdapterScannerSettings(const CIniFile& ini, const CSystemLibrary& adapter);
void SaveAdapterScannerSettings(const CSystemLibrary& adapter, CIniFile& ini);

} // namespace ks
