#include "data/db/dict_statement.h"
#include "tests/data/db/database_fixture.h"

namespace ks::test {
namespace {

using testing::ElementsAre;
using enum WriteKind;

class Writing : public Database {
protected:
    static constexpr int kLog = 4;

    void SetUp() override {
        ASSERT_EQ(Open({Goods(), Table(kLog, {Field(DictFieldType::AutoIncrement, 4),
                                              Field(UnsignedInteger, 2), Field(Integer, 2),
                                              Field(UnsignedReal, 1), Field(Text, 3)})}),
                  RESULT_OK);
    }
};

TEST_F(Writing, RepeatedKeyIsRefusedOrEditsByTheKindOfWrite) {
    Add({u"a;1;2.5", u"b"});
    EXPECT_EQ(Write(u"a;7"), RESULT_NOT_UNIQUE);
    EXPECT_EQ(Current(), kNoCurrent);
    EXPECT_EQ(Write(u"-;8", EditCurrent), RESULT_NO_CURRENT_RECORD);

    EXPECT_EQ(Write(u"a;-;4", AddOrEdit), RESULT_OK);
    EXPECT_EQ(db->WriteRecord(kGoods, EditCurrent), RESULT_NOTHING_CHANGED);
    EXPECT_EQ(Write(u"c", EditCurrent), RESULT_OK);
    EXPECT_EQ(Write(u"1234567890123456789012345", AddOrEdit), RESULT_OK);
    EXPECT_THAT(Rows(),
                ElementsAre(u"c;1;4.00"_s, u"b;0;0.00"_s, u"12345678901234567890;0;0.00"_s));
    EXPECT_THAT(messages, ElementsAre());
}

TEST_F(Writing, RefusedValueDoesNotBringAnEarlierOneBack) {
    Add({u"-;5;-;5"}, kLog);
    EXPECT_EQ(db->SetFieldText(kLog, 1, "-1"), RESULT_INVALID_VALUE);
    EXPECT_EQ(db->SetFieldText(kLog, 3, "-0.5"), RESULT_INVALID_VALUE);
    EXPECT_EQ(db->SetFieldText(kLog, 5, "1"), RESULT_NO_SUCH_FIELD);
    EXPECT_EQ(db->WriteRecord(kLog, AddOrEdit), RESULT_OK);
    EXPECT_THAT(Rows(kLog), ElementsAre(u"1;5;0;5.0;"_s, u"2;0;0;0.0;"_s));
}

TEST_F(Writing, AutoincrementIsTheEnginesUnlessTheCallerKeepsIt) {
    const auto addAsSet = [&](QStringView number) {
        return Write(number, WriteKind::Add, kLog, ks::AutoIncrement::AsSet);
    };
    Add({u"50"}, kLog);
    EXPECT_EQ(addAsSet(u"-5"), RESULT_NEGATIVE_AUTOINCREMENT);
    EXPECT_EQ(Current(kLog), "1");
    EXPECT_EQ(addAsSet(u"50"), RESULT_OK);
    EXPECT_EQ(addAsSet(u"50"), RESULT_NOT_UNIQUE);
    EXPECT_EQ(addAsSet(u""), RESULT_OK);
    EXPECT_EQ(Position(kLog), 2);

    EXPECT_EQ(Write(u"7", EditCurrent, kLog), RESULT_OK);
    EXPECT_EQ(Current(kLog), "7");
    EXPECT_EQ(Position(kLog), 1);

    EXPECT_EQ(db->Clear(kLog), RESULT_OK);
    Add({u"-"}, kLog);
    EXPECT_EQ(Current(kLog), "52");
    EXPECT_EQ(db->SetFieldForFiltered(kLog, 0, "-1"), RESULT_NEGATIVE_AUTOINCREMENT);
    EXPECT_EQ(db->SetFieldForFiltered(kLog, 1, "-1"), RESULT_INVALID_VALUE);
}

TEST_F(Writing, TransferFormHasTheFieldsWidths) {
    const Texts record = {Hex("09 00 00 00"), Hex("FE FF"), Hex("FE FF"),
                          Hex("00 00 00 00 00 00 04 40"), "abcd"};
    const std::vector<std::string_view> values(record.begin(), record.end());
    EXPECT_EQ(db->ImportRecordAt(1, values, true), RESULT_OK);
    EXPECT_EQ(db->ImportRecordAt(1, values, true), RESULT_NOT_UNIQUE);
    EXPECT_THAT(Rows(kLog), ElementsAre(u"9;65534;-2;2.5;abc"_s));

    EXPECT_EQ(db->SetFieldForFiltered(kLog, 4, "uncut"), RESULT_OK);
    EXPECT_THAT(Rows(kLog), ElementsAre(u"9;65534;-2;2.5;uncut"_s));
    Texts exported;
    EXPECT_EQ(db->ExportRecordAt(1, 0, exported), RESULT_OK);
    EXPECT_THAT(exported, ElementsAre(record[0], record[1], record[2], record[3], "unc"));
    EXPECT_EQ(db->ExportRecordAt(1, 1, exported), RESULT_NO_CURRENT_RECORD);
}

TEST_F(Writing, ImportsUpdateByKeyAndKeepTheCurrentRecord) {
    Add({u"a;1;1", u"b;2;2"});
    const std::string key("a\0junk", 6), seven = Hex("07 00 00 00"), zero(8, '\0');
    const std::string_view values[] = {key, seven, zero};
    EXPECT_EQ(db->ImportRecordAt(0, values, false), RESULT_NOT_UNIQUE);
    EXPECT_EQ(db->ImportRecordAt(0, values, true), RESULT_OK);

    for (const auto& [code, field] : {std::pair("a", 2), {"c", 1}, {"b", 1}}) {
        EXPECT_EQ(db->SetFieldText(kGoods, 0, code), RESULT_OK);
        EXPECT_EQ(db->SetFieldText(kGoods, field, "9"), RESULT_OK);
        EXPECT_EQ(db->WriteKeyedRecord(kGoods), RESULT_OK);
    }
    EXPECT_THAT(Rows(), ElementsAre(u"a;7;9.00"_s, u"b;9;2.00"_s, u"c;9;0.00"_s));
    EXPECT_EQ(Current(), "b");
}

TEST_F(Writing, OwnStatementsBindByFieldTypeAndAreSeenAtOnce) {
    EXPECT_THAT(Rows(kLog), ElementsAre());
    std::unique_ptr<CDictStatement> statement;
    EXPECT_EQ(db->Prepare(statement, "SELECT F9 FROM nvkdb4"), RESULT_FATAL_DATABASE_ERROR);
    ASSERT_EQ(db->Prepare(statement, "INSERT INTO nvkdb4 VALUES (:1, :2, :3, :4, :5)"), RESULT_OK);
    EXPECT_EQ(statement->BindFieldText(1, kLog, 0, "-5"), RESULT_NEGATIVE_AUTOINCREMENT);
    EXPECT_EQ(statement->BindFieldText(6, kLog, 1, "1"), RESULT_FATAL_DATABASE_ERROR);
    int field = 0;
    for (const char* text : {"8", "-3", "abc", "-1.5", "abcdef"}) {
        EXPECT_EQ(statement->BindFieldText(field + 1, kLog, field, text), RESULT_OK);
        ++field;
    }
    EXPECT_EQ(statement->Step(), RESULT_OK);
    EXPECT_EQ(statement->Step(), RESULT_OK);
    EXPECT_THAT(Rows(kLog), ElementsAre(u"8;-3;0;-1.5;abc"_s, u"9;;;0.0;"_s));

    ASSERT_EQ(db->Prepare(statement, "SELECT *, ROWID FROM nvkdb4 WHERE F4 = :1 COLLATE NOCASE"),
              RESULT_OK);
    EXPECT_EQ(statement->BindFieldText(1, kLog, 4, "ABC"), RESULT_OK);
    EXPECT_EQ(statement->Step(), RESULT_OK);
    EXPECT_EQ(statement->ColumnRowId(), 8);
    EXPECT_EQ(statement->ColumnText(3), "-1.5");
    EXPECT_EQ(statement->Step(), RESULT_OK);
    EXPECT_FALSE(statement->HasRow());
}

TEST_F(Writing, AutoSaveCountsChangesThatAreNoErrors) {
    Add({u"a"});
    EXPECT_FALSE(db->IsAutoSaveDue());
    db->SetAutoSaveThreshold(3);
    EXPECT_EQ(db->WriteRecord(kGoods, EditCurrent), RESULT_NOTHING_CHANGED);
    EXPECT_EQ(Write(u"a"), RESULT_NOT_UNIQUE);
    EXPECT_EQ(db->ClearAt(0), RESULT_OK);
    EXPECT_EQ(db->Clear(kGoods), RESULT_OK);
    db->ResumeAutoSave();
    db->SuspendAutoSave();
    Add({u"b"});
    db->ResumeAutoSave();
    EXPECT_EQ(db->GetChangeCount(), 2);

    EXPECT_EQ(db->DeleteRecord(kGoods), RESULT_OK);
    EXPECT_TRUE(db->IsAutoSaveDue());
    EXPECT_EQ(db->AutoSave(), RESULT_OK);
    EXPECT_FALSE(db->IsAutoSaveDue());
}

} // namespace
} // namespace ks::test
