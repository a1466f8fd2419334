#include "data/db/dict_statement.h"
#include "tests/data/db/database_fixture.h"
#include "tests/support/comma_locale.h"

namespace ks::test {
namespace {

using testing::ElementsAre;
using Reading = Database;

TEST_F(Reading, StepsStopAtTheEndsOrWrap) {
    ASSERT_EQ(Open(), RESULT_OK);
    int position = 0;
    EXPECT_EQ(db->MoveBy(kGoods, 1, position), RESULT_DICTIONARY_EMPTY);
    EXPECT_EQ(db->MoveLast(kGoods), RESULT_DICTIONARY_EMPTY);
    Add({u"0", u"1", u"2", u"3", u"4"});
    const struct {
        int from, step, stopped, wrapped;
    } cases[] = {{4, 1, 4, 0},   {0, -1, 0, 4}, {1, -3, 0, 3},        {-1, 2, 1, 1},
                 {-1, -1, 4, 4}, {-1, 7, 4, 1}, {1, INT32_MAX, 4, 3}, {1, INT32_MIN, 0, 3}};
    for (const auto& [from, step, stopped, wrapped] : cases) {
        for (const bool wrap : {false, true}) {
            (void)Find(0, std::to_string(from));
            int oldPosition = 0;
            EXPECT_EQ(db->MoveBy(kGoods, step, position, wrap, &oldPosition), RESULT_OK);
            EXPECT_EQ(oldPosition, from);
            EXPECT_EQ(position, wrap ? wrapped : stopped) << from << " by " << step;
            EXPECT_EQ(Current(), std::to_string(position));
        }
    }
}

TEST_F(Reading, FiltersMatchByKindAndType) {
    const CommaLocale locale;
    ASSERT_EQ(
        Open({Table(kGoods, {Field(Text, 20, DICT_FIELD_KEY), Field(Real, 2, DICT_FIELD_SORTED),
                             Field(DateTime, 0, DICT_FIELD_SORTED)})}),
        RESULT_OK);
    Add({u"Молоко;0.1234567;05.03.2009", u"Хлеб;0.123457;05.03.2009 0:00:01", u"O'Neil", u"Ёжик"});
    const struct {
        int field;
        DictConditionKind kind;
        QStringView value, found;
    } cases[] = {
        {0, BeginsWith, u"мол", u"Молоко"},
        {0, BeginsWith, u"Я", u""},
        {0, BeginsWith, u"ёЖ", u"Ёжик"},
        {0, BeginsWith, u"_л", u"Хлеб"},
        {0, Contains, u"Л", u"Молоко Хлеб"},
        {0, Contains, u"о%ко", u"Молоко"},
        {0, Contains, u"'n", u"O'Neil"},
        {0, Equal, u"O'Neil", u"O'Neil"},
        {0, Equal, u"хлеб", u""},
        {0, Equal, u"' OR ''='", u""},
        {1, Equal, u"0.1234567", u"Молоко"},
        {1, NotEqual, u"0", u"Молоко Хлеб"},
        {2, Equal, u"05.03.2009", u"Молоко"},
        {2, NotEqual, u"05.03.2009", u"Хлеб O'Neil Ёжик"},
    };
    for (const auto& [field, kind, value, found] : cases) {
        EXPECT_EQ(db->RemoveFilters(kGoods, false, requeried), RESULT_OK);
        (void)Filter(field, kind, value);
        QStringList names;
        for (const QString& row : Rows())
            names += row.section(u';', 0, 0);
        EXPECT_EQ(names.join(u' '), found.toString()) << qPrintable(value.toString());
    }
}

TEST_F(Reading, FiltersAndSortOrdersNeedAnIndex) {
    ASSERT_EQ(Open({Goods(), Table(1, {Field(Text, 1)}),
                    Table(2, {Field(Text, 1, DICT_FIELD_KEY), Field(Text, 1, DICT_FIELD_KEY)})}),
              RESULT_OK);
    EXPECT_EQ(Filter(2, Equal, u"1"), RESULT_FILTER_FIELD_NOT_INDEXED);
    EXPECT_EQ(Filter(1, BeginsWith, u"1"), RESULT_PARTIAL_FILTER_NEEDS_TEXT);
    EXPECT_EQ(Filter(2, Contains, u"1"), RESULT_CONTAINS_FILTER_NEEDS_TEXT);
    EXPECT_EQ(Filter(3, Equal, u"1"), RESULT_NO_SUCH_FIELD);
    EXPECT_EQ(db->SetSortOrder(kGoods, 2), RESULT_SORT_FIELD_NOT_INDEXED);
    EXPECT_EQ(db->SetSortOrder(kGoods, 3), RESULT_NO_SUCH_FIELD);
    EXPECT_EQ(db->SetSortOrder(kGoods, 0), RESULT_OK);
    EXPECT_EQ(db->SetSortOrder(1, SORT_BY_KEY), RESULT_CANNOT_SORT_BY_KEY);
    EXPECT_EQ(db->SetSortOrder(2, 0), RESULT_SORT_FIELD_NOT_INDEXED);
    EXPECT_EQ(db->SetSortOrder(2, SORT_BY_KEY), RESULT_OK);
    EXPECT_EQ(Find(3, "1"), RESULT_INVALID_SEARCH_STRUCT);
}

TEST_F(Reading, DeferredFilterChangesWaitForTheOneThatApplies) {
    ASSERT_EQ(Open({Table(kGoods, {Field(Text, 5, DICT_FIELD_KEY),
                                   Field(UnsignedInteger, 4, DICT_FIELD_SORTED)})}),
              RESULT_OK);
    Add({u"a;1", u"b;1", u"c;2"});
    EXPECT_EQ(Filter(1, Equal, u"1", false), RESULT_OK);
    EXPECT_FALSE(requeried);
    EXPECT_EQ(Rows().size(), 3);
    EXPECT_EQ(Filter(0, NotEqual, u"a"), RESULT_NO_CURRENT_RECORD);
    EXPECT_TRUE(requeried);
    EXPECT_THAT(Rows(), ElementsAre(u"b;1"_s));
    EXPECT_EQ(Filter(0, NotEqual, u"a"), RESULT_OK);
    EXPECT_FALSE(requeried);

    EXPECT_EQ(db->RemoveFieldFilter(kGoods, 1, false, requeried), RESULT_OK);
    EXPECT_EQ(Filter(1, Equal, u"-1"), RESULT_INVALID_VALUE);
    EXPECT_TRUE(requeried);
    EXPECT_THAT(Rows(), ElementsAre(u"b;1"_s, u"c;2"_s));

    EXPECT_EQ(Find(0, "a"), RESULT_NO_MORE_RECORDS);
    EXPECT_EQ(Find(0, "a", false), RESULT_OK);
    EXPECT_EQ(Current(), "a");
    EXPECT_EQ(Position(), -1);
}

TEST_F(Reading, FormatsApplyOnlyWhereTheySuitTheField) {
    const CommaLocale locale; // as on a Russian desktop
    ASSERT_EQ(Open({Table(kGoods, {Field(Text, 9), Field(Integer, 4), Field(Real, 3),
                                   Field(DateTime, 0)})}),
              RESULT_OK);
    Add({u"Хлеб;-7;2.5;05.03.2009 14:07"});
    const QString timeStyle = u"\r\x06"_s;
    const std::pair<CTypedValue, QString> cases[] = {
        {{2, {}}, u"2.500"_s},
        {{2, u"%.1f р."_s}, u"2.5 р."_s},
        {{2, u"%d"_s}, u"2.500"_s},
        {{1, u"%04d%%"_s}, u"-007%"_s},
        {{1, u"%s"_s}, u"-7"_s},
        {{1, u"%n"_s}, u"-7"_s},
        {{1, u"%d %d"_s}, u"-7"_s},
        {{1, timeStyle}, u"-7"_s},
        {{0, u"[%5s]"_s}, u"[ Хлеб]"_s},
        {{0, u"%f"_s}, u"Хлеб"_s},
        {{3, timeStyle}, u"14:07"_s},
        {{3, u"%s"_s}, u"05.03.2009 14:07:00"_s},
        {{4, {}}, u"Нет поля в справ."_s},
    };
    for (const auto& [column, text] : cases) {
        QStringList texts;
        EXPECT_EQ(db->ReadRowColumns(kGoods, 0, {&column, 1}, texts), RESULT_OK);
        EXPECT_THAT(texts, ElementsAre(text));
    }
    std::string text;
    EXPECT_EQ(db->ReadFieldText(kGoods, 2, 0, text), RESULT_OK);
    EXPECT_EQ(text, "2.500");
    EXPECT_EQ(Write(u"-;-;2", WriteKind::EditCurrent), RESULT_OK);
    EXPECT_EQ(db->GetFieldValue(kGoods, 2, text), RESULT_OK);
    EXPECT_EQ(text, "2.0");
}

TEST_F(Reading, AggregatesAndScansCoverTheFilteredRecords) {
    ASSERT_EQ(Open(), RESULT_OK);
    const auto ask = [&](auto operation, int field) {
        std::string text;
        const Result result = (*db.*operation)(kGoods, field, text);
        return result == RESULT_OK ? text : std::to_string(result);
    };
    const auto sum = &CDictDatabase::GetColumnSum;
    const auto max = &CDictDatabase::GetMaxValue;
    EXPECT_THAT((Texts{ask(sum, 0), ask(sum, 1), ask(sum, 2), ask(max, 0), ask(max, 1)}),
                ElementsAre("-524", "0", "0.00", "", "0"));

    Add({u"b;2000000000;1.5", u"a;2000000000;2", u"z;1;9"});
    (void)Filter(1, NotEqual, u"1");
    EXPECT_THAT((Texts{ask(sum, 1), ask(sum, 2), ask(max, 0), ask(max, 2), ask(max, 3)}),
                ElementsAre("4000000000", "3.50", "b", "2.00", "-1022"));

    EXPECT_EQ(db->SetSortOrder(kGoods, SORT_BY_KEY), RESULT_OK);
    Texts scanned;
    const auto collect = [&](std::span<const std::string> texts) {
        scanned.insert(scanned.end(), texts.begin(), texts.end());
        return ScanStep::Taken;
    };
    CScanMark mark;
    EXPECT_EQ(db->ScanRecords(kGoods, {{2, -1, 0}}, mark, collect), RESULT_OK);
    EXPECT_TRUE(mark.AtEnd());
    EXPECT_EQ(db->ScanRecords(kGoods, {{2, -1, 0}}, mark, collect), RESULT_OK);
    CScanMark unknownField;
    EXPECT_EQ(db->ScanRecords(kGoods, {{0, 3}}, unknownField, collect), RESULT_NO_SUCH_FIELD);
    EXPECT_THAT(scanned, ElementsAre("2.00", "", "a", "1.50", "", "b"));
}

/// A scan that takes at most `perCall` records in each call, and the first fields it saw.
class BlockScan {
public:
    explicit BlockScan(size_t perCall) : m_perCall(perCall) {}

