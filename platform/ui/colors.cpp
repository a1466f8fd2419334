#include "platform/ui/colors.h"

#include <QColor>
#include <QPalette>

#include <iterator>

namespace ks::platform {
namespace {

constexpr ColorRef kSilver = Rgb(192, 192, 192);
constexpr ColorRef kGrey = Rgb(128, 128, 128);
constexpr ColorRef kNavy = Rgb(0, 0, 128);

constexpr ColorRef kSystemColors[] = {
    kSilver,            // scroll bar
    Rgb(0, 128, 128),   // desktop
    kNavy,              // active caption
    kGrey,              // inactive caption
    kSilver,            // menu
    kWhite,             // window
    kBlack,             // window frame
    kBlack,             // menu text
    kBlack,             // window text
    kWhite,             // caption text
    kSilver,            // active border
    kSilver,            // inactive border
    kGrey,              // workspace
    kNavy,              // highlight
    kWhite,             // highlighted text
    kSilver,            // button face
    kGrey,              // button shadow
    kGrey,              // grey text
    kBlack,             // button text
    kSilver,            // inactive caption text
    kWhite,             // button highlight
    kBlack,             // dark shadow
    Rgb(223, 223, 223), // light edge
    kBlack,             // hint text
    Rgb(255, 255, 225), // hint
    kSilver,            // static
    kBlack,             // static text
};

struct PaletteRole {
    QPalette::ColorRole role;
    int color;
    int disabledColor;
};

constexpr PaletteRole kPaletteRoles[] = {
    {QPalette::Window, COLOR_BTNFACE, COLOR_BTNFACE},
    {QPalette::WindowText, COLOR_WINDOWTEXT, COLOR_GRAYTEXT},
    {QPalette::Base, COLOR_WINDOW, COLOR_BTNFACE},
    {QPalette::Text, COLOR_WINDOWTEXT, COLOR_GRAYTEXT},
    {QPalette::Button, COLOR_BTNFACE, COLOR_BTNFACE},
    {QPalette::ButtonText, COLOR_BTNTEXT, COLOR_GRAYTEXT},
    {QPalette::Highlight, COLOR_HIGHLIGHT, COLOR_GRAYTEXT},
    {QPalette::HighlightedText, COLOR_HIGHLIGHTTEXT, COLOR_HIGHLIGHTTEXT},
    {QPalette::Light, COLOR_BTNHIGHLIGHT, COLOR_BTNHIGHLIGHT},
    {QPalette::Midlight, COLOR_3DLIGHT, COLOR_3DLIGHT},
    {QPalette::Dark, COLOR_BTNSHADOW, COLOR_BTNSHADOW},
    {QPalette::Shadow, COLOR_3DDKSHADOW, COLOR_3DDKSHADOW},
};

} // namespace

ColorRef SystemColor(int index) {
    return index >= 0 && index < std::ssize(kSystemColors) ? kSystemColors[index] : kBlack;
}

QColor ToQColor(ColorRef color) {
    return {static_cast<uint8_t>(color), static_cast<uint8_t>(color >> 8),
            static_cast<uint8_t>(color >> 16)};
}

QPalette SystemPalette() {
    QPalette palette(ToQColor(SystemColor(COLOR_BTNFACE)));
    for (const PaletteRole& row : kPaletteRoles) {
        palette.setColor(row.role, ToQColor(SystemColor(row.color)));
        palette.setColor(QPalette::Disabled, row.role, ToQColor(SystemColor(row.disabledColor)));
    }
    return palette;
}

} // namespace ks::platform
