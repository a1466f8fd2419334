#pragma once

#include "base/translate.h"

#include <QStringList>

#include <algorithm>
#include <iterator>

namespace ks {

// For a constant table whose rows are the items of a list, each with its `text`.

template <typename Table>
[[nodiscard]] QStringList TranslatedTexts(const Table& table) {
    QStringList texts;
    for (const auto& row : table)
        texts << Translate(row.text);
    return texts;
}

/// The first row whose field has the value; -1, which selects nothing, when there is none.
template <typename Table, typename Value, typename Field>
[[nodiscard]] int FindRow(const Table& table, const Value& value, Field field) {
    const auto row = std::ranges::find(table, value, field);
    return row == std::end(table) ? -1 : static_cast<int>(row - std::begin(table));
}

} // namespace ks
