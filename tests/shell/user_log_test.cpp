#include "shell/user_log.h"

#include "shell/runtime_view.h"
#include "tests/support/app/terminal.h"

#include <QDateTime>

namespace ks::test {
namespace {

using namespace builder;
using testing::ContainsRegex;
using testing::HasSubstr;
using testing::Not;

constexpr QStringView kLogFile = u"\\KS\\KSUserLog.log";

class UserLogFile : public Terminal {
protected:
    UserLogFile() {
        config.Form(1, "Склад")
            .Name("Главная")
            .Button(2, "Назад")
            .Name("Выход")
            .On("ПриНажатии", {{"ПереходСистемноеМеню"}});
    }

    /// As another program reads it.
    std::string Decoded() const {
        return RunTool({"iconv", "-f", "UTF-16", "-t", "UTF-8"}, {}, folder.Read(kLogFile)).output;
    }

    CConfigBuilder config;
};

TEST_F(UserLogFile, EachRunBeginsANewFileWithItsHeader) {
    settings.common.logUserFunctions = 1;
    ASSERT_TRUE(platform::SetUtcOffset(-210min));
    ASSERT_TRUE(platform::SetSystemTime(QDateTime({2009, 3, 5}, {17, 37, 9}, Qt::UTC)));
    Start(config);
    Click(2);

    // Appended, not added: g++ 12 warns of a false overflow in the sum of strings.
    const std::string rule = std::string(80, '=').append("\r\n");
    const std::string title = std::string(18, '=')
                                  .append(" Kestrion 4.5.0.99. Запуск конфигурации [1] ")
                                  .append(18, '=')
                                  .append("\r\n");
    EXPECT_THAT(folder.Read(kLogFile), testing::StartsWith("\xFF\xFE"));
    EXPECT_THAT(Decoded(), testing::StartsWith(rule + title + "05.03.09 14:07:09 -03:30\r\n"));
    EXPECT_THAT(Decoded(), ContainsRegex("Путь БД '.KSDB'; Свободно на носителе [1-9][0-9]* КБ"));
    EXPECT_THAT(Decoded(),
                HasSubstr("Свободно ОЗУ 262144 КБ\r\n" + rule + "\r\n00000001: ФормаОткрыть("));
    EXPECT_THAT(
        Decoded(),
        ContainsRegex(
            "\\[СГЕНЕРИРОВАННО СОБЫТИЕ id=[0-9]+, .*Выход.*\\.ПриНажатии\\]: \\[data=''\\]"));
    EXPECT_THAT(
        Decoded(),
        ContainsRegex("\\[ОБРАБОТКА СОБЫТИЯ id=[0-9]+, .*\r\n00000002: \tПереходСистемноеМеню"));

    Start(config);
    EXPECT_THAT(Decoded(), HasSubstr("конфигурации [2] "));
    EXPECT_THAT(Decoded(), HasSubstr("00000001: ФормаОткрыть("));
    EXPECT_THAT(Decoded(), Not(HasSubstr("ПереходСистемноеМеню")));
}

TEST_F(UserLogFile, LevelAddsTimesAndThenMemory) {
    Launch();
    for (const uint32_t level : {0, 1, 2, 3}) {
        SCOPED_TRACE(level);
        View().GetSettings().common.logUserFunctions = level;
        Start(config);
        Click(2);
        const std::string log = Decoded();
        EXPECT_EQ(folder.Exists(kLogFile), level > 0);
        EXPECT_EQ(testing::Value(log, ContainsRegex(":[0-9]{2} [0-9]{8} 00000001: ")), level >= 2);
        EXPECT_EQ(testing::Value(log, HasSubstr("Свободно памяти: 262144 КБ")), level >= 3);
    }
}

TEST_F(UserLogFile, DetailsHaveTheirFormsAndCanBeSuppressed) {
    Launch();
    CUserLog& log = View().GetUserLog();
    log.LogValue(u"Код", u"%s");
    log.Suppress();
    log.Suppress();
    log.Unsuppress();
    log.LogText(u"скрыто");
    log.LogError(u"скрыто");
    log.Unsuppress();
    log.LogIteration(5'000'000'000);
    View().GetScriptState().GetError() = {.code = RESULT_NO_START_FORM, .message = "7"};
    log.LogLastError();

    QStringList lines = UserLog().split(u'\n', Qt::SkipEmptyParts);
    EXPECT_THAT(lines.replaceInStrings("          \t", ""),
                testing::ElementsAre("  Код = '%s'", "  ==== Номер итерации = 5000000000",
                                     "<неизвестное действие>: Не найдена главная форма: 7"));
}

} // namespace
} // namespace ks::test
