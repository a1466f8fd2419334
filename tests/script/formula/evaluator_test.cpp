#include "script/formula/evaluator.h"

#include "platform/literals.h"
#include "tests/support/comma_locale.h"
#include "tests/support/host.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace ks::test {
namespace {

using testing::ElementsAre;

enum : int { kSame = -1, kAdd = 1, kSubtract = 2, kDivide = 4, kAnd = 16, kOr = 17 };
constexpr int kFormat = 200034;

const CFormulaItem kEarlierResult;

CFormulaItem Text(QString text) {
    return {COperand(OperandKind::Constant, -1, -1, std::move(text))};
}

CFormulaItem FormulaAt(int position) {
    return {COperand(OperandKind::Formula, position)};
}

struct Case {
    int function;
    std::vector<QString> arguments;
    QString expected;
};

class Formulas : public testing::Test, private CFormulaHost {
protected:
    /// The value, or the code of the failure after "#".
    QString Evaluate(const CFormulaList& formula) {
        QString text = u"stale"_s;
        const Result result = m_evaluator.Evaluate(formula, *this, text);
        return result == RESULT_OK ? text : u"#%1%2"_s.arg(result).arg(text);
    }

    QString Call(int function, const std::vector<QString>& arguments) {
        CFormula operation{function};
        for (const QString& argument : arguments)
            operation.items.push_back(Text(argument));
        return Evaluate({{}, {operation}});
    }

    void Expect(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            EXPECT_EQ(Call(c.function, c.arguments), c.expected)
                << c.function << testing::PrintToString(c.arguments);
        }
    }

    int m_decimalPlaces = 6;
    std::vector<CFormulaList> m_formulas;
    std::vector<QString> m_reads;

private:
    QString ReadFormulaArgument(const COperand& operand) override {
        QString text = operand.GetName();
        m_reads.push_back(text);
        if (operand.GetKind() == OperandKind::Formula)
            std::ignore = m_evaluator.Evaluate(m_formulas.at(operand.GetId()), *this, text);
        return text;
    }
    int GetDecimalPlaces() const override { return m_decimalPlaces; }

    CFormulaEvaluator m_evaluator;
};

TEST_F(Formulas, OperatorsWhateverTheLocale) {
    const CommaLocale locale;
    Expect({
        {-1, {}, ""},
        {-1, {" 1.50", "x"}, " 1.50"},
        {1, {"0.1", "0.2"}, "0.3"},
        {1, {" 1e2кг", "1,5"}, "101"},
        {2, {"4", "10"}, "-6"},
        {3, {"2.5", "40"}, "100"},
        {4, {"1", "3"}, "0.333333"},
        {4, {"10", "4"}, "2.5"},
        {4, {"-1", "0"}, "-inf"},
        {4, {"0", "0"}, "nan"},
        {5, {"2.5"}, "-2.5"},
        {10, {"abc", "xyz"}, "1"},
        {11, {"1.0", "1"}, "0"},
        {12, {"10", "9"}, "1"},
        {12, {"9", "9"}, "0"},
        {13, {"9", "9"}, "1"},
        {14, {"9", "10"}, "1"},
        {14, {"9", "9"}, "0"},
        {15, {"9", "9"}, "1"},
        {16, {"2", "0.9"}, "0"},
        {17, {"0", "-3"}, "1"},
        {18, {"0"}, "1"},
        {18, {"7", "0"}, "0"},
        {19, {"4294967302", "4294967299"}, "4294967298"},
        {20, {"6", "3"}, "7"},
        {21, {"0"}, "-1"},
        {22, {"6", "3"}, "5"},
        {23, {"1", "296"}, "1099511627776"},
        {23, {"1", "64"}, "0"},
        {24, {"-8", "257"}, "-4"},
        {24, {"-8", "64"}, "-1"},
        {24, {"8", "200"}, "0"},
    });
    m_decimalPlaces = 0;
    Expect({{4, {"10", "3"}, "3"}, {3, {"10", "10"}, "100"}});
}

TEST_F(Formulas, MathematicalFunctions) {
    Expect({
        {200000, {"2", "10"}, "1024"},   {200001, {"2"}, "7.389056"},
        {200002, {"10"}, "2.302585"},    {200003, {"1000"}, "3"},
        {200004, {"8", "2"}, "3"},       {200005, {"1"}, "0.841471"},
        {200006, {"1"}, "0.540302"},     {200007, {"1"}, "1.557408"},
        {200008, {"1"}, "0.642093"},     {200009, {"0.5"}, "0.523599"},
        {200010, {"0.5"}, "1.047198"},   {200011, {"2"}, "1.107149"},
        {200012, {"2"}, "0.463648"},     {200013, {"5", "2", "9"}, "2"},
        {200014, {"5", "9", "2"}, "9"},  {200015, {"-2.7"}, "-2"},
        {200016, {"2.1"}, "3"},          {200017, {"-2.1"}, "-3"},
        {200018, {"-2.5"}, "-3"},        {200018, {"1e30"}, "9223372036854775807"},
        {200019, {"2.5"}, "2"},          {200020, {"1250", "2"}, "1300"},
        {200021, {"1250", "2"}, "1200"}, {200022, {}, "3.141593"},
        {200023, {}, "2.718282"},        {200024, {"-0.5"}, "0.5"},
    });
}

