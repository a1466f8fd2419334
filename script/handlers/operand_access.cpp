// The one way by which commands and formulas read and write what an operand names.

#include "shell/runtime_view.h"

#include "base/code_pages.h"
#include "base/numbers.h"
#include "data/db/locked_database.h"
#include "forms/model/form.h"
#include "script/handlers/component_values.h"
#include "script/handlers/properties.h"
#include "script/handlers/system_values.h"

#include <string>

namespace ks {
namespace {

class CViewFormulaHost final : public CFormulaHost {
public:
    explicit CViewFormulaHost(CRuntimeView& view) : m_view(view) {}

    QString ReadFormulaArgument(const COperand& operand) override {
        QString text;
        return m_view.GetOperandValue(operand, text) ? text : QString();
    }
    int GetDecimalPlaces() const override { return m_view.GetScriptState().GetDecimalPlaces(); }

private:
    CRuntimeView& m_view;
};

Result GetFieldValue(CDictDatabase* database, const COperand& field, QString& text) {
    if (!database)
        return RESULT_DATABASE_NOT_INITIALIZED;
    std::string bytes;
    const Result result =
        database->GetFieldValue(field.GetId(), static_cast<uint8_t>(field.GetIndex()), bytes);
    text = result == RESULT_OK ? AnsiToWide(bytes) : QString();
    return result == RESULT_NO_CURRENT_RECORD ? RESULT_OK : result;
}

/// Reads the index that an operand such as ПоИндексу(i) carries.
bool ReadPropertyArgument(CRuntimeView& view, PropertyPath& path) {
    const COperand* argument = path.operand.GetArgument(0);
    if (!argument)
        return true;
    QString text;
    if (!view.GetOperandValue(*argument, text))
        return false;
    path.argument = ParseLowInt32(text);
    return true;
}

} // namespace

bool CRuntimeView::GetOperandValue(const COperand& operand, QString& text) {
    if (operand.IsEventParameter())
        return GetEventParameterValue(operand, text);
    if (operand.IsConstant()) {
        text = operand.GetName();
        return true;
    }

    Result result = RESULT_OK;
    switch (operand.GetKind()) {
    case OperandKind::Variable:
        text = m_configuration.GetVariables().Get(operand.GetId()).value;
        break;
    case OperandKind::Component: {
        const CComponent* component = FindComponent(operand.GetId());
        result = component ? GetComponentValue(*component, operand.GetIndex(), GetDatabase(), text)
                           : RESULT_COMPONENT_NOT_FOUND;
        break;
    }
    case OperandKind::DictionaryField: result = GetFieldValue(GetDatabase(), operand, text); break;
    case OperandKind::SystemConstant:
    case OperandKind::SystemVariable:
        if (const SystemValue* value = FindSystemValue(operand))
            text = value->get(*this, operand);
        else if (operand.GetKind() == OperandKind::SystemConstant)
            return false; // The one failure that leaves no code.
        else
            result = RESULT_UNKNOWN_OBJECT_TYPE;
        break;
    case OperandKind::Formula: {
        const CFormulaList* formula = m_configuration.GetFormulaList(operand.GetId());
        CViewFormulaHost host(*this);
        result = formula ? m_formulas.Evaluate(*formula, host, text) : RESULT_FORMULA_NOT_FOUND;
        break;
    }
    case OperandKind::Font: text = FormatFontText(GetTextStyle(operand)); break;
    case OperandKind::Color: text = Int64ToText(operand.GetId()); break;
    default: result = RESULT_UNKNOWN_OBJECT_TYPE;
    }
    return CheckOperandResult(result, operand);
}

bool CRuntimeView::SetOperandValue(const COperand& operand, const QString& text) {
    if (operand.IsEventParameter())
        return SetEventParameterValue(operand, text);

    switch (operand.GetKind()) {
    case OperandKind::Variable:
        m_configuration.GetVariables().Get(operand.GetId()).value = text;
        return true;
    case OperandKind::Component: return SetComponentOperandValue(operand, text);
    case OperandKind::DictionaryField: return SetFieldOperandValue(operand, text);
    case OperandKind::SystemVariable:
        if (const SystemValue* value = FindSystemValue(operand); value && value->set) {
            value->set(*this, text);
            return true;
        }
        [[fallthrough]];
    default: return CheckOperandResult(RESULT_UNKNOWN_OBJECT_TYPE, operand);
    }
}

CComponent* CRuntimeView::FindComponent(int componentId) const {
    const CForm* form = GetCurrentForm();
    return form ? form->FindComponentById(componentId) : nullptr;
}

bool CRuntimeView::CheckOperandResult(Result result, const COperand& operand) {
    if (result != RESULT_OK)
        m_scriptState.GetError().Set(result, operand);
    return result == RESULT_OK;
}

bool CRuntimeView::SetComponentOperandValue(const COperand& operand, const QString& text) {
    CComponent* component = FindComponent(operand.GetId());
    const Result result =
        component ? SetComponentValue(*component, operand.GetIndex(), GetDatabase(), text)
                  : RESULT_COMPONENT_NOT_FOUND;
    if (!CheckOperandResult(result, operand))
        return false;
    if (component->GetType() == ComponentType::Picture &&
        operand.GetIndex() == COMPONENT_VALUE_PICTURE_SOURCE &&
        component->Properties().pictureSource == PICTURE_SOURCE_FIELD)
        LoadPictureFromRecord(*component);
    return true;
}

bool CRuntimeView::SetFieldOperandValue(const COperand& operand, const QString& text) {
    CLockedDatabase* database = GetDatabase();
    if (!database)
        return CheckOperandResult(RESULT_DATABASE_NOT_INITIALIZED, operand);

    const int id = operand.GetId();
    Result result = database->ResetFieldChanges(id);
    if (!IsErrorResult(result))
        result = database->SetFieldText(id, operand.GetIndex(), WideToAnsi(text));
    if (!IsErrorResult(result)) {
        result = database->WriteRecord(id, WriteKind::EditCurrent);
        ReloadDictionaryLists(id);
    }
    m_scriptState.GetError().code = result;
    return !IsErrorResult(result) || CheckOperandResult(result, operand);
}

CRuntimeView::EventParameter CRuntimeView::FindEventParameter(const COperand& operand) {
    if (m_runningEvents.empty())
        return {};
    CEventRecord& record = *m_runningEvents.back();
    const auto declared = record.handler->GetParameters();
    const auto position = static_cast<size_t>(operand.GetEventParameterIndex());
    if (position >= declared.size() || position >= record.parameters.size())
        return {};
    return {&declared[position], &record.parameters[position]};
}

bool CRuntimeView::GetEventParameterValue(const COperand& operand, QString& text) {
    const CValue* value = FindEventParameter(operand).value;
    if (!value)
        return CheckOperandResult(RESULT_UNKNOWN_OBJECT_TYPE, {});
    PropertyPath path{operand};
    return ReadPropertyArgument(*this, path) &&
           CheckOperandResult(GetParameterValue(*value, path, text), operand);
}

bool CRuntimeView::SetEventParameterValue(const COperand& operand, const QString& text) {
    CValue* value = FindEventParameter(operand).value;
    if (!value)
        return CheckOperandResult(RESULT_UNKNOWN_OBJECT_TYPE, {});
    PropertyPath path{operand};
    return ReadPropertyArgument(*this, path) &&
           CheckOperandResult(SetParameterValue(*value, path, text), operand);
}

} // namespace ks
