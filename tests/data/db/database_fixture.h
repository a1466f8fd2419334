#pragma once

#include "base/code_pages.h"
#include "data/db/engine_files.h"
#include "data/db/locked_database.h"
#include "platform/files.h"
#include "platform/literals.h"
#include "tests/support/database_file.h"
#include "tests/support/host.h"
#include "tests/support/terminal_folder.h"

#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

namespace ks::test {

using enum DictFieldType;
using enum DictConditionKind;
using Texts = std::vector<std::string>;

inline CDictFieldDesc Field(DictFieldType type, int length, uint32_t flags = 0) {
    return {type, u"Поле"_s, length, flags};
}

inline CDictTableDesc Table(int id, std::vector<CDictFieldDesc> fields) {
    return {u"Справочник"_s, id, std::move(fields)};
}

/// A database in a fresh terminal folder. Records are written and read as "field;field;field".
class Database : public testing::Test {
protected:
    static constexpr QStringView kFolder = u"\\KSDB";
    static constexpr QStringView kFile = u"\\KSDB\\data.ksdb";
    static constexpr int kGoods = 3;

    /// Code (the key), quantity (sorted) and price.
    static CDictTableDesc Goods() {
        return Table(kGoods, {Field(Text, 20, DICT_FIELD_KEY), Field(Integer, 4, DICT_FIELD_SORTED),
                              Field(Real, 2)});
    }

    Database() { EXPECT_EQ(platform::CreateFolders(kFolder), ERROR_SUCCESS); }

    ~Database() override {
        SetStorageFault({});
        CDictDatabase::SetRecoveryMode(false);
        SetOptimizeRecordCount(false);
    }

    /// Starts anew, as the program does for each configuration.
    Result Open(std::vector<CDictTableDesc> tables = {Goods()}) {
        db = std::make_unique<CLockedDatabase>();
        return db->Open({[this](const QString& text) { messages += text; },
                         [this](int position) { rebuilt.push_back(position); }},
                        kFolder, {std::move(tables)});
    }

    /// A field given as "-" is not set.
    Result Write(QStringView record, WriteKind kind = WriteKind::Add, int id = kGoods,
                 ks::AutoIncrement autoIncrement = ks::AutoIncrement::ByEngine) {
        int field = 0;
        for (const QStringView text : record.split(u';')) {
            if (text != u"-") {
                EXPECT_EQ(db->SetFieldText(id, field, WideToAnsi(text)), RESULT_OK);
            }
            ++field;
        }
        return db->WriteRecord(id, kind, autoIncrement);
    }

    void Add(std::initializer_list<QStringView> records, int id = kGoods) {
        for (const QStringView record : records)
            EXPECT_EQ(Write(record, WriteKind::Add, id), RESULT_OK);
    }

    /// Read by position, as a table does.
    QStringList Rows(int id = kGoods) {
        const int count = db->GetRecordCount(id);
        QStringList rows;
        for (QStringList texts; db->ReadRowAllFields(id, rows.size(), texts) == RESULT_OK;)
            rows += texts.join(u';');
        EXPECT_EQ(count, rows.size());
        return rows;
    }

    /// The first field of the current record, or the result code.
    std::string Current(int id = kGoods) {
        std::string text;
        const Result result = db->GetFieldValue(id, 0, text);
        return result == RESULT_OK ? text : std::to_string(result);
    }

    int Position(int id = kGoods) {
        int position = 0;
        (void)db->MoveBy(id, 0, position);
        return position;
    }

    Result Find(int field, const std::string& text, bool respectFilter = true) {
        return db->FindByKey(kGoods, {{KeyValue{field, text}}}, respectFilter);
    }

    Result Filter(int field, DictConditionKind kind, QStringView value, bool applyNow = true) {
        return db->SetFilter(kGoods, field, WideToAnsi(value), kind, applyNow, requeried);
    }

    std::string Sql(const std::string& sql) { return QueryDatabaseFile(folder, sql, kFile); }

    TerminalFolder folder;
    QStringList messages;
    std::vector<int> rebuilt;
    bool requeried = false;
    std::unique_ptr<CLockedDatabase> db;
};

inline const std::string kNoCurrent = std::to_string(RESULT_NO_CURRENT_RECORD);

} // namespace ks::test
