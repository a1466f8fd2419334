#pragma once

#include "platform/ui/colors.h"

#include <QSize>

#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

class QImage;
class QPainter;
class QRect;

namespace ks {

class CRunLengthImage;

/// The colour that is left out when a picture is drawn; empty for none.
using ColorKey = std::optional<ColorRef>;

/// A colour with any bit of its top byte set leaves nothing out.
[[nodiscard]] constexpr ColorKey MakeColorKey(ColorRef color) {
    return color <= Rgb(255, 255, 255) ? ColorKey(color) : std::nullopt;
}

enum class PictureLook {
    Normal,
    /// The disabled look.
    Grey,
};

/// A decoded BMP or JPEG picture. Loading needs no GUI. UI thread only.
class CPicture {
public:
    /// From the bytes that start with the picture; what follows it is ignored. Bytes that are cut
    /// short, contradict themselves or are of another format give false and an empty picture.
    bool Load(std::string_view bytes);
    void Clear() { *this = {}; }

    [[nodiscard]] bool IsEmpty() const { return !m_image && !m_runs; }
    [[nodiscard]] QSize GetSize() const;

    /// False also for 16-bit and compressed bitmaps, which have no grey look.
    [[nodiscard]] bool HasGreyLook() const { return m_hasGreyLook; }

    /// Stretched over `target`, with the key colour left out, as QPainter::drawImage draws. Draws
    /// nothing for an empty picture or a look that it lacks. A look is made on first use and kept;
    /// a run-length bitmap is decoded anew each time, and only where the painter can draw.
    void Draw(QPainter& painter, const QRect& target, ColorKey key,
              PictureLook look = PictureLook::Normal) const;

private:
    [[nodiscard]] const QImage* FindImage(ColorKey key, bool isGrey) const;

    std::shared_ptr<const QImage> m_image;
    std::shared_ptr<const CRunLengthImage> m_runs;
    bool m_hasGreyLook = false;
    /// By the arguments of FindImage.
    mutable std::map<std::pair<ColorKey, bool>, std::shared_ptr<const QImage>> m_looks;
};

/// The pictures of a configuration that are loaded, by id. It is emptied whenever a form is shown,
/// so look a picture up each time instead of keeping it.
class CPictureCollection {
public:
    /// The id's entry, new or emptied, for the caller to load.
    CPicture& Add(int id) { return m_pictures[id] = {}; }
    /// Null for an id that was not added; a picture that failed to load is there, but empty.
    [[nodiscard]] const CPicture* Get(int id) const;
    void RemoveAll() { m_pictures.clear(); }

private:
    std::map<int, CPicture> m_pictures;
};

} // namespace ks
