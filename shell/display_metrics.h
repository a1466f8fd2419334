#pragma once

#include <QRect>
#include <QSize>

namespace ks {

class CSystemLibrary;

/// The display that every built-in window is laid out for.
inline constexpr QSize kStandardScreen{240, 320};

/// The terminal's screen as the adapter describes it, in pixels.
struct CDisplayMetrics {
    CDisplayMetrics() = default;
    /// The defaults when the adapter says nothing.
    explicit CDisplayMetrics(CSystemLibrary& adapter);

    [[nodiscard]] bool IsNonStandardScreen() const { return screen != kStandardScreen; }
    /// A rectangle of the standard screen on this one; each edge is scaled and truncated.
    [[nodiscard]] QRect Scale(const QRect& rect) const;

    QSize screen = kStandardScreen;
    int firstFontSize = 16;  ///< Controls on a non-standard screen.
    int secondFontSize = 16; ///< Captions.
    int rowHeight = 20;      ///< Caption bands and list rows.
    bool useOwnMessageBoxes = false;
    bool keepSoftKeyboard = false; ///< The program leaves the soft keyboard alone.
};

/// The running application's; the defaults without one.
[[nodiscard]] const CDisplayMetrics& GetDisplayMetrics();

} // namespace ks
