#pragma once

#include <QStringView>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

/// How the columns of a delimited text meet the fields of a dictionary. Local files and servers
/// read the script's one mapping text in two different ways, and configurations rely on both.
namespace ks {

/// What an import splits at when the script names no separator.
inline constexpr std::string_view kDefaultSeparator = ";";

/// For local files; numbers count from 1. On export entry k is the field of column k, on import it
/// is the column of field k.
using ColumnMap = std::vector<uint8_t>;
inline constexpr uint8_t kSkippedEntry = 255;

/// Entries are closed by ";" and taken modulo 256; an empty one is skipped. No map for no text.
[[nodiscard]] std::optional<ColumnMap> ParseColumnMap(QStringView text);

/// For FTP and HTTP, in both directions: item k is the field of column k, counted from 0.
using FieldList = std::vector<int>;
inline constexpr int kEmptyColumn = -1;

/// The text counts from 1, and its last item needs no ";". An item that is no number is an empty
/// column. No text lists every field.
[[nodiscard]] FieldList ParseFieldList(QStringView text, int fieldCount);

/// Replaces `columns` with the parts of the line that a separator closes; what follows the last
/// separator is no column. An empty separator is never found.
void SplitLineOffsets(std::string_view line, std::string_view separator,
                      std::vector<std::string_view>& columns);

} // namespace ks
