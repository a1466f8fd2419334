#include "base/result.h"

#include "base/format.h"

#include <cstdint>
#include <span>

namespace ks {
namespace {

struct ResultTextRow {
    Result code;
    const char16_t* text;
};

// The texts are keys of the translation catalogue: even their misspellings must stay.
constexpr ResultTextRow kResultTexts[] = {
    {RESULT_PREFIX_NOT_FOUND, u"Префикс не найден"},
    {RESULT_BARCODE_NOT_FOUND, u"Штрихкод не найден"},
    {RESULT_CANNOT_CREATE_FLAG_FILE, u"Невозможно создать файл-флаг"},
    {RESULT_VALUE_SET, u"Значение установлено"},
    {RESULT_VALUE_NOT_SET, u"Значение не установлено"},
    {RESULT_FLAG_FILE_NOT_FOUND, u"Файл флаг не найден"},
    {RESULT_FIRST_RECORD_REACHED, u"Была достигнута первая запись"},
    {RESULT_LAST_RECORD_REACHED, u"Была достигнута последняя запись"},
    {RESULT_RECORD_NOT_FOUND, u"Запись не найдена"},
    {RESULT_NEW_FORM_OPENED, u"Открыта новая форма"},
    {RESULT_BREAK_EXECUTED, u"Выполнено 'Прервать()'"},
    {RESULT_NEGATIVE_FILTER_ON_UNSIGNED,
     u"Применение фильтра с отрицательным значением к беззнаковому полю"},
    {RESULT_DICTIONARY_EMPTY, u"Справочник пуст"},
    {RESULT_NOTHING_CHANGED, u"Нет измененных значений"},
    {RESULT_LOWEST_NOTICE, u""},
    {RESULT_COMPONENT_NOT_FOUND, u"Компонент не найден"},
    {RESULT_INVALID_PARAMETER, u"Неверный параметр функции"},
    {RESULT_SHARE_UNAVAILABLE, u"Сетевой ресурс недоступен"},
    {RESULT_CANNOT_DELETE_FILE, u"Невозможно удалить файл"},
    {RESULT_CANNOT_CREATE_FILE, u"Невозможно создать файл"},
    {RESULT_INVALID_COLUMN_MAP, u"Неверная строка соответствий"},
    {RESULT_CANNOT_OPEN_FILE, u"Невозможно открыть файл"},
    {RESULT_WRONG_PASSWORD, u"Неверный пароль"},
    {RESULT_EXCHANGE_INIT_FAILED, u"Ошибка инициализации обмена"},
    {RESULT_NO_START_FORM, u"Не найдена главная форма"},
    {RESULT_FORM_NOT_FOUND, u"Указанная форма не существует"},
    {RESULT_INVALID_DICTIONARY_REFERENCE, u"Указана неверная ссылка на справочник"},
    {RESULT_INVALID_OPERATION_TYPE, u"Неверный тип операции"},
    {RESULT_NO_DICTIONARY_ID, u"Отсутствует корректный идентификатор справочника"},
    {RESULT_NO_COMPONENT_ID, u"Отсутствует корректный идентификатор компонента"},
    {RESULT_NO_DICTIONARY_INDEX, u"Отсутствует корректный индекс справочника"},
    {RESULT_NO_OBJECT_TYPE, u"Отсутствует корректный тип объекта, либо объект не определен"},
    {RESULT_UNKNOWN_OBJECT_TYPE, u"Неизвестный тип объекта или объект не указан"},
    {RESULT_COMPONENT_NOT_BOUND, u"Компонент не связан со справочником"},
    {RESULT_CONSTANT_UNDEFINED, u"Значение константы не определено"},
    {RESULT_INVALID_FIELD_TYPE, u"БД: неверный тип данных поля"},
    {RESULT_DATABASE_LOCKED, u"БД заблокирована другой операцией"},
    {RESULT_DATABASE_IN_EXCHANGE, u"Нельзя удалить БД в стостоянии обмена"},
    {RESULT_DATABASE_INIT_FAILED, u"Ошибка инициализации БД"},
    {RESULT_CANNOT_GET_VALUE, u"Невозможно получить значение. Объект не найден"},
    {RESULT_CANNOT_SET_VALUE, u"Невозможно установить значение. Объект не найден"},
    {RESULT_NEGATIVE_AUTOINCREMENT, u"Запись отрицательного числа в автоинкрементное поле"},
    {RESULT_QUERY_NOT_OPEN, u"Запрос не открыт"},
    {RESULT_NOT_A_QUERY, u"Данный объект не является запросом"},
    {RESULT_TABLE_LOCKED,
     u"Таблица заблокирована. Возможно, открыт запрос, использующий поля данной таблицы"},
    {RESULT_CANNOT_OPEN_DATABASE,
     u"Невозможно открыть файл базы, возможно, недостаточно свободного места"},
    {RESULT_NOT_APPLICABLE_TO_QUERY, u"Данное действие неприменимо к запросу"},
    {RESULT_NO_CREDENTIALS, u"Не задано имя пользователя и пароль"},
    {RESULT_CANNOT_DELETE_FLAG_FILE, u"Невозможно удалить файл-флаг"},
    {RESULT_CANNOT_CREATE_EXPORT_FILE, u"Невозможно создать файл для выгрузки"},
    {RESULT_NO_DICTIONARIES_TO_LOAD, u"Не определены справочники для загрузки"},
    {RESULT_SILENT_FILE_ERROR, u""},
    {RESULT_FILE_UNAVAILABLE, u"Файл не найден или недоступен"},
    {RESULT_FILE_PATH_NOT_FOUND, u"Не найден путь к указанному файлу"},
    {RESULT_COPY_ONTO_ITSELF, u"Невозможно скопировать файл самого в себя"},
    {RESULT_NO_ATTACHMENTS, u"Нет файлов для вложения"},
    {RESULT_OUT_OF_MEMORY, u"Недостаточно памяти"},
    {RESULT_INVALID_FILE_NAME, u"Недопустимое имя файла"},
    {RESULT_UPDATE_FORBIDDEN, u"Обновление запрещено"},
    {RESULT_DICTIONARY_WITHOUT_FIELDS, u"Один или несколько справочников не содержат полей!"},
    {RESULT_PRINTER_LINK_LOST, u"Связь с принтером утеряна"},
    {RESULT_PRINTER_NOT_CONNECTED, u"Связь с принтером не установлена"},
    {RESULT_NO_TARGET_OBJECT, u"Не задан ни один объект-приемник"},
    {RESULT_SUBSTITUTION_LIMIT, u"Превышен лимит %vid(возможно зацикливание)"},
    {RESULT_TARGET_FORM_NOT_FOUND, u"Указанная форма не существует"},
    {RESULT_FORM_ALREADY_MODAL, u"Нельзя открыть открытую модально форму"},
    {RESULT_FORM_NOT_CLOSED, u"Нельзя модально открыть форму, которая не закрыта"},
    {RESULT_NON_MODAL_FROM_MODAL, u"Нельзя открывать формы не модально из модально открытой формы"},
    {RESULT_INVALID_CONTROL_STRUCTURE,
     u"Недопустимая очередность действий (некорректная управляющая структура)"},
    {RESULT_PRINT_FAILED, u"Ошибка при печати"},
    {RESULT_SILENT_ERROR, u""},
    {RESULT_NO_FREE_SPACE, u"Недостаточно свободного места"},
    {RESULT_NO_SUCH_DICTIONARY, u"Обращение к несуществующему справочнику"},
    {RESULT_NO_SUCH_FIELD, u"Обращение к несуществующему полю справочника"},
    {RESULT_SORT_FIELD_NOT_INDEXED, u"Невозможно установить сортировку по неиндексированному полю"},
    {RESULT_CANNOT_SORT_BY_KEY, u"Невозможно установить сортировку по совокупности ключевых полей"},
    {RESULT_NO_CURRENT_RECORD, u"Не определена текущая запись"},
    {RESULT_NOT_UNIQUE, u"Данные не уникальны"},
    {RESULT_INVALID_VALUE, u"Недопустимое значение"},
    {RESULT_READ_ONLY, u"ERR_READ_ONLY"},
    {RESULT_FILTER_FIELD_NOT_INDEXED, u"Невозможно установить фильтр. Поле не индексированное"},
    {RESULT_PARTIAL_FILTER_NEEDS_TEXT,
     u"Невозможно установить фильтр на частичное соответствие для нестрокового поля"},
    {RESULT_CONTAINS_FILTER_NEEDS_TEXT,
     u"Невозможно установить фильтр на вхождение для нестрокового поля"},
    {RESULT_INVALID_SEARCH_STRUCT, u"ERR_INVALID_SEARCH_STRUCT"},
    {RESULT_NO_MORE_RECORDS, u"ERR_NO_MORE_RECORDS"},
    {RESULT_NO_KEY_FIELDS, u"В справочнике нет ключевых полей"},
    {RESULT_DATABASE_NOT_INITIALIZED, u"Не инициализирована БД"},
    {RESULT_INVALID_DATABASE_STRUCTURE, u"Неверная структура БД"},
    {RESULT_DATABASE_FILE_ERROR, u"Ошибка в файле базы данных"},
    {RESULT_CANNOT_OPEN_PORT, u"ERR_UNABLEOPENPORT"},
    {RESULT_CANNOT_CONFIGURE_PORT, u"ERR_UNABLECONFIGUREPORT"},
    {RESULT_CANNOT_SET_PORT_TIMEOUTS, u"ERR_UNABLESETTIMEOUTS"},
    {RESULT_NO_BLUETOOTH_MODULE, u"Модуль Bluetooth не подключен"},
    {RESULT_INVALID_CONFIG_FORMAT, u"Неверный формат файла конфигурации"},
    {RESULT_INVALID_CONFIG_CHECKSUM, u"Неверная контрольная сумма файла конфигурации"},
    {RESULT_CANNOT_CONNECT, u"Не удалось под-ся к серверу"},
    {RESULT_NO_DEVICE_CHOSEN, u"Не выбрано устройство"},
    {RESULT_BT_INITIALIZE_FAILED, u"Ошибка BTLibInitialize"},
    {RESULT_BT_DEFAULT_DEVICE_FAILED, u"Ошибка BTLib_GetDefaultDeviceInfo"},
    {RESULT_BT_SELECT_DEVICE_FAILED, u"Ошибка BTLib_SelectDevice"},
    {RESULT_BT_SET_PASSKEY_FAILED, u"Ошибка BTLib_SetPassKey"},
    {RESULT_PORT_UNAVAILABLE, u"Порт недоступен"},
    {RESULT_PORT_BUSY, u"Порт занят"},
    {RESULT_LINK_TIMEOUT, u"Время ожидания истекло"},
    {RESULT_NEEDS_NEW_PROTOCOL,
     u"Данная функция работает только при использовании нового протокола обмена"},
    {RESULT_EXCHANGE_NOT_STARTED, u"Обмен не включен"},
    {RESULT_REQUEST_ANSWERED_BY_REQUEST, u"В ответ на запрос был прислан запрос"},
    {RESULT_REPLY_TIMEOUT, u"Истекло время ожидания ответа"},
    {RESULT_EXCHANGE_ACTIVE, u"Терминал находится в активном обмене. Запрос невозможен"},
    {RESULT_UNKNOWN_REPLY, u"На запрос получен неизвестный ответ"},
    {RESULT_INVALID_REPLY, u"На запрос получен недопустимый ответ"},
    {RESULT_NO_PC_EVENT_HANDLER, u"Для данного события не зарегистрирован обработчик"},
    {RESULT_EXCHANGE_BLOCKING, u"Обмен в стадии выполнения блокирующей операции"},
    {RESULT_BT_INQUIRY_FAILED, u"Ошибка BTLib_Inquiry"},
    {RESULT_BT_DEVICE_INFO_FAILED, u"Ошибка BTLib_GetDeviceInfo"},
    {RESULT_BT_NEEDS_REBOOT,
     u"Ошибка при инициализации Bluetooth модуля. Требуется перезагрузить терминал"},
    {RESULT_BT_CANNOT_SWITCH_ON,
     u"Невозможно включить Bluetooth. Возможно он используется другой программой"},
    {RESULT_PORT_IN_USE_OR_MISSING,
     u"Не могу открыть порт. Возможно он используется другой программой или не существует"},
    {RESULT_EXCHANGE_STARTED_BY_PC, u"Обмен инициализирован со стороны ПК"},
    {RESULT_PC_EVENT_WRONG_SEQUENCE,
     u"Неверная последовательность операций при обработке события на ПК"},
    {RESULT_PC_EVENT_UNKNOWN_ERROR, u"Неизвестная ошибка при обработке события на ПК"},
    {RESULT_SOCKET_CLOSED, u"вызов recv возвратил 0 байт"},
    {RESULT_SOCKET_IOCTL_FAILED, u"вызов ioctl вернул ошибку"},
    {RESULT_ARCHIVE_CREATE_FAILED, u"Ошибка создания архива"},
    {RESULT_ARCHIVE_EXTRACT_FAILED, u"Ошибка распаковки архива"},
    {RESULT_FORMULA_UNKNOWN_OPERATION, u"Неизвестный код операции в формуле"},
    {RESULT_FORMULA_TOO_FEW_ARGUMENTS, u"Недостаточное число аргументов у функции/операции"},
    {RESULT_FORMULA_TOO_MANY_ARGUMENTS, u"Слишком много аргументов у функции/операции"},
    {RESULT_FORMULA_STACK_EMPTY, u"Стэк аргументов пуст - ошибка вычисления формулы"},
    {RESULT_FORMULA_NO_RESULT, u"Невозможно получить результат вычисления формулы"},
    {RESULT_FORMULA_PARSE_ERROR, u"Ошибка разбора формулы"},
    {RESULT_FORMULA_NOT_FOUND, u"Указанная формула не найдена"},
    {RESULT_VARIABLE_PARSE_ERROR, u"Ошибка разбора переменной"},
    {RESULT_PROCEDURE_PARSE_ERROR, u"Ошибка разбора процедуры"},
    {RESULT_GPS_START_FAILED, u"Ошибка включения GPS"},
    {RESULT_GPS_NOT_STARTED, u"GPS не включен"},
    {RESULT_GPS_NO_DATA, u"GPS не удалось получить GPS данные"},
    {RESULT_WAIT_TIMEOUT, u"Истекло время ожидания"},
    {RESULT_WAIT_ABORTED, u"Ожидание прервано пользователем"},
    {RESULT_NO_FORM_WINDOW, u"Фатальная ошибка: окно для данной формы не существует"},
    {RESULT_NO_COMPONENT_WINDOW, u"Фатальная ошибка: окно для данного компонента не существует"},
    {RESULT_FATAL_ERROR, u"Фатальная ошибка: обратитесь к разработчику"},
    {RESULT_FATAL_DATABASE_ERROR, u"Ошибка базы данных -50005"},
    {RESULT_SECOND_AUTOINCREMENT_FIELD,
     u"В справочнике не может быть более одного автоинкрементного поля"},
};

// These take precedence over the platform's own texts.
constexpr ResultTextRow kSystemErrorTexts[] = {
    {2, u"Не удается найти указанный файл"},
    {3, u"Указанный путь не найден"},
    {4, u"Не удается открыть файл"},
    {5, u"Отказано в доступе(возможно путь задан неверно)"},
    {6, u"Невозможно открыть файл"},
    {32, u"Файл занят другим процессом"},
    {51, u"Невозможно найти сетевой путь. Убедитесь, что сетевой путь указан верно, а конечный "
         u"компьютер включен и не занят. Если система вновь не сможет найти путь, обратитесь к "
         u"сетевому администратору."},
    {53, u"Сетевой путь не найден"},
    {54, u"Сеть занята"},
    {55, u"Сетевой ресурс или устройство более недоступно."},
    {65, u"Нет доступа к сети"},
    {67, u"Не найдено сетевое имя"},
    {80, u"Файл уже существует"},
    {82, u"Не удается создать файл или папку"},
    {87, u"Параметр задан неверно"},
    {112, u"Недостаточно места на диске"},
    {123, u"Синтаксическая ошибка в имени файла или папки"},
    {183, u"Файл уже существует"},
    {193, u"Указанный файл не является приложением"},
    {1214, u"Неверный формат сетевого имени"},
    {1222, u"Сеть отсутствует или не запущена"},
    {2404, u"Устройство используется одним из активных процессов и не может быть отключено"},
    {10050, u"Операция на сокете обнаружила отключение сети"},
    {10051, u"Сделана попытка выполнить операцию на сокете при отключенной сети"},
    {10052, u"Подключение было разорвано из-за ошибки во время выполнения операции"},
    {10053, u"Программа на вашем хост-компьютере разорвала установленное подключение"},
    {10061, u"Подключение не установлено, т.к. конечный компьютер отверг запрос на подключение"},
};

const char16_t* FindText(std::span<const ResultTextRow> rows, int64_t code) {
    for (const ResultTextRow& row : rows) {
        if (row.code == code)
            return row.text;
    }
    return nullptr;
}

} // namespace

QString ResultText(int64_t result) {
    if (result < RESULT_OK) {
        const char16_t* text = FindText(kResultTexts, result);
        return QString::fromUtf16(text ? text : u"Неизвестная ошибка");
    }
    const auto error = static_cast<uint32_t>(result);
    const char16_t* text = FindText(kSystemErrorTexts, error);
    if (!text && error <= INT32_MAX)
        text = platform::SystemErrorText(static_cast<SystemError>(error));
    return text ? Format(u"[%u] %s", error, text) : Format(u"Ошибка[%u]", error);
}

} // namespace ks
