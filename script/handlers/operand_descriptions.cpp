// Operands as the user log and error messages show them.

#include "shell/runtime_view.h"

#include "base/translate.h"
#include "comm/net/url.h"
#include "data/db/locked_database.h"
#include "forms/model/form.h"
#include "platform/literals.h"
#include "script/formula/formula.h"
#include "script/handlers/properties.h"
#include "script/handlers/system_values.h"

#include <QScopedValueRollback>

#include <optional>

namespace ks {
namespace {

constexpr uint32_t kColorBits = 0xFFFFFF;
/// The one system value whose name is no Russian word, and so no key of the catalogue.
constexpr QStringView kUntranslatedName = u"DeviceID";

QString Bracketed(QStringView text) {
    return u'<' + Translate(text) + u'>';
}

class CDescription {
public:
    CDescription(CRuntimeView& view, const COperand& operand, bool withValue)
        : m_view(view), m_configuration(view.GetConfiguration()), m_operand(operand),
          m_withValue(withValue), m_id(operand.GetId()), m_index(operand.GetIndex()),
          m_kind(Translate(OperandKindName(operand.GetKind()))) {}

    QString OfEventParameter(const EventParameterInfo* parameter) const {
        if (!parameter)
            return Bracketed(u"ошибка получения описания");
        QString head = Format(u"%s('%s')", Translate(u"ЛкПрм"), Translate(parameter->name));
        if (!m_withValue)
            return head;
        const std::optional<QString> value = Read();
        return Format(u"%s[value='%s']", head, value ? *value : Translate(ResultText(ErrorCode())));
    }

    QString OfObject() const {
        if (m_operand.IsConstant())
            return Format(u"'%s'", MaskUrlPassword(m_operand.GetName()));
        switch (m_operand.GetKind()) {
        case OperandKind::Component: return OfComponent();
        case OperandKind::Variable: return OfVariable();
        case OperandKind::DictionaryField: return OfField();
        case OperandKind::Macro: return OfMacro();
        case OperandKind::Form: return OfForm();
        case OperandKind::SystemConstant:
            return OfSystemValue(u"Неизвестный тип системной константы");
        case OperandKind::SystemVariable:
            return OfSystemValue(u"Неизвестный тип системной переменной");
        case OperandKind::Formula: return OfFormula();
        case OperandKind::Font: return OfFont();
        case OperandKind::Color: return Format(u"%s('')[color=%06X]", m_kind, m_id & kColorBits);
        case OperandKind::Dictionary: return OfDictionary();
        case OperandKind::None: return Format(u"<%s(-1)>", Translate(u"объект не задан"));
        default:
            return Format(u"<%s(%d)>", Translate(u"неизвестный тип объекта"), m_operand.GetKind());
        }
    }

private:
    QString OfComponent() const {
        if (!m_view.GetCurrentForm())
            return Format(u"%s(id=%d, %s)", m_kind, m_id,
                          Translate(u"текущая форма не определена"));
        const CComponent* component = m_view.FindComponent(m_id);
        if (!component) {
            return Format(u"%s(%s id=%d %s)", m_kind, Translate(u"компонент"), m_id,
                          Translate(u"не найден"));
        }

        QString details;
        switch (component->GetType()) {
        case ComponentType::Label:
        case ComponentType::Edit:
        case ComponentType::DateTime: details = ComponentValue(*component); break;
        case ComponentType::Button:
        case ComponentType::CheckBox:
            details = Format(u", caption='%s'%s", component->Properties().text,
                             ComponentValue(*component));
            break;
        case ComponentType::List:
            details = Format(u", idx=%d%s", m_index, ComponentValue(*component));
            break;
        case ComponentType::Table:
        case ComponentType::Picture: break;
        default:
            return Format(u"%s(id=%d, type=%s(%d))", m_kind, m_id, Translate(u"неизвестный тип"),
                          component->GetType());
        }
        const QStringView valueName = FindComponentEvent(m_index);
        return Format(u"%s('%s')[id=%d%s]%s", Translate(component->GetTypeName()),
                      component->GetName(), m_id, details,
                      valueName.isEmpty() ? QString() : Translate(valueName));
    }

    QString ComponentValue(const CComponent& component) const {
        if (!m_withValue)
            return {};
        if (component.IsPassword())
            return u", value='***'"_s;
        const std::optional<QString> value = Read();
        return value ? Format(u", value='%s'", *value) : Format(u", value=<err=%d>", ErrorCode());
    }

    QString OfVariable() const {
        const CVariable* variable = m_configuration.GetVariables().Find(m_id);
        const QString value =
            m_withValue
                ? Format(u", value='%s'", variable ? MaskUrlPassword(variable->value) : QString())
                : QString();
        return variable ? Format(u"%s('%s')[id=%d%s]", m_kind, variable->name, m_id, value)
                        : Missing(u"не найдена", value);
    }

