#pragma once

#include <QString>
#include <QStringView>

namespace ks {

/// u"text"_s is a QString that shares the literal's storage.
using Qt::Literals::StringLiterals::operator""_s;

} // namespace ks
