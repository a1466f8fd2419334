#pragma once

#include "base/paths.h"
#include "platform/terminal.h"
#include "shell/runtime_view.h"
#include "tests/support/app/terminal.h"
#include "tests/support/test_device.h"

#include <QAbstractButton>
#include <QLineEdit>

namespace ks::test {

/// The program, worked through the labels of its buttons.
class SettingsFixture : public Terminal {
protected:
    ~SettingsFixture() override { Quit(); }

    /// Taps the buttons one after the other; each is the front window's at its turn.
    void Follow(const QStringList& labels) {
        for (const QString& label : labels) {
            const int id = FindButton(label);
            ASSERT_NE(id, 0) << "No button " << label.toStdString() << " on " << ScreenId();
            Click(id);
        }
    }

    /// Launches the program and follows the path from its settings menu.
    void Open(const QStringList& labels = {}) {
        Launch();
        Follow(QStringList{"Настройки..."} + labels);
    }

    /// 0 when the front window shows none with that label.
    [[nodiscard]] int FindButton(const QString& label) const {
        constexpr int kHighestId = 2000;
        for (int id = 1; id < kHighestId; ++id) {
            const auto* button = dynamic_cast<QAbstractButton*>(Dialog()->FindControl(id));
            if (button && button->isVisible() && button->text() == label)
                return id;
        }
        return 0;
    }

    /// An edit as the user sees it, masked or not.
    [[nodiscard]] QString Shown(int id) const {
        return Dialog()->Control<QLineEdit>(id).displayText();
    }

    /// The running program's settings, and those of its file.
    [[nodiscard]] CSettings& Live() const { return View().GetSettings(); }
    [[nodiscard]] static CSettings Saved() {
        CSettings saved;
        EXPECT_TRUE(saved.LoadFile(GetSettingsFilePath()));
        return saved;
    }
    /// As `iconv -f cp1251` shows the file.
    [[nodiscard]] std::string SavedText() const {
        const ToolResult text = RunTool(
            {"iconv", "-f", "cp1251", "-t", "utf-8", platform::ToHostPath(GetSettingsFilePath())});
        EXPECT_EQ(text.status, 0);
        return text.output;
    }

    /// For the tests that install it.
    std::optional<TestDevice> device;
};

} // namespace ks::test