    QString OfField() const {
        const CDictTableDesc* table = m_configuration.GetDictStructures().FindTableById(m_id);
        if (!table)
            return Missing(u"справочник не найден", Format(u", idx=%d ", m_index));

        // The two numbers after the fields are the choices of ПорядокСортировки.
        const CDictFieldDesc* field = table->GetField(m_index);
        const int count = table->GetFieldCount();
        const QString name = field                  ? field->name
                             : m_index == count     ? Bracketed(u"БезСортировки")
                             : m_index == count + 1 ? Bracketed(u"ПоКлючевымПолям")
                                                    : Bracketed(u"Нет поля в справ.");
        const QString value =
            field && m_withValue ? Format(u"%s, %s", CursorState(), Value()) : QString();
        return Format(u"%s('%s.%s')[id=%d, idx=%d%s]", m_kind, table->name, name, m_id, m_index,
                      value);
    }

    QString OfDictionary() const {
        const CDictTableDesc* table = m_configuration.GetDictStructures().FindTableById(m_id);
        if (!table)
            return Missing(u"справочник не найден");
        return Format(u"%s('%s')[id=%d%s]", m_kind, table->name, m_id,
                      m_withValue ? CursorState() : QString());
    }

    QString CursorState() const {
        CLockedDatabase* database = m_view.GetDatabase();
        const int count = database ? database->GetRecordCount(m_id) : -1;
        int position = -1;
        const Result result =
            database ? database->MoveBy(m_id, 0, position) : RESULT_DATABASE_NOT_INITIALIZED;
        return IsErrorResult(result) && result != RESULT_NO_CURRENT_RECORD
                   ? Format(u", recsnum=%d, pos=<err=%d>", count, result)
                   : Format(u", recsnum=%d, pos=%d", count, position);
    }

    QString OfMacro() const {
        if (!m_view.GetCurrentForm())
            return Missing(u"не определена текущая форма");
        const CComponent* component = m_view.FindComponent(m_id);
        const QString head = component
                                 ? Format(u"%s('%s')[id=%d]", m_kind, component->GetName(), m_id)
                                 : Missing(u"компонент не найден");
        return head + FormEvent();
    }

    QString OfForm() const {
        const CForm* form = m_configuration.FindFormById(m_id);
        if (!form)
            return Format(u"%s('')[id=%d(%s)]", m_kind, m_id, Translate(u"не найдена"));
        return Format(u"%s('%s')[id=%d, caption='%s']%s", m_kind, form->GetName(), m_id,
                      form->GetCaption(), FormEvent());
    }

    QString FormEvent() const {
        const QStringView name = FindFormEvent(m_index);
        return name.isEmpty() ? QString() : u'.' + Translate(name);
    }

    QString SystemValueName(QStringView unknown) const {
        const SystemValue* value = FindSystemValue(m_operand);
        if (!value || value->name.isEmpty())
            return Format(u"id=%d(%s)", m_id, Translate(unknown));
        return value->name == kUntranslatedName ? value->name.toString() : Translate(value->name);
    }

    QString OfSystemValue(QStringView unknown) const {
        const QString name = SystemValueName(unknown);
        return m_withValue ? Format(u"%s(%s)[%s]", m_kind, name, Value())
                           : Format(u"%s(%s)", m_kind, name);
    }

    QString OfFormula() const {
        const CFormulaList* formula = m_configuration.GetFormulaList(m_id);
        return Format(
            u"%s('%s')[=%s]", m_kind, formula ? formula->name : Translate(u"ссылка утеряна"),
            m_withValue ? Read().value_or(Bracketed(u"ошибка расчета формулы")) : QString());
    }

    QString OfFont() const {
        const CTextStyle style = GetTextStyle(m_operand);
        return Format(u"%s('%s')[height=%d, color=%06X]", m_kind, style.font.face,
                      style.font.height, style.color & kColorBits);
    }

    QString Missing(QStringView reason, const QString& details = {}) const {
        return Format(u"%s[id=%d(%s)%s]", m_kind, m_id, Translate(reason), details);
    }

    QString Value() const {
        const std::optional<QString> value = Read();
        return value ? Format(u"value='%s'", *value)
                     : Format(u"value=%s", Bracketed(u"ошибка при получении значения"));
    }

    std::optional<QString> Read() const {
        QString text;
        return m_view.GetOperandValue(m_operand, text) ? std::optional(MaskUrlPassword(text))
                                                       : std::nullopt;
    }

    Result ErrorCode() const { return m_view.GetScriptState().GetError().GetCode(); }

    CRuntimeView& m_view;
    const CConfiguration& m_configuration;
    const COperand m_operand;
    const bool m_withValue;
    const int m_id;
    const int m_index;
    const QString m_kind;
};

} // namespace

QString CRuntimeView::DescribeOperand(const COperand& operand, bool withValue) {
    // A read that is made only for the log must not change what the script sees.
    const QScopedValueRollback keepError(m_scriptState.GetError());
    const CDescription description(*this, operand, withValue);
    return operand.IsEventParameter()
               ? description.OfEventParameter(FindEventParameter(operand).info)
               : description.OfObject();
}

} // namespace ks
