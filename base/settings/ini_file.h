#pragma once

#include <QHash>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ks {

/// The text form of the settings: "[Section]" and "Key = value" lines in Windows-1251, without
/// comments or escapes. Section names are case-sensitive, keys are not.
class CIniFile {
public:
    /// Never fails: a line that means nothing is skipped. Of a repeated section the last one
    /// counts, of a repeated key the first.
    static CIniFile Parse(std::string_view bytes);

    /// Sections and keys in the order in which they were added, with CR LF line ends.
    std::string Serialize() const;

    /// Empty when the file cannot be read.
    static std::optional<CIniFile> Load(QStringView path);

    /// Replaces the file as a whole. False, and the old file is untouched, when the volume is
    /// nearly full or anything fails.
    [[nodiscard]] bool Save(QStringView path) const;

    std::optional<QString> Find(QStringView section, QStringView key) const;
    QString GetString(QStringView section, QStringView key, const QString& fallback = {}) const;

    /// A value that is no number gives 0, not the fallback.
    int32_t GetInt(QStringView section, QStringView key, int32_t fallback = 0) const;

    /// CR and LF are dropped from the value, as they would start a line of their own.
    void SetString(QStringView section, QStringView key, QString value);
    void SetInt(QStringView section, QStringView key, int32_t value);

private:
    struct Entry {
        QString key;
        QString value;
    };

    struct Section {
        QString name;
        std::vector<Entry> entries;
        QHash<QString, size_t> indexByFoldedKey;

        Entry& FindOrAdd(QStringView key, const QString& initialValue);
    };

    Section& FindOrAddSection(QStringView name);

    std::vector<Section> m_sections;
};

} // namespace ks
