#include "tests/script/handlers/script_fixture.h"

#include "platform/sound.h"
#include "platform/ui/desktop.h"
#include "platform/vibrator.h"
#include "tests/support/test_device.h"

#include <QScopeGuard>

#include <filesystem>
#include <set>

namespace ks::test {
namespace {

using namespace builder;
using testing::IsSupersetOf;

using DeviceCommands = Script;

TEST_F(DeviceCommands, SignalsComeFromTheProgramFolderOrAreBuiltIn) {
    std::vector<std::string> played;
    platform::SetSoundSink([&](std::string_view wave) { played.emplace_back(wave); });
    const auto restore = qScopeGuard([] { platform::SetSoundSink({}); });
    Actions all;
    for (int type = -1; type <= 6; ++type)
        all.emplace_back("Звук", type);
    const int list = AddList(all);
    Start(config);

    EXPECT_EQ(RunList(list), "");
    EXPECT_EQ(played.size(), 6u);
    EXPECT_EQ(std::set(played.begin(), played.end()).size(), 6u);
    WriteHostFile(folder.Host("signal.wav"), played.front());
    EXPECT_EQ(RunTool({"python3", "-c",
                       "import sys, wave; w = wave.open(sys.argv[1]);"
                       "print(len(w.readframes(10**6)) * 500 // w.getframerate(), end='')",
                       folder.Host("signal.wav")})
                  .output,
              "220");

    folder.Write(u"\\KS\\sounds\\error.wav", "RIFF of our own");
    played.clear();
    RunList(list);
    EXPECT_EQ(played.at(1), "RIFF of our own");
}

TEST_F(DeviceCommands, BeepVibrationAndRestartReachTheAdapter) {
    TestDevice device;
    device.Install();
    platform::SetVibrationListener(
        [&](Milliseconds time) { device.calls << u"Vibrate %1"_s.arg(time.count()); });
    const auto restore = qScopeGuard([] { platform::SetVibrationListener({}); });
    ExpectTraces({{{{"Гудок", 440, 100, 5}, {"Вибрация", "250 мс"}, {"Перезагрузка"}}, ""}});
    EXPECT_THAT(device.calls, IsSupersetOf({"Beep 5 440 100", "Vibrate 250", "Reboot"}));
    Quit();
}

TEST_F(DeviceCommands, TheSoftKeyboardIsShownHiddenAndToggled) {
    const std::pair<int, bool> steps[] = {{0, true},  {0, true}, {4, true}, {1, false},
                                          {1, false}, {2, true}, {3, false}};
    std::vector<int> lists;
    for (const auto& step : steps)
        lists.push_back(AddList({{"ПоказатьКлавиатуру", step.first}}));
    Start(config);
    for (size_t i = 0; i < lists.size(); ++i) {
        RunList(lists[i]);
        EXPECT_EQ(platform::IsSoftKeyboardVisible(), steps[i].second) << i;
    }
}

TEST_F(DeviceCommands, AnApplicationGetsItsParametersWithoutAShell) {
    folder.Write(u"\\Tools\\note", "#!/bin/sh\nprintf '%s|' \"$@\" > \"$0.txt\"\n");
    folder.Write(u"\\Tools\\readme", "no program");
    std::filesystem::permissions(folder.Host("files/Tools/note"),
                                 std::filesystem::perms::owner_all);
    ExpectTraces({
        {{Assign(Var(1), "note"),
          Assign(Var(2), "$HOME;x"),
          {"ЗапуститьПриложение", "\\Tools\\%vid01", "\"a b\" %vid02"}},
         ""},
        {{{"ЗапуститьПриложение", "\\Tools\\missing"}}, "#2"},
        {{{"ЗапуститьПриложение", "\\Tools\\readme"}}, "#193"},
    });
    EXPECT_TRUE(WaitUntil([&] { return folder.Read(u"\\Tools\\note.txt") == "a b|$HOME;x|"; }));
}

} // namespace
} // namespace ks::test
