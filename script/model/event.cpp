#include "script/model/event.h"

#include <algorithm>
#include <ranges>
#include <utility>

namespace ks {
namespace {

constexpr EventKindInfo kEventKinds[] = {
    {EventKind::SearchSucceeded, u"ПриПоискеУспешном", true},
    {EventKind::SearchFailed, u"ПриПоискеНеудачном", true},
    {EventKind::Scan, u"ПриСканировании", false},
    {EventKind::ScanFailed, u"ПриСканированииНеудачном", true},
    {EventKind::ScanBeforeParse, u"ПриСканированииДоРазбора", false},
    {EventKind::Enter, u"ПриВходе", true},
    {EventKind::Leave, u"ПриВыходе", true},
    {EventKind::Click, u"ПриНажатии", true},
    {EventKind::Change, u"ПриИзменении", true},
    {EventKind::DoubleClick, u"ПриДвойномЩелчке", true},
    {EventKind::RowDraw, u"ПриОтрисовкеСтроки", true},
    {EventKind::BatteryChanged, u"ПриИзмененииСостоянияБатареи", true},
    {EventKind::ExchangeStateChanged, u"ПриИзмененииСостоянияОбмена", true},
    {EventKind::ServersChanged, u"ПриИзмененииДоступныхСерверов", true},
    {EventKind::Open, u"ПриОткрытии", true},
    {EventKind::Close, u"ПриЗакрытии", true},
    {EventKind::Initialize, u"ПриИнициализации", true},
    {EventKind::KeyPress, u"ПриНажатииКнопки", true},
    {EventKind::Timer, u"ПоТаймеру", true},
    {EventKind::InternalCall, u"ВнутреннийВызов", true},
};

struct ParameterRow {
    EventKind event;
    ValueType type;
    QStringView name;
};

constexpr ParameterRow kEventParameters[] = {
    {EventKind::BatteryChanged, ValueType::Text, u"УровеньЗаряда"},
    {EventKind::BatteryChanged, ValueType::Text, u"ВнешенееПитание"},
    {EventKind::ExchangeStateChanged, ValueType::Text, u"СостояниеОбмена"},
    {EventKind::ServersChanged, ValueType::StringList, u"ДоступныеСерверы"},
    {EventKind::RowDraw, ValueType::Text, u"НомерЗаписи"},
    {EventKind::RowDraw, ValueType::StringList, u"ЗначенияДляОтображения"},
    {EventKind::RowDraw, ValueType::StringArray, u"ЗначенияСправочника"},
    {EventKind::RowDraw, ValueType::TableStyle, u"ПараметрыОтрисовки"},
};

} // namespace

const EventKindInfo* FindEventKind(EventKind id) {
    const auto* row = std::ranges::find(kEventKinds, id, &EventKindInfo::id);
    return row != std::end(kEventKinds) ? row : nullptr;
}

CEventHandler::CEventHandler(EventKind kind) : m_kind(FindEventKind(kind)) {
    const auto isOwn = [kind](const ParameterRow& row) { return row.event == kind; };
    const auto count = std::ranges::count_if(kEventParameters, isOwn);
    if (count == 0)
        return;
    m_parameters.reserve(static_cast<size_t>(count));
    // Every component and form has a handler of each kind, so the names are shared with the
    // table instead of copied into each.
    for (const ParameterRow& row : kEventParameters | std::views::filter(isOwn))
        AddParameter({row.type, QString::fromRawData(row.name.data(), row.name.size())});
}

CEventHandler::CEventHandler() : CEventHandler(EventKind::InternalCall) {}

CEventHandler::CEventHandler(CForm& owner, EventKind kind) : CEventHandler(kind) {
    m_form = &owner;
}

CEventHandler::CEventHandler(CComponent& owner, EventKind kind) : CEventHandler(kind) {
    m_component = &owner;
}

void CEventHandler::AddCommand(CCommand command) {
    m_commands.push_back(std::move(command));
}

void CEventHandler::AddParameter(EventParameterInfo parameter) {
    m_parameters.push_back(std::move(parameter));
}

} // namespace ks
