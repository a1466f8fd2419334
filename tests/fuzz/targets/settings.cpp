#include "base/settings/settings.h"

#include "base/settings/ini_file.h"
#include "tests/fuzz/targets/target.h"
#include "tests/support/terminal_folder.h"

namespace ks::test::fuzz {
namespace {

constexpr QStringView kPath = u"\\KS\\KS.ini";

CSettings SavedAndLoaded(const CSettings& settings) {
    CSettings loaded;
    Require(settings.SaveFile(kPath) && loaded.LoadFile(kPath), "any settings can be saved");
    return loaded;
}

void UseTemplate(const CBarcodeTemplate& item) {
    (void)item.Validate();
    (void)item.GetMaskText();
    for (const CBarcodeTemplateElement& element : item.GetElements())
        (void)element.GetDescription();
    for (const bool ignoreLength : {false, true})
        (void)item.Parse(u"9900123004567", ignoreLength);
}

void Run(std::string_view input) {
    const TerminalFolder terminal;
    CSettings settings;
    settings.Load(CIniFile::Parse(input));
    for (const CBarcodeTemplate& item : settings.barcodeTemplates.items)
        UseTemplate(item);

    // The first saving may tidy what was written by hand.
    const CSettings saved = SavedAndLoaded(settings);
    Require(SavedAndLoaded(saved) == saved, "saved settings come back as they were");
}

/// Each section of a file with the defaults, so that mutations stay close to what they change.
Inputs Seeds() {
    const TerminalFolder terminal;
    CSettings settings;
    settings.pingServers.resize(1);
    Require(settings.SaveFile(kPath), "the defaults can be saved");
    const std::string file = terminal.Read(kPath);

    Inputs seeds{"[E-Mail]\nPassword = plain\n[Printer]\nKey = enc:" + std::string(40, 'A')};
    for (size_t start = 0; start < file.size(); start += seeds.back().size())
        seeds.push_back(file.substr(start, file.find("\r\n[", start + 1) - start));
    return seeds;
}

} // namespace

const Target kSettings{"settings", Run, Seeds};

} // namespace ks::test::fuzz
