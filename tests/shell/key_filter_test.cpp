#include "platform/keys.h"
#include "shell/dialogs/message_boxes.h"
#include "tests/support/app/terminal.h"

namespace ks::test {
namespace {

using namespace builder;

constexpr int kEdit = 1;
constexpr int kCount = 1;

/// A form with an edit, which counts the keys that reach the configuration.
class Keys : public Terminal {
protected:
    Keys() {
        form.On("ПриНажатииКнопки", {{"Вычислить", Var(kCount), "+", Var(kCount), 1}});
        form.Edit(kEdit).KeyboardOnly();
    }

    int Reported() const { return static_cast<int>(Variable(kCount).toDouble()); }

    void Inject(std::initializer_list<platform::KeyStroke> strokes) {
        platform::InjectKeys(strokes);
        Settle();
    }

    CConfigBuilder config;
    CFormBuilder& form = config.Form(1).Focus(kEdit);
};

TEST_F(Keys, AreReportedOnceAndNotBetweenMarkers) {
    Start(config);
    Inject({{VK_KEY_MARKER, true}});
    Type("1");
    EXPECT_EQ(Reported(), 1);

    Inject({{VK_KEY_MARKER}, {VK_KEY_MARKER}, {VK_KEY_MARKER, true}});
    Type("2");
    EXPECT_EQ(Reported(), 1);
    Inject({{VK_KEY_MARKER, true}});
    Type("3");
    EXPECT_EQ(Reported(), 2);
    EXPECT_EQ(Text(kEdit), "123");
}

TEST_F(Keys, ThatWentDownInTheShellNeverReachTheConfiguration) {
    Install(config);
    Launch();
    KeyDown(Qt::Key_Return);
    ASSERT_EQ(ScreenId(), 1);
    KeyDown(Qt::Key_Return, /*isRepeat=*/true);
    KeyUp(Qt::Key_Return);

    Run([] { ShowErrorBox("Стоп"); });
    Type("5");
    KeyDown(Qt::Key_Return);
    KeyUp(Qt::Key_Return);
    EXPECT_EQ(Reported(), 0);
    EXPECT_EQ(Focused(), kEdit);

    Press(Qt::Key_Return);
    EXPECT_EQ(Reported(), 1);
}

TEST_F(Keys, SpaceHeldOverEnterPressesAButtonOnce) {
    enum { kButton = 2, kClicks = 2 };
    form.Focus(kButton)
        .Button(kButton, "Пуск")
        .On("ПриНажатии", {{"Вычислить", Var(kClicks), "+", Var(kClicks), 1}});
    Start(config);
    ASSERT_EQ(Focused(), kButton);
    const auto clicks = [this] { return Variable(kClicks).toDouble(); };

    KeyDown(Qt::Key_Space);
    Press(Qt::Key_Return);
    KeyUp(Qt::Key_Space);
    EXPECT_EQ(clicks(), 1);
    Press(Qt::Key_Space);
    EXPECT_EQ(clicks(), 2);
    KeyDown(Qt::Key_Return);
    Press(Qt::Key_Space);
    KeyUp(Qt::Key_Return);
    EXPECT_EQ(clicks(), 4) << "A Space that goes down after Enter presses the button anew";
    EXPECT_EQ(Reported(), 5);
}

TEST_F(Keys, OfTheSoftKeyboardPassUntranslatedWhenItTypesKeys) {
    settings.common.vkType = 2;
    Start(config);
    Type("a5,");
    EXPECT_EQ(Reported(), 0);
    Press(Qt::Key_Left);
    EXPECT_EQ(Reported(), 1);
    EXPECT_EQ(Text(kEdit), "a5,");
}

} // namespace
} // namespace ks::test
