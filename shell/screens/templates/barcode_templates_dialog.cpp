#include "shell/screens/templates/barcode_templates_dialog.h"

#include "base/translate.h"
#include "shell/dialogs/message_boxes.h"
#include "shell/runtime_view.h"
#include "shell/screens/templates/list_keys.h"
#include "shell/screens/templates/template_edit_dialog.h"

#include <utility>

namespace ks {
namespace {

using enum ControlKind;
using enum CBarcodeTemplatesDialog::Id;

constexpr ControlSpec kControls[] = {
    {kListId, List, {10, 30, 184, 176}},
    {kUpId, Button, {200, 30, 30, 85}, u"U"},
    {kDownId, Button, {200, 121, 30, 85}, u"D"},
    {kAddId, Button, {10, 214, 96, 28}, u"Добавить"},
    {kEditId, Button, {112, 214, 118, 28}, u"Редактировать"},
    {kDeleteId, Button, {10, 248, 220, 28}, u"Удалить"},
    kLoneOkButton,
};

constexpr ListButtons kListButtons{kEditId, kDeleteId, kUpId, kDownId};

} // namespace

CBarcodeTemplatesDialog::CBarcodeTemplatesDialog(CRuntimeView& owner)
    : CSettingsScreen(owner, u"Шаблоны ШК", kControls, kListId) {
    SetColumns(kListId, {{u"Код", 40}, {u"Обозначение", 0}});
}

void CBarcodeTemplatesDialog::FillControls() {
    std::vector<QStringList> rows;
    for (const CBarcodeTemplate& item : Settings().barcodeTemplates.items)
        rows.push_back({QString::number(item.code), item.name});
    SetRows(kListId, rows);
}

void CBarcodeTemplatesDialog::OnCommand(int id) {
    const int row = GetSelection(kListId);
    if (id == kAddId) {
        Owner().GetScreen<CTemplateEditDialog>().SetTarget(kNewItem);
        PostScreenCommand(SCREEN_CMD_ADD_TEMPLATE);
    } else if (id == IDOK || row < 0) {
        CSettingsScreen::OnCommand(id);
    } else if (id == kEditId) {
        Owner().GetScreen<CTemplateEditDialog>().SetTarget(row);
        PostScreenCommand(SCREEN_CMD_EDIT_TEMPLATE);
    } else if (id == kDeleteId) {
        OnDelete(row);
    } else {
        MoveTemplate(row, id == kUpId ? row - 1 : row + 1);
    }
}

bool CBarcodeTemplatesDialog::OnKeyDown(int virtualKey) {
    const int button = FocusedControl() == kListId ? kListButtons.ForKey(virtualKey) : 0;
    if (button)
        OnCommand(button);
    return button != 0;
}

void CBarcodeTemplatesDialog::OnDelete(int row) {
    if (AskYesNo(Translate(u"Удаление шаблона"), Translate(u"Удалить шаблон?")) != ANSWER_YES)
        return;
    std::vector<CBarcodeTemplate>& items = Settings().barcodeTemplates.items;
    items.erase(items.begin() + row);
    FillControls();
}

void CBarcodeTemplatesDialog::MoveTemplate(int from, int to) {
    std::vector<CBarcodeTemplate>& items = Settings().barcodeTemplates.items;
    if (to < 0 || to >= std::ssize(items))
        return;
    std::swap(items[from], items[to]);
    FillControls();
    SetSelection(kListId, to);
}

} // namespace ks
