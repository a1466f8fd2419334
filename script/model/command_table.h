#pragma once

#include "script/model/argument.h"

#include <QStringView>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>

namespace ks {

/// The numbers by which a configuration names the commands of the script language.
enum CommandId : std::int32_t {
    COMMAND_NONE = -1,
    COMMAND_RECORD_ADD = 100001,         ///< ЗаписьДобавить
    COMMAND_RECORD_EDIT = 100002,        ///< ЗаписьРедактировать
    COMMAND_RECORD_ADD_OR_EDIT = 100003, ///< ЗаписьДобавитьИлиРедактировать
    COMMAND_RECORD_DELETE = 100004,        ///< ЗаписьУдалить
    COMMAND_RECORD_NEXT = 100005,          ///< ЗаписьСледующая
    COMMAND_RECORD_PREVIOUS = 100006,      ///< ЗаписьПредыдущая
    COMMAND_RECORD_FIRST = 100007,         ///< ЗаписьПервая
    COMMAND_RECORD_LAST = 100008,          ///< ЗаписьПоследняя
    COMMAND_RECORD_FIND = 100009,          ///< ЗаписьНайти
    COMMAND_FORM_OPEN = 100010,            ///< ФормаОткрыть
    COMMAND_FORM_CLEAR = 100011,           ///< ФормаОчистить
    COMMAND_MESSAGE = 100012,              ///< Сообщение
    COMMAND_SOUND = 100013,                ///< Звук
    COMMAND_GO_TO_MAIN_MENU = 100014,      ///< ПереходГлавноеМеню
    COMMAND_GO_TO_SYSTEM_MENU = 100015,    ///< ПереходСистемноеМеню
    COMMAND_SET_FOCUS = 100017,            ///< ФокусУстановить
    COMMAND_CALCULATE = 100018,            ///< Вычислить
    COMMAND_MEMORY_GET = 100019,           ///< ПамятьПолучить
    COMMAND_MEMORY_SET = 100020,           ///< ПамятьУстановить
    COMMAND_BARCODE_FIND = 100021,         ///< ШтрхкодНайти
    COMMAND_FILTER_SET = 100022,           ///< ФильтрУстановить
    COMMAND_FILTER_REMOVE = 100023,        ///< ФильтрСнять
    COMMAND_RECORD_DELETE_ALL = 100024,    ///< ЗаписьУдалитьВсе
    COMMAND_FORM_REFRESH = 100025,         ///< ФормаОбновить
    COMMAND_FORM_PREVIOUS = 100026,        ///< ФормаПредыдущая
    COMMAND_STRING_SET = 100027,           ///< СтрокаУстановить
    COMMAND_RECORD_RESET = 100028,         ///< ЗаписьСбросить
    COMMAND_IF = 100029,                   ///< Если
    COMMAND_ELSE = 100030,                 ///< Иначе
    COMMAND_END_IF = 100031,               ///< КонецЕсли
    COMMAND_COMPONENT_DISABLE = 100032,    ///< КомпонентЗаблокировать
    COMMAND_GET_DATE_TIME = 100033,        ///< ПолучитьДатуВремя
    COMMAND_MESSAGE_EXTENDED = 100034,     ///< СообщениеРасширенное
    COMMAND_STRING_COPY = 100035,          ///< СтрокаКопировать
    COMMAND_RECORD_COUNT = 100036,         ///< КоличествоСтрок
    COMMAND_STRING_SPLIT = 100037,         ///< СтрокаРазобрать
    COMMAND_STRING_LENGTH = 100038,        ///< СтрокаКоличествоСимволов
    COMMAND_BEEP = 100039,                 ///< Гудок
    COMMAND_SORT_ORDER = 100040,           ///< ПорядокСортировки
    COMMAND_RECORD_FIND_EXTENDED = 100041, ///< ЗаписьНайтиРасш
    COMMAND_COLUMN_SUM = 100042,           ///< СуммаСтолбца
    COMMAND_SHOW_KEYBOARD = 100043,        ///< ПоказатьКлавиатуру
    COMMAND_LOOP = 100044,                 ///< Цикл
    COMMAND_BREAK_LOOP = 100045,           ///< ПрерватьЦикл
    COMMAND_END_LOOP = 100046,             ///< КонецЦикла
    COMMAND_SUPPRESS_REFRESH = 100047,     ///< ЗапретитьОбновление
    COMMAND_EXECUTE = 100048,              ///< Выполнить
    COMMAND_RANDOM_NUMBER = 100049,        ///< СлучайноеЧисло
    COMMAND_PROCESS_EVENTS = 100050,       ///< ОбработатьСобытия
    COMMAND_DICTIONARY_EXPORT = 100051,    ///< СправочникВыгрузить
    COMMAND_DICTIONARY_IMPORT = 100052,    ///< СправочникЗагрузить
    COMMAND_BARCODE_PARSE = 100054,        ///< ШтрихкодРазобрать
    COMMAND_TIMER_START = 100055,          ///< ТаймерЗапустить
    COMMAND_TIMER_STOP = 100056,           ///< ТаймерОстановить
    COMMAND_COMPONENT_HIDE = 100057,       ///< КомпонентСкрыть
    COMMAND_SWITCH = 100058,               ///< ЕслиЗначение
    COMMAND_CASE = 100059,                 ///< Равно
    COMMAND_END_CASE = 100060,             ///< КонецРавно
    COMMAND_EVENT_HANDLED = 100061,        ///< СобытиеОбработано
    COMMAND_SHOW_CALCULATOR = 100062,      ///< ПоказатьКалькулятор
    COMMAND_COMPONENT_NEXT = 100063,       ///< КомпонентСледующий
    COMMAND_COMPONENT_PREVIOUS = 100064,   ///< КомпонентПредыдущий
    COMMAND_EXCHANGE_FORM_OPEN = 100065,   ///< ФормаОбменаОткрыть
    COMMAND_RUN_APPLICATION = 100066,      ///< ЗапуститьПриложение
    COMMAND_BARCODE_PARSE_BY_TEMPLATE = 100067, ///< ШтрихкодРазобратьПоШаблону
    COMMAND_STRING_FIND = 100068,               ///< СтрокаНайти
    COMMAND_DICTIONARY_IMPORT_NEVKO = 100070, ///< СправочникЗагрузитьФорматНЕВКО
    COMMAND_FILE_FIND = 100071,               ///< ФайлНайти
    COMMAND_FILE_FIND_NEXT = 100072,        ///< ФайлНайтиДалее
    COMMAND_FILE_DELETE = 100073,           ///< ФайлУдалить
    COMMAND_FILE_RENAME = 100074,           ///< ФайлПереименовать
    COMMAND_FILE_COPY = 100075,             ///< ФайлКопировать
    COMMAND_FILE_EXISTS = 100076,           ///< ФайлСуществует
    COMMAND_MAIL_SEND = 100077,             ///< ПочтаОтправить
    COMMAND_DICTIONARY_SET = 100078,        ///< СправочникУстановить
    COMMAND_PRINTER_CONNECT = 100079,       ///< ПринтерПодключить
    COMMAND_PRINTER_PRINT_FILE = 100080,    ///< ПринтерРаспечатать
    COMMAND_FORM_OPEN_MODAL = 100081,       ///< ФормаОткрытьМодально
    COMMAND_FORM_CLOSE = 100082,            ///< ФормаЗакрыть
    COMMAND_EXCHANGE_CONNECT = 100083,      ///< ОбменУстановить
    COMMAND_EXCHANGE_DISCONNECT = 100084,   ///< ОбменРазорвать
    COMMAND_EXCHANGE_SEND_REQUEST = 100085, ///< ОбменОтправитьЗапрос
    COMMAND_GET_ERROR_TEXT = 100086,        ///< ОшибкаПолучитьОписание
    COMMAND_VIBRATE = 100087,               ///< Вибрация
    COMMAND_PRINTER_PRINT_TEXT = 100088,    ///< ПринтерПечатьСтроки
    COMMAND_PRINTER_PRINT_BARCODE = 100089, ///< ПринтерПечатьШК
    COMMAND_SAVE_DICTIONARIES = 100090, ///< СправочникиСохранитьИзменения
    COMMAND_RECORD_GET_NUMBER = 100092, ///< ЗаписьПолучитьНомер
    COMMAND_MAIL_RECEIVE = 100093,      ///< ПочтаПолучить
    COMMAND_DICTIONARY_MAX_VALUE = 100094, ///< СправочникМаксимальноеЗначение
    COMMAND_DATABASE_DELETE = 100095,        ///< БДУдалить
    COMMAND_REBOOT = 100096,                 ///< Перезагрузка
    COMMAND_GPS_ON = 100097,                 ///< GPSВключить
    COMMAND_GPS_OFF = 100098,                ///< GPSВыключить
    COMMAND_GPS_GET_DATA = 100099,           ///< GPSПолучитьДанные
    COMMAND_GO_TO_OPERATING_SYSTEM = 100100, ///< ПереходОперационнаяСистема
    COMMAND_HTTP_SEND_REQUEST = 100101,      ///< HTTPОтправитьЗапрос
    COMMAND_DICTIONARY_EXPORT_HTTP = 100102, ///< СправочникВыгрузитьHTTP
    COMMAND_DICTIONARY_IMPORT_HTTP = 100103, ///< СправочникЗагрузитьHTTP
    COMMAND_ABORT = 100132,                  ///< Прервать
    COMMAND_BEGIN_ERROR_HANDLING = 100200,   ///< НачатьОбработкуОшибок
    COMMAND_CALL_PROCEDURE = 100201, ///< ВыполнитьПроцедуруПользователя
};

enum CommandFlag : std::uint32_t {
    /// Before it runs, the last error is cleared and the command becomes the error location.
    COMMAND_FLAG_CLEAR_ERROR = 1,
    /// Before it runs, the call is written to the user log.
    COMMAND_FLAG_LOG = 2,
    /// After it, the interpreter leaves the action list.
    COMMAND_FLAG_ENDS_LIST = 4,
};

struct CommandInfo {
    CommandId id;
    QStringView name; ///< Untranslated.
    std::uint32_t flags;
    /// In the order in which the file stores them and the handler asks for them.
    std::initializer_list<ArgumentDescriptor> arguments;
};

inline constexpr std::size_t kCommandCount = 102;

/// Every command, by ascending id. The rows live as long as the program.
[[nodiscard]] std::span<const CommandInfo> CommandTable();

/// Null when no command has the id.
[[nodiscard]] const CommandInfo* FindCommandInfo(int id);

/// False for the commands that only compute, move through or write records, or change what a
/// form shows; true for every other, which may wait for the user, a device, a peer or a long job.
[[nodiscard]] bool CommandMayWait(int id);

} // namespace ks
