#pragma once

#include "data/db/dict_structure.h"
#include "forms/model/form.h"
#include "script/config/config_error.h"
#include "script/config/config_file.h"
#include "script/config/config_version.h"
#include "script/formula/formula.h"
#include "script/model/procedure.h"
#include "script/model/variable_table.h"

#include <QString>

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace ks {

/// Everything that one configuration file defines.
struct ConfigContents {
    ConfigVersion version;
    std::vector<std::unique_ptr<CForm>> forms;
    CDictStructure dictionaries;
    std::vector<CFormulaList> formulas;
    std::vector<CUserProcedure> procedures;
    /// Empty when the file has no variable section, which is not the same as declaring none.
    std::optional<CVariableTable> variables;
    /// Where the data of each picture lies, by its id.
    std::unordered_map<int, FileRange> pictures;
};

/// Checks and reads a whole file, plain or protected, into fresh `contents`.
[[nodiscard]] ConfigFailure
ReadConfigContents(platform::CFile& file, const CommonSettings& settings, ConfigContents& contents);

} // namespace ks
