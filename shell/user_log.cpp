#include "shell/user_log.h"

#include "base/numbers.h"
#include "base/translate.h"
#include "base/version.h"
#include "comm/net/url.h"
#include "forms/model/form.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/literals.h"
#include "platform/power.h"
#include "script/model/event.h"
#include "shell/runtime_view.h"

#include <QDateTime>

#include <cstdlib>

namespace ks {
namespace {

constexpr int kHeaderWidth = 80;
constexpr QChar kHeaderFill = u'=';

int32_t Kilobytes(int64_t bytes) {
    return SaturateToInt32(bytes / 1024);
}

QString FormatDateTimeLine() {
    const QDateTime now = platform::LocalTime();
    const auto offset = platform::UtcOffset().count();
    return Format(u"%02d.%02d.%02d %02d:%02d:%02d %s%02d:%02d", now.date().day(),
                  now.date().month(), now.date().year() % 100, now.time().hour(),
                  now.time().minute(), now.time().second(), offset < 0 ? u"-" : u"+",
                  std::abs(offset) / 60, std::abs(offset) % 60);
}

QString FormatDatabaseLine(const QString& folder) {
    // Before the first start the folder is not there yet, but its volume is.
    std::optional<platform::DiskSpace> space = platform::GetDiskSpace(folder);
    if (!space)
        space = platform::GetDiskSpace(folder + u"\\.."_s);
    return FormatTranslated(u"Путь БД '%s'; Свободно на носителе %u КБ", folder,
                            Kilobytes(space ? space->available : 0));
}

QString FormatMemoryLine() {
    return FormatTranslated(u"Свободно ОЗУ %d КБ",
                            Kilobytes(platform::GetMemoryStatus().available));
}

} // namespace

CUserLog::CUserLog(CRuntimeView& view) : m_view(view) {}

void CUserLog::WriteRunHeader() {
    m_suppression = 0;
    SetIndent(0);
    ResetEntryCount();
    if (m_runNumber > 0)
        WriteEmptyLine();

    const QString rule(kHeaderWidth, kHeaderFill);
    const QString title = Format(u" %s %s. Запуск конфигурации [%d] ", kProductName,
                                 GetProgramVersionText(), ++m_runNumber);
    WriteRaw(rule + u"\r\n"_s);
    WriteCentered(title, kHeaderFill, kHeaderWidth);
    WriteRaw(Format(u"\r\n%s\r\n%s\r\n%s\r\n%s\r\n", FormatDateTimeLine(),
                    FormatDatabaseLine(m_view.GetSettings().database.path), FormatMemoryLine(),
                    rule));
}

void CUserLog::LogEventQueued(const CEventRecord& record) {
    if (IsSuppressed() || !record.handler)
        return;
    const QString source =
        record.source == EventSource::Timer ? Translate(u"ПО ТАЙМЕРУ") + u' ' : QString();
    WriteEntry(Format(u"%s[%s id=%d, %s]: [data='%s']", source,
                      Translate(u"СГЕНЕРИРОВАННО СОБЫТИЕ"), record.sequence,
                      DescribeEventObject(*record.handler), record.text),
               /*numbered=*/false);
}

void CUserLog::LogEventStart(const CEventRecord& record) {
    if (IsSuppressed() || !record.handler)
        return;
    WriteEntry(FormatTranslated(u"[ОБРАБОТКА СОБЫТИЯ id=%d, %s]", record.sequence,
                                DescribeEventObject(*record.handler)),
               /*numbered=*/false);
}

void CUserLog::LogEventDone(const CEventRecord& record) {
    if (!IsSuppressed())
        WriteEntry(FormatTranslated(u"[СОБЫТИЕ ОБРАБОТАННО id=%d]", record.sequence),
                   /*numbered=*/false);
}

void CUserLog::LogText(QStringView text) {
    if (!IsSuppressed())
        WriteEntry(text, /*numbered=*/true);
}

void CUserLog::LogLastError() {
    LogDetail(m_view.FormatLastError());
}

void CUserLog::LogError(QStringView text) {
    LogDetail(Format(u"%s: %s", Translate(u"ОШИБКА"), text));
}

void CUserLog::LogLine(QStringView text) {
    LogDetail(Format(u"  %s", text));
}

void CUserLog::LogValue(QStringView name, QStringView value) {
    LogDetail(Format(u"  %s = '%s'", name, MaskUrlPassword(value)));
}

void CUserLog::LogNumber(QStringView name, int64_t number) {
    LogDetail(Format(u"  %s = %I64d", name, number));
}

void CUserLog::LogIteration(int64_t number) {
    LogNumber(u"==== Номер итерации", number);
}

void CUserLog::LogDictionary(int dictionaryId) {
    LogDetail(m_view.DescribeOperand({OperandKind::Dictionary, dictionaryId}));
}

void CUserLog::LogDetail(QStringView text) {
    if (!IsSuppressed())
        WriteLine(text);
}

QString CUserLog::DescribeEventObject(const CEventHandler& handler) const {
    COperand owner;
    if (const CForm* form = handler.GetOwnerForm())
        owner = {OperandKind::Form, form->GetId()};
    else if (const CComponent* component = handler.GetOwnerComponent())
        owner = {OperandKind::Component, component->GetId()};
    else
        return Translate(u"объект события не определен");
    return m_view.DescribeOperand(owner) + u'.' + Translate(handler.GetEventName());
}

} // namespace ks
