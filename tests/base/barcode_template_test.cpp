#include "base/settings/barcode_template.h"

#include "base/settings/barcode_storage.h"
#include "platform/literals.h"
#include "tests/support/host.h"

#include <gmock/gmock.h>

namespace ks::test {
namespace {

using Element = CBarcodeTemplateElement;
using enum BarcodeElementType;
using testing::ElementsAre;
using testing::Pair;

CBarcodeTemplate TemplateOf(const std::vector<Element>& elements) {
    CBarcodeTemplate item;
    for (const Element& element : elements)
        item.AddElement(element);
    return item;
}

std::vector<std::pair<int, int>> Positions(const CBarcodeTemplate& item) {
    std::vector<std::pair<int, int>> positions;
    for (const Element& element : item.GetElements())
        positions.emplace_back(element.start, element.end);
    return positions;
}

TEST(BarcodeTemplate, TheDefaultCutsOutCodeAndWeight) {
    const CBarcodeTemplateList templates = LoadBarcodeTemplates({});
    const CBarcodeTemplate* item = templates.FindMatching(u"9912345012345", false);
    ASSERT_TRUE(item);
    const BarcodeParseResult result = item->Parse(u"9912345012345", false);
    EXPECT_EQ(result.prefix, u"99"_s);
    EXPECT_THAT(result.values, ElementsAre(Pair(WareCode, "12345"), Pair(Quantity, "1.234")));
    EXPECT_THAT(item->Parse(u"42", false).values,
                ElementsAre(Pair(WareCode, "42"), Pair(Barcode, "42"), Pair(Quantity, "1")));

    EXPECT_EQ(item->GetMaskText(), u"НН_ККККК_МММММ_Н"_s);
    EXPECT_EQ(item->GetElements()[0].GetDescription(), u"Не испол.[2]"_s);
    EXPECT_EQ(item->GetElements()[1].GetDescription(), u"Код[5,H=1]"_s);
    EXPECT_EQ(item->GetElements()[2].GetDescription(), u"Кол-во[5,М = 0.001, H=0]"_s);
}

TEST(BarcodeTemplate, MatchesByLengthAndAPrefixRangeInEitherOrder) {
    CBarcodeTemplate item = TemplateOf({{WareCode, 0, 3}});
    for (const auto& [begin, end] : {std::pair("20", "299"), std::pair("29", "20")}) {
        item.prefixBeg = begin;
        item.prefixEnd = end;
        for (const auto* inside : {u"2000", u"2599", u"2999"})
            EXPECT_TRUE(item.Matches(inside, false));
        for (const auto* outside : {u"1999", u"3000", u"250"})
            EXPECT_FALSE(item.Matches(outside, false));
        EXPECT_TRUE(item.Matches(u"250", true));
    }
    item.prefixEnd.clear();
    EXPECT_TRUE(item.Matches(u"7777", false));
}

TEST(BarcodeTemplate, ElementsTreatZerosAndMultipliers) {
    const std::tuple<Element, const char*, const char*> cases[] = {
        {{WareCode, 0, 9, LeaderZeros::Keep}, "000123", "000123"},
        {{WareCode, 0, 9, LeaderZeros::Drop}, "000123", "123"},
        {{WareCode, 0, 9, LeaderZeros::Fixed, 6}, "0000000012", "000012"},
        {{WareCode, 7, 9}, "000123", ""},
        {{.nodeType = Price, .end = 4, .mult = 0.01}, "01234", "12.34"},
        {{.nodeType = Price, .end = 4, .mult = 1}, "01234", "1234"},
        {{.nodeType = Price, .end = 4, .mult = 1.1}, "00003", "3.3"},
        {{.nodeType = Price, .end = 4, .mult = 0}, "01234", "0"},
        {{.nodeType = Price, .end = 4, .mult = 0.01}, "00000", "0.00"},
        {{.nodeType = Price, .end = 4, .mult = 0.01, .zeroAsEmpty = 1}, "00000", ""},
    };
    for (const auto& [element, barcode, value] : cases)
        EXPECT_EQ(element.ExtractText(QString(barcode)), value);
}

TEST(BarcodeTemplate, EditingLeavesNoGapsAndTypesAreStillFound) {
    CBarcodeTemplate item = CBarcodeTemplate::Default();
    item.SwapElements(2, 0);
    EXPECT_EQ(item.GetMaskText(), u"МММММ_ККККК_НН_Н"_s);
    EXPECT_THAT(Positions(item), ElementsAre(Pair(0, 4), Pair(5, 9), Pair(10, 11), Pair(12, 12)));

    item.ReplaceElement(1, {Mark, 5, 10});
    item.RemoveElement(0);
    item.RemoveElement(3);
    item.SwapElements(-1, 0);
    EXPECT_THAT(Positions(item), ElementsAre(Pair(0, 5), Pair(6, 7), Pair(8, 8)));
    EXPECT_EQ(item.GetLength(), 9);
    EXPECT_EQ(item.GetElementByType(Mark), &item.GetElements()[0]);
    EXPECT_EQ(item.GetElementByType(Quantity), nullptr);
}

TEST(BarcodeTemplate, ValidationNamesTheFirstFault) {
    const std::pair<std::vector<Element>, const char*> cases[] = {
        {{}, "Шаблон не может быть пустым"},
        {{{Param, 1, 0}}, "интервал начала больше конца"},
        {{{Mark, 0, 1, LeaderZeros::Fixed, -1}}, "Неверное число фиксированных нулей"},
        {{{Mark, 0, 1, LeaderZeros{4}}}, "Параметр 'Лидирующие нули' задан некорректно"},
        {{{Mark}, {Barcode}}, "Более одного элемента {Код, штрихкод, артикул}"},
        {{{Summ}, {Summ}}, "Сумма в шаблоне может быть только одна"},
        {{{Param}, {NotUsed}},
         "Шаблон не может состоять только из полей 'Параметр' и 'Не используется'"},
        {{{Price, 2, 3}, {Mark, 0, 2}}, "Шаблон содержит пересечения"},
    };
    for (const auto& [elements, fault] : cases)
        EXPECT_EQ(TemplateOf(elements).Validate(), QString(fault));
    EXPECT_EQ(CBarcodeTemplate::Default().Validate(), std::nullopt);
}

TEST(BarcodeTemplate, EveryElementTypeSurvivesStorage) {
    CBarcodeTemplateList templates;
    templates.items.push_back(TemplateOf({
        {Mark, 0, 1, LeaderZeros::Fixed, 7},
        {.nodeType = Summ, .start = 2, .end = 3, .mult = 0.25, .zeroAsEmpty = 1},
        {Param, 4, 5},
    }));
    templates.items.back().name = u"Весы"_s;
    CIniFile ini;
    SaveBarcodeTemplates(templates, ini);
    EXPECT_EQ(ini.GetInt(u"AdvBarcode", u"02:MarkZerosNum[1]"), 7);
    EXPECT_EQ(LoadBarcodeTemplates(CIniFile::Parse(ini.Serialize())), templates);
}

} // namespace
} // namespace ks::test
