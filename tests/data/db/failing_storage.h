#pragma once

#include "tests/data/db/database_fixture.h"

#include <cerrno>
#include <functional>
#include <optional>

namespace ks::test {

/// What a write may answer when its storage fails.
inline auto StoredOrRefused() {
    return testing::AnyOf(RESULT_OK, RESULT_NO_FREE_SPACE, RESULT_CANNOT_OPEN_DATABASE,
                          RESULT_FATAL_DATABASE_ERROR);
}

inline constexpr QStringView kJournal = u"\\KSDB\\data.ksdb-journal";

/// The parameter tells whether the storage stays dead after its first failure, as at a power cut.
class FailingStorage : public Database, public testing::WithParamInterface<bool> {
protected:
    /// Runs `work` on a database with two records, once for each of its storage operations, failing
    /// that operation. `verify` then gets its result and the files as the failure left them.
    void FailEachOperation(const std::function<Result()>& work,
                           const std::function<void(Result)>& verify) {
        ASSERT_EQ(Open(), RESULT_OK);
        Add({u"a;1;1", u"b;2;2"});
        db.reset();
        const std::string initial = folder.Read(kFile);

        int failed = 0;
        for (; !HasFailure(); ++failed) {
            SCOPED_TRACE(failed);
            Restore(initial, "");
            ASSERT_EQ(Open(), RESULT_OK);
            ASSERT_EQ(Rows(), kEarlier);
            int seen = 0;
            SetStorageFault([&](StorageOperation) {
                const int number = seen++;
                return number == failed || (GetParam() && number > failed) ? EIO : 0;
            });
            const Result result = work();
            SetStorageFault({});

            const std::string file = folder.Read(kFile);
            const std::string journal = folder.Read(kJournal);
            // The connection that met the failure goes on, and tells what a restart would find.
            const std::optional<QStringList> rows =
                db->GetDictionaryCount() == 1 ? std::optional(Rows()) : std::nullopt;
            Restore(file, journal);
            verify(result);
            EXPECT_EQ(Rows(), rows.value_or(Rows()));
            EXPECT_EQ(Sql("PRAGMA integrity_check"), "ok\n");
            if (seen <= failed) {
                EXPECT_EQ(result, RESULT_OK);
                break;
            }
        }
        EXPECT_GT(failed, 10);
    }

    void Restore(const std::string& file, const std::string& journal) {
        db.reset();
        folder.Write(kFile, file);
        folder.Write(kJournal, journal);
    }

    /// All or nothing, and all when the work has reported success.
    void ExpectAdded(Result result, int count) {
        EXPECT_THAT(result, StoredOrRefused());
        ASSERT_EQ(Open(), RESULT_OK);
        const QStringList rows = Rows();
        EXPECT_EQ(rows.mid(0, 2), kEarlier);
        EXPECT_THAT(rows.size() - 2, testing::AnyOf(count, result == RESULT_OK ? count : 0));
    }

    const QStringList kEarlier = {u"a;1;1.00"_s, u"b;2;2.00"_s};
};

} // namespace ks::test
