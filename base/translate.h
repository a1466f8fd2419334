#pragma once

#include "base/format.h"

#include <QString>
#include <QStringView>

/// The installed translation catalogue, "trans\ks.po" in the program folder.
namespace ks {

/// Makes the installed catalogue, or none, the one that Translate uses. Call it at start-up, while
/// no other thread translates.
void LoadTranslation();

/// The catalogue's translation of a text, or the text itself. Safe on any thread.
QString Translate(QStringView text);

/// As Translate, but a translation that takes other values than the source format is not used.
QString TranslateFormat(QStringView format);

template <typename... Values>
QString FormatTranslated(QStringView format, const Values&... values) {
    return Format(TranslateFormat(format), values...);
}

} // namespace ks
