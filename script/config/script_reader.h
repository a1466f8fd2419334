#pragma once

#include "script/formula/formula.h"
#include "script/model/command.h"
#include "script/model/procedure.h"
#include "script/model/variable_table.h"

#include <vector>

/// The stored forms of the script language. Whatever is cut short, unknown or nested too deeply
/// fails the stream, and the result is then to be thrown away.
namespace ks {

class CConfigStream;

/// Reads the arguments of the command with this id, and appends it to the list.
void ReadCommand(CConfigStream& stream, int id, CEventHandler& list);

/// Each reads a whole section.
[[nodiscard]] std::vector<CFormulaList> ReadFormulaSection(CConfigStream& stream);
[[nodiscard]] std::vector<CUserProcedure> ReadProcedureSection(CConfigStream& stream);
[[nodiscard]] CVariableTable ReadVariableSection(CConfigStream& stream);

} // namespace ks
