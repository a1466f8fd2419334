#include "forms/model/table_column.h"

#include "base/date_time.h"

#include <algorithm>
#include <iterator>

namespace ks {
namespace {

/// In the order of DateStyle.
constexpr QStringView kDateFormatNames[] = {
    u"dd.mm.yyyy",        u"dd.mm.yy",        u"yy.mm.dd", u"dd.mmm.yy",        u"dd.mmm.yyyy",
    u"dd.m.yyyy",         u"HH:MM",           u"HH:MM:SS", u"dd.mm.yyyy HH:MM", u"dd.mm.yy HH:MM",
    u"dd.mmm.yyyy HH:MM", u"dd.m.yyyy HH:MM",
};

/// The first "%" that is not half of "%%", or -1.
qsizetype FindConversion(QStringView format) {
    qsizetype position = format.indexOf(u'%');
    while (position >= 0 && format.mid(position).startsWith(u"%%"))
        position = format.indexOf(u'%', position + 2);
    return position;
}

} // namespace

int CTableColumn::AllowedWidthChange(int delta) const {
    return resizable ? std::max(delta, kMinWidth - width) : 0;
}

int CTableColumn::ChangeWidth(int delta) {
    const int change = AllowedWidthChange(delta);
    width += change;
    return change;
}

void CTableColumn::NormalizeFormat() {
    if (const qsizetype conversion = FindConversion(format); conversion >= 0) {
        if (const qsizetype next = format.indexOf(u'%', conversion + 1); next >= 0)
            format.truncate(next);
        return;
    }
    const auto* named = std::ranges::find(kDateFormatNames, QStringView(format));
    if (named != std::end(kDateFormatNames)) {
        const auto style = static_cast<char16_t>(named - std::begin(kDateFormatNames));
        format = QString(QChar(kDateStyleMarker)) + QChar(style);
    }
}

} // namespace ks
