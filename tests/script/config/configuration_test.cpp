#include "data/db/dict_database.h"
#include "forms/model/form.h"
#include "script/formula/formula.h"
#include "script/model/command.h"
#include "script/model/procedure.h"
#include "tests/script/config/config_fixture.h"

namespace ks::test {
namespace {

using namespace builder;
using testing::HasSubstr;
using Configuration = ConfigFixture;

// Written out by hand, so that the reader and the builder cannot drift from the format together.
// EE marks bytes that mean nothing.
std::string HandWrittenFile() {
    const std::string header =
        Hex("EE EE  34 31 30 30 EE  30 30 33 37 EE  EE EE"        // model 4100, compiler 37
            " 90 00 00 00  0A 00 00 00  0E 00 00 00  03 00 00 00" // the seven sizes
            " 2C 00 00 00  20 00 00 00  0C 00 00 00") +
        std::string(36, '\xEE') + Hex("01 00 00 00  02 00 00 00  03 00 00 00  04 01 00 00");
    const std::string objects =
        Hex("28 23 00 00  9A 3A 00 00 05 00 00 00  1F 2F 00 00 00 00 00 00"  // dictionary 5, named
            " 99 3A 00 00  04 00 00 00 FF 3A 00 00 0D 00 00 00"              // a text field of 13
            " 01 00 00 00 07 00 00 00 08 00 00 00  0F 27 00 00"              // that is the key
            " 29 23 00 00  F9 2A 00 00 09 00 00 00  FC 2A 00 00 01 00 00 00" // start form 9
            " 8C 23 00 00  11 27 00 00 02 00 00 00  E1 2E 00 00 06 00 00 00" // button 6
            " 12 27 00 00 08 00 00 00  DD 30 00 00"                          // caption; on click:
            " C3 86 01 00  02 00 00 00 01 00 00 00 03 00 00 00"              // copy to variable 3
            " 00 00 00 00 04 00 00 00 EE EE EE EE"                           // a constant
            " 0F 27 00 00  0F 27 00 00  0F 27 00 00");
    const std::string strings = Hex("D2 EE EC 00  CA EE E4 00  4F 4B");
    const std::string pictures = Hex("01 00 00 00  04 00 00 00 02 00 00 00 EE EE");
    const std::string reserved = Hex("EE EE EE");
    const std::string formulas =
        Hex("01 00 00 00  08 00 00 00 01 00 00 00  EE EE EE EE 02 00 00 00 02 00 00 00" // subtract
            " 00 00 00 00  FF FF FF FF 00 00 00 00 01 00 00 00 EE EE EE EE"); // result, constant
    const std::string procedures =
        Hex("01 00 00 00  00 00 00 00  01 00 00 00 01 00 00 00 04 00 00 00" // one by reference
            " 01 00 00 00  AD 86 01 00 05 00 00 00");                       // sound 5
    const std::string variables = Hex("01 00 00 00  03 00 00 00 04 00 00 00");
    return header + objects + strings + pictures + reserved + formulas + procedures + variables;
}

TEST_F(Configuration, HandWrittenFileLoads) {
    ASSERT_EQ(Load(HandWrittenFile()), "");
    EXPECT_EQ(m_config.GetVersion(), (ConfigVersion{1, 2, 3, 260}));

    const CDictTableDesc& table = m_config.GetDictStructures().tables.at(0);
    EXPECT_TRUE(
        table.IsEqual({u"Том"_s, 5, {{DictFieldType::Text, u"Код"_s, 13, DICT_FIELD_KEY}}}));
    EXPECT_EQ(table.fields.at(0).hostValue1, 7);
    EXPECT_EQ(table.fields.at(0).hostValue2, 8);

    ASSERT_TRUE(m_config.FindStartForm());
    EXPECT_EQ(m_config.FindStartForm()->GetId(), 9);
    const CComponent* button = m_config.FindStartForm()->FindComponentById(6);
    ASSERT_TRUE(button);
    EXPECT_EQ(button->GetType(), ComponentType::Button);
    EXPECT_EQ(button->Properties().text, u"OK"_s) << "the last string needs no terminator";
    const CCommand* copy = button->FindEventHandlers(EventKind::Click)->GetCommand(0);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetId(), COMMAND_STRING_COPY);
    EXPECT_EQ(copy->OperandAt(0), COperand(OperandKind::Variable, 3));
    EXPECT_EQ(copy->OperandAt(1), COperand(OperandKind::Constant, -1, -1, u"Код"_s));

