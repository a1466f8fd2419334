#include "script/config/script_reader.h"

#include "script/config/config_stream.h"

#include <optional>
#include <utility>

namespace ks {
namespace {

constexpr int OPERAND_EVENT_PARAMETER_MARKER = 1000;
constexpr int OPERAND_ARGUMENTS_MARKER = 1001;
constexpr size_t MAX_OPERAND_ARGUMENTS = 1024;
constexpr int kMaxOperandDepth = 64;

constexpr int PARAMETER_BY_REFERENCE = 1;

void ReadOperandPayload(CConfigStream& stream, COperand& operand) {
    if (operand.IsConstant()) {
        operand.SetName(stream.ReadString());
        stream.ReadInt();
    } else if (operand.GetKind() == OperandKind::Font) {
        operand.SetName(stream.ReadString());
        operand.SetId(stream.ReadInt());
        operand.SetIndex(stream.ReadInt());
        operand.SetSlot(COperand::kFontColorSlot, static_cast<int>(stream.ReadColor()));
    } else if (operand.GetKind() == OperandKind::Color) {
        operand.SetId(static_cast<int>(stream.ReadColor()));
    } else {
        int slot = 0;
        stream.ReadList([&] { operand.SetSlot(++slot, stream.ReadInt()); });
    }
}

COperand ReadOperand(CConfigStream& stream, int depth = 1) {
    COperand operand;
    if (stream.Accept(OPERAND_ARGUMENTS_MARKER)) {
        stream.ReadList([&] {
            if (depth == kMaxOperandDepth || operand.GetArguments().size() == MAX_OPERAND_ARGUMENTS)
                stream.Fail();
            else
                operand.AddArgument(ReadOperand(stream, depth + 1));
        });
    }
    if (stream.Accept(OPERAND_EVENT_PARAMETER_MARKER))
        operand.SetEventParameter(stream.ReadInt());
    operand.SetKind(static_cast<OperandKind>(stream.ReadInt()));
    ReadOperandPayload(stream, operand);
    return operand;
}

void ReadArgument(CConfigStream& stream, CArgument& argument) {
    if (argument.GetKind() == ArgumentKind::Expression)
        argument.SetOperand(ReadOperand(stream));
    else if (argument.GetKind() == ArgumentKind::Text)
        argument.SetTextValue(stream.ReadString());
    else
        argument.SetIntValue(stream.ReadInt());
}

void ReadProcedureCall(CConfigStream& stream, CCommand& command) {
    const int procedureId = stream.ReadInt();
    std::vector<COperand> arguments;
    stream.ReadList([&] { arguments.push_back(ReadOperand(stream)); });
    command.SetProcedureCall(procedureId, std::move(arguments));
}

CFormula ReadOperation(CConfigStream& stream) {
    CFormula operation;
    stream.ReadInt(); // The compiler's own number for it.
    operation.functionId = stream.ReadInt();
    stream.ReadList([&] {
        CFormulaItem& item = operation.items.emplace_back();
        if (stream.ReadInt() < 0)
            item.operand = ReadOperand(stream);
    });
    return operation;
}

CUserProcedure ReadProcedure(CConfigStream& stream) {
    CUserProcedure procedure(stream.ReadString());
    stream.ReadList([&] {
        const bool byReference = stream.ReadInt() == PARAMETER_BY_REFERENCE;
        procedure.AddParameter(stream.ReadString(), byReference);
    });
    stream.ReadList([&] { ReadCommand(stream, stream.ReadInt(), procedure.GetBody()); });
    return procedure;
}

} // namespace

void ReadCommand(CConfigStream& stream, int id, CEventHandler& list) {
    std::optional<CCommand> command = CreateCommand(id);
    if (!command) {
        stream.Fail();
        return;
    }
    for (CArgument& argument : command->GetArguments())
        ReadArgument(stream, argument);
    if (id == COMMAND_CALL_PROCEDURE)
        ReadProcedureCall(stream, *command);
    list.AddCommand(std::move(*command));
}

std::vector<CFormulaList> ReadFormulaSection(CConfigStream& stream) {
    std::vector<CFormulaList> formulas;
    stream.ReadList([&] {
        CFormulaList& formula = formulas.emplace_back();
        formula.name = stream.ReadString();
        stream.ReadList([&] { formula.operations.push_back(ReadOperation(stream)); });
    });
    return formulas;
}

std::vector<CUserProcedure> ReadProcedureSection(CConfigStream& stream) {
    std::vector<CUserProcedure> procedures;
    stream.ReadList([&] { procedures.push_back(ReadProcedure(stream)); });
    return procedures;
}

CVariableTable ReadVariableSection(CConfigStream& stream) {
    CVariableTable variables;
    stream.ReadList([&] { variables.Add({.id = stream.ReadInt(), .name = stream.ReadString()}); });
    return variables;
}

} // namespace ks
