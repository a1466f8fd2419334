#include "script/config/config_file.h"

#include "base/byte_reader.h"
#include "base/numbers.h"
#include "platform/files.h"
#include "script/config/protection.h"

#include <string_view>

namespace ks {
namespace {

constexpr std::string_view kProtectedMagic = "PRTCMPLCFG";
constexpr size_t kDigestOffset = 12;

constexpr size_t kModelOffset = 2;
constexpr size_t kCompileVersionOffset = 7;
constexpr size_t kNumberDigits = 4;
constexpr size_t kSectionSizesOffset = 14;
constexpr size_t kVersionOffset = 78;

constexpr int kFirstModel = 3000;
constexpr int kLastModel = 4999;

ConfigFailure ValidateConfigHeader(std::string_view bytes) {
    const int model = ParseInt32(bytes.substr(kModelOffset, kNumberDigits));
    if (model < kFirstModel || model > kLastModel)
        return ConfigError{Translate(u"Конфигурация не соответствует модели терминала.")};

    const int compileVersion = ParseInt32(bytes.substr(kCompileVersionOffset, kNumberDigits));
    if (compileVersion != CONFIG_COMPILE_VERSION) {
        return ConfigError{FormatTranslated(
            u"Версия компиляции конфигурации (%d) не соотвествует версии компиляции прошивки (%d)",
            compileVersion, CONFIG_COMPILE_VERSION)};
    }
    return {};
}

bool HasValidDigest(platform::CFile& file, const std::string& digest,
                    const CommonSettings& settings) {
    const std::optional<CConfigProtection> protection = CConfigProtection::FromSettings(settings);
    return protection && file.Seek(CONFIG_PREFIX_SIZE) == ERROR_SUCCESS &&
           protection->ComputeFileDigest(file) == digest;
}

} // namespace

ConfigFailure ReadConfigHeader(platform::CFile& file, ConfigHeader& header) {
    header = {};
    FileRange range{0, CONFIG_HEADER_SIZE};
    const auto head = ReadFileRange(file, {0, CONFIG_PREFIX_SIZE + CONFIG_HEADER_SIZE});
    if (head && head->starts_with(kProtectedMagic)) {
        header.digest = head->substr(kDigestOffset, CONFIG_PREFIX_SIZE - kDigestOffset);
        range.offset = CONFIG_PREFIX_SIZE;
    }

    const std::optional<std::string> bytes = ReadFileRange(file, range);
    if (!bytes)
        return FormatError();

    CByteReader reader(*bytes);
    reader.Seek(kSectionSizesOffset);
    for (FileRange& section : header.sections)
        section = range = {range.End(), reader.Read<uint32_t>()};
    reader.Seek(kVersionOffset);
    header.version = {reader.Read<int32_t>(), reader.Read<int32_t>(), reader.Read<int32_t>(),
                      reader.Read<int32_t>()};
    return ValidateConfigHeader(*bytes);
}

ConfigFailure VerifyConfigFile(platform::CFile& file, const ConfigHeader& header,
                               const CommonSettings& settings) {
    if (header.digest && !HasValidDigest(file, *header.digest, settings))
        return ConfigError{Translate(u"Неверная контрольная сумма файла конфигурации.")};
    if (header.sections.back().End() != file.Size())
        return FormatError();
    return {};
}

std::optional<std::string> ReadFileRange(platform::CFile& file, FileRange range) {
    std::string bytes(static_cast<size_t>(range.size), '\0');
    size_t count = 0;
    if (file.Seek(range.offset) != ERROR_SUCCESS || file.Read(bytes, count) != ERROR_SUCCESS ||
        count != bytes.size())
        return std::nullopt;
    return bytes;
}

} // namespace ks
