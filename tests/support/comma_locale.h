#pragma once

#include <QLocale>
#include <QTemporaryDir>

#include <string>

namespace ks::test {

/// While it lives, the C library and Qt write a decimal comma, as on a Russian desktop. It compiles
/// a locale of its own, so the host needs none installed.
class CommaLocale {
public:
    CommaLocale();
    ~CommaLocale();

private:
    QTemporaryDir m_folder;
    QLocale m_previousQtLocale;
    std::string m_previousName;
};

} // namespace ks::test
