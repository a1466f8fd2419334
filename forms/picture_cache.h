#pragma once

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <functional>
#include <list>
#include <optional>

namespace ks {

/// Whether a drawing is known to cover every pixel of its picture.
enum class Coverage {
    /// It fills the picture first.
    Whole,
    /// Each new picture is looked at.
    Unknown,
};

/// The format of the image that the painter paints on, if it paints on one. Elsewhere nothing is
/// kept: whatever a copy would do there is not known to match the drawing.
[[nodiscard]] std::optional<QImage::Format> PaintedImageFormat(QPainter& painter);

/// The drawing, on a picture of the format, with its own origin at (0, 0). Null where coverage
/// is unknown and the drawing leaves any pixel not fully covered. A `spare` picture of the very
/// size and format is drawn on instead of a new one, which spares setting up its painting.
[[nodiscard]] QImage DrawOpaquePicture(QSize size, qreal ratio, QImage::Format format,
                                       Coverage coverage,
                                       const std::function<void(QPainter&)>& draw,
                                       QImage spare = {});

/// Where `rect` of the painter lands on its image, when a drawing there may be copied off the
/// image whole afterwards: the painter only moves by whole pixels, clips nothing of it, and the
/// paint under way covers it. Otherwise nothing.
[[nodiscard]] std::optional<QRect> PaintedArea(QPainter& painter, const QRect& rect);

/// A copy of what the painter has painted there, on `spare` where it fits.
[[nodiscard]] QImage CopyPainted(QPainter& painter, const QRect& area, QImage spare);

/// Pictures that a paint draws again and again alike, such as the rows of a list that moves,
/// kept by everything that decides their pixels, so that painting one again is a copy. A picture
/// is kept only when its drawing covers every pixel of it: then the copy puts on the screen the
/// very pixels that the drawing would, whatever lies beneath. UI thread only.
template <typename Look>
class CPictureCache {
public:
    /// The pictures used longest ago go once the kept ones take more than `maxBytes`.
    explicit CPictureCache(qsizetype maxBytes) : m_maxBytes(maxBytes) {}

    /// Paints the picture of `look`, `size` pixels at `origin`. `draw` paints it with its own
    /// origin at (0, 0): the first time straight on the painter where the picture can be copied
    /// from there afterwards, or else on a new picture; and straight on the painter each time
    /// where no picture can be kept. Answers whether a kept picture covered the size whole.
    bool Paint(QPainter& painter, QPoint origin, QSize size, const Look& look, Coverage coverage,
               const std::function<void(QPainter&)>& draw) {
        const std::optional<QImage::Format> format = PaintedImageFormat(painter);
        if (!format || size.isEmpty()) {
            DrawAt(painter, origin, draw);
            return false;
        }
        Key key{look, size, painter.device()->devicePixelRatioF(), *format};
        if (const auto found = std::ranges::find(m_kept, key, &Kept::key); found != m_kept.end()) {
            m_kept.splice(m_kept.begin(), m_kept, found);
            if (found->picture.isNull()) {
                DrawAt(painter, origin, draw);
                return false;
            }
            painter.drawImage(origin, found->picture);
            return true;
        }
        if (coverage == Coverage::Whole) {
            if (const std::optional<QRect> painted = PaintedArea(painter, {origin, size})) {
                DrawAt(painter, origin, draw);
                QImage spare = TakeSpare(key);
                Keep(std::move(key), CopyPainted(painter, *painted, std::move(spare)));
                return true;
            }
        }
        QImage picture =
            DrawOpaquePicture(key.size, key.ratio, key.format, coverage, draw, TakeSpare(key));
        const bool covered = !picture.isNull();
        if (covered)
            painter.drawImage(origin, picture);
        else
            DrawAt(painter, origin, draw);
        Keep(std::move(key), std::move(picture));
        return covered;
    }

private:
    struct Key {
        Look look;
        QSize size;
        qreal ratio = 1;
        QImage::Format format = QImage::Format_Invalid;

        bool operator==(const Key&) const = default;
    };
    struct Kept {
        Key key;
        /// Null when the drawing leaves pixels uncovered.
        QImage picture;
    };

    static void DrawAt(QPainter& painter, QPoint origin,
                       const std::function<void(QPainter&)>& draw) {
        painter.save();
        painter.translate(origin);
        draw(painter);
        painter.restore();
    }

    void Keep(Key key, QImage picture) {
        m_bytes += picture.sizeInBytes();
        m_kept.push_front({std::move(key), std::move(picture)});
        while (m_bytes > m_maxBytes && m_kept.size() > 1) {
            m_bytes -= m_kept.back().picture.sizeInBytes();
            m_kept.pop_back();
        }
    }

    /// Once the kept pictures are full, one of the oldest makes room for the new one, and gives
    /// it its memory and its painting where it has the same size: most pictures of a list do.
    QImage TakeSpare(const Key& key) {
        constexpr int kLooked = 16;
        if (m_bytes < m_maxBytes || m_kept.size() < 2)
            return {};
        auto going = std::prev(m_kept.end());
        auto candidate = going;
        for (int looked = 0; looked < kLooked && candidate != m_kept.begin();
             ++looked, --candidate) {
            if (candidate->key.size == key.size && candidate->key.ratio == key.ratio &&
                candidate->key.format == key.format && !candidate->picture.isNull()) {
                going = candidate;
                break;
            }
        }
        QImage spare = std::move(going->picture);
        m_bytes -= spare.sizeInBytes();
        m_kept.erase(going);
        return spare;
    }

    qsizetype m_maxBytes;
    qsizetype m_bytes = 0;
    /// The latest used first. A screen shows few of them, so a search along is quick.
    std::list<Kept> m_kept;
};

} // namespace ks
