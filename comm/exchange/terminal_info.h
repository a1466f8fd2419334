#pragma once

#include "base/byte_writer.h"

#include <QString>

#include <string>

namespace ks {

class CSystemLibrary;
struct CSettings;

/// What the terminal tells the PC about itself. The texts are Windows-1251.
struct TerminalInfo {
    std::string modelName;
    std::string deviceId;
    std::string exchangeId;
    /// Its volume is the one whose space is reported.
    QString databaseFolder;
};

[[nodiscard]] TerminalInfo BuildTerminalInfo(const CSettings& settings, CSystemLibrary& adapter);

/// Appends the tagged values, with memory and disk space as they are now.
void WriteTerminalInfo(CByteWriter& reply, const TerminalInfo& info, bool hasDatabase);

} // namespace ks
