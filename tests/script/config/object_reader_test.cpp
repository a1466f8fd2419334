#include "data/db/dict_structure.h"
#include "forms/model/form.h"
#include "script/model/command.h"
#include "tests/script/config/config_fixture.h"

#include <tuple>

namespace ks::test {
namespace {

using namespace builder;
using testing::ElementsAre;
using testing::FieldsAre;

class ObjectSection : public ConfigFixture {
protected:
    /// Loads the configuration that was built, and gives a component of its form.
    const ComponentProperties& Loaded(int index = 0) {
        EXPECT_EQ(Load(m_built.Bytes()), "");
        return m_config.FindStartForm()->GetComponent(index)->Properties();
    }

    CConfigBuilder m_built;
    CFormBuilder& m_form = m_built.Form(1, "Заголовок");
};

TEST_F(ObjectSection, UnknownWordsAreNamedWithTheirPosition) {
    const std::pair<std::vector<uint32_t>, std::string> cases[] = {
        {{7777}, "Неизвестный объект: 7777, позиция: 4"},
        {{9001, 7777}, "Неизвестное свойство формы 7777, позиция: 8"},
        {{9001, 12509}, "Неизвестное свойство формы 12509, позиция: 8"},
        {{9001, 9500, 1, 2, 3, 4, 5}, "Неизвестное свойство формы 5, позиция: 28"},
        {{9001, 9100, 9500, 12017}, "Неизвестное свойство компонента 12017, позиция: 16"},
        {{9001, 9100, 11501}, "Неизвестное свойство компонента 11501, позиция: 12"},
        {{9001, 9100, 12036, 0, 12038, 0, 0, 0, 0, 12040, 0, 12042, 0, 1},
         "Неизвестное свойство компонента 1, позиция: 56"},
        {{9000, 9500, 1, 2, 3, 4, 15003, 0, 15004, 0, 15006, 15007, 15008},
         "Неизвестная функция 15008, позиция: 52"},
        {{9001, 11501, 100016}, "box: Неизвестная функция 100016, позиция: 12"},
        {{9001, 11501, 100039, 1, 2}, "box: Неизвестная функция 100039, позиция: 12"},
    };
    for (const auto& [words, shown] : cases)
        EXPECT_EQ(LoadObjects(words), shown);
}

TEST_F(ObjectSection, MayEndBetweenTagsButNotInsideOne) {
    ASSERT_EQ(LoadObjects({9001, 11001, 1, 9999, 9001, 11001, 2, 9100, 12509, 100014}), "");
    EXPECT_TRUE(m_config.FindFormById(1));
    EXPECT_FALSE(m_config.FindFormById(2));
    ASSERT_EQ(LoadObjects({9000, 15002, 4}), "");
    EXPECT_TRUE(m_config.GetDictStructures().FindTableById(4));

    const std::vector<uint32_t> cut[] = {
        {9001, 11001},         {9001, 9500, 0},           {9001, 9100, 12044},
        {9001, 9100, 12018},   {9001, 9100, 12018, 0, 0}, {9001, 9100, 12066, 1, 3, 0},
        {9000, 15005, 3, 0, 1}};
    for (const std::vector<uint32_t>& words : cut)
        EXPECT_EQ(LoadObjects(words), kFormatError) << testing::PrintToString(words);
    EXPECT_EQ(Load(ConfigFile{.objects = LittleEndian({9001, 9999}) + "x"}.Bytes()), kFormatError);
}

TEST_F(ObjectSection, FormProperties) {
    m_form.Name("Имя").Password("123").ClearOnOpen().Focus(6).ScanAnywhere().CaptionHeight(31);
    m_form.Background(SystemColor(COLOR_HIGHLIGHT));
    m_form.CaptionFont({.face = "Arial", .height = 0x1FFF0, .italic = true, .color = 0x123456});
    m_form.Button(5, "").TabIndex(9);
    m_form.Button(6, "");
    Loaded();

    const FormProperties& form = m_config.FindStartForm()->Properties();
    EXPECT_THAT(std::tie(form.name, form.caption, form.password),
                FieldsAre(u"Имя"_s, u"Заголовок"_s, u"123"_s));
    EXPECT_THAT(std::tie(form.clearOnOpen, form.keepExchangeLink, form.initialFocus, form.scanMode,
                         form.captionHeight),
                FieldsAre(true, false, 6, SCAN_MODE_FORM, 31));
    EXPECT_EQ(form.backColor, platform::SystemColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(form.captionStyle, (CTextStyle{{u"Arial"_s, -16, 2}, 0x123456}));
    EXPECT_EQ(m_config.FindStartForm()->GetTabOrder().Next(), 1);
}

TEST_F(ObjectSection, EachComponentTagFillsItsMemberAtItsWidth) {
    struct Case {
        int tag;
        uint32_t word;
        int64_t expected;
        int64_t (*member)(const ComponentProperties&);
    };
#define MEMBER(name) [](const ComponentProperties& c) { return static_cast<int64_t>(c.name); }
    const Case cases[] = {
        {10001, 0x109, 9, MEMBER(type)},
        {12001, 0x1FFFF, 65535, MEMBER(id)},
        {12002, 0x100, true, MEMBER(visible)},
        {12002, 1, false, MEMBER(visible)},
        {12003, 0xFFFE, -2, MEMBER(left)},
        {12004, 0x10003, 3, MEMBER(top)},
        {12005, 4, 4, MEMBER(width)},
        {12006, 5, 5, MEMBER(height)},
        {12007, 0x10000, 0x10000, MEMBER(dictionary)},
        {12008, 0xFFFE, -2, MEMBER(dictionaryField)},
        {12009, 0x104, INPUT_PASSWORD, MEMBER(inputKind)},
        {12011, 0xFE, -2, MEMBER(defaultListIndex)},
        {12012, 6, 6, MEMBER(listDictionary)},
        {12013, 7, 7, MEMBER(listDisplayField)},
        {12014, 8, 8, MEMBER(listValueField)},
        {12015, 0x109, 9, MEMBER(listRows)},
        {12016, 0x100, false, MEMBER(boundList)},
        {12037, 0x100, false, MEMBER(showHeader)},
        {12039, 0, false, MEMBER(singleLine)},
        {12041, 0x1FFFFFFF, kTransparentColor, MEMBER(backColor)},
        {12044, 10, 10, MEMBER(pictureId)},
        {12045, 0, false, MEMBER(keepProportions)},
        {12046, 0x100, true, MEMBER(scalePicture)},
        {12047, 1, true, MEMBER(transparent)},
        {12048, 0xFF000005, platform::SystemColor(COLOR_WINDOW), MEMBER(transparentColor)},
        {12049, 2, 2, MEMBER(textAlignment)},
        {12050, 11, 11, MEMBER(pictureGap)},
        {12051, 3, 3, MEMBER(layoutKind)},
        {12052, 0, false, MEMBER(tabStop)},
        {12053, 0, false, MEMBER(centerOrSpin)},
        {12054, 0, false, MEMBER(enabled)},
        {12055, 1, true, MEMBER(defaultCheck)},
        {12056, 12, 12, MEMBER(tabIndex)},
        {12059, 2, 2, MEMBER(layoutKind)},
        {12060, 0, false, MEMBER(centerOrSpin)},
        {12061, 13, 13, MEMBER(disabledTextColor)},
        {12062, 14, 14, MEMBER(disabledBackColor)},
        {12064, 2, 2, MEMBER(keyboardMode)},
        {12067, 15, 15, MEMBER(frameColor)},
        {12073, 2, 2, MEMBER(pictureSource)},
        {12074, 16, 16, MEMBER(fallbackPictureId)},
        {12075, 17, 17, MEMBER(captionFormat)},
    };
#undef MEMBER
    for (const Case& row : cases)
        m_form.Bare(0, 0).Set(row.tag, {row.word});
    Loaded();
    int index = 0;
    for (const Case& row : cases) {
        const CComponent* component = m_config.FindStartForm()->GetComponent(index++);
        EXPECT_EQ(row.member(component->Properties()), row.expected) << row.tag;
    }
}

TEST_F(ObjectSection, ComponentTextsAndDate) {
    m_form.DateTime(1).DateFormat("dd").DefaultDate(40000.25).Name("№ё").PictureFile("\\a.bmp");
    m_form.Edit(2).DefaultText("1").Set(10002, {0xFFFFFF}).TextFont({.bold = true, .color = 7});
    const ComponentProperties& date = Loaded(0);
    EXPECT_THAT(std::tie(date.valueText, date.defaultDateTime, date.name, date.pictureFile),
                FieldsAre(u"dd"_s, 40000.25, u"№ё"_s, u"\\a.bmp"_s));
    const ComponentProperties& edit = Loaded(1);
    EXPECT_EQ(edit.valueText, u"1"_s);
    EXPECT_EQ(edit.text, u""_s) << "a reference beyond the strings";
    EXPECT_EQ(edit.textStyle, (CTextStyle{{u"Tahoma"_s, -13, 1}, 7}));
}

TEST_F(ObjectSection, TableColumns) {
    const Column full{
        "Цена", 2, 33, Column::NEW_LINE, 0x12,        "%d", "price", 21, 22, true, false, true,
        1,      2, 3,  {.color = 4},     {.color = 5}};
    m_form.Table(1, 1, {{"Код"}, full}).TabIndex(8);
    const ComponentProperties& table = Loaded();
    EXPECT_EQ(table.tabIndex, 8) << "the end of the columns is not the component's";

    const CTableColumn& c = table.tableModel.GetBlocks().at(0).lines.at(1).columns.at(0);
    EXPECT_THAT(std::tie(c.name, c.title, c.format), FieldsAre(u"price"_s, u"Цена"_s, u"%d"_s));
    EXPECT_THAT(std::tie(c.field, c.width, c.bodyHeight, c.headerHeight, c.alignment),
                FieldsAre(2, 33, 21, 22, 0x12));
    EXPECT_THAT(std::tie(c.resizable, c.drawRightBorder, c.drawBottomBorder),
                FieldsAre(false, false, true));
    EXPECT_THAT(std::tie(c.borderColor, c.bodyBackColor, c.headerBackColor, c.bodyStyle.color,
                         c.headerStyle.color),
                FieldsAre(1, 2, 3, 4, 5));
}

TEST_F(ObjectSection, Indicators) {
    m_form.StatusBar(1)
        .Add(BatteryCell{{40, 0x112233, {.color = 9}}, 1, 2, 3, 4, 5})
        .Add(ExchangeCell{{}, 1, 2, 3, 4})
        .Add(ClockCell{{}, 7, "/", "-"})
        .Add(ServersCell{{}, 5, 6, 7, 8});
    m_form.StatusBar(2).Set(12066, {2, 7, 3, 0, 60, "", 0, 0, 0, 6, ".", ":"});

    const std::vector<Indicator>& cells = Loaded(0).indicators;
    ASSERT_EQ(cells.size(), 4);
    EXPECT_THAT(std::tie(cells[0].width, cells[0].backColor, cells[0].textStyle.color),
                FieldsAre(40, 0x112233, 9));
    EXPECT_THAT(std::get<PercentIndicator>(cells[0].kind), FieldsAre(1, 2, 3, 4, 5));
    EXPECT_THAT(std::get<LampIndicator>(cells[1].kind), FieldsAre(1, 2, 3, 4));
    EXPECT_THAT(std::get<ClockIndicator>(cells[2].kind).format,
                FieldsAre(DateStyle::TimeWithSeconds, u"/"_s, u"-"_s));
    EXPECT_THAT(std::get<CounterIndicator>(cells[3].kind), FieldsAre(5, 6, 7, 8));

    const std::vector<Indicator>& afterUnknownKind = Loaded(1).indicators;
    ASSERT_EQ(afterUnknownKind.size(), 1);
    EXPECT_EQ(afterUnknownKind[0].width, 60);
}

TEST_F(ObjectSection, EveryEventGetsItsOwnList) {
    const int componentEvents[] = {50, 51, 52, 53, 54, 55, 56, 57, 58, 61, 62, 63, 64, 65};
    const int formEvents[] = {52, 75, 76, 78, 79};
    const auto nameOf = [](int id) {
        return FindEventKind(EventKind{id})->name.toString().toStdString();
    };
    CComponentBuilder& edit = m_form.Edit(1);
    for (const int id : componentEvents)
        edit.On(nameOf(id), {{"Звук", id}});
    for (const int id : formEvents)
        m_form.On(nameOf(id), {{"Прервать"}}).On(nameOf(id), {{"Звук", id}});
    Loaded();

    const CForm& form = *m_config.FindStartForm();
    for (const int id : componentEvents)
        EXPECT_EQ(form.GetComponent(0)->FindEventHandlers(EventKind{id})->GetCommand(0)->IntAt(0),
                  id);
    for (const int id : formEvents)
        EXPECT_EQ(form.FindEventHandlers(EventKind{id})->GetCommand(1)->IntAt(0), id);
}

TEST_F(ObjectSection, DictionaryFields) {
    m_built.Dictionary(1, "А").Text("", 9).Unsigned("", 1).Integer("", 2).Real("", 3).SortOrder(
        {2, 257});
    m_built.Dictionary(2, "Б").RawField("", 15108, 50, 0x181).AutoIncrement("").DateTime("");
    m_built.Dictionary(3, "В").RawField("", 0x10000 + 15106, 0x10005).Sorted();
    ASSERT_EQ(Load(m_built.Bytes()), "");

    std::vector<std::tuple<DictFieldType, int, uint32_t>> fields;
    for (const CDictTableDesc& table : m_config.GetDictStructures().tables) {
        for (const CDictFieldDesc& field : table.fields)
            fields.emplace_back(field.type, field.length, field.flags);
    }
    using T = DictFieldType;
    EXPECT_THAT(fields, ElementsAre(FieldsAre(T::Text, 9, 0), FieldsAre(T::UnsignedInteger, 1, 0),
                                    FieldsAre(T::Integer, 2, 0), FieldsAre(T::Real, 3, 0),
                                    FieldsAre(T::Real, 3, 0xFFFFFF81),
                                    FieldsAre(T::AutoIncrement, 4, 0), FieldsAre(T::DateTime, 8, 0),
                                    FieldsAre(T::UnsignedReal, 5, DICT_FIELD_SORTED)));
    EXPECT_THAT(m_config.GetDictStructures().tables[0].indexes.at(0).fields, ElementsAre(2, 1));

    EXPECT_EQ(LoadObjects({9000, 15001, 0, 15100, 4, 0, 0, 0, 9999}), kFormatError)
        << "the first field has no type to repeat";
}

} // namespace
} // namespace ks::test
