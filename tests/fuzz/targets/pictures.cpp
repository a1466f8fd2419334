#include "forms/pictures/picture.h"
#include "tests/fuzz/targets/target.h"

#include <QImage>

namespace ks::test::fuzz {
namespace {

/// The looks treat every pixel alike, so larger pictures would only cost time.
constexpr int kLargestRecoloured = 64 * 64;

void Run(std::string_view input) {
    CPicture picture;
    const bool loaded = picture.Load(input);
    const QSize size = picture.GetSize();
    Require(loaded != size.isEmpty(), "a picture has pixels exactly when it has loaded");
    if (size.width() * size.height() <= kLargestRecoloured)
        (void)picture.GetGreyImage(Rgb(0, 0, 0));
}

} // namespace

// They differ in their samples.
const Target kBmp{"bmp", Run, nullptr};
const Target kJpeg{"jpeg", Run, nullptr};

} // namespace ks::test::fuzz
