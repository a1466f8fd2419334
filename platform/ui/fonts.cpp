#include "platform/ui/fonts.h"

#include "platform/literals.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>

#include <algorithm>
#include <map>
#include <tuple>

namespace ks::platform {
namespace {

constexpr int kDefaultPixelSize = 12;
/// Far above any screen; a font of the largest stored height would exhaust the memory.
constexpr int kLargestHeight = 1000;

/// Faces that configurations name, and their installed equals of the same widths.
struct Substitute {
    QStringView face;
    QStringView family;
};

constexpr Substitute kSubstitutes[] = {
    {u"Courier", u"Liberation Mono"},
    {u"Courier New", u"Liberation Mono"},
    {u"Times New Roman", u"Liberation Serif"},
};

/// Asks the font database once a face: each question resolves the face's aliases through the
/// font configuration and lists every installed family. Fonts are made on the user-interface
/// thread alone.
bool IsInstalled(const QString& face) {
    static std::map<QString, bool> known;
    auto found = known.find(face);
    if (found == known.end())
        found = known.emplace(face, QFontDatabase::hasFamily(face)).first;
    return found->second;
}

QString FamilyOf(const QString& face) {
    if (!face.isEmpty() && IsInstalled(face))
        return face;
    for (const Substitute& substitute : kSubstitutes) {
        if (substitute.face.compare(face, Qt::CaseInsensitive) == 0)
            return substitute.family.toString();
    }
    return u"Liberation Sans"_s;
}

/// The largest characters whose line is no higher than `height`.
int PixelSizeOfLine(QFont font, int height) {
    int size = height;
    for (; size > 1; --size) {
        font.setPixelSize(size);
        if (QFontMetrics(font).height() <= height)
            break;
    }
    return size;
}

struct Resolved {
    QString family;
    int pixelSize = 0;
};

Resolved Resolve(const QString& face, int height) {
    const QString family = FamilyOf(face);
    if (height > 0)
        return {family, PixelSizeOfLine(QFont(family), height)};
    return {family, height == 0 ? kDefaultPixelSize : -height};
}

} // namespace

QFont MakeFont(QStringView face, int height, uint8_t flags) {
    // A font made once keeps what Qt has looked up for it, which a new one looks up again as it
    // is first drawn with. A configuration uses some dozen.
    static std::map<std::tuple<QString, int, uint8_t>, QFont> made;
    const std::tuple key(face.toString(), std::clamp(height, -kLargestHeight, kLargestHeight),
                         flags);
    if (const auto found = made.find(key); found != made.end())
        return found->second;

    const Resolved resolved = Resolve(std::get<0>(key), std::get<1>(key));
    QFont font(resolved.family);
    font.setPixelSize(resolved.pixelSize);
    font.setBold(flags & FONT_BOLD);
    font.setItalic(flags & FONT_ITALIC);
    font.setUnderline(flags & FONT_UNDERLINE);
    font.setStrikeOut(flags & FONT_STRIKEOUT);
    return made.emplace(key, font).first->second;
}

} // namespace ks::platform
