#include "data/db/dict_statement.h"
#include "tests/data/db/database_fixture.h"

namespace ks::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class Opening : public Database {
protected:
    static constexpr int kOther = 5;

    /// Its combined sort orders are empty, good, and on a field that does not exist.
    static CDictTableDesc Other() {
        CDictTableDesc table =
            Table(kOther, {Field(DictFieldType::AutoIncrement, 4, 3), Field(DateTime, 0, 3)});
        table.indexes = {CDictIndexDesc(), {{1, 0}}, {{9}}};
        return table;
    }

    void SetUp() override {
        ASSERT_EQ(Open({Goods(), Other()}), RESULT_OK);
        Add({u"a;1;2"});
        Add({u"-;05.03.2009"}, kOther);
    }

    void Damage(std::string_view sql) {
        std::unique_ptr<CDictStatement> statement;
        ASSERT_EQ(db->Prepare(statement, sql), RESULT_OK);
        ASSERT_EQ(statement->Step(), RESULT_OK);
    }

    void ExpectCounts(int goods, int other) {
        EXPECT_EQ(db->GetRecordCount(kGoods), goods);
        EXPECT_EQ(db->GetRecordCount(kOther), other);
    }
};

TEST_F(Opening, FileHasOurHeaderAndTheFixedSchema) {
    EXPECT_EQ(folder.Read(kFile).substr(0, 16), std::string("KSCEDB format 2", 16));
    EXPECT_EQ(Sql("PRAGMA integrity_check; PRAGMA page_size;"
                  "SELECT sql FROM sqlite_master WHERE tbl_name LIKE 'nvkdb%';"
                  "SELECT typeof(dbstruct), hex(substr(dbstruct, 1, 8)) FROM data_table"),
              "ok\n1024\n"
              "CREATE TABLE nvkdb3( F0 TEXT(20), F1 INT, F2 REAL)\n"
              "CREATE UNIQUE INDEX unique_index3 ON nvkdb3( F0 )\n"
              "CREATE INDEX sort_index3_1 ON nvkdb3( F1 )\n"
              "CREATE TABLE nvkdb5( F0 INTEGER PRIMARY KEY AUTOINCREMENT, F1 REAL)\n"
              "CREATE UNIQUE INDEX unique_index5 ON nvkdb5( F1 )\n"
              "CREATE INDEX sort_index5_1 ON nvkdb5( F1 )\n"
              "CREATE INDEX comined_sort_index5_1 ON nvkdb5(F1, F0)\n"
              "blob|0200000003000000\nblob|0200000005000000\n");
}

TEST_F(Opening, UnchangedStructureWritesNothing) {
    db.reset();
    SetStorageFault([](StorageOperation operation) {
        EXPECT_NE(operation, StorageOperation::Write);
        return 0;
    });
    ASSERT_EQ(Open({Goods(), Other()}), RESULT_OK);
    EXPECT_THAT(Rows(kOther), ElementsAre(u"1;05.03.2009"_s));
}

TEST_F(Opening, OnlyAChangedDictionaryIsEmptied) {
    ASSERT_EQ(Open({Table(1, {Field(Text, 1)}), Other(), Goods()}), RESULT_OK);
    ExpectCounts(1, 1);
    EXPECT_EQ(db->GetDictionaryIdAt(257), kOther);
    EXPECT_EQ(db->GetDictionaryIdAt(-1), -1);

    CDictTableDesc changed = Goods();
    changed.fields[2].length = 3;
    ASSERT_EQ(Open({changed, Other()}), RESULT_OK);
    ExpectCounts(0, 1);
    EXPECT_THAT(rebuilt, IsEmpty());
}

TEST_F(Opening, DamageCostsOnlyItsOwnDictionary) {
    Damage("UPDATE data_table SET dbstruct = substr(dbstruct, 1, 20) WHERE ROWID = 1");
    ASSERT_EQ(Open({Goods(), Other()}), RESULT_OK);
    ExpectCounts(0, 1);

    Add({u"a;1;2"});
    Damage("DROP TABLE nvkdb5");
    ASSERT_EQ(Open({Goods(), Other()}), RESULT_OK);
    ExpectCounts(1, 0);
    EXPECT_THAT(rebuilt, ElementsAre(1));
}

TEST_F(Opening, RefusedStructuresLeaveTheDataAlone) {
    std::vector<CDictTableDesc> many;
    for (int id = 0; id < 33; ++id)
        many.push_back(Table(id, {Field(Text, 1)}));
    const CDictTableDesc changed = Table(kGoods, {Field(Text, 1)});
    const CDictFieldDesc number = Field(DictFieldType::AutoIncrement, 4);
    const std::pair<std::vector<CDictTableDesc>, Result> cases[] = {
        {many, RESULT_INVALID_DATABASE_STRUCTURE},
        {{}, RESULT_INVALID_DATABASE_STRUCTURE},
        {{Goods(), changed}, RESULT_INVALID_DATABASE_STRUCTURE},
        {{changed, Table(9, {number, number})}, RESULT_SECOND_AUTOINCREMENT_FIELD},
        {{changed, Table(9, {})}, RESULT_DICTIONARY_WITHOUT_FIELDS},
        {{changed, Table(-1, {number})}, RESULT_DATABASE_FILE_ERROR},
    };
    for (const auto& [tables, result] : cases) {
        EXPECT_EQ(Open(tables), result);
        EXPECT_EQ(db->MoveFirst(kGoods), RESULT_DATABASE_NOT_INITIALIZED);
        EXPECT_EQ(db->GetRecordCount(kGoods), -1);
        EXPECT_EQ(db->GetRecordCountAt(0), 0);
        ASSERT_EQ(Open({Goods(), Other()}), RESULT_OK);
        ExpectCounts(1, 1);
    }
    many.pop_back();
    EXPECT_EQ(Open(many), RESULT_OK);
    EXPECT_EQ(db->MoveFirst(32), RESULT_NO_SUCH_DICTIONARY);
}

TEST_F(Opening, ForeignFileIsRefusedUntilItIsRemoved) {
    db.reset();
    const std::string junk(3000, 'x');
    folder.Write(kFile, junk);
    EXPECT_EQ(Open(), RESULT_DATABASE_FILE_ERROR);
    EXPECT_EQ(folder.Read(kFile), junk);
    EXPECT_EQ(db->Open({}, u"\\Missing", {{Goods()}}), RESULT_CANNOT_OPEN_DATABASE);

    EXPECT_EQ(CDictDatabase::RemoveFiles(kFolder), RESULT_OK);
    EXPECT_EQ(CDictDatabase::RemoveFiles(kFolder), RESULT_OK);
    EXPECT_EQ(CDictDatabase::RemoveFiles(u"\\Missing"), ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(Open(), RESULT_OK);
}

} // namespace
} // namespace ks::test
