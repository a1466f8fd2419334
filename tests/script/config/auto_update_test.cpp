#include "script/config/auto_update.h"

#include "platform/files.h"
#include "tests/script/config/config_fixture.h"
#include "tests/support/test_clock.h"

#include <array>

namespace ks::test {
namespace {

using namespace builder;

const std::string kQuestion = "Автообновление: Найдена свежая версия конфигурации. Обновить?";

/// Large enough to be copied in several pieces.
std::string FileOfVersion(std::array<int, 4> version) {
    return ConfigFile{.version = version, .reserved = std::string(150'000, 'r')}.Bytes();
}

class AutoUpdate : public ConfigFixture {
protected:
    void SetUp() override {
        m_settings.autoUpdate = {.filePath = u"\\\\server\\share\\Config"_s, .enabled = 1};
        ASSERT_EQ(Load(m_old), "");
        Publish(m_new);
    }
    void TearDown() override { platform::SetFileFault({}); }

    void Publish(const std::string& bytes) {
        WriteHostFile(m_terminal.Host("shares/server/share/Config"), bytes);
    }
    bool Holds(const std::string& bytes) const {
        return m_terminal.Read(GetConfigFilePath()) == bytes;
    }

    const std::string m_old = FileOfVersion({2, 5, 0, 7});
    const std::string m_new = FileOfVersion({2, 5, 1, 0});
    TestClock m_clock;
    bool m_running = true;
    CConfigAutoUpdate m_update{m_settings, m_running, m_config, m_prompts};
};

TEST_F(AutoUpdate, AsksOncePerIntervalUntilTheUserAgrees) {
    m_prompts.answer = [] { return false; };
    for (int round = 0; round < 2; ++round) {
        m_clock.Advance(59999ms);
        EXPECT_FALSE(m_update.Check(true, true));
        EXPECT_EQ(m_prompts.Take(), "");
        m_clock.Advance(1ms);
        EXPECT_FALSE(m_update.Check(true, true));
        EXPECT_EQ(m_prompts.Take(), kQuestion);
        EXPECT_TRUE(Holds(m_old));
    }

    m_prompts.answer = [this] {
        // The user takes long, and events are processed meanwhile.
        m_clock.Advance(10min);
        EXPECT_FALSE(m_update.Check(true, true));
        return true;
    };
    m_clock.Advance(60s);
    EXPECT_TRUE(m_update.Check(true, true));
    EXPECT_EQ(m_prompts.Take(), kQuestion);
    EXPECT_TRUE(Holds(m_new));
}

TEST_F(AutoUpdate, OnlyTellsWhenItMayNotBeCancelled) {
    m_settings.autoUpdate.allowCancel = 0;
    EXPECT_TRUE(m_update.Check(false, true));
    EXPECT_EQ(m_prompts.Take(),
              "Автообновление: Конфигурация будет обновлена на новую версию. Нажмите ОК.");
}

TEST_F(AutoUpdate, DoesNothingWhenSwitchedOff) {
    m_settings.autoUpdate.enabled = 0;
    EXPECT_FALSE(m_update.Check(false, false));
    EXPECT_TRUE(Holds(m_old));
}

TEST_F(AutoUpdate, KeepsTheFileUnlessTheCandidateIsNewerAndWhole) {
    const std::pair<std::string, std::string> cases[] = {
        {FileOfVersion({2, 5, 0, 7}), ""},
        {FileOfVersion({2, 4, 0, 8}), ""},
        {FileOfVersion({-1, 0, 0, 0}), ""},
        {m_new.substr(0, m_new.size() - 1), kQuestion},
        {m_new.substr(0, 50), kFormatError},
        {ConfigFile{.model = 5000, .version = {9}}.Bytes(), kWrongModel},
    };
    for (const auto& [candidate, shown] : cases) {
        Publish(candidate);
        EXPECT_FALSE(m_update.Check(false, true));
        EXPECT_EQ(m_prompts.Take(), shown);
        EXPECT_TRUE(Holds(m_old));
    }
    EXPECT_EQ(platform::FindFiles(u"\\KS\\*").size(), 1) << "no copy is left behind";
}

TEST_F(AutoUpdate, ACandidateThatIsSwappedDuringTheQuestionIsJudgedAgain) {
    m_prompts.answer = [this] {
        Publish(FileOfVersion({1, 0, 0, 0}));
        return true;
    };
    EXPECT_FALSE(m_update.Check(false, true));
    EXPECT_TRUE(Holds(m_old));
}

TEST_F(AutoUpdate, AFailedCopyKeepsTheFile) {
    using platform::FileOperation;
    for (const auto failing : {FileOperation::Write, FileOperation::Flush, FileOperation::Rename}) {
        platform::SetFileFault([failing](FileOperation operation, const std::string&) {
            return operation == failing ? ERROR_DISK_FULL : ERROR_SUCCESS;
        });
        EXPECT_FALSE(m_update.Check(false, false));
        EXPECT_TRUE(Holds(m_old));
    }
}

TEST_F(AutoUpdate, AtAStartItComparesWithTheFileAndAsksNothing) {
    m_running = false;
    m_terminal.Write(GetConfigFilePath(), FileOfVersion({3, 0, 0, 0}));
    EXPECT_FALSE(m_update.Check(false, false));

    ASSERT_EQ(platform::RemoveFile(GetConfigFilePath()), ERROR_SUCCESS);
    EXPECT_TRUE(m_update.Check(false, false));
    EXPECT_TRUE(Holds(m_new));
    EXPECT_EQ(m_prompts.Take(), "");
}

} // namespace
} // namespace ks::test
