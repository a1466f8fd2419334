#pragma once

#include <string_view>

/// The names of the script language. Each lookup throws std::invalid_argument for an unknown one.
namespace ks::builder::vocabulary {

struct Command {
    int id;
    std::string_view name;
    /// Blank-separated: "e" expression, "t" text, "n" number, "id" object id, else a kind of
    /// choice.
    std::string_view arguments;
};

struct Event {
    int id;
    std::string_view name;
    /// The tag that opens its action list.
    int tag;
};

[[nodiscard]] const Command& FindCommand(std::string_view name);
[[nodiscard]] const Event& FindEvent(std::string_view name);
[[nodiscard]] int ChoiceValue(std::string_view kind, std::string_view name);
[[nodiscard]] int FunctionId(std::string_view name);
[[nodiscard]] int SystemVariableId(std::string_view name);
[[nodiscard]] int SystemConstantId(std::string_view name);

} // namespace ks::builder::vocabulary
