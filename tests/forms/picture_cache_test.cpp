#include "forms/controls/scroll_bar.h"
#include "forms/picture_cache.h"
#include "tests/support/host.h"

#include <gtest/gtest.h>

#include <QPaintEngine>
#include <QPicture>

namespace ks::test {
namespace {

constexpr QSize kPicture{6, 4};

/// A look is the colour it fills the picture with, or leaves a hole in the middle of it.
struct Look {
    QColor fill;
    bool holed = false;

    bool operator==(const Look&) const = default;
};

class PictureCache : public testing::Test {
protected:
    PictureCache() { NeedApplication(); }

    /// Paints `look` at (2, 1) of a magenta canvas, through the cache.
    QImage Painted(const Look& look, Coverage coverage = Coverage::Whole) {
        QImage canvas(10, 6, QImage::Format_RGB32);
        canvas.fill(Qt::magenta);
        QPainter painter(&canvas);
        lastCovered = cache.Paint(painter, {2, 1}, kPicture, look, coverage, [&](QPainter& target) {
            ++draws;
            if (!look.holed) {
                target.fillRect(QRect({0, 0}, kPicture), look.fill);
                return;
            }
            for (const QRect& part :
                 {QRect(0, 0, 6, 1), QRect(0, 3, 6, 1), QRect(0, 1, 2, 2), QRect(4, 1, 2, 2)})
                target.fillRect(part, look.fill);
        });
        return canvas;
    }

    static QImage Expected(const QColor& fill, bool holed = false) {
        QImage canvas(10, 6, QImage::Format_RGB32);
        canvas.fill(Qt::magenta);
        QPainter painter(&canvas);
        painter.fillRect(QRect({2, 1}, kPicture), fill);
        if (holed)
            painter.fillRect(4, 2, 2, 2, Qt::magenta);
        return canvas;
    }

    /// Two pictures of 6 x 4 pixels of 4 bytes.
    CPictureCache<Look> cache{2 * 6 * 4 * 4};
    int draws = 0;
    bool lastCovered = false;
};

TEST_F(PictureCache, DrawsEachLookOnceAndCopiesItSinceUntilItIsTheOldest) {
    EXPECT_EQ(Painted({Qt::red}), Expected(Qt::red));
    EXPECT_EQ(Painted({Qt::red}), Expected(Qt::red));
    EXPECT_EQ(draws, 1) << "A kept picture was drawn again";
    EXPECT_TRUE(lastCovered);

    EXPECT_EQ(Painted({Qt::blue}), Expected(Qt::blue));
    EXPECT_EQ(Painted({Qt::red}), Expected(Qt::red));
    EXPECT_EQ(draws, 2);

    // Red was used last, so blue is the one that goes.
    EXPECT_EQ(Painted({Qt::green}), Expected(Qt::green));
    EXPECT_EQ(Painted({Qt::red}), Expected(Qt::red));
    EXPECT_EQ(draws, 3);
    EXPECT_EQ(Painted({Qt::blue}), Expected(Qt::blue));
    EXPECT_EQ(draws, 4);
}

TEST_F(PictureCache, APaintOfPartOfAPictureKeepsThePictureWhole) {
    QImage canvas(10, 6, QImage::Format_RGB32);
    canvas.fill(Qt::magenta);
    {
        // The paint under way covers the picture's left half alone, as a partial repaint does.
        canvas.paintEngine()->setSystemClip(QRegion(2, 1, 3, 4));
        QPainter painter(&canvas);
        cache.Paint(painter, {2, 1}, kPicture, {Qt::red}, Coverage::Whole,
                    [&](QPainter& target) { ++draws, target.fillRect(0, 0, 6, 4, Qt::red); });
    }
    EXPECT_EQ(canvas.pixel(6, 2), QColor(Qt::magenta).rgb()) << "Painted outside the paint";
    canvas.paintEngine()->setSystemClip({});
    EXPECT_EQ(Painted({Qt::red}), Expected(Qt::red));
    EXPECT_EQ(draws, 1);
}

TEST_F(PictureCache, AHoleInADrawingOfUnknownCoverageShowsWhatLiesBeneathEachTime) {
    EXPECT_EQ(Painted({Qt::red, true}, Coverage::Unknown), Expected(Qt::red, true));
    EXPECT_EQ(Painted({Qt::red, true}, Coverage::Unknown), Expected(Qt::red, true));
    // Looked at once, then drawn straight each time.
    EXPECT_EQ(draws, 3) << "A picture with a hole was kept";
    EXPECT_FALSE(lastCovered);

    EXPECT_EQ(Painted({Qt::red}, Coverage::Unknown), Expected(Qt::red));
    EXPECT_EQ(Painted({Qt::red}, Coverage::Unknown), Expected(Qt::red));
    EXPECT_EQ(draws, 4);
    EXPECT_TRUE(lastCovered);
}

TEST_F(PictureCache, KeepsNothingForAPainterThatPaintsOnNoImage) {
    QPicture recording;
    for (int paint = 0; paint < 2; ++paint) {
        QPainter painter(&recording);
        EXPECT_FALSE(PaintedImageFormat(painter));
        cache.Paint(painter, {2, 1}, kPicture, {Qt::red}, Coverage::Whole,
                    [&](QPainter& target) { ++draws, target.fillRect(0, 0, 6, 4, Qt::red); });
    }
    EXPECT_EQ(draws, 2);
}

QImage Drawn(QWidget& bar) {
    QImage canvas(bar.size(), QImage::Format_RGB32);
    canvas.fill(Qt::magenta);
    bar.render(&canvas);
    return canvas;
}

TEST(ScrollBar, LooksAsTheStyleDrawsItAtEveryHandlePlaceAndInEveryPalette) {
    NeedApplication();
    struct Case {
        Qt::Orientation orientation;
        QSize size;
        int maximum;
        int page;
    };
    const Case cases[] = {
        {Qt::Vertical, {14, 152}, 100'000, 6},
        {Qt::Vertical, {14, 152}, 20, 6},
        {Qt::Vertical, {17, 60}, 3, 2},
        {Qt::Horizontal, {200, 14}, 300, 100},
    };
    for (const Case& test : cases) {
        CScrollBar ours(test.orientation, nullptr);
        QScrollBar style(test.orientation);
        QPalette yellow = style.palette();
        yellow.setColor(QPalette::Button, Qt::yellow);
        for (QScrollBar* bar : {static_cast<QScrollBar*>(&ours), &style}) {
            bar->resize(test.size);
            bar->setRange(0, test.maximum);
            bar->setPageStep(test.page);
        }
        const auto compare = [&](const char* what) {
            // Drawn the first time and copied the second.
            for (int pass = 0; pass < 2; ++pass) {
                for (int value = 0; value <= test.maximum;
                     value += std::max(1, test.maximum / 150)) {
                    ours.setValue(value);
                    style.setValue(value);
                    ASSERT_EQ(Drawn(ours), Drawn(style))
                        << what << ", " << test.maximum << " at " << value << ", pass " << pass;
                }
            }
        };
        compare("standard");
        ours.setPalette(yellow);
        style.setPalette(yellow);
        compare("yellow");
        ours.setEnabled(false);
        style.setEnabled(false);
        compare("disabled");
    }
}

} // namespace
} // namespace ks::test
