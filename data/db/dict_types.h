#pragma once

#include "base/result.h"
#include "data/db/field_value.h"

#include <QString>

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// What callers and the dictionary database hand each other.
namespace ks {

enum class WriteKind {
    Add = 0,
    /// Edits the record that has the same key fields, or adds one.
    AddOrEdit = 1,
    EditCurrent = 2,
};

/// Who gives the autoincrement field of a new record its value.
enum class AutoIncrement {
    /// The value that was set, when one was.
    AsSet = 0,
    ByEngine = 1,
};

enum class DictConditionKind { Equal = 0, BeginsWith = 1, NotEqual = 2, Contains = 3 };

/// What SetSortOrder takes besides a field number.
inline constexpr int SORT_NONE = -2;
inline constexpr int SORT_BY_KEY = -1;

/// One field of a search, its value in Windows-1251.
struct KeyValue {
    int field = 0;
    std::string text;
};

/// A field and a text for it, as an import line gives it.
struct FieldText {
    int field = 0;
    std::string_view text;
};

/// A column of a table component.
struct CTypedValue {
    int field = -1;
    /// One printf conversion, or a date style. When it is empty or unfit for the field's type, the
    /// column shows the field's default text.
    QString format;
};

/// What a scan's visitor does with the record it is shown.
enum class ScanStep {
    Taken,
    /// Leaves the record to the next call, which starts with it.
    Full,
};

/// Takes the texts of one record.
using RecordVisitor = std::function<ScanStep(std::span<const std::string> texts)>;

class CDictionary;

/// How far a scan of a dictionary has come; it lets a scan read one block in each call. A new
/// mark starts at the first record.
class CScanMark {
public:
    /// A call has found no record after the mark.
    [[nodiscard]] bool AtEnd() const { return m_atEnd; }

private:
    friend class CDictionary;

    /// The sort keys and then the ROWID of the last record taken; empty before the first.
    std::vector<FieldValue> m_after;
    bool m_atEnd = false;
};

/// Both may be empty. They are called inside a database call, on whichever thread made it, so they
/// must neither wait for another thread nor use the database.
struct DatabaseSink {
    /// An engine failure that the user is to see in a message box.
    std::function<void(const QString& text)> showMessage;
    /// Open found the table of the dictionary at this position unusable and builds it anew.
    std::function<void(int position)> onRebuild;
};

} // namespace ks
