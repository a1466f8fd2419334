#pragma once

#include "script/model/command.h"
#include "script/model/value.h"

#include <QString>
#include <QStringView>

#include <span>
#include <vector>

namespace ks {

class CComponent;
class CForm;

/// The numbers are stored in configurations.
enum class EventKind : int {
    InternalCall = -1,         ///< ВнутреннийВызов: a procedure's body
    SearchSucceeded = 50,      ///< ПриПоискеУспешном
    SearchFailed = 51,         ///< ПриПоискеНеудачном
    Scan = 52,                 ///< ПриСканировании
    ScanFailed = 53,           ///< ПриСканированииНеудачном
    ScanBeforeParse = 54,      ///< ПриСканированииДоРазбора
    Enter = 55,                ///< ПриВходе
    Leave = 56,                ///< ПриВыходе
    Click = 57,                ///< ПриНажатии
    Change = 58,               ///< ПриИзменении
    DoubleClick = 61,          ///< ПриДвойномЩелчке
    RowDraw = 62,              ///< ПриОтрисовкеСтроки
    ExchangeStateChanged = 63, ///< ПриИзмененииСостоянияОбмена
    ServersChanged = 64,       ///< ПриИзмененииДоступныхСерверов
    BatteryChanged = 65,       ///< ПриИзмененииСостоянияБатареи
    Open = 75,                 ///< ПриОткрытии
    Close = 76,                ///< ПриЗакрытии
    Initialize = 78,           ///< ПриИнициализации
    KeyPress = 79,             ///< ПриНажатииКнопки
    Timer = 80,                ///< ПоТаймеру
};

struct EventKindInfo {
    EventKind id;
    QStringView name;
    /// False for scans, which wait until every other event has run.
    bool queuedNormally;
};

/// Null for a number that is no event kind.
[[nodiscard]] const EventKindInfo* FindEventKind(EventKind id);

struct EventParameterInfo {
    ValueType type;
    QString name;
};

/// One action list: the commands bound to an event of a form or component, or the body of a
/// procedure. A list without commands means that the configuration does not handle the event.
class CEventHandler {
public:
    /// A list without an owner, of kind InternalCall.
    CEventHandler();
    /// `kind` is an enumerator of EventKind. The list has the parameters that its kind carries.
    CEventHandler(CForm& owner, EventKind kind);
    CEventHandler(CComponent& owner, EventKind kind);

    [[nodiscard]] EventKind GetEventId() const { return m_kind->id; }
    [[nodiscard]] QStringView GetEventName() const { return m_kind->name; }
    [[nodiscard]] bool IsQueuedNormally() const { return m_kind->queuedNormally; }

    /// At most one of the two is not null.
    [[nodiscard]] CForm* GetOwnerForm() const { return m_form; }
    [[nodiscard]] CComponent* GetOwnerComponent() const { return m_component; }

    void AddCommand(CCommand command);
    [[nodiscard]] bool HasCommands() const { return !m_commands.empty(); }
    [[nodiscard]] int GetCommandCount() const { return static_cast<int>(m_commands.size()); }
    /// Null outside the list.
    [[nodiscard]] const CCommand* GetCommand(int index) const {
        return index >= 0 && index < GetCommandCount() ? &m_commands[static_cast<size_t>(index)]
                                                       : nullptr;
    }

    void AddParameter(EventParameterInfo parameter);
    [[nodiscard]] std::span<const EventParameterInfo> GetParameters() const { return m_parameters; }

private:
    explicit CEventHandler(EventKind kind);

    std::vector<CCommand> m_commands;
    std::vector<EventParameterInfo> m_parameters;
    const EventKindInfo* m_kind;
    CForm* m_form = nullptr;
    CComponent* m_component = nullptr;
};

enum class EventSource {
    Procedure = -1,
    Generated = 1,
    Timer = 2, ///< timers, monitors and row drawing
};

/// How an event is raised.
struct EventOptions {
    /// The scanned text of a scan event.
    QString text;
    /// It goes ahead of all events that wait.
    bool urgent = false;
    EventSource source = EventSource::Generated;
    /// The "scan" is a text that was typed and confirmed with Enter.
    bool fromEnter = false;
};

/// One event, waiting or running.
struct CEventRecord {
    const CEventHandler* handler = nullptr;
    QString text;
    /// The form and the component that were current when the event was raised.
    CForm* form = nullptr;
    CComponent* component = nullptr;
    /// Stamped by the queue, from 1; -1 for a list that is run directly.
    int sequence = -1;
    EventSource source = EventSource::Generated;
    bool fromEnter = false;
    CValueList parameters;
};

} // namespace ks
