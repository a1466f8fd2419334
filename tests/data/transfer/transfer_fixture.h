#pragma once

#include "data/transfer/transfer_progress.h"
#include "tests/data/db/database_fixture.h"

#include <cerrno>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace ks::test {

struct RecordedProgress : CTransferProgress {
    void Show() override { shown = true; }
    void SetText(const QString& text) override { texts += text; }
    void SetPercent(int percent) override { percents.push_back(percent); }

    bool shown = false;
    QStringList texts;
    std::vector<int> percents;
};

/// An open database with the dictionary of goods.
class Transfer : public Database {
protected:
    Transfer() {
        NeedApplication();
        EXPECT_EQ(Open(), RESULT_OK);
    }

    ~Transfer() override { platform::SetFileFault({}); }

    /// Rows of goods, as an export writes them, whose codes and quantities are their numbers.
    static std::string Lines(int first, int count) {
        std::string text;
        for (int number = first; number < first + count; ++number)
            text += std::to_string(number) + ';' + std::to_string(number) + ";0.50;\r\n";
        return text;
    }

    void AddMany(int count) {
        db->BeginTransaction();
        for (int number = 0; number < count; ++number)
            Add({u"%1;%1;0.5"_s.arg(number)});
        EXPECT_EQ(db->CommitTransaction(), RESULT_OK);
    }

    /// As the exchange worker does while the PC is at work.
    void LockFromAnotherThread() {
        std::thread([this] { EXPECT_EQ(db->LockExclusive(), RESULT_OK); }).join();
    }

    /// The database cannot store anything once the condition holds.
    static void FailCommits(std::function<bool()> condition = [] { return true; }) {
        SetStorageFault([condition = std::move(condition)](StorageOperation operation) {
            return operation == StorageOperation::Sync && condition() ? EIO : 0;
        });
    }

    /// Lets `passes` such operations succeed on host paths that contain `name`, and fails the rest.
    static void FailFile(platform::FileOperation failing, std::string name, int passes = 0) {
        const auto left = std::make_shared<int>(passes);
        platform::SetFileFault([=](auto operation, const std::string& path) {
            const bool fails = operation == failing && path.find(name) != path.npos && --*left < 0;
            return fails ? ERROR_IO_DEVICE : ERROR_SUCCESS;
        });
    }

    /// No transaction is open, auto-save counts again and other threads are served.
    void ExpectDatabaseReleased() {
        EXPECT_FALSE(db->IsInTransaction());
        std::thread([this] { EXPECT_FALSE(db->IsLockedByOtherThread()); }).join();
        db->SetAutoSaveThreshold(1);
        EXPECT_EQ(db->Clear(kGoods), RESULT_OK);
        EXPECT_TRUE(db->IsAutoSaveDue());
    }

    RecordedProgress progress;
};

} // namespace ks::test
