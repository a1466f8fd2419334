#pragma once

#include "base/byte_reader.h"

#include <QDateTime>

namespace ks {

/// Reads the PC's time-zone record and local time. The answer carries the offset from UTC that the
/// zone's rules give at that time; it is invalid when the record is cut short or names no time.
[[nodiscard]] QDateTime ReadPcTime(CByteReader& reader);

} // namespace ks
