#pragma once

#include "forms/pictures/run_length_image.h"

#include <QImage>

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace ks {

/// A picture with more pixels than this is refused. Those of a run-length bitmap are never all
/// made at once, but its size must stay a sane one to draw by.
inline constexpr int64_t kMaxPicturePixels = 25'000'000;

struct DecodedPicture {
    /// Format_RGB32; null for a run-length bitmap, which is kept in `runs`.
    QImage image;
    std::shared_ptr<const CRunLengthImage> runs;
    bool hasGreyLook = true;
};

/// Both give nothing for bytes that are cut short or contradict themselves.
[[nodiscard]] std::optional<DecodedPicture> LoadBmp(std::string_view bytes);
[[nodiscard]] std::optional<DecodedPicture> LoadJpeg(std::string_view bytes);

} // namespace ks