TEST_F(Formulas, TextFunctions) {
    Expect({
        {200025, {"ёж😀"}, "4"},
        {200026, {"ABCDEF", "2", "3"}, "CDE"},
        {200026, {"ABCDEF", "-5", "2"}, "AB"},
        {200026, {"ABCDEF", "4", "2147483647"}, "EF"},
        {200026, {"ABCDEF", "9", "2"}, ""},
        {200026, {"ABCDEF", "1", "-1"}, ""},
        {200027, {"12", "3"}, "123"},
        {200028, {"abAB", "A"}, "2"},
        {200028, {"ab", "c"}, "-1"},
        {200028, {"", ""}, "0"},
        {200029, {"aaaaa", "aa", "a"}, "aaa"},
        {200029, {"ab", "", "x"}, "ab"},
        {200030, {"a", "B"}, "1"},
        {200030, {"ab", "abcde"}, "-1"},
        {200030, {"я", "я"}, "0"},
        {200031, {"\t a "}, "a "},
        {200032, {" a\r\n"}, " a"},
        {200033, {" a b "}, "a b"},
        {200035, {"ёж z"}, "ЁЖ Z"},
        {200036, {"ЁЖ Z"}, "ёж z"},
        {200037, {"66576"}, "А"},
        {200037, {"0"}, ""},
        {200038, {"Аб"}, "-64"},
        {200038, {""}, "0"},
    });
}

TEST_F(Formulas, FormatTakesOnlyConversionsThatAreSafe) {
    const CommaLocale locale;
    Expect({
        {kFormat, {"%d x %.2f", "3", "2.5"}, "3 x 2.50"},
        {kFormat, {"%d %d", "7"}, "7 %d"},
        {kFormat, {"%05d|%-4s|100%% %", "42", "шт"}, "00042|шт  |100% %"},
        {kFormat, {"%d %I64d %lld", "4294967297", "4294967297", "-1"}, "1 4294967297 -1"},
        {kFormat,
         {"%I32d|%hhd|%hd|%zd|%td", "4294967297", "255", "65535", "-1", "7"},
         "1|-1|-1|-1|7"},
        {kFormat, {"%jd %Ld %ld", "4294967297", "4294967297", "4294967297"}, "4294967297 1 1"},
        {kFormat,
         {"%I64d %d", "99999999999999999999", "-99999999999999999999"},
         "9223372036854775807 0"},
        {kFormat, {"%n%d", "7"}, "%n%d"},
        {kFormat, {"%*d %s", "7"}, "%*d 7"},
        {kFormat, {"%x%s.%d", "7"}, "%x%s.7"},
        {kFormat, {"5%x", "7"}, "5%x"},
    });
    EXPECT_LT(Call(kFormat, {"%999999999d", "7"}).size(), 10000);
}

TEST_F(Formulas, WrongCallsFail) {
    Expect({
        {6, {"1"}, "#-10000"},
        {200013, {"5"}, "#-10001"},
        {200022, {"1"}, "#-10002"},
        {18, {"1", "2", "3"}, "#-10002"},
    });
    EXPECT_EQ(Evaluate({{}, {{kSame, {Text("1")}}, {kAdd, {kEarlierResult, kEarlierResult}}}}),
              "#-10003");
}

TEST_F(Formulas, EarlierResultsAreTakenNewestFirst) {
    EXPECT_EQ(Evaluate({}), "");
    EXPECT_EQ(Evaluate({{},
                        {{kSame, {Text("3")}},
                         {kSame, {Text("10")}},
                         {kSame, {Text("4")}},
                         {kSubtract, {kEarlierResult, kEarlierResult}},
                         {kDivide, {kEarlierResult, kEarlierResult}}}}),
              "-2");
}

TEST_F(Formulas, LogicReadsItsSecondArgumentOnlyWhenItMatters) {
    Call(kAnd, {"0", "a"});
    Call(kOr, {"1", "b"});
    Call(kAnd, {"2", "c"});
    EXPECT_THAT(m_reads, ElementsAre("0", "1", "2", "c"));
}

TEST_F(Formulas, NestingIsLimitedAndAFormulaThatNamesItselfEnds) {
    m_formulas.push_back({{}, {{kSame, {Text("1")}}}});
    for (int position = 1; position <= CFormulaEvaluator::kMaxDepth; ++position)
        m_formulas.push_back({{}, {{kAdd, {FormulaAt(position - 1), Text("1")}}}});
    EXPECT_EQ(Evaluate(m_formulas[64]), "#-10004");
    EXPECT_EQ(Evaluate(m_formulas[63]), "64");

    m_formulas[0] = {{}, {{kAdd, {FormulaAt(0), FormulaAt(0)}}}};
    EXPECT_EQ(Evaluate(m_formulas[0]), "#-10004");
}

} // namespace
} // namespace ks::test