    /// Gives the records that the next call took.
    Texts Next(CDictDatabase& database, int id) {
        Texts taken;
        const Result result =
            database.ScanRecords(id, {{0}}, m_mark, [&](std::span<const std::string> texts) {
                if (taken.size() == m_perCall)
                    return ScanStep::Full;
                taken.push_back(texts[0]);
                return ScanStep::Taken;
            });
        EXPECT_EQ(result, RESULT_OK);
        return taken;
    }

    Texts All(CDictDatabase& database, int id) {
        Texts all;
        for (int calls = 0; !m_mark.AtEnd() && calls < 100; ++calls) {
            const Texts taken = Next(database, id);
            all.insert(all.end(), taken.begin(), taken.end());
        }
        return all;
    }

    [[nodiscard]] bool AtEnd() const { return m_mark.AtEnd(); }

private:
    const size_t m_perCall;
    CScanMark m_mark;
};

TEST_F(Reading, ScanInBlocksGivesEveryRecordOnceInTheSortOrder) {
    ASSERT_EQ(Open(), RESULT_OK);
    Add({u"d;2", u"b;1", u"f;2", u"a;1", u"e;3", u"c;1", u"g;3"});
    // An older file may hold NULL, which sorts before everything and equals nothing.
    std::unique_ptr<CDictStatement> clear;
    ASSERT_EQ(db->Prepare(clear, "UPDATE nvkdb3 SET F1 = NULL WHERE F0 IN ('f', 'c', 'g')"),
              RESULT_OK);
    ASSERT_EQ(clear->Step(), RESULT_OK);

    const struct {
        std::vector<int> sortOrder;
        bool filtered;
        Texts expected;
    } cases[] = {
        {{}, false, {"d", "b", "f", "a", "e", "c", "g"}},
        {{1}, false, {"f", "c", "g", "b", "a", "d", "e"}},
        {{1, SORT_BY_KEY}, false, {"c", "f", "g", "a", "b", "d", "e"}},
        {{SORT_BY_KEY}, false, {"a", "b", "c", "d", "e", "f", "g"}},
        {{1}, true, {"f", "c", "g", "b", "a", "e"}},
    };
    for (const auto& [sortOrder, filtered, expected] : cases) {
        ASSERT_EQ(db->SetSortOrder(kGoods, SORT_NONE), RESULT_OK);
        for (const int entry : sortOrder)
            ASSERT_EQ(db->SetSortOrder(kGoods, entry), RESULT_OK);
        ASSERT_EQ(db->RemoveFilters(kGoods, true, requeried), RESULT_OK);
        if (filtered) {
            ASSERT_EQ(Filter(0, NotEqual, u"d"), RESULT_OK);
        }
        for (const size_t perCall : {size_t{1}, size_t{2}, size_t{3}, size_t{100}}) {
            BlockScan scan(perCall);
            EXPECT_EQ(scan.All(*db, kGoods), expected)
                << sortOrder.size() << " keys, " << perCall << " in each call";
            EXPECT_TRUE(scan.AtEnd());
        }
    }
}

TEST_F(Reading, ScanGoesOnAfterTheLastRecordTakenWhateverIsWrittenBetweenCalls) {
    ASSERT_EQ(Open(), RESULT_OK);
    ASSERT_EQ(db->SetSortOrder(kGoods, 1), RESULT_OK);
    Add({u"a;1", u"b;2", u"c;3", u"d;4"});
    BlockScan scan(1);
    EXPECT_THAT(scan.Next(*db, kGoods), ElementsAre("a"));
    EXPECT_THAT(scan.Next(*db, kGoods), ElementsAre("b"));

    // Before the mark: not seen. After it: seen in its place. The last one taken may go.
    Add({u"early;1", u"tie;2", u"late;5"});
    ASSERT_EQ(Find(0, "b"), RESULT_OK);
    ASSERT_EQ(db->DeleteRecord(kGoods), RESULT_OK);
    ASSERT_EQ(Find(0, "d"), RESULT_OK);
    ASSERT_EQ(Write(u"-;0", WriteKind::EditCurrent), RESULT_OK);
    EXPECT_THAT(scan.All(*db, kGoods), ElementsAre("tie", "c", "late"));
}

} // namespace
} // namespace ks::test
