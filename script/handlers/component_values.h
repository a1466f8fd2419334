#pragma once

#include "base/result.h"

#include <QString>

/// What a script reads from and writes to a component. `database` may be null.
namespace ks {

class CComponent;
class CDictDatabase;

/// Which of a component's values an operand's index selects.
enum ComponentValue : int {
    COMPONENT_VALUE_TEXT = 0,
    COMPONENT_VALUE_KEY = 1, ///< Of a drop-down list: the value field of the chosen record.
    COMPONENT_VALUE_PICTURE_SOURCE = 122,
    COMPONENT_VALUE_PICTURE_FILE = 123,
    COMPONENT_VALUE_PICTURE_ID = 124,
};

[[nodiscard]] Result GetComponentValue(const CComponent& component, int index,
                                       CDictDatabase* database, QString& text);

/// Raises no change event. A drop-down list selects the record that has the text, or none, and
/// leaves the dictionary's current record as it is.
[[nodiscard]] Result SetComponentValue(CComponent& component, int index, CDictDatabase* database,
                                       const QString& text);

/// Makes the record at a position current, the last one if there are fewer now, or none for -1.
[[nodiscard]] Result MoveToPosition(CDictDatabase& database, int dictionaryId, int position);

} // namespace ks
