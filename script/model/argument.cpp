#include "script/model/argument.h"

#include "platform/literals.h"

#include <utility>

namespace ks {
namespace {

using enum ArgumentKind;

struct ChoiceName {
    ArgumentKind kind;
    int value;
    QStringView name;
};

// Some names mix the Latin X, A, B and M in among the Cyrillic letters. Logs and translation
// catalogues in the field have them so.
constexpr ChoiceName kChoiceNames[] = {
    {SoundType, 0, u"Внимание!"},
    {SoundType, 1, u"Ошибка!"},
    {SoundType, 2, u"Инициализация"},
    {SoundType, 3, u"Тревога!"},
    {SoundType, 4, u"Подтверждение"},
    {SoundType, 5, u"ОК"},
    {Operation, 0, u"+"},
    {Operation, 1, u"+"},
    {Operation, 2, u"-"},
    {Operation, 3, u"*"},
    {Operation, 4, u"/"},
    {FilterType, 0, u"X == A"},
    {FilterType, 1, u"X начинается с A"},
    {FilterType, 2, u"X != A"},
    {FilterType, 3, u"X содержит A"},
    {Comparison, 0, u">="},
    {Comparison, 1, u"<="},
    {Comparison, 2, u">"},
    {Comparison, 3, u"<"},
    {Comparison, 4, u"=="},
    {Comparison, 5, u"!="},
    {Comparison, 6, u"&"},
    {DataType, 0, u"Целые числа"},
    {DataType, 1, u"Вещественные числа"},
    {DataType, 2, u"Строки"},
    {DataType, 3, u"Дата/Время"},
    {DateFormat, 0, u"ДД#MM#ГГГГ"},
    {DateFormat, 1, u"ДД#ММ#ГГ"},
    {DateFormat, 2, u"ГГ#ММ#ДД"},
    {DateFormat, 3, u"ДД#МММ#ГГ"},
    {DateFormat, 4, u"ДД#МММ#ГГГГ"},
    {DateFormat, 5, u"ДД#М#ГГГГ"},
    {DateFormat, 6, u"ЧЧ$ММ"},
    {DateFormat, 7, u"ЧЧ$ММ$СС"},
    {DateFormat, 8, u"ДД#MM#ГГГГ ЧЧ$ММ"},
    {DateFormat, 9, u"ДД#MM#ГГ ЧЧ$ММ"},
    {DateFormat, 10, u"ДД#MMМ#ГГГГ ЧЧ$ММ"},
    {DateFormat, 11, u"ДД#M#ГГГГ ЧЧ$ММ"},
    {DateFormat, 12, u"Настройки терминала"},
    {Availability, 0, u"Доступен"},
    {Availability, 1, u"Недоступен"},
    {Icon, 0, u"Информация"},
    {Icon, 1, u"Подтверждение"},
    {Icon, 2, u"Предупреждение"},
    {Icon, 3, u"Ошибка"},
    {Icon, 4, u"Без иконки"},
    {SearchDirection, 0, u"с начала"},
    {SearchDirection, 1, u"с конца"},
    {KeyboardAction, 0, u"Показать"},
    {KeyboardAction, 1, u"Скрыть"},
    {KeyboardAction, 3, u"Инвертировать"},
    {LoopType, 0, u"По справочнику"},
    {LoopType, 1, u"От A до B"},
    {LoopType, 2, u"Делать, пока A > 0"},
    {LoopType, 3, u"Пока A > 0, делать"},
    {WriteMode, 0, u"Перезаписать файл"},
    {WriteMode, 1, u"Дописать в файл"},
    {Visibility, 0, u"Видим"},
    {Visibility, 1, u"Скрыт"},
    {YesNo, 0, u"Да"},
    {YesNo, 1, u"Нет"},
    {Consider, 0, u"Учитывать"},
    {Consider, 1, u"Не учитывать"},
    {ConnectAction, 0, u"Установить"},
    {ConnectAction, 1, u"Разорвать"},
    {BlockingMode, 0, u"Блокирующий"},
    {BlockingMode, 1, u"Не блокирующий"},
    {Alignment, 0, u"По левому краю"},
    {Alignment, 1, u"По центру"},
    {Alignment, 2, u"По правому краю"},
    {BarcodeType, 0, u"UPCA"},
    {BarcodeType, 1, u"EAN13"},
    {BarcodeType, 2, u"EAN8"},
    {BarcodeType, 3, u"CODE39"},
    {BarcodeType, 4, u"ITF"},
    {BarcodeType, 5, u"CODABAR"},
    {BarcodeType, 6, u"CODE93"},
    {BarcodeType, 7, u"CODE128"},
    {BarcodeWidth, 0, u"Уменьшенная"},
    {BarcodeWidth, 1, u"Нормальная"},
    {BarcodeWidth, 2, u"Увеличенная"},
    {BarcodeWidth, 3, u"Большая"},
    {BarcodeWidth, 4, u"Максимальная"},
    {RebootType, 0, u"Горячая"},
    {HttpMethod, 0, u"Get"},
    {HttpMethod, 1, u"Post"},
};

QString NameOfChoice(ArgumentKind kind, int value) {
    for (const ChoiceName& row : kChoiceNames) {
        if (row.kind == kind && row.value == value)
            return row.name.toString();
    }
    return u"<описание недоступно>"_s;
}

} // namespace

void CArgument::SetTextValue(QString text) {
    m_textValue = std::move(text);
}

void CArgument::SetOperand(COperand operand) {
    m_operand = std::move(operand);
}

QString CArgument::GetDisplayText(const OperandDescriber& describe) const {
    const auto describeObject = [&](OperandKind kind) {
        return describe(COperand(kind, m_intValue), false);
    };
    switch (GetKind()) {
    case Integer: return QString::number(m_intValue);
    case Text: return u'\'' + m_textValue + u'\'';
    case Expression: return describe(m_operand, true);
    case DictionaryRef: return describeObject(OperandKind::Dictionary);
    case ComponentRef: return describeObject(OperandKind::Component);
    case FormRef: return describeObject(OperandKind::Form);
    case VariableRef: return describeObject(OperandKind::Variable);
    default: return NameOfChoice(GetKind(), m_intValue);
    }
}

} // namespace ks
