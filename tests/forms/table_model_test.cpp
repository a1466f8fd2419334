#include "forms/model/table_model.h"
#include "platform/literals.h"
#include "tests/support/host.h"

#include <gmock/gmock.h>

#include <random>
#include <vector>

namespace ks::test {
namespace {

using Numbers = std::vector<int>;

/// A negative width makes a fixed column. Bodies are 10, 11, 12... high.
CTableModel Model(const Numbers& widths, const Numbers& placements) {
    CTableModel model;
    for (size_t i = 0; i < widths.size(); ++i) {
        model.AddColumn({.placement = placements[i],
                         .width = std::abs(widths[i]),
                         .bodyHeight = 10 + static_cast<int>(i),
                         .resizable = widths[i] > 0});
    }
    return model;
}

Numbers Collect(const CTableModel& model, int CTableColumn::*member) {
    Numbers values;
    for (const CTableBlock& block : model.GetBlocks()) {
        for (const CTableLine& line : block.lines) {
            for (const CTableColumn& column : line.columns)
                values.push_back(column.*member);
        }
    }
    return values;
}

TEST(TableModel, NeighboursShareTheirBorderPixel) {
    const struct {
        Numbers placements;
        int width, height, columns;
    } cases[] = {
        {{1, 3, 3}, 178, 12, 3}, {{1, 1, 1}, 178, 12, 3}, {{1, 2, 2}, 70, 31, 3},
        {{3, 2, 1}, 129, 20, 3}, {{1, 4, 3}, 119, 12, 2},
    };
    for (const auto& [placements, width, height, columns] : cases) {
        const CTableModel model = Model({50, 60, 70}, placements);
        EXPECT_EQ(model.GetSize().width, width);
        EXPECT_EQ(model.GetSize().bodyHeight, height);
        EXPECT_EQ(model.GetColumnCount(), columns);
    }
}

TEST(TableModel, AligningFillsLinesAndBlocks) {
    CTableModel model = Model({50, 60, 70, 30}, {1, 3, 2, 1});
    model.Align();
    EXPECT_EQ(Collect(model, &CTableColumn::width), Numbers({50, 60, 109, 30}));
    EXPECT_EQ(Collect(model, &CTableColumn::bodyHeight), Numbers({11, 11, 12, 22}));
}

TEST(TableModel, MovingABorder) {
    const struct {
        Numbers widths, placements;
        ColumnAddress border;
        int delta;
        Numbers result;
    } cases[] = {
        // Within a line.
        {{50, 60, 70}, {1, 3, 3}, {0, 0, 0}, -100, {20, 90, 70}},
        {{50, 60, 70}, {1, 3, 3}, {0, 0, 1}, 100, {50, 110, 20}},
        {{50, -60, 70}, {1, 3, 3}, {0, 0, 0}, 10, {50, 60, 70}},
        // The table's edge.
        {{50, 60, 70}, {1, 3, 3}, {0, 0, 2}, 18, {55, 66, 77}},
        {{50, 60, 70}, {1, 3, 3}, {0, 0, 2}, -18, {45, 54, 63}},
        {{50, 60, 70}, {1, 3, 3}, {0, 0, 2}, -500, {20, 20, 20}},
        {{50, 60, -70}, {1, 3, 3}, {0, 0, 2}, -18, {38, 54, 70}},
        {{50, 60, 109}, {1, 3, 2}, {0, 1, 0}, -100, {20, 20, 39}},
        // The fixed first line takes nothing, and the next line still raises its narrow column.
        {{-50, 31, 10}, {1, 2, 3}, {0, 0, 0}, 18, {50, 31, 20}},
        // An edge between blocks.
        {{50, 60, 70}, {1, 1, 1}, {0, 0, 0}, -18, {32, 66, 82}},
        {{50, 60, 70}, {1, 1, 1}, {0, 0, 0}, 18, {68, 49, 63}},
        {{50, -60, -70}, {1, 1, 1}, {0, 0, 0}, 18, {50, 60, 70}},
        // No such border.
        {{50, 60, 70}, {1, 1, 1}, {0, 0, 1}, 18, {50, 60, 70}},
    };
    for (const auto& [widths, placements, border, delta, result] : cases) {
        CTableModel model = Model(widths, placements);
        model.ResizeColumn(border, delta);
        EXPECT_EQ(Collect(model, &CTableColumn::width), result) << delta;
    }
}

TEST(TableModel, NoDraggingOfInnerBordersChangesTheWidthOrPartsTheLines) {
    CTableModel model = Model({50, 35, 40, 25, 60, 45, 30, 70}, {1, 3, 2, 3, 3, 1, 3, 1});
    model.Align();
    const int width = model.GetSize().width;
    const ColumnAddress borders[] = {{0, 0, 0}, {0, 0, 1}, {0, 1, 1}, {1, 0, 0}, {1, 0, 1}};
    std::minstd_rand random(1);
    for (int drag = 0; drag < 2000; ++drag) {
        const ColumnAddress border = borders[random() % std::size(borders)];
        model.ResizeColumn(border, static_cast<int>(random() % 81) - 40);
        const auto& lines = model.GetBlocks().front().lines;
        ASSERT_EQ(lines[0].GetSize().width, lines[1].GetSize().width) << drag;
        ASSERT_EQ(model.GetSize().width, width) << drag;
        ASSERT_THAT(Collect(model, &CTableColumn::width), testing::Each(testing::Ge(20)));
    }
}

TEST(TableModel, AFormatKeepsOneConversionOrNamesADateStyle) {
    const std::pair<QString, QString> cases[] = {
        {u"%d шт"_s, u"%d шт"_s},       {u"%d%%"_s, u"%d"_s},
        {u"%% %s %n"_s, u"%% %s "_s},   {u"100%%"_s, u"100%%"_s},
        {u"dd.mm.yyyy"_s, u"\r\0"_s},   {u"dd.m.yyyy HH:MM"_s, u"\r\x0B"_s},
        {u"DD.MM.YY"_s, u"DD.MM.YY"_s},
    };
    for (const auto& [given, stored] : cases) {
        CTableColumn column{.format = given};
        column.NormalizeFormat();
        EXPECT_EQ(column.format, stored);
    }
}

} // namespace
} // namespace ks::test
