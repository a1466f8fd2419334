#include "data/transfer/dict_importer.h"

#include "base/line_reader.h"
#include "comm/net/form_encoding.h"
#include "data/db/locked_database.h"

#include <algorithm>
#include <utility>

namespace ks {

CDictImporter::CDictImporter(CLockedDatabase& database, int dictionaryId,
                             std::string_view separator, FieldList fields, Decoding decoding)
    : m_database(database), m_dictionaryId(dictionaryId),
      m_separator(separator.empty() ? kDefaultSeparator : separator), m_fields(std::move(fields)),
      m_decoding(decoding), m_write(database, dictionaryId) {}

Result CDictImporter::Feed(std::string_view bytes) {
    for (size_t end = bytes.find('\n'); end != bytes.npos; end = bytes.find('\n')) {
        Keep(bytes.substr(0, end));
        bytes.remove_prefix(end + 1);
        if (const Result result = FeedEnd())
            return result;
    }
    Keep(bytes);
    return RESULT_OK;
}

Result CDictImporter::FeedEnd() {
    if (m_unfinishedRow.size() > CLineReader::kMaxLineLength && !m_unfinishedRow.ends_with('\r'))
        m_rowTooLong = true;
    if (std::exchange(m_rowTooLong, false)) {
        m_unfinishedRow.clear();
        ++m_rowCount;
        return RESULT_OK;
    }
    const Result result = WriteRow(m_unfinishedRow);
    m_unfinishedRow.clear();
    return result;
}

Result CDictImporter::FeedText(std::string_view block) {
    const Result result = Feed(block);
    DropUnfinishedRow();
    return result;
}

void CDictImporter::DropUnfinishedRow() {
    m_unfinishedRow.clear();
    m_rowTooLong = false;
}

void CDictImporter::Keep(std::string_view piece) {
    if (m_rowTooLong)
        return;
    // As for a line of a file, the bound leaves out the CR of a CR LF, which is no field.
    if (m_unfinishedRow.size() + piece.size() > CLineReader::kMaxLineLength + 1) {
        m_rowTooLong = true;
        m_unfinishedRow.clear();
        return;
    }
    m_unfinishedRow += piece;
}

Result CDictImporter::WriteRow(std::string_view row) {
    SplitLineOffsets(row, m_separator, m_columns);
    if (m_columns.empty())
        return RESULT_OK;
    if (const Result result = m_write.Begin())
        return result;
    const size_t count = std::min(m_columns.size(), m_fields.size());
    m_decoded.resize(std::max(m_decoded.size(), count)); // before any view of it is taken
    m_texts.clear();
    for (size_t column = 0; column < count; ++column) {
        if (m_fields[column] == kEmptyColumn)
            continue;
        std::string_view text = m_columns[column];
        if (m_decoding == Decoding::Percent && text.find('%') != text.npos)
            text = m_decoded[column] = PercentDecodeA(text);
        m_texts.push_back({m_fields[column], text});
    }
    if (const Result result = m_database.WriteFieldTexts(m_dictionaryId, m_texts, true))
        return result;
    return ++m_rowCount % kCommitInterval == 0 ? m_write.Commit() : RESULT_OK;
}

} // namespace ks
