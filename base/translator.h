#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ks {

/// A translation catalogue, read from a gettext PO file or from its binary cache. It keeps only the
/// hash of each source text, so texts with one hash share the translation that was read last.
class CTranslator {
public:
    static uint32_t HashText(QStringView text);

    /// Never fails: what is malformed is left out. The forms of a plural are joined into one text.
    static CTranslator ParseCatalogue(std::string_view catalogue);

    /// What a cache must start with to be valid for a catalogue: the rest of its Project-Id-Version
    /// line and a zero byte.
    static std::string CacheHeader(std::string_view catalogue);

    /// Empty when the cache has another header or is damaged.
    static std::optional<CTranslator> ParseCache(std::string_view cache, std::string_view header);
    std::string Serialize(std::string_view header) const;

    /// The translation, or the text itself.
    QString Lookup(QStringView text) const;

private:
    void Set(uint32_t key, const QString& translation);

    std::unordered_map<uint32_t, QString> m_translations;
    std::vector<uint32_t> m_keysOldestFirst;
};

} // namespace ks
