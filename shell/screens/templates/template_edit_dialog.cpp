#include "shell/screens/templates/template_edit_dialog.h"

#include "base/translate.h"
#include "shell/dialogs/look.h"
#include "shell/dialogs/message_boxes.h"
#include "shell/display_metrics.h"
#include "shell/runtime_view.h"
#include "shell/screens/templates/list_keys.h"
#include "shell/screens/templates/template_element_dialog.h"

#include <algorithm>
#include <utility>

namespace ks {
namespace {

using enum ControlKind;
using enum CTemplateEditDialog::Id;

constexpr ControlSpec kControls[] = {
    {kStaticId, Label, {10, 26, 34, 24}, u"Код", u":"},
    {kCodeId, NumberEdit, {44, 26, 72, 24}},
    {kStaticId, Label, {124, 26, 52, 24}, u"Длина", u":"},
    {kLengthId, ReadOnlyEdit, {176, 26, 54, 24}},
    {kStaticId, Label, {10, 54, 96, 24}, u"Обозначение", u":"},
    {kNameId, Edit, {106, 54, 124, 24}},
    {kStaticId, Label, {10, 82, 96, 24}, u"Префикс", u":"},
    {kPrefixBegId, Edit, {106, 82, 54, 24}},
    {kStaticId, CenteredLabel, {160, 82, 16, 24}, u"-"},
    {kPrefixEndId, Edit, {176, 82, 54, 24}},
    {kTypeId, ComboBox, {10, 114, 150, 24}},
    {kAddId, Button, {164, 114, 31, 24}, u"<"},
    {kRemoveId, Button, {199, 114, 31, 24}, u">"},
    {kElementsId, List, {10, 142, 185, 104}},
    {kEditId, Button, {199, 142, 31, 32}, u"E"},
    {kUpId, Button, {199, 178, 31, 32}, u"U"},
    {kDownId, Button, {199, 214, 31, 32}, u"D"},
    {kMaskId, ReadOnlyEdit, {10, 250, 220, 26}},
    kOkButton,
    kCancelButton,
};

constexpr ListButtons kListButtons{kEditId, kRemoveId, kUpId, kDownId};

constexpr QColor kMaskColor{0, 0, 255};
constexpr int kMaskFontGrowth = 4;
constexpr int kSmallestMaskFont = 10;
/// What the edit's frame and margins take of its width.
constexpr int kMaskPadding = 14;

using Type = BarcodeElementType;

constexpr Type kTypeOrder[] = {Type::WareCode, Type::Mark,     Type::Barcode, Type::Price,
                               Type::Summ,     Type::Quantity, Type::Param,   Type::NotUsed};

bool CanAdd(const CBarcodeTemplate& item, Type type) {
    const auto excludes = [type](const CBarcodeTemplateElement& element) {
        return element.nodeType == type || (IsCodeElement(type) && IsCodeElement(element.nodeType));
    };
    return type == Type::NotUsed || std::ranges::none_of(item.GetElements(), excludes);
}

int32_t FirstFreeCode(const std::vector<CBarcodeTemplate>& items) {
    int32_t code = 1;
    while (std::ranges::find(items, code, &CBarcodeTemplate::code) != items.end())
        ++code;
    return code;
}

} // namespace

CTemplateEditDialog::CTemplateEditDialog(CRuntimeView& owner)
    : CSettingsScreen(owner, u"Редактирование шаблона", kControls, kTypeId) {
    QPalette palette = look::Palette();
    palette.setColor(QPalette::Text, kMaskColor);
    Control(kMaskId).setPalette(palette);
}

void CTemplateEditDialog::SetTarget(int index) {
    m_target = index;
    m_refresh = Refresh::Load;
}

bool CTemplateEditDialog::HasTarget() const {
    return m_target < std::ssize(Settings().barcodeTemplates.items);
}

void CTemplateEditDialog::FillControls() {
    const Refresh refresh = std::exchange(m_refresh, Refresh::Leave);
    if (refresh == Refresh::Leave || !HasTarget()) {
        OnCancel();
        return;
    }
    if (refresh == Refresh::Load)
        LoadTemplate();
    BindNumber(kCodeId, m_template.code);
    BindTrimmedText(kNameId, m_template.name);
    BindTrimmedText(kPrefixBegId, m_template.prefixBeg);
    BindTrimmedText(kPrefixEndId, m_template.prefixEnd);
    ShowElements();
    OfferTypes();
}

void CTemplateEditDialog::LoadTemplate() {
    const std::vector<CBarcodeTemplate>& items = Settings().barcodeTemplates.items;
    if (m_target == kNewItem) {
        m_template = {};
        m_template.code = FirstFreeCode(items);
    } else {
        m_template = items[m_target];
    }
}

void CTemplateEditDialog::ShowElements() {
    QStringList lines;
    for (const CBarcodeTemplateElement& element : m_template.GetElements())
        lines << element.GetDescription();
    SetItems(kElementsId, lines);
    SetText(kLengthId, QString::number(m_template.GetLength()));
    ShowMask();
}

// The focus never enters the mask, so keys cannot scroll it: a long one is set smaller instead.
void CTemplateEditDialog::ShowMask() {
    const QString mask = m_template.GetMaskText();
    const int room = Control(kMaskId).width() - kMaskPadding;
    int size = GetDisplayMetrics().firstFontSize + kMaskFontGrowth;
    while (size > kSmallestMaskFont &&
           QFontMetrics(look::Font(size, true)).horizontalAdvance(mask) > room)
        --size;
    Control(kMaskId).setFont(look::Font(size, true));
    SetText(kMaskId, mask);
}

void CTemplateEditDialog::OfferTypes() {
    m_offeredTypes.clear();
    QStringList names;
    for (const Type type : kTypeOrder) {
        if (!CanAdd(m_template, type))
            continue;
        m_offeredTypes.push_back(type);
        names << (type == Type::NotUsed ? Translate(u"Не использовать")
                                        : BarcodeElementTypeName(type));
    }
    SetItems(kTypeId, names);
    SetSelection(kTypeId, 0);
    StartFocusAt(kTypeId);
}

void CTemplateEditDialog::OnCommand(int id) {
    const int row = GetSelection(kElementsId);
    if (id == kAddId) {
        OnAddElement();
    } else if (id == kEditId && row >= 0) {
        OpenElementEditor(m_template.GetElements()[row], row);
    } else if (id == kRemoveId && row >= 0) {
        m_template.RemoveElement(row);
        ShowElements();
        OfferTypes();
    } else if ((id == kUpId || id == kDownId) && row >= 0) {
        MoveElement(row, id == kUpId ? row - 1 : row + 1);
    } else {
        CSettingsScreen::OnCommand(id);
    }
}

bool CTemplateEditDialog::OnKeyDown(int virtualKey) {
    int button = 0;
    if (FocusedControl() == kElementsId)
        button = kListButtons.ForKey(virtualKey);
    else if (FocusedControl() == kTypeId && virtualKey == VK_RETURN)
        button = kAddId;
    if (button)
        OnCommand(button);
    return button != 0;
}

void CTemplateEditDialog::OnAddElement() {
    const std::vector<CBarcodeTemplateElement>& elements = m_template.GetElements();
    const int32_t start = elements.empty() ? 0 : elements.back().end + 1;
    OpenElementEditor({.nodeType = m_offeredTypes[GetSelection(kTypeId)],
                       .start = start,
                       .end = start,
                       .mult = 1},
                      kNewItem);
}

void CTemplateEditDialog::OpenElementEditor(const CBarcodeTemplateElement& element, int row) {
    // What has been typed so far is shown again on the way back.
    StoreControls();
    m_refresh = Refresh::Resume;
    Owner().GetScreen<CTemplateElementDialog>().SetTarget(
        element, [this, row](const CBarcodeTemplateElement& edited) {
            if (row == kNewItem)
                m_template.AddElement(edited);
            else
                m_template.ReplaceElement(row, edited);
        });
    PostScreenCommand(row == kNewItem ? SCREEN_CMD_ELEMENT : SCREEN_CMD_EDIT_ELEMENT);
}

void CTemplateEditDialog::MoveElement(int from, int to) {
    if (to < 0 || to >= std::ssize(m_template.GetElements()))
        return;
    m_template.SwapElements(from, to);
    ShowElements();
    SetSelection(kElementsId, to);
}

void CTemplateEditDialog::OnOK() {
    StoreControls();
    if (!CheckTemplate())
        return;
    std::vector<CBarcodeTemplate>& items = Settings().barcodeTemplates.items;
    if (m_target == kNewItem)
        items.push_back(m_template);
    else
        items[m_target] = m_template;
    PostScreenCommand(SCREEN_CMD_BACK);
}

bool CTemplateEditDialog::CheckTemplate() {
    const std::vector<CBarcodeTemplate>& items = Settings().barcodeTemplates.items;
    for (int index = 0; index < std::ssize(items); ++index) {
        if (index != m_target && items[index].code == m_template.code)
            return Refuse(kCodeId, u"Шаблон с указанным кодом уже существует");
    }
    if (m_template.prefixBeg.isEmpty() != m_template.prefixEnd.isEmpty())
        return Refuse(m_template.prefixBeg.isEmpty() ? kPrefixBegId : kPrefixEndId,
                      u"Только оба значения диапазона могут быть пустыми");
    const std::optional<QString> fault = m_template.Validate();
    if (fault)
        ShowMessageBox(*fault);
    return !fault;
}

} // namespace ks
