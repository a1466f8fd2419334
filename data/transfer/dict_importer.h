#pragma once

#include "base/result.h"
#include "data/db/dict_types.h"
#include "data/transfer/bulk_write.h"
#include "data/transfer/column_map.h"

#include <string>
#include <string_view>
#include <vector>

namespace ks {

class CLockedDatabase;

/// Writes a received stream of rows into a dictionary: a row with a known key updates that record,
/// any other is added. A row ends at LF, and each of its fields is closed by the separator.
/// Any error ends the import; the rows before it stay. A row longer than the line bound of
/// CLineReader is dropped and counted, so that a stream without line breaks cannot take the memory.
class CDictImporter {
public:
    static constexpr int kCommitInterval = 1000;

    enum class Decoding { None, Percent };

    CDictImporter(CLockedDatabase& database, int dictionaryId, std::string_view separator,
                  FieldList fields, Decoding decoding);

    /// Takes the next piece of the stream, which may end anywhere.
    [[nodiscard]] Result Feed(std::string_view bytes);
    /// The stream is known to be complete, so a last row without its LF counts too.
    [[nodiscard]] Result FeedEnd();
    /// Takes a block that stands alone: an unfinished row at its end is dropped.
    [[nodiscard]] Result FeedText(std::string_view block);
    /// Ends a block that was fed in pieces, as FeedText ends its own.
    void DropUnfinishedRow();

    [[nodiscard]] int GetRowCount() const { return m_rowCount; }

    /// Commits and restores the current record. Gives the status, or else its own first error.
    [[nodiscard]] Result Finish(Result status) { return m_write.Finish(status); }

private:
    void Keep(std::string_view piece);
    Result WriteRow(std::string_view row);

    CLockedDatabase& m_database;
    const int m_dictionaryId;
    const std::string m_separator;
    const FieldList m_fields;
    const Decoding m_decoding;
    CBulkWrite m_write;
    std::string m_unfinishedRow;
    /// The unfinished row is over the bound: its bytes up to the next LF are dropped.
    bool m_rowTooLong = false;
    std::vector<std::string_view> m_columns;
    /// The columns that percent decoding changed, by their place in the row.
    std::vector<std::string> m_decoded;
    std::vector<FieldText> m_texts;
    int m_rowCount = 0;
};

} // namespace ks
