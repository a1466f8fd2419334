#pragma once

#include "forms/model/table_model.h"

#include <QPoint>
#include <QRect>

#include <optional>
#include <vector>

namespace ks {

struct TableCell {
    /// Its first row and column of pixels are its neighbours' borders.
    QRect rect;
    const CTableColumn* column = nullptr;
    ColumnAddress address;
    bool endsLine = false;
};

/// The cells of an aligned model, in model order, for a row or a header that starts at `origin`.
[[nodiscard]] std::vector<TableCell> LayOutRow(const CTableModel& model, QPoint origin);
[[nodiscard]] std::vector<TableCell> LayOutHeader(const CTableModel& model, QPoint origin);

/// The header cell whose right border is within a stylus's reach of the point.
[[nodiscard]] std::optional<TableCell> HitTestBorder(const CTableModel& model, QPoint point);

} // namespace ks
