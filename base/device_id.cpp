#include "base/device_id.h"

#include "base/code_pages.h"
#include "base/format.h"

#include <algorithm>
#include <cstdint>

namespace ks {
namespace {

constexpr size_t kHeaderSize = 4;
constexpr size_t kHexGroupSize = 4;
constexpr size_t kTextGroupSize = 8;

constexpr uint8_t kLastKind = 23;
constexpr uint8_t kTextKinds[] = {2, 5, 6, 8, 9, 12, 13, 15, 17, 18, 19, 22};

QString HexText(std::string_view bytes) {
    QString text;
    for (const char byte : bytes)
        text += Format(u"%02X", byte);
    return text;
}

} // namespace

QString DeviceIdToText(std::string_view id) {
    if (id.size() < kHeaderSize)
        return {};
    const auto kind = static_cast<uint8_t>(id.front());
    if (kind == 0 || kind > kLastKind)
        return {};

    const bool isText = std::ranges::count(kTextKinds, kind) != 0;
    const size_t groupSize = isText ? kTextGroupSize : kHexGroupSize;
    QString text = HexText(id.substr(0, kHeaderSize));
    for (size_t start = kHeaderSize; start < id.size(); start += groupSize) {
        const std::string_view group = id.substr(start, groupSize);
        text += u'-' + (isText ? AnsiToWide(group) : HexText(group));
    }
    return text;
}

} // namespace ks
