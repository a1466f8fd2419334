#include "comm/exchange/received_file_writer.h"

#include "base/paths.h"

#include <QStringList>

namespace ks {
namespace {

QString TemporaryPath() {
    return GetProgramFilePath(u"tempFileForLoad");
}

} // namespace

bool CReceivedFileWriter::IsAllowedName(const QString& name) {
    return !name.isEmpty() && !QString(name).replace(u'/', u'\\').split(u'\\').contains(u"..");
}

bool CReceivedFileWriter::Begin(QStringView name) {
    Discard();
    // Refused before any of it comes: the file in use would refuse it at the end.
    if (platform::IsHeldOpen(GetProgramFilePath(name)))
        return false;
    if (m_file.Open(TemporaryPath(), platform::OpenMode::Create) != ERROR_SUCCESS)
        return false;
    m_target = GetProgramFilePath(name);
    return true;
}

bool CReceivedFileWriter::WriteBlock(uint32_t offset, std::string_view bytes) {
    return m_file.Seek(offset) == ERROR_SUCCESS && m_file.Write(bytes) == ERROR_SUCCESS;
}

bool CReceivedFileWriter::Finish() {
    if (m_file.Flush() != ERROR_SUCCESS || m_file.Close() != ERROR_SUCCESS)
        return false;
    if (const auto old = platform::GetFileInfo(m_target); old && old->isReadOnly && !old->isFolder)
        (void)platform::SetReadOnly(m_target, false);
    if (platform::MoveFile(TemporaryPath(), m_target, platform::IfExists::Replace) != ERROR_SUCCESS)
        return false;
    m_target.clear();
    return true;
}

void CReceivedFileWriter::Discard() {
    if (m_target.isEmpty())
        return;
    m_target.clear();
    (void)m_file.Close();
    (void)platform::RemoveFile(TemporaryPath());
}

} // namespace ks
