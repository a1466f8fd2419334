#include "base/format.h"
#include "base/translator.h"
#include "tests/fuzz/targets/target.h"

namespace ks::test::fuzz {
namespace {

constexpr QStringView kFormat = u"%s: %d of %.2f";
constexpr std::string_view kCacheHeader = "1.0";

constexpr std::string_view kCatalogueText = "\xEF\xBB\xBF"
                                            R"(# A comment
msgid ""
msgstr ""
"Project-Id-Version: KS 1.0\n"

msgid "%s: %d "
"of %.2f"
msgstr "%-8s\t%03d из %5.1f \x41\101\"""%%❢"

msgid "file"
msgid_plural "files"
msgstr[0] "файл"
msgstr[1] "файла"
)";

void Use(const CTranslator& translator, std::string_view header) {
    const QString translation = translator.Lookup(kFormat);
    if (HaveSameConversions(kFormat, translation))
        (void)Format(translation, u"text", 1, 2.5);

    const std::string cache = translator.Serialize(header);
    const std::optional<CTranslator> cached = CTranslator::ParseCache(cache, header);
    Require(cached && cached->Lookup(kFormat) == translation &&
                cached->Serialize(header).size() == cache.size(),
            "the cache gives back what was put into it");
}

void RunCatalogue(std::string_view input) {
    Use(CTranslator::ParseCatalogue(input), CTranslator::CacheHeader(input));
}

Inputs CatalogueSeeds() {
    return {std::string(kCatalogueText), "msgid \"a\"\r\nmsgstr \"" + std::string(300, 'b') + '"'};
}

void RunCache(std::string_view input) {
    if (const auto translator = CTranslator::ParseCache(input, kCacheHeader))
        Use(*translator, kCacheHeader);
}

Inputs CacheSeeds() {
    Inputs seeds = CatalogueSeeds();
    for (std::string& seed : seeds)
        seed = CTranslator::ParseCatalogue(seed).Serialize(kCacheHeader);
    return seeds;
}

} // namespace

const Target kCatalogue{"catalogue", RunCatalogue, CatalogueSeeds};
const Target kCatalogueCache{"catalogue_cache", RunCache, CacheSeeds};

} // namespace ks::test::fuzz
