#include "script/handlers/properties.h"

#include "forms/model/table_column.h"
#include "platform/literals.h"
#include "tests/support/host.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace ks::test {
namespace {

using testing::ElementsAre;

/// `index` is both the operand's slot and its argument, so that each property finds its own.
COperand PropertyOperand(int property, std::optional<int> index) {
    return {static_cast<OperandKind>(property), -1, index.value_or(-1)};
}

/// The value, or the code of the failure after "#".
QString Get(const CValue& value, int property, std::optional<int> index = {}) {
    QString text;
    const Result result = GetParameterValue(value, {PropertyOperand(property, index), index}, text);
    return result == RESULT_OK ? text : u"#%1"_s.arg(result);
}

Result Set(CValue value, int property, const QString& text, std::optional<int> index = {}) {
    return SetParameterValue(value, {PropertyOperand(property, index), index}, text);
}

TEST(Properties, EachPropertyOfAColumnIsAMemberOfItsOwn) {
    const struct {
        int property;
        QString written;
        QString read = written;
    } cases[] = {
        {100, "код"},
        {101, "Код"},
        {102, "4294967295", "-1"},
        {103, "2"},
        {104, "21"},
        {105, "22"},
        {106, "90 px", "90"},
        {107, "нет", "0"},
        {108, "256", "1"},
        {109, "-1", "4294967295"},
        {110, "%05d"},
        {111, "0"},
        {112, "255"},
        {113, "65280"},
        {114, "16711680"},
        {115, "Arial¦-12¦3¦255"},
        {116, "Tahoma¦14¦0¦-1¦лишнее", "Tahoma¦14¦0¦-1"},
    };
    CTableColumn column;
    for (const auto& c : cases)
        EXPECT_EQ(Set(&column, c.property, c.written), RESULT_OK) << c.property;
    for (const auto& c : cases)
        EXPECT_EQ(Get(&column, c.property), c.read) << c.property;
    EXPECT_EQ(column.width, 90);
    EXPECT_FALSE(column.resizable);
    EXPECT_EQ(column.bodyStyle, (CTextStyle{{u"Arial"_s, -12, 3}, 255}));
    EXPECT_EQ(Set(&column, 116, "Arial¦10¦255¦0"), RESULT_OK);
    EXPECT_EQ(Get(&column, 116), "Arial¦10¦15¦0") << "Bold, italic, underline, strike-out";

    EXPECT_EQ(Get(&column, 210), "#-528");
    EXPECT_EQ(Set(&column, 999, "1"), RESULT_CANNOT_SET_VALUE);
    EXPECT_EQ(Get(static_cast<CTableColumn*>(nullptr), 100), "#-520");
}

TEST(Properties, ARowStyleKeepsOnlyWhatWasSet) {
    CTableStyle style;
    EXPECT_EQ(Get(&style, 210), "0");
    EXPECT_EQ(Set(&style, 211, "255"), RESULT_OK);
    EXPECT_EQ(Set(&style, 212, "Arial¦12¦1"), RESULT_INVALID_PARAMETER);
    EXPECT_EQ(style.borderColor, std::nullopt);
    EXPECT_EQ(style.bodyBackColor, 255u);
    EXPECT_EQ(style.bodyStyle, std::nullopt);
}

TEST(Properties, AListHasAFixedLength) {
    CStringListValue list({"a", "b", "c"});
    EXPECT_EQ(Get(&list, 200), "3");
    EXPECT_EQ(Get(list, 201, 1), "b");
    EXPECT_EQ(Get(&list, 201, 7), "");
    EXPECT_EQ(Get(&list, 201), "#-528");
    EXPECT_EQ(Get(&list, 300), "#-528");

    EXPECT_EQ(Set(&list, 200, "1"), RESULT_CANNOT_SET_VALUE);
    EXPECT_EQ(Set(&list, 201, "x"), RESULT_CANNOT_GET_VALUE);
    EXPECT_EQ(Set(&list, 201, "x", -1), RESULT_OK);
    EXPECT_EQ(Set(&list, 201, "y", 2), RESULT_OK);
    EXPECT_THAT(list.GetStrings(), ElementsAre("a", "b", "y"));
}

TEST(Properties, AnArrayIsResizedWithinLimits) {
    CStringArrayValue array({"a", "b", "c"});
    EXPECT_EQ(Get(&array, 301, 0), "a");
    for (const char* length : {"-1", "65536", "4294967297"})
        EXPECT_EQ(Set(&array, 300, length), RESULT_CANNOT_SET_VALUE) << length;
    EXPECT_EQ(Set(&array, 300, "2"), RESULT_OK);
    EXPECT_EQ(Set(&array, 300, "4"), RESULT_OK);
    EXPECT_EQ(Set(&array, 301, "z", 3), RESULT_OK);
    EXPECT_THAT(array.GetStrings(), ElementsAre("a", "b", "", "z"));
}

} // namespace
} // namespace ks::test
