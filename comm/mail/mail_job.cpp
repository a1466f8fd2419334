#include "comm/mail/mail_job.h"

#include "base/translate.h"

namespace ks {
namespace {

/// In the order of MailStage.
constexpr QStringView kStageTexts[] = {
    u"Инициализация...",
    u"Подключение...",
    u"Авторизация...",
    u"Запрос количества писем",
    u"Проверка %d/%d письма",
    u"Получение %d/%d письма",
    u"Удаление %d/%d письма",
    u"Распаковка архивов %d/%d письма",
    u"Завершение",
};
static_assert(std::size(kStageTexts) == static_cast<size_t>(MailStage::Finished) + 1);

} // namespace

void CMailJob::SetMessage(int current, int count) {
    m_messageCount = count;
    m_currentMessage = current;
}

QString CMailJob::GetStatusText() const {
    const MailStage stage = m_cancellation.IsSet() ? MailStage::Finished : m_stage.load();
    return FormatTranslated(kStageTexts[static_cast<size_t>(stage)], m_currentMessage.load(),
                            m_messageCount.load());
}

} // namespace ks
