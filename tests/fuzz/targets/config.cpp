#include "base/settings/settings.h"
#include "data/db/dict_database.h"
#include "forms/model/form.h"
#include "platform/files.h"
#include "platform/literals.h"
#include "script/config/config_prompts.h"
#include "script/config/configuration.h"
#include "script/config/protection.h"
#include "script/model/command.h"
#include "script/model/procedure.h"
#include "tests/fuzz/targets/target.h"
#include "tests/support/terminal_folder.h"
#include "tools/builder.h"

namespace ks::test::fuzz {
namespace {

using builder::ConfigFile;

constexpr uint8_t kProtected = 1;

constexpr std::string ConfigFile::*kSections[] = {&ConfigFile::objects,    &ConfigFile::strings,
                                                  &ConfigFile::pictures,   &ConfigFile::formulas,
                                                  &ConfigFile::procedures, &ConfigFile::variables};

struct CountingPrompts : CConfigPrompts {
    void ShowConfigError(const QString&) override { ++shown; }
    void ShowErrorBox(const QString&) override { ++shown; }
    void ShowInfoBox(const QString&, const QString&) override { ++shown; }
    bool Confirm(const QString&, const QString&) override { return ++shown; }

    int shown = 0;
};

CommonSettings SettingsWithSecrets() {
    CommonSettings settings;
    settings.configDigestSeed = u"1 2 3 4 5 6"_s;
    settings.configKey = u"000102030405060708090A0B0C0D0E0F"_s;
    return settings;
}

/// Needs a terminal folder. The cipher is its own inverse.
std::string Protect(ConfigFile file, const TerminalFolder& terminal) {
    const auto protection = CConfigProtection::FromSettings(SettingsWithSecrets()).value();
    file.objects.insert(0, builder::LittleEndian({static_cast<uint32_t>(file.objects.size())}));
    protection.DecipherObjectSection(file.objects);
    terminal.Write(GetConfigFilePath(), file.Bytes());
    platform::CFile plain;
    Require(plain.Open(GetConfigFilePath(), platform::OpenMode::Read) == ERROR_SUCCESS,
            "the file opens");
    return "PRTCMPLCFG.." + protection.ComputeFileDigest(plain).value() + file.Bytes();
}

void DescribeCommands(const CEventHandler& list) {
    for (int index = 0; index < list.GetCommandCount(); ++index) {
        (void)list.GetCommand(index)->DescribeCall(
            [](const COperand& operand, bool) { return operand.GetName(); });
    }
}

/// Goes as far as a start does before the first form is shown.
void Load(std::string_view bytes, const TerminalFolder& terminal) {
    terminal.Write(GetConfigFilePath(), bytes);
    CConfiguration config;
    CountingPrompts prompts;
    const bool loaded = config.Load(GetConfigFilePath(), SettingsWithSecrets(), prompts);
    Require(prompts.shown == (loaded ? 0 : 1), "a refused file gives one message");
    Require(loaded || config.GetForms().empty(), "a refused file leaves no forms");

    for (const auto& form : config.GetForms())
        config.LoadFormPictures(form.get());
    for (int position = 0; config.GetProcedure(position); ++position)
        DescribeCommands(config.GetProcedure(position)->GetBody());
    if (config.GetDictStructures().GetTableCount() > 0)
        (void)CDictDatabase().Open({}, u"\\KS", config.GetDictStructures());
}

/// Small ones, which between them have every kind of record.
std::vector<ConfigFile> SampleFiles() {
    using namespace builder;
    std::vector<CConfigBuilder> configs(5);

    configs[0].Dictionary(7, "Товары").Text("Код", 13).Key().Real("Вес", 3).SortOrder({1, 0});
    configs[0].Dictionary(8, "Log").AutoIncrement("N").DateTime("At").Sorted().Unsigned("U", 2);

    const Operand total = configs[1].Variable(3, "Итог");
    const Operand doubled = configs[1].Formula("Вдвое", {{"+", total, 1}, {"*", Earlier(), 2}});
    configs[1].Procedure("Учесть", {"Шаг", ByReference("Сумма")},
                         {{"Если", "==", "Строки", total, "да"},
                          {"Вычислить", Param(1), "+", ColorValue(1), doubled},
                          {"СтрокаКопировать", PropertyAt(1, 301, total), Font{}},
                          {"КонецЕсли"},
                          Call(0, 5, total)});

    CFormBuilder& input = configs[2].Form(1, "Ввод").Password("1").Focus(1).ClearOnOpen();
    input.On("ПриОткрытии", {{"Сообщение", "Привет"}}).ScanAnywhere().CaptionFont({});
    input.Edit(1).Bind(7, 0).DefaultText("0").On("ПриСканировании", {{"ЗаписьДобавить", 7}});
    input.List(2).Items(7, 0, 1).DropDownRows(3).DefaultIndex(1);
    input.CheckBox(3, "Да").Checked().DisabledColors(1, 2);
    input.DateTime(4).DateFormat("dd.mm").DefaultDate(40000.5);

    CFormBuilder& list = configs[3].Form(2, "Список");
    list.Table(1, 7, {{"Код", 0}, {"Вес", 1, 40, Column::NEW_LINE}}).NoHeader();
    list.Button(2, "OK").Multiline().On("ПриНажатии", {{"ФормаПредыдущая"}});
    list.Label(3, "Текст").Centered();

    CFormBuilder& pictures = configs[4].Picture(1, Bitmap(1, 2, Color(0xFF0000))).Form(3);
    pictures.Picture(1, 1).Scaled().TransparentColor(0).PictureFile("a.bmp", 1);
    pictures.StatusBar(2).Add(BatteryCell{}).Add(ExchangeCell{.redPicture = 1});
    pictures.StatusBar(3).Add(ClockCell{}).Add(ServersCell{});

    std::vector<ConfigFile> files;
    files.reserve(configs.size());
    for (const CConfigBuilder& config : configs)
        files.push_back(config.Build());
    return files;
}

void RunFile(std::string_view input) {
    Load(input, TerminalFolder());
}

Inputs FileSeeds() {
    const std::vector<ConfigFile> files = SampleFiles();
    Inputs seeds{Protect(files.back(), TerminalFolder())};
    for (const ConfigFile& file : files)
        seeds.push_back(file.Bytes());
    return seeds;
}

void RunSections(std::string_view input) {
    const uint8_t options = TakeOptions(input);
    std::vector<std::string_view> pieces = SplitPieces(input);
    pieces.resize(std::size(kSections));
    ConfigFile file;
    for (size_t index = 0; index < pieces.size(); ++index)
        file.*kSections[index] = pieces[index];
    const TerminalFolder terminal;
    Load(options & kProtected ? Protect(file, terminal) : file.Bytes(), terminal);
}

Inputs SectionSeeds() {
    Inputs seeds;
    for (const ConfigFile& file : SampleFiles()) {
        Inputs pieces;
        for (const auto section : kSections)
            pieces.push_back(file.*section);
        seeds.push_back('\0' + JoinPieces(pieces));
    }
    seeds.back().front() = kProtected;
    return seeds;
}

} // namespace

const Target kConfig{"config", RunFile, FileSeeds};
const Target kConfigSections{"config_sections", RunSections, SectionSeeds};

} // namespace ks::test::fuzz
