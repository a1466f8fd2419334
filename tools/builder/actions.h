#pragma once

#include "tools/builder/words.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Operands, commands and formula steps. A name that the script language does not have, or an
/// argument that does not fit, throws std::invalid_argument.
namespace ks::builder {

/// An argument of a command or a formula. A plain number or text stands for a constant, or, where
/// the command takes no expression, for an id, a text or a choice.
struct Operand {
    /// An argument that is left out.
    Operand() = default;
    template <Numeric Number>
    Operand(Number value) : Operand(std::to_string(static_cast<int64_t>(value))) {
        number = static_cast<int>(value);
    }
    Operand(double value);
    Operand(std::string value);
    Operand(const char* value) : Operand(std::string(value)) {}
    Operand(const Font& font);

    /// As an expression; none when left out.
    Words words;
    /// As a number or an id.
    std::optional<int> number;
    /// As a text or the name of a choice.
    std::optional<std::string> text;
};

/// Leaves out an argument that is not the last.
[[nodiscard]] inline Operand None() {
    return {};
}

[[nodiscard]] Operand Text(std::string text);
[[nodiscard]] Operand Var(int id);
[[nodiscard]] Operand Field(int dictionary, int field);
/// `value` 0 is the text, 1 the key of a list; 122, 123 and 124 are a picture's source, file and
/// id.
[[nodiscard]] Operand Component(int id, int value = 0);
/// By name, e.g. "КодОшибки" or "СосканированноеЗначение"; or by id.
[[nodiscard]] Operand SystemVar(std::string_view name);
[[nodiscard]] Operand SystemVar(int id);
/// By name, e.g. "DeviceID"; keys and states carry their number: SystemConst("АппаратнаяКлавиша",
/// 13).
[[nodiscard]] Operand SystemConst(std::string_view name, int value = -1);
[[nodiscard]] Operand ColorValue(uint32_t color);
/// A formula by position, e.g. one that is defined later; CConfigBuilder::Formula returns the same.
[[nodiscard]] Operand FormulaAt(int position);

/// The action list of a component's event, or of the current form's, for Выполнить and timers.
[[nodiscard]] Operand Macro(int component, std::string_view event);
[[nodiscard]] Operand FormMacro(int form, std::string_view event);

/// A parameter of the running event or procedure, by position.
[[nodiscard]] Operand Param(int position);
/// A property of a parameter that is an object; `slots` follow the property's id.
[[nodiscard]] Operand Property(int parameter, int property, const std::vector<int>& slots = {});
/// An indexed property whose index is computed.
[[nodiscard]] Operand PropertyAt(int parameter, int property, const Operand& index);

/// Any kind with any id, index and further slots.
[[nodiscard]] Operand RawOperand(int kind, const std::vector<int>& slots);

/// One command, by its name, with its arguments in their declared order:
///
///     {"Если", "==", "Строки", Var(1), "да"}
///     {"Вычислить", Var(2), "+", Field(kGoods, 2), 1}
///     {"ФормаОткрыть", kMenu}
///
/// A choice is its number or the name that the user log shows; Вычислить joins texts with "||".
/// Arguments left out are an empty expression, an empty text, the id -1, or 0.
struct Action {
    template <typename... Arguments>
    Action(const char* name, const Arguments&... arguments)
        : words(Encode(name, {Operand(arguments)...})) {}

    [[nodiscard]] static Words Encode(std::string_view name, const std::vector<Operand>& arguments);

    Words words;
};

using Actions = std::vector<Action>;

/// Calls a procedure by the position that CConfigBuilder::Procedure returned.
template <typename... Arguments>
[[nodiscard]] Action Call(int procedure, const Arguments&... arguments) {
    return {"ВыполнитьПроцедуруПользователя", procedure, arguments...};
}

/// In a formula step: the newest result that no argument has taken yet.
[[nodiscard]] inline Operand Earlier() {
    return {};
}

/// One operation of a formula: {"*", Earlier(), 3}. The function is a built-in's id or one of
///
///     value + - * / neg == != > >= < <= and or not & | ~ ^ << >>
///     pow exp ln lg log sin cos tan cot asin acos atan acot min max trunc ceil floor round
///     roundEven roundTo roundToEven pi e abs length mid concat find replace compare trimLeft
///     trimRight trim format upper lower char code
struct Step {
    template <typename... Arguments>
    Step(const Operand& function, const Arguments&... arguments)
        : words(Encode(function, {Operand(arguments)...})) {}

    [[nodiscard]] static Words Encode(const Operand& function,
                                      const std::vector<Operand>& arguments);

    /// Without the operation's number, which the formula gives it.
    Words words;
};

} // namespace ks::builder
