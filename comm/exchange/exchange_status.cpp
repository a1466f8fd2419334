#include "comm/exchange/exchange_status.h"

#include "base/translate.h"

#include <algorithm>
#include <utility>

namespace ks {
namespace {

struct StageTexts {
    ExchangeStage stage;
    QStringView running;
    QStringView done;
};

constexpr StageTexts kStageTexts[] = {
    {EXCH_EVENT_CONNECTING, u"Подключение..."},
    {EXCH_EVENT_WAITING, u"Ожидание..."},
    {EXCH_EVENT_CONFIG_LOADED, u"Загрузка конфигурации", u"Конф. загружена"},
    {EXCH_EVENT_FILE_LOADED, u"Загрузка файла...", u"Файл загружен"},
    {EXCH_EVENT_NO_DEVICE, u"Не выбрано устройство"},
    {EXCH_EVENT_DATA_IN, u"Загрузка данных", u"Данные загружены"},
    {EXCH_EVENT_DATA_OUT, u"Выгрузка данных", u"Данные выгружены"},
    {EXCH_EVENT_CLEARING, u"Очистка справочника..."},
    {EXCH_EVENT_SESSION_END, u"Завершение обмена..."},
    {EXCH_EVENT_PROTOCOL_DETECT, u"Определение протокола..."},
};

QString FindText(ExchangeStage stage, QStringView StageTexts::*column) {
    const auto* row = std::ranges::find(kStageTexts, stage, &StageTexts::stage);
    return row != std::end(kStageTexts) ? Translate(row->*column) : QString();
}

} // namespace

void CExchangeStatus::OnEvent(const ExchangeEvent& event) {
    std::unique_lock lock(m_mutex);
    const bool first = m_events.empty();
    if (!first && event.IsProgress() && m_events.back().IsProgress() &&
        m_events.back().stage == event.stage)
        m_events.back() = event;
    else
        m_events.push_back(event);
    lock.unlock();
    if (first)
        m_onChange();
}

std::deque<ExchangeEvent> CExchangeStatus::Take() {
    const std::lock_guard lock(m_mutex);
    return std::exchange(m_events, {});
}

QString ExchangeStageText(ExchangeStage stage, Result error) {
    if (stage == EXCH_EVENT_ERROR)
        return Translate(ResultText(error));
    QString text = FindText(stage, &StageTexts::running);
    if (stage == EXCH_EVENT_CONNECTING && error != RESULT_OK)
        text.append(u"\r\n").append(Translate(ResultText(error)));
    return text;
}

QString ExchangeStageDoneText(ExchangeStage stage) {
    return FindText(stage, &StageTexts::done);
}

} // namespace ks
