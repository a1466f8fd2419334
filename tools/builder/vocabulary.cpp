#include "tools/builder/vocabulary.h"

#include <optional>
#include <span>
#include <stdexcept>
#include <string>

namespace ks::builder::vocabulary {
namespace {

constexpr Command kCommands[] = {
    {100001, "ЗаписьДобавить", "id"},
    {100002, "ЗаписьРедактировать", "id"},
    {100003, "ЗаписьДобавитьИлиРедактировать", "id"},
    {100004, "ЗаписьУдалить", "id"},
    {100005, "ЗаписьСледующая", "id"},
    {100006, "ЗаписьПредыдущая", "id"},
    {100007, "ЗаписьПервая", "id"},
    {100008, "ЗаписьПоследняя", "id"},
    {100009, "ЗаписьНайти", "id"},
    {100010, "ФормаОткрыть", "id"},
    {100011, "ФормаОчистить", "id"},
    {100012, "Сообщение", "t"},
    {100013, "Звук", "sound"},
    {100014, "ПереходГлавноеМеню", ""},
    {100015, "ПереходСистемноеМеню", ""},
    {100017, "ФокусУстановить", "id"},
    {100018, "Вычислить", "e operation e e"},
    {100019, "ПамятьПолучить", "id e"},
    {100020, "ПамятьУстановить", "id e"},
    {100021, "ШтрхкодНайти", "id e e e e e e e e"},
    {100022, "ФильтрУстановить", "e e filter"},
    {100023, "ФильтрСнять", "id"},
    {100024, "ЗаписьУдалитьВсе", "id"},
    {100025, "ФормаОбновить", "id"},
    {100026, "ФормаПредыдущая", ""},
    {100027, "СтрокаУстановить", "e t"},
    {100028, "ЗаписьСбросить", "id"},
    {100029, "Если", "comparison type e e"},
    {100030, "Иначе", ""},
    {100031, "КонецЕсли", ""},
    {100032, "КомпонентЗаблокировать", "id availability"},
    {100033, "ПолучитьДатуВремя", "e date t t"},
    {100034, "СообщениеРасширенное", "t t t icon n id"},
    {100035, "СтрокаКопировать", "e e"},
    {100036, "КоличествоСтрок", "id e"},
    {100037, "СтрокаРазобрать", "e direction e e e e"},
    {100038, "СтрокаКоличествоСимволов", "e e"},
    {100039, "Гудок", "n n n"},
    {100040, "ПорядокСортировки", "e"},
    {100041, "ЗаписьНайтиРасш", "id id"},
    {100042, "СуммаСтолбца", "e e"},
    {100043, "ПоказатьКлавиатуру", "keyboard"},
    {100044, "Цикл", "loop id e e e"},
    {100045, "ПрерватьЦикл", ""},
    {100046, "КонецЦикла", ""},
    {100047, "ЗапретитьОбновление", ""},
    {100048, "Выполнить", "e"},
    {100049, "СлучайноеЧисло", "e e"},
    {100050, "ОбработатьСобытия", ""},
    {100051, "СправочникВыгрузить", "id e e e e yesNo"},
    {100052, "СправочникЗагрузить", "id e e e e e e"},
    {100054, "ШтрихкодРазобрать", "e e e e e e e e e"},
    {100055, "ТаймерЗапустить", "e e e"},
    {100056, "ТаймерОстановить", "e"},
    {100057, "КомпонентСкрыть", "id visibility"},
    {100058, "ЕслиЗначение", "e"},
    {100059, "Равно", "e"},
    {100060, "КонецРавно", ""},
    {100061, "СобытиеОбработано", ""},
    {100062, "ПоказатьКалькулятор", "e e"},
    {100063, "КомпонентСледующий", ""},
    {100064, "КомпонентПредыдущий", ""},
    {100065, "ФормаОбменаОткрыть", ""},
    {100066, "ЗапуститьПриложение", "t t"},
    {100067, "ШтрихкодРазобратьПоШаблону", "e e e e e e e e e"},
    {100068, "СтрокаНайти", "e e direction e e"},
    {100070, "СправочникЗагрузитьФорматНЕВКО", "e e id t id t yesNo consider yesNo"},
    {100071, "ФайлНайти", "e e e"},
    {100072, "ФайлНайтиДалее", "e e"},
    {100073, "ФайлУдалить", "e"},
    {100074, "ФайлПереименовать", "e e yesNo"},
    {100075, "ФайлКопировать", "e e yesNo"},
    {100076, "ФайлСуществует", "e e"},
    {100077, "ПочтаОтправить", "e e e e e"},
    {100078, "СправочникУстановить", "e e"},
    {100079, "ПринтерПодключить", "connect"},
    {100080, "ПринтерРаспечатать", "e"},
    {100081, "ФормаОткрытьМодально", "id"},
    {100082, "ФормаЗакрыть", ""},
    {100083, "ОбменУстановить", "blocking e"},
    {100084, "ОбменРазорвать", ""},
    {100085, "ОбменОтправитьЗапрос", "e e e e e e"},
    {100086, "ОшибкаПолучитьОписание", "e e"},
    {100087, "Вибрация", "e"},
    {100088, "ПринтерПечатьСтроки", "e alignment e"},
    {100089, "ПринтерПечатьШК", "e barcode alignment width e"},
    {100090, "СправочникиСохранитьИзменения", ""},
    {100092, "ЗаписьПолучитьНомер", "id e"},
    {100093, "ПочтаПолучить", "e e e e"},
    {100094, "СправочникМаксимальноеЗначение", "e e"},
    {100095, "БДУдалить", ""},
    {100096, "Перезагрузка", "reboot"},
    {100097, "GPSВключить", ""},
    {100098, "GPSВыключить", ""},
    {100099, "GPSПолучитьДанные", "e yesNo e e e"},
    {100100, "ПереходОперационнаяСистема", ""},
    {100101, "HTTPОтправитьЗапрос", "e method e e e e e"},
    {100102, "СправочникВыгрузитьHTTP", "id e e e e e e"},
    {100103, "СправочникЗагрузитьHTTP", "id e e e e e e"},
    {100132, "Прервать", ""},
    {100200, "НачатьОбработкуОшибок", ""},
    {100201, "ВыполнитьПроцедуруПользователя", ""},
};

constexpr Event kEvents[] = {
    {50, "ПриПоискеУспешном", 12504},
    {51, "ПриПоискеНеудачном", 12505},
    {52, "ПриСканировании", 12501},
    {53, "ПриСканированииНеудачном", 12503},
    {54, "ПриСканированииДоРазбора", 12502},
    {55, "ПриВходе", 12506},
    {56, "ПриВыходе", 12507},
    {57, "ПриНажатии", 12509},
    {58, "ПриИзменении", 12508},
    {61, "ПриДвойномЩелчке", 12510},
    {62, "ПриОтрисовкеСтроки", 12511},
    {63, "ПриИзмененииСостоянияОбмена", 12512},
    {64, "ПриИзмененииДоступныхСерверов", 12513},
    {65, "ПриИзмененииСостоянияБатареи", 12514},
    {75, "ПриОткрытии", 11501},
    {76, "ПриЗакрытии", 11502},
    {78, "ПриИнициализации", 11503},
    {79, "ПриНажатииКнопки", 11515},
};

// In the lists below a name's position is its number; an empty name is a number that is not used.

struct Choice {
    std::string_view name;
    std::string_view values;
};

constexpr Choice kChoices[] = {
    {"sound", "Внимание!;Ошибка!;Инициализация;Тревога!;Подтверждение;ОК"},
    {"operation", "+;||;-;*;/"},
    {"filter", "X == A;X начинается с A;X != A;X содержит A"},
    {"comparison", ">=;<=;>;<;==;!=;&"},
    {"type", "Целые числа;Вещественные числа;Строки;Дата/Время"},
    {"date", "ДД#MM#ГГГГ;ДД#ММ#ГГ;ГГ#ММ#ДД;ДД#МММ#ГГ;ДД#МММ#ГГГГ;ДД#М#ГГГГ;ЧЧ$ММ;ЧЧ$ММ$СС;"
             "ДД#MM#ГГГГ ЧЧ$ММ;ДД#MM#ГГ ЧЧ$ММ;ДД#MMМ#ГГГГ ЧЧ$ММ;ДД#M#ГГГГ ЧЧ$ММ;"
             "Настройки терминала"},
    {"availability", "Доступен;Недоступен"},
    {"icon", "Информация;Подтверждение;Предупреждение;Ошибка;Без иконки"},
    {"direction", "с начала;с конца"},
    {"keyboard", "Показать;Скрыть;;Инвертировать"},
    {"loop", "По справочнику;От A до B;Делать, пока A > 0;Пока A > 0, делать"},
    {"visibility", "Видим;Скрыт"},
    {"yesNo", "Да;Нет"},
    {"consider", "Учитывать;Не учитывать"},
    {"connect", "Установить;Разорвать"},
    {"blocking", "Блокирующий;Не блокирующий"},
    {"alignment", "По левому краю;По центру;По правому краю"},
    {"barcode", "UPCA;EAN13;EAN8;CODE39;ITF;CODABAR;CODE93;CODE128"},
    {"width", "Уменьшенная;Нормальная;Увеличенная;Большая;Максимальная"},
    {"reboot", "Горячая"},
    {"method", "Get;Post"},
};

constexpr int kValueFunction = -1;
constexpr int kFirstNamedFunction = 200000;
constexpr std::string_view kOperators = ";+;-;*;/;neg;;;;;==;!=;>;>=;<;<=;and;or;not;&;|;~;^;<<;>>";
constexpr std::string_view kNamedFunctions =
    "pow;exp;ln;lg;log;sin;cos;tan;cot;asin;acos;atan;acot;min;max;trunc;ceil;floor;round;"
    "roundEven;roundTo;roundToEven;pi;e;abs;length;mid;concat;find;replace;compare;trimLeft;"
    "trimRight;trim;format;upper;lower;char;code";

constexpr std::string_view kSystemVariables =
    "КодОшибки;ТекстОшибки;НажатаяКлавиша;РежимКлавиатуры;АктивныйКомпонент;"
    "СосканированноеЗначение;ДесятичныхЗнаковДробнойЧасти;СостояниеОбмена";
constexpr std::string_view kSystemConstants =
    "АппаратнаяКлавиша;РежимКлавиатуры;DeviceID;;СостояниеОбмена;ПутьБД;ОсновнаяВерсия;"
    "ПромежуточнаяВерсия;ВерсияРелиза;ВерсияСборки";

[[noreturn]] void ThrowUnknown(std::string_view name, std::string_view among) {
    throw std::invalid_argument('"' + std::string(name) + "\" is not among " + std::string(among));
}

template <typename Row>
const Row& FindRow(std::span<const Row> rows, std::string_view name, std::string_view what) {
    for (const Row& row : rows) {
        if (row.name == name)
            return row;
    }
    ThrowUnknown(name, what);
}

std::optional<int> FindInList(std::string_view list, std::string_view name) {
    for (int position = 0; !name.empty(); ++position) {
        const size_t end = list.find(';');
        if (list.substr(0, end) == name)
            return position;
        if (end == std::string_view::npos)
            break;
        list.remove_prefix(end + 1);
    }
    return std::nullopt;
}

int PositionInList(std::string_view list, std::string_view name) {
    if (const std::optional<int> position = FindInList(list, name))
        return *position;
    ThrowUnknown(name, list);
}

} // namespace

const Command& FindCommand(std::string_view name) {
    return FindRow<Command>(kCommands, name, "the commands");
}

const Event& FindEvent(std::string_view name) {
    return FindRow<Event>(kEvents, name, "the events");
}

int ChoiceValue(std::string_view kind, std::string_view name) {
    return PositionInList(FindRow<Choice>(kChoices, kind, "the kinds of choice").values, name);
}

int FunctionId(std::string_view name) {
    if (name == "value")
        return kValueFunction;
    if (const std::optional<int> id = FindInList(kOperators, name))
        return *id;
    return kFirstNamedFunction + PositionInList(kNamedFunctions, name);
}

int SystemVariableId(std::string_view name) {
    return PositionInList(kSystemVariables, name);
}

int SystemConstantId(std::string_view name) {
    return PositionInList(kSystemConstants, name);
}

} // namespace ks::builder::vocabulary
