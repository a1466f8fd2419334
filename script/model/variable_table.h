#pragma once

#include "base/result.h"

#include <QString>

#include <string>
#include <string_view>
#include <unordered_map>

namespace ks {

struct CVariable {
    int id = -1;
    QString name;
    QString value;
};

/// The script's variables by id. A reference to a variable stays valid until the table is replaced.
///
/// In a text, "%vid" followed by exactly two digits stands for the value of that variable.
class CVariableTable {
public:
    /// Replaces a variable with the same id.
    void Add(CVariable variable);
    /// A variable that does not exist yet is created with an empty name and value.
    CVariable& Get(int id);
    /// Null when there is none; never creates one.
    [[nodiscard]] const CVariable* Find(int id) const;
    [[nodiscard]] bool Contains(int id) const { return Find(id) != nullptr; }

    /// Replaces every reference, also those that an inserted value brings in, and creates the
    /// variables that are missing. A value may refer to itself, so it gives up after 1000
    /// replacements: it then leaves the rest as it stands and returns RESULT_SUBSTITUTION_LIMIT.
    [[nodiscard]] Result SubstituteVariablesInText(QString& text);

    /// The same for Windows-1251 bytes, but in one pass: inserted values are not searched, and a
    /// missing variable gives nothing.
    [[nodiscard]] std::string SubstituteVariables(std::string_view bytes) const;

private:
    std::unordered_map<int, CVariable> m_variables;
};

} // namespace ks
