#include "base/settings/ini_file.h"

#include "base/code_pages.h"
#include "base/format.h"
#include "base/numbers.h"
#include "base/paths.h"
#include "base/text.h"
#include "platform/files.h"

#include <algorithm>

namespace ks {
namespace {

/// The free space that saving leaves on the volume.
constexpr int64_t kReservedBytes = 2048;

} // namespace

CIniFile CIniFile::Parse(std::string_view bytes) {
    CIniFile ini;
    Section* section = nullptr;
    size_t position = 0;
    while (const auto rawLine = NextTokenA(bytes, '\n', position)) {
        const std::string_view line = TrimA(TrimRightA(*rawLine, "\r"));
        if (line.starts_with('[')) {
            const QString name = AnsiToWide(TrimRightA(TrimLeftA(line, "["), "]"));
            section = &ini.FindOrAddSection(name);
            *section = Section{.name = name};
        } else if (const size_t equals = line.find('='); section && equals != line.npos) {
            section->FindOrAdd(AnsiToWide(TrimA(line.substr(0, equals))),
                               AnsiToWide(TrimA(line.substr(equals + 1))));
        }
    }
    return ini;
}

std::string CIniFile::Serialize() const {
    std::string bytes;
    for (const Section& section : m_sections) {
        bytes += FormatA("[%s]\r\n", section.name);
        for (const Entry& entry : section.entries)
            bytes += FormatA("%s = %s\r\n", entry.key, entry.value);
        bytes += "\r\n";
    }
    return bytes;
}

std::optional<CIniFile> CIniFile::Load(QStringView path) {
    std::string bytes;
    if (platform::ReadWholeFile(path, bytes) != ERROR_SUCCESS)
        return std::nullopt;
    return Parse(bytes);
}

bool CIniFile::Save(QStringView path) const {
    const std::string bytes = Serialize();
    const auto space = platform::GetDiskSpace(SplitPath(path).folder);
    if (space && space->available < std::ssize(bytes) + kReservedBytes)
        return false;
    return platform::WriteWholeFile(path, bytes) == ERROR_SUCCESS;
}

std::optional<QString> CIniFile::Find(QStringView section, QStringView key) const {
    const auto found = std::ranges::find_if(
        m_sections, [&](const Section& candidate) { return candidate.name == section; });
    if (found == m_sections.end())
        return std::nullopt;
    const auto index = found->indexByFoldedKey.find(ToLowerW(key));
    if (index == found->indexByFoldedKey.end())
        return std::nullopt;
    return found->entries[*index].value;
}

QString CIniFile::GetString(QStringView section, QStringView key, const QString& fallback) const {
    return Find(section, key).value_or(fallback);
}

int32_t CIniFile::GetInt(QStringView section, QStringView key, int32_t fallback) const {
    const auto text = Find(section, key);
    return text ? ParseInt32(*text) : fallback;
}

void CIniFile::SetString(QStringView section, QStringView key, QString value) {
    FindOrAddSection(section).FindOrAdd(key, {}).value = value.remove(u'\r').remove(u'\n');
}

void CIniFile::SetInt(QStringView section, QStringView key, int32_t value) {
    SetString(section, key, Int64ToText(value));
}

CIniFile::Entry& CIniFile::Section::FindOrAdd(QStringView key, const QString& initialValue) {
    const QString folded = ToLowerW(key);
    if (!indexByFoldedKey.contains(folded)) {
        indexByFoldedKey.insert(folded, entries.size());
        entries.push_back({key.toString(), initialValue});
    }
    return entries[indexByFoldedKey.value(folded)];
}

CIniFile::Section& CIniFile::FindOrAddSection(QStringView name) {
    for (Section& section : m_sections) {
        if (section.name == name)
            return section;
    }
    return m_sections.emplace_back(Section{.name = name.toString()});
}

} // namespace ks
