#include "shell/kiosk.h"

#include "platform/registry.h"
#include "platform/ui/desktop.h"
#include "shell/runtime_view.h"
#include "shell/screens/main_menu_dialog.h"
#include "tests/support/app/terminal.h"
#include "tests/support/test_device.h"

#include <functional>

namespace ks::test {
namespace {

namespace registry = platform::registry;
using testing::ElementsAre;
using testing::UnorderedElementsAre;

constexpr QStringView kInit = u"HKLM\\init";

class Kiosk : public Terminal {
protected:
    bool SetMode(ExclusiveMode mode) { return SetExclusiveMode(View().GetSystemLibrary(), mode); }

    std::optional<TestDevice> device;
};

TEST_F(Kiosk, ModesChangeTheBootListAndLeaveItAsItWas) {
    ASSERT_TRUE(registry::WriteText(kInit, u"Launch50", u"shell.exe"));
    ASSERT_TRUE(registry::WriteText(kInit, u"launch80", u"other.exe"));
    Launch();

    ASSERT_TRUE(SetMode(ExclusiveMode::ShellReplacement));
    EXPECT_EQ(registry::ReadText(kInit, u"Launch50"), "\\KS\\KS.exe");

    ASSERT_TRUE(SetMode(ExclusiveMode::Autostart));
    EXPECT_EQ(registry::ReadText(kInit, u"Launch50"), "shell.exe");
    EXPECT_EQ(registry::ReadText(kInit, u"Launch90"), "\\KS\\KS.exe");
    EXPECT_EQ(registry::ReadBytes(kInit, u"Depend90"), Hex("32 00"));

    // A value that somebody else has removed does not trap the terminal in the mode.
    ASSERT_TRUE(registry::DeleteValue(kInit, u"Depend90"));
    ASSERT_TRUE(SetMode(ExclusiveMode::Autostart));
    ASSERT_TRUE(SetMode(ExclusiveMode::None));
    EXPECT_THAT(registry::ValueNames(kInit), UnorderedElementsAre("Launch50", "launch80"));
}

TEST_F(Kiosk, FailedSwitchLeavesNoModeInForce) {
    ASSERT_TRUE(registry::WriteText(kInit, u"Launch20", u"device.exe"));
    Launch();
    ASSERT_TRUE(SetMode(ExclusiveMode::Autostart));
    EXPECT_FALSE(SetMode(ExclusiveMode::ShellReplacement)) << "There is no shell to replace";
    EXPECT_THAT(registry::ValueNames(kInit), ElementsAre("Launch20"));
    EXPECT_TRUE(SetMode(ExclusiveMode::Autostart));
}

TEST_F(Kiosk, ExitBecomesPowerOff) {
    settings.common.explorerMode = 2;
    settings.common.ppcFullScreen = 1;
    Launch();
    EXPECT_EQ(Text(CMainMenuDialog::kExitId), "Выключение");
    EXPECT_EQ(platform::GetTaskBar(), platform::TaskBar::Covered);
    ASSERT_TRUE(SetMode(ExclusiveMode::Autostart)) << "A new terminal has a boot list";
    Click(CMainMenuDialog::kExitId);
    EXPECT_EQ(Ending(), CTerminalApp::Ending::Exit);
}

TEST_F(Kiosk, AdapterThatManagesTheShellIsLeftToIt) {
    device.emplace().Install();
    Launch();
    ASSERT_TRUE(SetMode(ExclusiveMode::ShellReplacement));
    Quit();
    Launch();
    Click(CMainMenuDialog::kExitId);
    EXPECT_THAT(device->calls, ElementsAre("SetShellMode 1", "EnterShellMode", "PowerOff"));
    EXPECT_THAT(registry::ValueNames(kInit), testing::IsEmpty());
    ASSERT_EQ(Ending(), std::nullopt);

    device->powerOffAnswer = 2;
    Click(CMainMenuDialog::kExitId);
    EXPECT_EQ(Ending(), CTerminalApp::Ending::Exit);
}

TEST_F(Kiosk, SoftKeyboardFollowsTheFocusedComponent) {
    using namespace builder;
    constexpr int kAlways = 1;
    // In tab order, and whether the keyboard shows while each has the focus.
    const std::pair<std::function<void(CFormBuilder&, int)>, bool> cases[] = {
        {[](CFormBuilder& form, int id) { form.Edit(id).KeyboardMode(kAlways); }, true},
        {[](CFormBuilder& form, int id) { form.Edit(id).KeyboardOnly(); }, false},
        {[](CFormBuilder& form, int id) { form.Edit(id).Password().KeyboardMode(kAlways); }, true},
        {[](CFormBuilder& form, int id) { form.Edit(id).Set(12009, {5}).KeyboardMode(kAlways); },
         false},
        {[](CFormBuilder& form, int id) { form.List(id).ScanOrKeyboard().KeyboardMode(kAlways); },
         true},
        {[](CFormBuilder& form, int id) { form.List(id).Set(12016, {1}).KeyboardMode(kAlways); },
         false},
        {[](CFormBuilder& form, int id) { form.Edit(id).KeyboardMode(kAlways); }, true},
        {[](CFormBuilder& form, int id) { form.Edit(id).ScanOnly().KeyboardMode(kAlways); }, false},
        {[](CFormBuilder& form, int id) { form.Edit(id).KeyboardMode(kAlways); }, true},
        {[](CFormBuilder& form, int id) { form.Button(id, "OK"); }, false},
    };
    CConfigBuilder config;
    CFormBuilder& form = config.Form(1).Focus(1);
    for (int id = 1; const auto& [add, shown] : cases)
        add(form, id++);
    settings.common.hideKeyboard = 1;
    Start(config);
    for (int id = 1; const auto& [add, shown] : cases) {
        ASSERT_EQ(Focused(), id);
        EXPECT_EQ(platform::IsSoftKeyboardVisible(), shown) << id;
        ++id;
        Press(Qt::Key_Tab);
    }
}

TEST_F(Kiosk, SoftKeyboardStaysHiddenUntilTheOutermostBlockEnds) {
    ShowSoftKeyboard(true);
    {
        const platform::CSoftKeyboardBlock outer;
        { const platform::CSoftKeyboardBlock inner; }
        ShowSoftKeyboard(true);
        EXPECT_FALSE(platform::IsSoftKeyboardVisible());
    }
    ShowSoftKeyboard(true);
    EXPECT_TRUE(platform::IsSoftKeyboardVisible());
    ShowSoftKeyboard(false);
}

} // namespace
} // namespace ks::test
