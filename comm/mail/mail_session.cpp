#include "comm/mail/mail_session.h"

#include "base/code_pages.h"
#include "base/result.h"
#include "base/translate.h"
#include "comm/mail/mime_codecs.h"

namespace ks {

bool CMailSession::Open(const MailServer& server, uint16_t defaultPort, const MailLogin& login) {
    if (server.host.isEmpty())
        return Fail(Translate(u"Не задано имя сервера"));
    if (!CheckSingleLine(login.user + login.password))
        return false;

    switch (m_socket.Connect(server.host, server.port != 0 ? server.port : defaultPort)) {
    case ERROR_SUCCESS: return true;
    case ERROR_TOO_MANY_OPEN_FILES: return Fail(Translate(u"Не удалось создать socket."));
    default: return Fail(Translate(u"Не удалось подключиться к серверу"));
    }
}

bool CMailSession::SendCommand(std::string_view command) {
    if (!IsConnected())
        return Fail(Translate(u"Соединение не установлено"));
    return m_socket.SendBytes(std::string(command).append(kLineEnd)) == ERROR_SUCCESS ||
           Abort(Translate(kSocketError));
}

bool CMailSession::CheckSingleLine(QStringView text) {
    return WideToAnsi(text).find_first_of(kLineEnd) == std::string::npos ||
           Fail(Translate(ResultText(RESULT_INVALID_PARAMETER)));
}

bool CMailSession::Fail(QString text) {
    m_errorText = std::move(text);
    return false;
}

bool CMailSession::Abort(QString text) {
    m_socket.Close();
    return Fail(std::move(text));
}

} // namespace ks
