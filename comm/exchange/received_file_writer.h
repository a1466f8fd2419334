#pragma once

#include "platform/files.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <string_view>

namespace ks {

/// Stores a file that the PC sends. The blocks gather in a temporary file, which replaces the
/// target in one step; a failure or a file given up leaves the target as it was, and nothing else.
class CReceivedFileWriter {
public:
    CReceivedFileWriter() = default;
    CReceivedFileWriter(const CReceivedFileWriter&) = delete;
    CReceivedFileWriter& operator=(const CReceivedFileWriter&) = delete;
    ~CReceivedFileWriter() { Discard(); }

    /// True for a name that stays inside the program folder.
    [[nodiscard]] static bool IsAllowedName(const QString& name);

    /// `name` is relative to the program folder.
    [[nodiscard]] bool Begin(QStringView name);
    [[nodiscard]] bool WriteBlock(uint32_t offset, std::string_view bytes);
    [[nodiscard]] bool Finish();
    void Discard();

private:
    platform::CFile m_file;
    /// Empty while there is no temporary file.
    QString m_target;
};

} // namespace ks
