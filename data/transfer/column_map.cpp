#include "data/transfer/column_map.h"

#include "base/numbers.h"
#include "base/text.h"

#include <algorithm>
#include <limits>
#include <numeric>

namespace ks {

std::optional<ColumnMap> ParseColumnMap(QStringView text) {
    if (text.isEmpty())
        return std::nullopt;
    ColumnMap map;
    for (const QStringView entry : text.split(u';'))
        map.push_back(entry.isEmpty() ? kSkippedEntry : static_cast<uint8_t>(ParseInt32(entry)));
    map.pop_back();
    return map;
}

FieldList ParseFieldList(QStringView text, int fieldCount) {
    FieldList fields;
    if (text.isEmpty()) {
        fields.resize(fieldCount);
        std::iota(fields.begin(), fields.end(), 0);
    }
    qsizetype position = 0;
    while (const std::optional<QString> item = NextTokenW(text, u";", position))
        fields.push_back(std::max(ParseInt32(*item), std::numeric_limits<int>::min() + 1) - 1);
    return fields;
}

void SplitLineOffsets(std::string_view line, std::string_view separator,
                      std::vector<std::string_view>& columns) {
    columns.clear();
    if (separator.empty())
        return;
    for (size_t end = line.find(separator); end != line.npos; end = line.find(separator)) {
        columns.push_back(line.substr(0, end));
        line.remove_prefix(end + separator.size());
    }
}

} // namespace ks
