#include "script/model/variable_table.h"

#include "base/code_pages.h"
#include "platform/literals.h"
#include "tests/support/host.h"

#include <gtest/gtest.h>

namespace ks::test {
namespace {

TEST(VariableTable, WideFormSearchesInsertedValuesAndByteFormDoesNot) {
    struct Case {
        QString text;
        QString wide;
        QString bytes;
    };
    const Case cases[] = {
        {u"%vid07"_s, u"xy"_s, u"x%vid08"_s},
        {u"<%vid08%vid081>"_s, u"<yy1>"_s, u"<yy1>"_s},
        {u"%vid%vid8 %vid0"_s, u"%vid%vid8 %vid0"_s, u"%vid%vid8 %vid0"_s},
        {u"%vid0%vid10"_s, u"y Ё"_s, u"%vid08 Ё"_s},
        {u"a%vid99b"_s, u"ab"_s, u"ab"_s},
    };
    for (const Case& row : cases) {
        CVariableTable variables;
        variables.Get(7).value = u"x%vid08"_s;
        variables.Get(8).value = u"y"_s;
        variables.Get(10).value = u"8 Ё"_s;

        EXPECT_EQ(AnsiToWide(variables.SubstituteVariables(WideToAnsi(row.text))), row.bytes);
        EXPECT_FALSE(variables.Contains(99));
        QString text = row.text;
        EXPECT_EQ(variables.SubstituteVariablesInText(text), RESULT_OK);
        EXPECT_EQ(text, row.wide);
        EXPECT_EQ(variables.Contains(99), row.text.contains(u"99"));
    }
}

TEST(VariableTable, SubstitutionStopsAfterAThousandReplacements) {
    CVariableTable variables;
    variables.Get(1).value = u"a%vid01"_s;
    variables.Get(2).value = u"b"_s;

    QString text = u"%vid01%vid02"_s;
    EXPECT_EQ(variables.SubstituteVariablesInText(text), RESULT_SUBSTITUTION_LIMIT);
    EXPECT_EQ(text, QString(1000, u'a') + u"%vid01%vid02"_s);

    text = u"%vid02"_s.repeated(1000);
    EXPECT_EQ(variables.SubstituteVariablesInText(text), RESULT_OK);
    EXPECT_EQ(text, QString(1000, u'b'));
}

} // namespace
} // namespace ks::test
