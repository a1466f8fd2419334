// Keeps the current form's components in step with the dictionaries that they are bound to.

#include "base/code_pages.h"
#include "data/db/locked_database.h"
#include "forms/controls/check_box_wnd.h"
#include "forms/controls/combo_wnd.h"
#include "forms/controls/date_time_wnd.h"
#include "forms/controls/edit_wnd.h"
#include "forms/model/form.h"
#include "forms/table/table_wnd.h"
#include "script/handlers/component_values.h"
#include "shell/runtime_view.h"
#include "shell/user_log.h"

#include <algorithm>

namespace ks {
namespace {

bool IsMeant(int dictionary, int wanted) {
    return wanted == kEveryDictionary || dictionary == wanted;
}

/// Of the dictionary's current record; empty when it cannot be read.
QString ReadBoundField(const ComponentProperties& component, CDictDatabase* database) {
    std::string text;
    if (!database ||
        database->GetFieldValue(component.dictionary, component.dictionaryField, text) != RESULT_OK)
        return {};
    return AnsiToWide(text);
}

/// Empty when it cannot be read.
QString ReadListItem(const ComponentProperties& list, int field, int row, CDictDatabase* database) {
    std::string text;
    if (!database || list.listDictionary < 0 || row < 0 ||
        database->ReadFieldText(list.listDictionary, field, row, text) != RESULT_OK)
        return {};
    return AnsiToWide(text);
}

/// A refused write leaves the component as it is, until the refresh that follows the exchange.
void ShowValue(CComponent& component, ComponentValue value, CDictDatabase* database,
               const QString& text) {
    (void)SetComponentValue(component, value, database, text);
}

void FillFromRecord(CComponent& component, CDictDatabase* database) {
    const ComponentProperties& properties = component.Properties();
    if (!component.HasWindow() || properties.dictionaryField < 0)
        return;
    const auto read = [&] { return ReadBoundField(properties, database); };
    switch (component.GetType()) {
    case ComponentType::Edit: {
        CEditWnd& edit = *component.GetControl<CEditWnd>();
        const bool hadSelection = edit.HasSelection();
        edit.SetText(read());
        if (hadSelection)
            edit.SelectAll();
        break;
    }
    case ComponentType::List: ShowValue(component, COMPONENT_VALUE_KEY, database, read()); break;
    case ComponentType::CheckBox:
    case ComponentType::DateTime:
        ShowValue(component, COMPONENT_VALUE_TEXT, database, read());
        break;
    case ComponentType::Picture:
        if (properties.pictureSource == PICTURE_SOURCE_FIELD)
            component.LoadPictureFile(read());
        break;
    default: break;
    }
}

void ResetList(CComponent& component, CDictDatabase* database) {
    const ComponentProperties& list = component.Properties();
    if (!list.boundList)
        return ShowValue(component, COMPONENT_VALUE_TEXT, database, list.valueText);
    if (list.defaultListIndex < 0)
        return;
    if (database && list.listDictionary >= 0 &&
        list.defaultListIndex >= database->GetRecordCount(list.listDictionary))
        return;
    const QString text = ReadListItem(list, list.listDisplayField, list.defaultListIndex, database);
    CComboWnd& combo = *component.GetControl<CComboWnd>();
    combo.SetText(text);
    combo.SetCurSel(text.isEmpty() ? -1 : list.defaultListIndex);
}

void ResetToDefault(CComponent& component, CDictDatabase* database) {
    const ComponentProperties& properties = component.Properties();
    if (auto* edit = component.GetControl<CEditWnd>())
        edit->SetText(properties.valueText);
    else if (auto* box = component.GetControl<CCheckBoxWnd>())
        box->setChecked(properties.defaultCheck);
    else if (auto* date = component.GetControl<CDateTimeWnd>())
        date->SetTime(properties.defaultDateTime);
    else if (component.GetControl<CComboWnd>())
        ResetList(component, database);
}

/// Empty while the exchange holds the database; what is shown then stays.
std::optional<int> CountRecords(CDictDatabase* database, int dictionary) {
    const int count = database ? database->GetRecordCount(dictionary) : 0;
    if (count == RESULT_DATABASE_LOCKED)
        return std::nullopt;
    return std::max(count, 0);
}

void ReloadTable(CTableWnd& table, int dictionary, CDictDatabase* database) {
    const std::optional<int> count = CountRecords(database, dictionary);
    if (!count)
        return;
    int position = -1;
    if (!database || database->MoveBy(dictionary, 0, position) != RESULT_OK)
        position = -1;
    table.SetItemCount(*count);
    table.SetSelection(position);
}

void ReloadList(CComponent& component, CComboWnd& combo, CDictDatabase* database) {
    const ComponentProperties& list = component.Properties();
    const std::optional<int> count = CountRecords(database, list.listDictionary);
    if (!count)
        return;
    combo.SetItemCount(*count);
    // A search would take the first of several records with this text for the chosen one.
    const QString text = combo.GetText();
    if (ReadListItem(list, list.listDisplayField, combo.GetCurSel(), database) != text)
        ShowValue(component, COMPONENT_VALUE_TEXT, database, text);
}

} // namespace

QString CRuntimeView::GetComponentText(int componentId) {
    const CComponent* component = FindComponent(componentId);
    if (!component)
        return {};
    const ComponentProperties& properties = component->Properties();
    if (const auto* combo = component->GetControl<CComboWnd>(); combo && properties.boundList) {
        // The value that a write stores, so that a search by this text finds what the form wrote.
        const int field =
            properties.listValueField < 0 ? properties.listDisplayField : properties.listValueField;
        return ReadListItem(properties, field, combo->GetCurSel(), GetDatabase());
    }
    using enum ComponentType;
    const ComponentType type = component->GetType();
    QString text;
    if (type == Edit || type == List || type == CheckBox || type == DateTime)
        (void)GetComponentValue(*component, COMPONENT_VALUE_TEXT, GetDatabase(), text);
    return text;
}

void CRuntimeView::FillComponentsFromRecord(int dictionaryId) {
    if (m_refreshSuppressed || !GetCurrentForm())
        return;
    for (const auto& component : GetCurrentForm()->GetComponents()) {
        if (IsMeant(component->Properties().dictionary, dictionaryId))
            FillFromRecord(*component, GetDatabase());
    }
}

void CRuntimeView::LoadPictureFromRecord(CComponent& component) {
    FillFromRecord(component, GetDatabase());
}

void CRuntimeView::ReloadDictionaryLists(int dictionaryId) {
    if (m_refreshSuppressed || !GetCurrentForm())
        return;
    for (const auto& component : GetCurrentForm()->GetComponents()) {
        const ComponentProperties& properties = component->Properties();
        if (auto* table = component->GetControl<CTableWnd>()) {
            if (IsMeant(properties.dictionary, dictionaryId))
                ReloadTable(*table, properties.dictionary, GetDatabase());
        } else if (auto* combo = component->GetControl<CComboWnd>()) {
            if (properties.listDictionary >= 0 && IsMeant(properties.listDictionary, dictionaryId))
                ReloadList(*component, *combo, GetDatabase());
        }
    }
}

void CRuntimeView::RefreshBoundComponents(int dictionaryId) {
    FillComponentsFromRecord(dictionaryId);
    ReloadDictionaryLists(dictionaryId);
}

void CRuntimeView::ResetComponentsToDefaults(int dictionaryId) {
    const CForm* form = GetCurrentForm();
    if (!form || !form->GetWindow()) {
        m_scriptState.GetError().code = form ? RESULT_NO_FORM_WINDOW : RESULT_FORM_NOT_FOUND;
        if (m_logEnabled)
            m_userLog->LogLastError();
        return;
    }
    for (const auto& component : form->GetComponents()) {
        if (IsMeant(component->Properties().dictionary, dictionaryId))
            ResetToDefault(*component, GetDatabase());
    }
}

} // namespace ks
