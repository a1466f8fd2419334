#include "forms/pictures/picture.h"
#include "tests/fuzz/targets/target.h"

#include <QImage>
#include <QPainter>

namespace ks::test::fuzz {
namespace {

/// The looks treat every pixel alike, so larger pictures would only cost time.
constexpr int kLargestRecoloured = 64 * 64;

void Run(std::string_view input) {
    CPicture picture;
    const bool loaded = picture.Load(input);
    const QSize size = picture.GetSize();
    Require(loaded != size.isEmpty(), "a picture has pixels exactly when it has loaded");
    if (!loaded)
        return;
    // Stretched, so that every instruction of a run-length bitmap may be met, whatever its size.
    QImage canvas(64, 64, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&canvas);
    picture.Draw(painter, canvas.rect(), {});
    if (size.width() * size.height() <= kLargestRecoloured) {
        picture.Draw(painter, {{-3, -5}, size}, Rgb(0, 0, 0));
        picture.Draw(painter, canvas.rect(), Rgb(0, 0, 0), PictureLook::Grey);
    }
}

} // namespace

// They differ in their samples.
const Target kBmp{"bmp", Run, nullptr};
const Target kJpeg{"jpeg", Run, nullptr};

} // namespace ks::test::fuzz
