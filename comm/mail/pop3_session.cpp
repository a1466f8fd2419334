#include "comm/mail/pop3_session.h"

#include "base/code_pages.h"
#include "base/format.h"
#include "base/numbers.h"
#include "base/result.h"
#include "base/translate.h"
#include "comm/mail/mime_parser.h"

namespace ks {
namespace {

constexpr uint16_t kPop3Port = 110;
constexpr std::string_view kAcceptance = "+OK";
constexpr std::string_view kRefusal = "-ERR ";
constexpr size_t kLargestHeaderBlock = 1 << 20;
constexpr QStringView kDataError = u"Ошибка чтения данных из сокета";

} // namespace

bool CPop3Session::Connect(const MailServer& server, const MailLogin& login) {
    if (IsConnected())
        return true;
    m_job.SetStage(MailStage::Connecting);
    if (!Open(server, kPop3Port, login))
        return false;
    if (!ReadReply({kNoGreeting, kNoGreeting}))
        return Abort(Translate(kNoGreeting));
    return Login(login) || Abort(GetErrorText());
}

bool CPop3Session::Login(const MailLogin& login) {
    m_job.SetStage(MailStage::LoggingIn);
    return Ask(FormatA("USER %s", login.user)) && Ask(FormatA("PASS %s", login.password));
}

void CPop3Session::Disconnect() {
    if (IsConnected())
        Ask("QUIT");
    Socket().Close();
}

std::optional<int> CPop3Session::Stat() {
    if (!Ask("STAT"))
        return std::nullopt;
    return ParseInt32(
        std::string_view(m_reply).substr(std::min(kAcceptance.size(), m_reply.size())));
}

std::optional<CMailHeaderList> CPop3Session::FetchHeaders(int number) {
    if (!Ask(FormatA("TOP %d 0", number), {kDataError, kDataError}))
        return std::nullopt;

    CMailHeaderList headers;
    std::string line;
    for (size_t size = 0;
         size < kLargestHeaderBlock && Socket().ReadLine(line, kMailTimeout) == ERROR_SUCCESS;
         size += line.size() + 1) {
        if (line == ".")
            return headers;
        headers.AddLine(AnsiToWide(line));
    }
    Abort(Translate(kDataError));
    return std::nullopt;
}

std::optional<MailMessage> CPop3Session::Retrieve(int number, const QString& folder) {
    if (!Ask(FormatA("RETR %d", number),
             {u"Ошибка чтения из сокета", u"Превышен интервал ожидания ответа"}))
        return std::nullopt;

    CMimeParser parser(folder);
    for (std::string bytes; !parser.HasEnded(); parser.Feed(bytes)) {
        if (const SystemError error = Socket().Receive(bytes)) {
            Abort(Translate(error == ERROR_TIMEOUT ? u"Превышен таймаут ожидания ответа"
                                                   : kDataError));
            return std::nullopt;
        }
    }
    if (parser.GetState() == CMimeParser::State::Done)
        return parser.GetMessage();

    Abort(parser.GetState() == CMimeParser::State::Unsupported
              ? Translate(u"Ошибка разбора письма. Формат не поддерживается.")
              : Translate(ResultText(RESULT_CANNOT_CREATE_FILE)));
    return std::nullopt;
}

bool CPop3Session::Delete(int number) {
    return Ask(FormatA("DELE %d", number)) || Fail(QStringLiteral("Ошибка удаления письма"));
}

bool CPop3Session::Ask(std::string_view command, ReadFailure failure) {
    return SendCommand(command) && ReadReply(failure);
}

bool CPop3Session::ReadReply(ReadFailure failure) {
    m_reply.clear();
    const SystemError error = Socket().ReadLine(m_reply, kMailTimeout);
    if (error) {
        const QStringView text = error == ERROR_TIMEOUT ? failure.timedOut : failure.broken;
        if (!text.isEmpty())
            return Abort(Translate(text));
        Socket().Close();
    }
    if (m_reply.starts_with('+'))
        return true;
    if (m_reply.size() < kRefusal.size())
        return Fail(FormatTranslated(u"Некорректный ответ pop3 сервера: '%s'", m_reply));
    return Fail(AnsiToWide(m_reply.substr(kRefusal.size())));
}

} // namespace ks
