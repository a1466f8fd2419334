#include "script/config/config_contents.h"

#include "platform/files.h"
#include "script/config/config_stream.h"
#include "script/config/object_reader.h"
#include "script/config/protection.h"
#include "script/config/script_reader.h"

#include <cstdint>
#include <new>
#include <string>

namespace ks {
namespace {

constexpr int64_t kWordSize = 4;

class CSectionReader {
public:
    CSectionReader(platform::CFile& file, const ConfigHeader& header, std::string_view strings)
        : m_file(file), m_header(header), m_strings(strings) {}

    /// The pictures themselves stay in the file.
    [[nodiscard]] bool ReadPictureIndex(std::unordered_map<int, FileRange>& pictures) {
        const FileRange section = m_header.Section(ConfigSection::Pictures);
        if (section.size == 0)
            return true;

        FileRange last{section.offset, 0};
        const auto readWord = [&]() -> std::optional<uint32_t> {
            last = {last.End(), kWordSize};
            const auto bytes = ReadFileRange(m_file, last);
            if (!bytes || last.End() > section.End())
                return std::nullopt;
            return CByteReader(*bytes).Read<uint32_t>();
        };
        const std::optional<uint32_t> count = readWord();
        for (uint32_t i = 0; i < count.value_or(0); ++i) {
            const std::optional<uint32_t> id = readWord();
            const std::optional<uint32_t> size = readWord();
            if (!id || !size)
                return false;
            last = pictures[static_cast<int>(*id)] = {last.End(), *size};
        }
        return count && last.End() <= section.End();
    }

    /// An empty section leaves the target as it is.
    template <typename Target, typename Parse>
    [[nodiscard]] bool ReadScriptSection(ConfigSection section, Target& target, Parse parse) {
        // The size counts as a signed number here.
        const FileRange range = m_header.Section(section);
        if (static_cast<int32_t>(range.size) <= 0)
            return true;

        const std::optional<std::string> bytes = ReadFileRange(m_file, range);
        if (!bytes)
            return false;
        CConfigStream stream(*bytes, m_strings);
        target = parse(stream);
        return stream.Ok();
    }

    [[nodiscard]] ConfigFailure ReadObjects(const CommonSettings& settings,
                                            ConfigContents& contents) {
        std::optional<std::string> bytes =
            ReadFileRange(m_file, m_header.Section(ConfigSection::Objects));
        if (!bytes || (m_header.digest && !Decipher(*bytes, settings)))
            return FormatError();

        CConfigStream stream(*bytes, m_strings);
        // Positions in messages count from the start of the section, the length word included.
        if (m_header.digest)
            stream.Skip(kWordSize);
        return ReadObjectSection(stream, contents.forms, contents.dictionaries);
    }

private:
    /// Also cuts off the filler that follows the objects.
    static bool Decipher(std::string& bytes, const CommonSettings& settings) {
        const auto protection = CConfigProtection::FromSettings(settings);
        if (!protection)
            return false;
        protection->DecipherObjectSection(bytes);

        CByteReader reader(bytes);
        reader.Skip(reader.Read<uint32_t>());
        bytes.resize(reader.Position());
        return reader.Ok();
    }

    platform::CFile& m_file;
    const ConfigHeader& m_header;
    CStringTable m_strings;
};

ConfigFailure ReadSections(platform::CFile& file, const ConfigHeader& header,
                           const CommonSettings& settings, ConfigContents& contents) {
    using enum ConfigSection;
    const std::optional<std::string> strings = ReadFileRange(file, header.Section(Strings));
    if (!strings)
        return FormatError();

    CSectionReader reader(file, header, *strings);
    if (!reader.ReadPictureIndex(contents.pictures) ||
        !reader.ReadScriptSection(Formulas, contents.formulas, ReadFormulaSection) ||
        !reader.ReadScriptSection(Procedures, contents.procedures, ReadProcedureSection) ||
        !reader.ReadScriptSection(Variables, contents.variables, ReadVariableSection))
        return FormatError();
    return reader.ReadObjects(settings, contents);
}

} // namespace

ConfigFailure ReadConfigContents(platform::CFile& file, const CommonSettings& settings,
                                 ConfigContents& contents) {
    ConfigHeader header;
    if (ConfigFailure failure = ReadConfigHeader(file, header))
        return failure;
    if (ConfigFailure failure = VerifyConfigFile(file, header, settings))
        return failure;

    contents.version = header.version;
    try {
        return ReadSections(file, header, settings, contents);
    } catch (const std::bad_alloc&) {
        contents = {};
        return ConfigError{Translate(u"Невозможно загрузить конфигурацию. Недостаточно памяти")};
    }
}

} // namespace ks
