#include "script/config/auto_update.h"

#include "base/settings/settings.h"
#include "comm/net/net_share_connections.h"
#include "platform/files.h"
#include "script/config/config_file.h"
#include "script/config/config_prompts.h"
#include "script/config/configuration.h"

#include <QScopedValueRollback>

#include <optional>
#include <string>

namespace ks {
namespace {

constexpr size_t kCopyChunkSize = 64 * 1024;

/// A header that is refused is shown to the user; a file that does not open is not.
std::optional<ConfigVersion> ReadConfigVersion(const QString& path, CConfigPrompts& prompts) {
    platform::CFile file;
    if (file.Open(path, platform::OpenMode::Read) != ERROR_SUCCESS)
        return std::nullopt;
    ConfigHeader header;
    if (const ConfigFailure failure = ReadConfigHeader(file, header)) {
        prompts.ShowConfigError(failure->text);
        return std::nullopt;
    }
    return header.version;
}

bool CopyInto(platform::CAtomicFile& copy, const QString& path) {
    platform::CFile source;
    if (source.Open(path, platform::OpenMode::Read) != ERROR_SUCCESS)
        return false;
    std::string chunk(kCopyChunkSize, '\0');
    for (size_t count = chunk.size(); count == chunk.size();) {
        if (source.Read(chunk, count) != ERROR_SUCCESS ||
            copy.Write({chunk.data(), count}) != ERROR_SUCCESS)
            return false;
    }
    return true;
}

/// It is the copy that is checked: the candidate may be changing while it is read.
bool ReplaceConfigFile(const QString& candidate, const std::optional<ConfigVersion>& current,
                       const CommonSettings& settings) {
    platform::CAtomicFile copy;
    if (copy.Open(GetConfigFilePath()) != ERROR_SUCCESS || !CopyInto(copy, candidate))
        return false;
    ConfigHeader header;
    if (ReadConfigHeader(copy.File(), header) || VerifyConfigFile(copy.File(), header, settings))
        return false;
    return header.version > current && copy.Commit() == ERROR_SUCCESS;
}

} // namespace

CConfigAutoUpdate::CConfigAutoUpdate(const CSettings& settings, const bool& running,
                                     const CConfiguration& configuration, CConfigPrompts& prompts)
    : m_settings(settings), m_running(running), m_configuration(configuration), m_prompts(prompts),
      m_lastCheck(platform::Now()) {}

void CConfigAutoUpdate::RestartInterval() {
    m_lastCheck = platform::Now();
}

bool CConfigAutoUpdate::Check(bool timed, bool interactive) {
    const AutoUpdateSettings& settings = m_settings.autoUpdate;
    if (!settings.enabled || m_checking)
        return false;
    if (timed && platform::Now() - m_lastCheck < std::chrono::seconds(settings.timeout))
        return false;

    // Events are processed while a box is open, and each drain of the queue ends with a check.
    const QScopedValueRollback checking(m_checking, true);
    const bool replaced = Update(interactive);
    RestartInterval();
    return replaced;
}

bool CConfigAutoUpdate::Update(bool interactive) {
    const QString path = m_settings.autoUpdate.filePath;
    const CommunicationSettings& account = m_settings.communication;
    CNetShareConnections shares;
    if (path.isEmpty() || shares.Connect(path, account.rsUserName, account.rsUserPass) != RESULT_OK)
        return false;

    const std::optional<ConfigVersion> candidate = ReadConfigVersion(path, m_prompts);
    if (!candidate)
        return false;
    // No version, as when "Config" is missing or unusable, is older than any.
    const std::optional<ConfigVersion> current =
        m_running ? m_configuration.GetVersion()
                  : ReadConfigVersion(GetConfigFilePath(), m_prompts);
    if (candidate <= current || (interactive && !AgreeWithUser()))
        return false;
    return ReplaceConfigFile(path, current, m_settings.common);
}

bool CConfigAutoUpdate::AgreeWithUser() {
    const QString caption = Translate(u"Автообновление");
    if (m_settings.autoUpdate.allowCancel)
        return m_prompts.Confirm(caption,
                                 Translate(u"Найдена свежая версия конфигурации. Обновить?"));
    m_prompts.ShowInfoBox(caption,
                          Translate(u"Конфигурация будет обновлена на новую версию. Нажмите ОК."));
    return true;
}

} // namespace ks
