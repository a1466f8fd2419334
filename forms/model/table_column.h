#pragma once

#include "forms/model/text_style.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace ks {

/// Where CTableModel::AddColumn puts a column. Configurations store these numbers less one.
inline constexpr int PLACEMENT_NEW_BLOCK = 1;
inline constexpr int PLACEMENT_NEW_LINE = 2;
inline constexpr int PLACEMENT_SAME_LINE = 3;

/// One cell of every row of a table, with its header cell. Sizes are in pixels.
class CTableColumn {
public:
    /// No change makes a column narrower, and any change pulls a narrower one up to it.
    static constexpr int kMinWidth = 20;

    /// The change that ChangeWidth would make.
    [[nodiscard]] int AllowedWidthChange(int delta) const;
    /// Gives the change made.
    int ChangeWidth(int delta);

    /// Cuts a printf-style format before its second "%", and turns the name of a date format into
    /// kDateStyleMarker and the style's number, which may be a zero character.
    void NormalizeFormat();

    QString name;
    QString title;
    /// Of the table's dictionary.
    int field = -1;
    QString format;
    int placement = PLACEMENT_NEW_BLOCK;
    int width = 0;
    int bodyHeight = 0;
    int headerHeight = 0;
    /// Scripts know it as "Фиксировано", with this very sense.
    bool resizable = true;
    bool drawRightBorder = true;
    bool drawBottomBorder = true;
    /// The DT_ bits of the cells' text.
    uint32_t alignment = 0;
    ColorRef borderColor = 0;
    ColorRef bodyBackColor = 0;
    ColorRef headerBackColor = 0;
    CTextStyle bodyStyle;
    CTextStyle headerStyle;
};

/// What the row-drawing event changes for all cells of one row. A member that it leaves empty
/// keeps each column's own, and reads as the default value.
class CTableStyle {
public:
    std::optional<ColorRef> borderColor;
    std::optional<ColorRef> bodyBackColor;
    std::optional<CTextStyle> bodyStyle;
};

} // namespace ks
