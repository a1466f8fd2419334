#include "platform/ui/colors.h"
#include "script/model/command.h"
#include "script/model/procedure.h"
#include "tests/script/config/config_fixture.h"

#include <stdexcept>

namespace ks::test {
namespace {

using namespace builder;

class StoredScript : public ConfigFixture {
protected:
    std::string LoadBody(const Actions& body) {
        CConfigBuilder config;
        config.Procedure("", {}, body);
        return Load(config.Bytes());
    }

    const CEventHandler& Body() const { return m_config.GetProcedure(0)->GetBody(); }
};

// The builder has a table of its own. A command whose arguments the two count or store differently
// would put every later command out of step.
TEST_F(StoredScript, EveryCommandIsReadAsTheBuilderWritesIt) {
    Actions body;
    for (const CommandInfo& info : CommandTable()) {
        const std::string name = info.name.toString().toStdString();
        body.push_back(info.id == COMMAND_CALL_PROCEDURE ? Call(0) : Action(name.c_str()));
    }
    ASSERT_EQ(LoadBody(body), "");
    ASSERT_EQ(Body().GetCommandCount(), 102);
    int position = 0;
    for (const CommandInfo& info : CommandTable())
        EXPECT_EQ(Body().GetCommand(position++)->GetId(), info.id);
}

TEST_F(StoredScript, ArgumentsOfEachKind) {
    ASSERT_EQ(LoadBody({{"СообщениеРасширенное", "Шапка", None(), "Да;Нет", "Ошибка", 500, Var(4)},
                        {"Цикл", "От A до B", None(), 1, 2.5}}),
              "");
    const CCommand& message = *Body().GetCommand(0);
    EXPECT_EQ(message.TextAt(0), u"Шапка"_s);
    EXPECT_EQ(message.TextAt(1), u""_s);
    EXPECT_EQ(message.IntAt(3), 3);
    EXPECT_EQ(message.IntAt(4), 500);
    EXPECT_EQ(message.IntAt(5), 4);

    const CCommand& loop = *Body().GetCommand(1);
    EXPECT_EQ(loop.IntAt(0), 1);
    EXPECT_EQ(loop.IntAt(1), -1);
    EXPECT_EQ(loop.OperandAt(3).GetName(), u"2.5"_s);
    EXPECT_EQ(loop.OperandAt(4), COperand());
}

TEST_F(StoredScript, OperandsOfEachForm) {
    Operand kind11;
    kind11.words = {11, "текст", 1000};
    const Font font{.face = "Arial", .bold = true, .color = SystemColor(COLOR_WINDOW)};
    ASSERT_EQ(LoadBody({Call(6, kind11, font, ColorValue(SystemColor(COLOR_HIGHLIGHT)),
                             RawOperand(7, {5, 9, 1, 2}), PropertyAt(2, 301, Field(3, 4)))}),
              "");

    COperand expectedFont(OperandKind::Font, -13, 1, u"Arial"_s);
    expectedFont.SetSlot(3, static_cast<int>(platform::SystemColor(COLOR_WINDOW)));
    COperand slots(OperandKind::SystemVariable, 5, 9);
    slots.SetSlot(4, 2);
    EXPECT_EQ(slots.GetSlot(3), -1);
    EXPECT_EQ(slots.GetSlot(slots.GetSlotCount()), -1);
    slots.SetSlot(3, 1);
    COperand property(OperandKind{301}, -1);
    property.SetEventParameter(2);
    property.AddArgument({OperandKind::DictionaryField, 3, 4});

    EXPECT_EQ(Body().GetCommand(0)->GetProcedureId(), 6);
    const auto read = Body().GetCommand(0)->GetCallArguments();
    EXPECT_THAT(
        std::vector(read.begin(), read.end()),
        testing::ElementsAre(COperand(OperandKind::Constant11, -1, -1, u"текст"_s), expectedFont,
                             COperand(OperandKind::Color, platform::SystemColor(COLOR_HIGHLIGHT)),
                             slots, property));
}

TEST_F(StoredScript, OperandArgumentsAreLimitedInNumberAndDepth) {
    const auto load = [this](int count, int depth) {
        Operand operand;
        for (int level = 1; level < depth; ++level)
            Append(operand.words, {1001, level == 1 ? count : 1});
        for (int i = 0; i < count + depth - 1; ++i)
            Append(operand.words, Var(1).words);
        return LoadBody({Call(0, operand)});
    };
    EXPECT_EQ(load(0, 2), "");
    EXPECT_EQ(load(1024, 2), "");
    EXPECT_EQ(load(1025, 2), kFormatError);
    EXPECT_EQ(load(1, 64), "");
    EXPECT_EQ(load(1, 65), kFormatError);
}

TEST(Builder, RefusesWhatTheLanguageDoesNotHave) {
    EXPECT_THROW(Action("Полететь"), std::invalid_argument);
    EXPECT_THROW(Action("Звук", "Гром"), std::invalid_argument);
    EXPECT_THROW(Action("Звук", Var(1)), std::invalid_argument);
    EXPECT_THROW(Action("Звук", 1, 2), std::invalid_argument);
    EXPECT_THROW(Action("Сообщение", Var(1)), std::invalid_argument);
    EXPECT_THROW(Step("sqrt", 4), std::invalid_argument);
    CConfigBuilder config;
    config.Form(1, "π");
    EXPECT_THROW((void)config.Bytes(), std::invalid_argument);
}

} // namespace
} // namespace ks::test
