#pragma once

#include "base/result.h"

#include <QString>

#include <functional>
#include <span>
#include <string>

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

/// A column of a table component.
struct CTypedValue {
    int field = -1;
    /// One printf conversion, or a date style. When it is empty or unfit for the field's type, the
    /// column shows the field's default text.
    QString format;
};

/// Takes the texts of one record; anything but RESULT_OK ends the scan with that result.
using RecordVisitor = std::function<Result(std::span<const std::string> texts)>;

/// Both may be empty. They are called inside a database call, on whichever thread made it, so they
/// must neither wait for another thread nor use the database.
struct DatabaseSink {
    /// An engine failure that the user is to see in a message box.
    std::function<void(const QString& text)> showMessage;
    /// Open found the table of the dictionary at this position unusable and builds it anew.
    std::function<void(int position)> onRebuild;
};

} // namespace ks
