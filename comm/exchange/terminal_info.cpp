#include "comm/exchange/terminal_info.h"

#include "base/code_pages.h"
#include "base/numbers.h"
#include "base/settings/settings.h"
#include "base/system_library.h"
#include "base/translate.h"
#include "base/version.h"
#include "comm/exchange/exchange_frame.h"
#include "platform/files.h"
#include "platform/power.h"

namespace ks {
namespace {

enum Tag : uint8_t {
    TAG_MODEL_NAME = 1,
    TAG_EXCHANGE_ID = 2,
    TAG_DEVICE_ID = 3,
    TAG_PRODUCT_NAME = 4,
    TAG_PRODUCT_VERSION = 5,
    TAG_TOTAL_MEMORY = 6,
    TAG_FREE_MEMORY = 7,
    TAG_TOTAL_SPACE = 8,
    TAG_FREE_SPACE = 9,
    TAG_RESERVED_1 = 10,
    TAG_RESERVED_2 = 11,
    TAG_HAS_DATABASE = 12,
    TAG_NOT_SUPPORTED = 13,
};

constexpr qsizetype kLongestModelName = 127;
constexpr int32_t kUnknown = -1;

} // namespace

TerminalInfo BuildTerminalInfo(const CSettings& settings, CSystemLibrary& adapter) {
    return {.modelName = WideToAnsi(adapter.GetModelName().left(kLongestModelName)),
            .deviceId = WideToAnsi(adapter.GetDeviceIdText()),
            .exchangeId = WideToAnsi(settings.communication.exchangeId),
            .databaseFolder = settings.database.path};
}

void WriteTerminalInfo(CByteWriter& reply, const TerminalInfo& info, bool hasDatabase) {
    const auto text = [&reply](Tag tag, std::string_view value) {
        WriteTerminalString(reply.Write<uint8_t>(tag), value);
    };
    const auto number = [&reply](Tag tag, int32_t value) {
        reply.Write<uint8_t>(tag).Write<int32_t>(value);
    };
    const platform::MemoryStatus memory = platform::GetMemoryStatus();
    const auto disk = platform::GetDiskSpace(info.databaseFolder);

    // PC programs rely on this order.
    text(TAG_MODEL_NAME, info.modelName);
    text(TAG_DEVICE_ID, info.deviceId);
    text(TAG_EXCHANGE_ID, info.exchangeId);
    text(TAG_PRODUCT_NAME, "Kestrion");
    text(TAG_PRODUCT_VERSION, WideToAnsi(GetProgramVersionText()));
    number(TAG_TOTAL_MEMORY, SaturateToInt32(memory.total));
    number(TAG_FREE_MEMORY, SaturateToInt32(memory.available));
    number(TAG_TOTAL_SPACE, disk ? SaturateToInt32(disk->total) : kUnknown);
    number(TAG_FREE_SPACE, disk ? SaturateToInt32(disk->available) : kUnknown);
    number(TAG_RESERVED_1, kUnknown);
    number(TAG_RESERVED_2, kUnknown);
    reply.Write<uint8_t>(TAG_HAS_DATABASE).Write<uint8_t>(hasDatabase);
    text(TAG_NOT_SUPPORTED, WideToAnsi(Translate(u"Не поддерживается")));
}

} // namespace ks
