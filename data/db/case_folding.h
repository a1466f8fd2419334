#pragma once

struct sqlite3;

namespace ks {

/// Makes LIKE and NOCASE work on Windows-1251 bytes, ignoring the case of Latin and Russian
/// letters; the engine's own take text for UTF-8. Answers the engine's result code.
[[nodiscard]] int RegisterCaseFolding(sqlite3* connection);

} // namespace ks
