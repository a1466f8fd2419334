#include "script/handlers/component_values.h"

#include "base/code_pages.h"
#include "base/date_time.h"
#include "base/numbers.h"
#include "base/translate.h"
#include "data/db/dict_database.h"
#include "forms/controls/button_wnd.h"
#include "forms/controls/check_box_wnd.h"
#include "forms/controls/combo_wnd.h"
#include "forms/controls/date_time_wnd.h"
#include "forms/controls/edit_wnd.h"
#include "forms/model/component.h"
#include "platform/literals.h"

#include <string>

namespace ks {
namespace {

/// The field of a list's dictionary that holds one of the list's values.
int ListField(const ComponentProperties& list, int index) {
    return index == COMPONENT_VALUE_TEXT || list.listValueField < 0 ? list.listDisplayField
                                                                    : list.listValueField;
}

Result GetListValue(const CComponent& component, int index, CDictDatabase* database,
                    QString& text) {
    const ComponentProperties& list = component.Properties();
    const CComboWnd& combo = *component.GetControl<CComboWnd>();
    if (!list.boundList) {
        text = combo.GetText();
        return RESULT_OK;
    }
    if (list.listDictionary < 0)
        return RESULT_COMPONENT_NOT_BOUND;
    if (combo.GetCurSel() < 0) {
        text = index == COMPONENT_VALUE_TEXT ? QString() : u"-1"_s;
        return RESULT_OK;
    }
    if (!database)
        return RESULT_DATABASE_NOT_INITIALIZED;
    std::string bytes;
    const Result result = database->ReadFieldText(list.listDictionary, ListField(list, index),
                                                  combo.GetCurSel(), bytes);
    text = AnsiToWide(bytes);
    return result;
}

struct ListItem {
    int position = -1;
    std::string text;
};

/// Leaves the position at -1 when there is no such item, or no dictionary to hold one.
Result FindListItem(CDictDatabase& database, const ComponentProperties& list, const KeyValue& key,
                    ListItem& item) {
    const int id = list.listDictionary;
    int current = -1;
    if (database.MoveBy(id, 0, current) == RESULT_DATABASE_LOCKED)
        return RESULT_DATABASE_LOCKED;
    Result result = database.FindByKey(id, {&key, 1}, /*respectFilter=*/true);
    if (result == RESULT_OK)
        result = database.MoveBy(id, 0, item.position);
    if (result == RESULT_OK)
        result = database.GetFieldValue(id, list.listDisplayField, item.text);

    const Result restored = MoveToPosition(database, id, current);
    const bool locked = result == RESULT_DATABASE_LOCKED || restored == RESULT_DATABASE_LOCKED;
    return locked ? RESULT_DATABASE_LOCKED : RESULT_OK;
}

Result SetListValue(CComponent& component, int index, CDictDatabase* database,
                    const QString& text) {
    const ComponentProperties& list = component.Properties();
    ListItem item;
    if (database) {
        const KeyValue key{ListField(list, index), WideToAnsi(text)};
        if (const Result result = FindListItem(*database, list, key, item); result != RESULT_OK)
            return result;
    }

    CComboWnd& combo = *component.GetControl<CComboWnd>();
    if (item.position < 0) {
        combo.SetText(list.boundList || index != COMPONENT_VALUE_TEXT ? QString() : text);
        combo.SetCurSel(-1);
    } else if (!item.text.empty()) {
        combo.SetText(AnsiToWide(item.text));
        combo.SetCurSel(item.position);
    }
    return RESULT_OK;
}

Result GetPictureValue(const ComponentProperties& picture, int index, QString& text) {
    switch (index) {
    case COMPONENT_VALUE_PICTURE_SOURCE: text = Int64ToText(picture.pictureSource); break;
    case COMPONENT_VALUE_PICTURE_FILE: text = picture.pictureFile; break;
    case COMPONENT_VALUE_PICTURE_ID: text = Int64ToText(picture.pictureId); break;
    default: return RESULT_COMPONENT_NOT_FOUND;
    }
    return RESULT_OK;
}

Result SetPictureValue(CComponent& picture, int index, const QString& text) {
    switch (index) {
    case COMPONENT_VALUE_PICTURE_SOURCE: picture.SetPictureSource(ParseLowInt32(text)); break;
    case COMPONENT_VALUE_PICTURE_FILE: picture.SetPictureFile(text); break;
    case COMPONENT_VALUE_PICTURE_ID: picture.SetPicture(ParseLowInt32(text)); break;
    default: return RESULT_UNKNOWN_OBJECT_TYPE;
    }
    return RESULT_OK;
}

} // namespace

Result GetComponentValue(const CComponent& component, int index, CDictDatabase* database,
                         QString& text) {
    if (!component.HasWindow())
        return RESULT_NO_COMPONENT_WINDOW;
    switch (component.GetType()) {
    case ComponentType::Label: text = component.Properties().text; break;
    case ComponentType::Edit: text = component.GetControl<CEditWnd>()->GetText(); break;
    case ComponentType::Button: text = component.GetControl<CButtonWnd>()->GetText(); break;
    case ComponentType::List: return GetListValue(component, index, database, text);
    case ComponentType::Table: text = u'<' + Translate(u"у таблицы нет значения") + u'>'; break;
    case ComponentType::CheckBox:
        text = component.GetControl<CCheckBoxWnd>()->GetCheckText();
        break;
    case ComponentType::Picture: return GetPictureValue(component.Properties(), index, text);
    case ComponentType::DateTime:
        text = FormatDateValue(component.GetControl<CDateTimeWnd>()->GetTime());
        break;
    default: return RESULT_COMPONENT_NOT_FOUND;
    }
    return RESULT_OK;
}

Result SetComponentValue(CComponent& component, int index, CDictDatabase* database,
                         const QString& text) {
    if (!component.HasWindow())
        return RESULT_NO_COMPONENT_WINDOW;
    switch (component.GetType()) {
    case ComponentType::Label: component.SetLabelText(text); break;
    case ComponentType::Edit: component.GetControl<CEditWnd>()->SetText(text); break;
    case ComponentType::Button: component.GetControl<CButtonWnd>()->SetText(text); break;
    case ComponentType::List: return SetListValue(component, index, database, text);
    case ComponentType::CheckBox: component.GetControl<CCheckBoxWnd>()->SetCheckText(text); break;
    case ComponentType::Picture: return SetPictureValue(component, index, text);
    case ComponentType::DateTime:
        component.GetControl<CDateTimeWnd>()->SetTime(ParseDateValue(text));
        break;
    default: return RESULT_COMPONENT_NOT_FOUND;
    }
    return RESULT_OK;
}

Result MoveToPosition(CDictDatabase& database, int dictionaryId, int position) {
    const Result result = database.ResetCursor(dictionaryId);
    if (result != RESULT_OK || position < 0)
        return result;
    int reached = -1;
    return database.MoveBy(dictionaryId, position + 1, reached);
}

} // namespace ks
