#include "tests/support/comma_locale.h"

#include "tests/support/host.h"

#include <gtest/gtest.h>

#include <clocale>

namespace ks::test {

CommaLocale::CommaLocale() : m_previousName(std::setlocale(LC_NUMERIC, nullptr)) {
    const std::string folder = m_folder.path().toStdString();
    RunTool({"localedef", "--quiet", "--force", folder + "/comma"}, {},
            "LC_NUMERIC\ndecimal_point \",\"\nthousands_sep \".\"\ngrouping 3\nEND LC_NUMERIC\n");
    qputenv("LOCPATH", folder.c_str());
    std::setlocale(LC_NUMERIC, "comma");
    qunsetenv("LOCPATH");
    EXPECT_STREQ(std::localeconv()->decimal_point, ",");
    QLocale::setDefault(QLocale::Russian);
}

CommaLocale::~CommaLocale() {
    QLocale::setDefault(m_previousQtLocale);
    std::setlocale(LC_NUMERIC, m_previousName.c_str());
}

} // namespace ks::test
