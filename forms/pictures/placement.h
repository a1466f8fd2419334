#pragma once

#include <QRect>
#include <QSize>
#include <QString>

#include <cstdint>

class QFont;

/// Where pictures and captions go inside a component.
namespace ks {

enum class PictureMode {
    Natural, ///< It overhangs an area that is too small.
    Stretch,
    Fit, ///< As large as fits, in its own proportions.
};

/// In the middle of the area, or else at its top left.
[[nodiscard]] QRect PlacePicture(const QRect& area, QSize picture, PictureMode mode, bool centered);

struct TextPlacement {
    QRect rect;
    uint32_t format = 0;
};

/// DrawText aligns only a single line vertically. For a text that wraps, this moves the top of the
/// rectangle to where the format wants the first line.
[[nodiscard]] TextPlacement AlignWrappedText(const QString& text, const QFont& font,
                                             const QRect& area, uint32_t format);

enum class PictureSide { Left, Above, Right, Below };

struct CaptionedPicture {
    TextPlacement caption;
    QRect picture;
};

/// The picture, at its natural size, hugs the caption's text at the distance `gap`.
[[nodiscard]] CaptionedPicture PlaceCaptionAndPicture(const QString& caption, const QFont& font,
                                                      const QRect& area, uint32_t format,
                                                      QSize picture, PictureSide side, int gap);

} // namespace ks