    const CFormula& subtract = m_config.GetFormulaList(0)->operations.at(0);
    EXPECT_EQ(subtract.functionId, 2);
    EXPECT_FALSE(subtract.items.at(0).operand);
    EXPECT_EQ(subtract.items.at(1).operand.value().GetName(), u"ом"_s);

    const CUserProcedure& procedure = *m_config.GetProcedure(0);
    EXPECT_EQ(procedure.GetParameterName(0), u"Код"_s);
    EXPECT_TRUE(procedure.IsByReference(0));
    EXPECT_EQ(procedure.GetBody().GetCommand(0)->GetId(), COMMAND_SOUND);
    EXPECT_EQ(procedure.GetBody().GetCommand(0)->IntAt(0), 5);
    EXPECT_EQ(m_config.GetVariables().Get(3).name, u"Код"_s);

    EXPECT_FALSE(m_config.GetProcedure(1) || m_config.GetProcedure(-1));
    EXPECT_FALSE(m_config.GetFormulaList(1) || m_config.GetFormulaList(-1));
}

TEST_F(Configuration, DictionaryBecomesATable) {
    ASSERT_EQ(Load(SampleConfig().Bytes()), "");
    CDictDatabase database;
    ASSERT_EQ(database.Open({}, u"\\KS", m_config.GetDictStructures()), RESULT_OK);
    EXPECT_EQ(database.GetFieldCount(7), 2);
    EXPECT_THAT(m_terminal.Read(u"\\KS\\data.ksdb"), HasSubstr("nvkdb7"));
}

TEST_F(Configuration, HeaderDecidesWhetherAFileIsTaken) {
    const std::pair<std::string, std::string> cases[] = {
        {ConfigFile{.model = 3000}.Bytes(), ""},
        {ConfigFile{.model = 4999}.Bytes(), ""},
        {ConfigFile{.model = 2999}.Bytes(), kWrongModel},
        {ConfigFile{.model = 5000}.Bytes(), kWrongModel},
        {ConfigFile{.compileVersion = 36}.Bytes(),
         "Версия компиляции конфигурации (36) не соотвествует версии компиляции прошивки (37)"},
        {ConfigFile().Bytes() + 'x', kFormatError},
        {ConfigFile().Bytes().substr(0, 93), kFormatError},
        // Too short to be protected, so the magic is read as a model number.
        {"PRTCMPLCFG" + std::string(111, '\0'), kWrongModel},
        // Sizes whose sum is right only in 32 bits.
        {ConfigFile().Bytes().replace(14, 8, LittleEndian({0xFFFFFFFF, 1})), kFormatError},
    };
    for (const auto& [bytes, shown] : cases)
        EXPECT_EQ(Load(bytes), shown) << testing::PrintToString(bytes);
}

TEST_F(Configuration, MissingFileLeavesTheOldContentsAndABadOneLeavesNone) {
    ASSERT_EQ(Load(SampleConfig().Bytes()), "");
    EXPECT_FALSE(m_config.Load(u"\\KS\\Other"_s, m_settings.common, m_prompts));
    EXPECT_EQ(m_prompts.Take(), "Не найден файл конфигурации.");
    EXPECT_TRUE(m_config.FindFormById(10));

    ConfigFile file = SampleConfig().Build();
    file.objects += LittleEndian({1});
    EXPECT_NE(Load(file.Bytes()), "");
    EXPECT_FALSE(m_config.FindFormById(10) || m_config.GetProcedure(0));
}

TEST_F(Configuration, FirstMarkedFormIsTheStartForm) {
    CConfigBuilder config;
    config.StartWith(-1).Form(1);
    ASSERT_EQ(Load(config.Bytes()), "");
    EXPECT_FALSE(m_config.FindStartForm());

    config.Form(2).Set(11004, {0x100});
    config.Form(3).Set(11004, {1});
    ASSERT_EQ(Load(config.Bytes()), "");
    EXPECT_EQ(m_config.FindStartForm(), m_config.FindFormById(2));
}

TEST_F(Configuration, ActionListsAreFoundOnTheCurrentFormOnly) {
    CConfigBuilder config;
    config.Form(1).Button(5, "");
    config.Form(2).Button(6, "");
    ASSERT_EQ(Load(config.Bytes()), "");
    const int click = static_cast<int>(EventKind::Click);
    const int open = static_cast<int>(EventKind::Open);
    EXPECT_FALSE(m_config.FindActionList(OperandKind::Macro, 5, click));

    CForm* form = m_config.FindFormById(1);
    m_config.SetCurrentForm(form);
    const CEventHandler* list = form->GetComponent(0)->FindEventHandlers(EventKind::Click);
    EXPECT_EQ(m_config.FindActionList(OperandKind::Macro, 5, click), list);
    EXPECT_EQ(m_config.FindActionList(OperandKind::Component, 5, click), list);
    EXPECT_EQ(m_config.FindActionList(OperandKind::Form, 2, open)->GetOwnerForm(), form);
    EXPECT_FALSE(m_config.FindActionList(OperandKind::Macro, 6, click));
    EXPECT_FALSE(m_config.FindActionList(OperandKind::Macro, 5, open));
    EXPECT_FALSE(m_config.FindActionList(OperandKind::Variable, 5, click));
}

TEST_F(Configuration, WhatARunningListUsesOutlivesAReload) {
    ASSERT_EQ(Load(SampleConfig().Bytes()), "");
    CForm* form = m_config.FindStartForm();
    m_config.SetCurrentForm(form);
    m_config.SetFocusedComponent(form->GetComponent(0));
    const CUserProcedure* procedure = m_config.GetProcedure(0);
    const CFormulaList* formula = m_config.GetFormulaList(0);

    const auto hold = m_config.GetReleaseQueue().Hold();
    ASSERT_EQ(Load(ConfigFile().Bytes()), "");
    EXPECT_FALSE(m_config.GetCurrentForm() || m_config.GetFocusedComponent());
    EXPECT_FALSE(m_config.FindStartForm() || m_config.GetProcedure(0));
    EXPECT_EQ(form->FindEventHandlers(EventKind::Open)->GetCommand(0)->TextAt(0), u"Привет"_s);
    EXPECT_EQ(procedure->GetName(), u"Учесть"_s);
    EXPECT_EQ(formula->name, u"Вдвое"_s);
}

TEST_F(Configuration, OnlyAVariableSectionReplacesTheVariables) {
    ASSERT_EQ(Load(SampleConfig().Bytes()), "");
    m_config.GetVariables().Get(3).value = u"12"_s;
    ASSERT_EQ(Load(ConfigFile().Bytes()), "");
    EXPECT_EQ(m_config.GetVariables().Get(3).value, u"12"_s);
    ASSERT_EQ(Load(ConfigFile{.variables = LittleEndian({0})}.Bytes()), "");
    EXPECT_FALSE(m_config.GetVariables().Contains(3));
}

TEST_F(Configuration, PicturesAreReadWhenTheyAreNeeded) {
    const std::string whole = Bitmap(3, 4, Color(0x00FF00));
    CConfigBuilder config = SampleConfig();
    config.Picture(8, whole.substr(0, whole.size() - 8)).Picture(9, whole);
    ASSERT_EQ(Load(config.Bytes()), "");
    const CPictureCollection& pictures = m_config.GetPictures();
    EXPECT_FALSE(pictures.Get(1));

    for (const int id : {-1, 8, 9, 77})
        m_config.LoadPicture(id);
    ASSERT_TRUE(pictures.Get(8) && pictures.Get(9) && pictures.Get(77));
    EXPECT_FALSE(pictures.Get(-1));
    EXPECT_TRUE(pictures.Get(8)->IsEmpty()) << "it must not run on into the next record";
    EXPECT_EQ(pictures.Get(9)->GetSize(), QSize(3, 4));
    EXPECT_TRUE(pictures.Get(77)->IsEmpty());

    m_config.LoadFormPictures(m_config.FindStartForm());
    ASSERT_TRUE(pictures.Get(1) && pictures.Get(2));
    EXPECT_EQ(pictures.Get(1)->GetSize(), QSize(1, 2));
    EXPECT_EQ(pictures.Get(2)->GetSize(), QSize(2, 1));
    EXPECT_FALSE(pictures.Get(9));
}

} // namespace
} // namespace ks::test
