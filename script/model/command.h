#pragma once

#include "script/model/argument.h"
#include "script/model/command_table.h"
#include "script/model/operand.h"

#include <QString>
#include <QStringView>

#include <optional>
#include <span>
#include <vector>

namespace ks {

/// One command of an action list, with its arguments. A plain value that running never changes.
class CCommand {
public:
    /// Has one unset argument for each that the row declares.
    explicit CCommand(const CommandInfo& info);

    [[nodiscard]] CommandId GetId() const { return m_info->id; }
    /// Untranslated.
    [[nodiscard]] QStringView GetName() const { return m_info->name; }
    [[nodiscard]] bool HasFlag(CommandFlag flag) const { return (m_info->flags & flag) != 0; }
    [[nodiscard]] bool EndsActionList() const { return HasFlag(COMMAND_FLAG_ENDS_LIST); }

    [[nodiscard]] std::span<const CArgument> GetArguments() const { return m_arguments; }
    [[nodiscard]] std::span<CArgument> GetArguments() { return m_arguments; }

    /// The position must be one that the command's row declares; no configuration can leave an
    /// argument out, so handlers need not check.
    [[nodiscard]] const CArgument& GetArgument(std::size_t position) const {
        return m_arguments.at(position);
    }
    [[nodiscard]] CArgument& GetArgument(std::size_t position) { return m_arguments.at(position); }

    /// Short for GetArgument(position).GetIntValue(), .GetTextValue() and .GetOperand().
    [[nodiscard]] int IntAt(std::size_t position) const {
        return GetArgument(position).GetIntValue();
    }
    [[nodiscard]] const QString& TextAt(std::size_t position) const {
        return GetArgument(position).GetTextValue();
    }
    [[nodiscard]] const COperand& OperandAt(std::size_t position) const {
        return GetArgument(position).GetOperand();
    }

    /// COMMAND_CALL_PROCEDURE declares no arguments. It holds the procedure's position (-1 in any
    /// other command) and as many operands as the configuration passes.
    [[nodiscard]] int GetProcedureId() const { return m_procedureId; }
    [[nodiscard]] std::span<const COperand> GetCallArguments() const { return m_callArguments; }
    void SetProcedureCall(int procedureId, std::vector<COperand> arguments);

    /// The call as the user log shows it, names translated: "Name(First: a, Second: b)". With four
    /// arguments or more, a line feed follows each separator.
    [[nodiscard]] QString DescribeCall(const OperandDescriber& describe) const;

private:
    const CommandInfo* m_info;
    std::vector<CArgument> m_arguments;
    int m_procedureId = -1;
    std::vector<COperand> m_callArguments;
};

/// Empty when no command has the id.
[[nodiscard]] std::optional<CCommand> CreateCommand(int id);

} // namespace ks
