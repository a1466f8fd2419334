#include "base/translate.h"

#include "base/paths.h"
#include "base/translator.h"
#include "platform/files.h"

#include <tuple>

namespace ks {
namespace {

CTranslator& InstalledTranslator() {
    static CTranslator translator;
    return translator;
}

// The cache only saves time, so a failure to delete or write it is of no concern.
CTranslator ReadInstalledCatalogue() {
    const QString cachePath = GetProgramFilePath(u"trans\\ks.tf");
    std::string catalogue;
    if (platform::ReadWholeFile(GetProgramFilePath(u"trans\\ks.po"), catalogue) != ERROR_SUCCESS) {
        std::ignore = platform::RemoveFile(cachePath);
        return {};
    }

    const std::string header = CTranslator::CacheHeader(catalogue);
    if (std::string cache; platform::ReadWholeFile(cachePath, cache) == ERROR_SUCCESS) {
        if (auto cached = CTranslator::ParseCache(cache, header))
            return std::move(*cached);
        std::ignore = platform::RemoveFile(cachePath);
    }
    CTranslator translator = CTranslator::ParseCatalogue(catalogue);
    std::ignore = platform::WriteWholeFile(cachePath, translator.Serialize(header));
    return translator;
}

} // namespace

void LoadTranslation() {
    InstalledTranslator() = ReadInstalledCatalogue();
}

QString Translate(QStringView text) {
    return InstalledTranslator().Lookup(text);
}

QString TranslateFormat(QStringView format) {
    const QString translation = Translate(format);
    return HaveSameConversions(format, translation) ? translation : format.toString();
}

} // namespace ks
