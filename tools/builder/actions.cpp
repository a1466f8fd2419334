#include "tools/builder/actions.h"

#include "tools/builder/vocabulary.h"

#include <charconv>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace ks::builder {
namespace {

constexpr int KIND_NONE = -1;
constexpr int KIND_CONSTANT = 0;
constexpr int KIND_COMPONENT = 1;
constexpr int KIND_VARIABLE = 2;
constexpr int KIND_FIELD = 3;
constexpr int KIND_MACRO = 4;
constexpr int KIND_FORM = 5;
constexpr int KIND_SYSTEM_CONSTANT = 6;
constexpr int KIND_SYSTEM_VARIABLE = 7;
constexpr int KIND_FORMULA = 9;
constexpr int KIND_FONT = 15;
constexpr int KIND_COLOR = 16;
constexpr int KIND_TEXT_PARAMETER = 17;

constexpr int MARKER_PARAMETER = 1000;
constexpr int MARKER_ARGUMENTS = 1001;

constexpr int kCallProcedure = 100201;

Operand Expression(Words head, const Words& rest = {}) {
    Operand operand;
    operand.words = std::move(head);
    Append(operand.words, rest);
    return operand;
}

std::string ShortestText(double value) {
    char text[32];
    return {text, std::to_chars(std::begin(text), std::end(text), value).ptr};
}

Words ExpressionWords(const Operand& operand) {
    return operand.words.empty() ? Words{KIND_NONE, 0} : operand.words;
}

/// No words when the operand does not fit the kind.
Words ArgumentWords(std::string_view kind, const Operand& operand) {
    const bool leftOut = operand.words.empty();
    if (kind == "e")
        return ExpressionWords(operand);
    if (kind == "t")
        return operand.text || leftOut ? Words{operand.text.value_or("")} : Words{};
    if (leftOut)
        return {kind == "id" ? -1 : 0};
    if (operand.number && (kind == "id" || operand.text))
        return {*operand.number};
    if (operand.text && kind != "id" && kind != "n")
        return {vocabulary::ChoiceValue(kind, *operand.text)};
    return {};
}

Words ProcedureCallWords(const std::vector<Operand>& arguments) {
    if (arguments.empty() || !arguments.front().number)
        throw std::invalid_argument("a procedure call begins with the procedure's position");
    Words words{kCallProcedure, *arguments.front().number, arguments.size() - 1};
    for (size_t i = 1; i < arguments.size(); ++i)
        Append(words, ExpressionWords(arguments[i]));
    return words;
}

} // namespace

Operand::Operand(double value) : Operand(ShortestText(value)) {}

Operand::Operand(std::string value) : words{KIND_CONSTANT, value, 0}, text(std::move(value)) {}

Operand::Operand(const Font& font) : Operand(Expression({KIND_FONT}, font.ToWords())) {}

Operand RawOperand(int kind, const std::vector<int>& slots) {
    Operand operand = Expression({kind, slots.size()}, Words(slots.begin(), slots.end()));
    if (!slots.empty())
        operand.number = slots.front();
    return operand;
}

Operand Text(std::string text) {
    return text;
}

Operand Var(int id) {
    return RawOperand(KIND_VARIABLE, {id});
}

Operand Field(int dictionary, int field) {
    return RawOperand(KIND_FIELD, {dictionary, field});
}

Operand Component(int id, int value) {
    return RawOperand(KIND_COMPONENT, {id, value});
}

Operand SystemVar(std::string_view name) {
    return SystemVar(vocabulary::SystemVariableId(name));
}

Operand SystemVar(int id) {
    return RawOperand(KIND_SYSTEM_VARIABLE, {id});
}

Operand SystemConst(std::string_view name, int value) {
    return RawOperand(KIND_SYSTEM_CONSTANT, {vocabulary::SystemConstantId(name), value});
}

Operand ColorValue(uint32_t color) {
    return Expression({KIND_COLOR, color});
}

Operand FormulaAt(int position) {
    return RawOperand(KIND_FORMULA, {position});
}

Operand Macro(int component, std::string_view event) {
    return RawOperand(KIND_MACRO, {component, vocabulary::FindEvent(event).id});
}

Operand FormMacro(int form, std::string_view event) {
    return RawOperand(KIND_FORM, {form, vocabulary::FindEvent(event).id});
}

Operand Param(int position) {
    return Property(position, KIND_TEXT_PARAMETER);
}

Operand Property(int parameter, int property, const std::vector<int>& slots) {
    return Expression({MARKER_PARAMETER, parameter}, RawOperand(property, slots).words);
}

Operand PropertyAt(int parameter, int property, const Operand& index) {
    Operand operand = Expression({MARKER_ARGUMENTS, 1}, ExpressionWords(index));
    Append(operand.words, Property(parameter, property).words);
    return operand;
}

Words Action::Encode(std::string_view name, const std::vector<Operand>& arguments) {
    const vocabulary::Command& command = vocabulary::FindCommand(name);
    if (command.id == kCallProcedure)
        return ProcedureCallWords(arguments);

    Words words{command.id};
    std::istringstream kinds{std::string(command.arguments)};
    size_t count = 0;
    for (std::string kind; kinds >> kind; ++count) {
        const Words argument =
            ArgumentWords(kind, count < arguments.size() ? arguments[count] : None());
        if (argument.empty()) {
            throw std::invalid_argument(std::string(name) + " cannot take this as argument " +
                                        std::to_string(count + 1));
        }
        Append(words, argument);
    }
    if (arguments.size() > count)
        throw std::invalid_argument(std::string(name) + " has too many arguments");
    return words;
}

Words Step::Encode(const Operand& function, const std::vector<Operand>& arguments) {
    const int id =
        function.number ? *function.number : vocabulary::FunctionId(function.text.value_or(""));
    Words words{id, arguments.size()};
    for (const Operand& argument : arguments) {
        words.emplace_back(argument.words.empty() ? 0 : -1);
        Append(words, argument.words);
    }
    return words;
}

} // namespace ks::builder
