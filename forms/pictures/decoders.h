#pragma once

#include <QImage>

#include <cstdint>
#include <optional>
#include <string_view>

namespace ks {

/// A few compressed bytes can claim any size; a picture with more pixels than this is refused.
inline constexpr int64_t kMaxPicturePixels = 25'000'000;

struct DecodedPicture {
    /// Format_RGB32.
    QImage image;
    bool hasGreyLook = true;
};

/// Both give nothing for bytes that are cut short or contradict themselves.
[[nodiscard]] std::optional<DecodedPicture> LoadBmp(std::string_view bytes);
[[nodiscard]] std::optional<DecodedPicture> LoadJpeg(std::string_view bytes);

} // namespace ks
