#pragma once

#include "base/settings/settings.h"
#include "platform/literals.h"
#include "script/config/config_prompts.h"
#include "script/config/configuration.h"
#include "tests/support/host.h"
#include "tests/support/terminal_folder.h"
#include "tools/builder.h"

#include <QString>

#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <utility>

namespace ks::test {

inline const std::string kFormatError = "Неверный формат файла конфигурации.";
inline const std::string kChecksumError = "Неверная контрольная сумма файла конфигурации.";
inline const std::string kWrongModel = "Конфигурация не соответствует модели терминала.";

/// Writes down what the user would be shown, one box a line.
class RecordingPrompts : public CConfigPrompts {
public:
    void ShowConfigError(const QString& text) override { Record(text); }
    void ShowErrorBox(const QString& text) override { Record(u"box: "_s + text); }
    void ShowInfoBox(const QString& caption, const QString& text) override {
        Record(caption + u": "_s + text);
    }
    bool Confirm(const QString& caption, const QString& text) override {
        ShowInfoBox(caption, text);
        return answer();
    }

    std::string Take() { return std::exchange(m_shown, {}); }

    std::function<bool()> answer = [] { return true; };

private:
    void Record(const QString& text) {
        m_shown += (m_shown.empty() ? "" : "\n") + text.toStdString();
    }

    std::string m_shown;
};

class ConfigFixture : public testing::Test {
protected:
    /// Makes the bytes "Config" and loads it. Gives what was shown, which is nothing on success.
    std::string Load(const std::string& bytes) {
        m_terminal.Write(GetConfigFilePath(), bytes);
        const bool loaded = m_config.Load(GetConfigFilePath(), m_settings.common, m_prompts);
        const std::string shown = m_prompts.Take();
        EXPECT_EQ(loaded, shown.empty()) << shown;
        return shown;
    }

    /// A file that has only these words as its object section, and the one string "ab".
    std::string LoadObjects(const std::vector<uint32_t>& words) {
        return Load(
            builder::ConfigFile{.objects = builder::LittleEndian(words), .strings = "ab"}.Bytes());
    }

    TerminalFolder m_terminal;
    CSettings m_settings;
    RecordingPrompts m_prompts;
    CConfiguration m_config;
};

/// Uses every section and every kind of record.
[[nodiscard]] builder::CConfigBuilder SampleConfig();

} // namespace ks::test
