#include "script/model/command.h"

#include "base/translate.h"
#include "platform/literals.h"

#include <QStringList>

#include <utility>

namespace ks {
namespace {

constexpr std::size_t kMostArgumentsOnOneLine = 3;

} // namespace

CCommand::CCommand(const CommandInfo& info)
    : m_info(&info), m_arguments(info.arguments.begin(), info.arguments.end()) {}

void CCommand::SetProcedureCall(int procedureId, std::vector<COperand> arguments) {
    m_procedureId = procedureId;
    m_callArguments = std::move(arguments);
}

QString CCommand::DescribeCall(const OperandDescriber& describe) const {
    QStringList arguments;
    for (const CArgument& argument : m_arguments)
        arguments << Translate(argument.GetName()) + u": "_s + argument.GetDisplayText(describe);
    const QStringView separator = m_arguments.size() > kMostArgumentsOnOneLine ? u", \n" : u", ";
    return Translate(GetName()) + u'(' + arguments.join(separator) + u')';
}

std::optional<CCommand> CreateCommand(int id) {
    const CommandInfo* info = FindCommandInfo(id);
    return info ? std::optional<CCommand>(*info) : std::nullopt;
}

} // namespace ks
