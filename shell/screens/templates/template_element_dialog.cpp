#include "shell/screens/templates/template_element_dialog.h"

#include "base/translate.h"
#include "shell/screens/settings/choices.h"

#include <algorithm>
#include <utility>

namespace ks {
namespace {

using enum ControlKind;
using enum CTemplateElementDialog::Id;

constexpr ControlSpec kControls[] = {
    FieldLabel(30, u"Кол-во разрядов"),
    {kLengthId, NumberEdit, {10, 48, 106, 24}},
    FieldLabel(80, u"Лидирующие нули"),
    {kLeaderZerosId, ComboBox, {10, 98, 220, 24}},
    FieldLabel(130, u"Кол-во разрядов с нулями"),
    {kZerosNumId, NumberEdit, {10, 148, 106, 24}},
    FieldLabel(180, u"Множитель"),
    {kMultId, Edit, {10, 198, 106, 24}},
    {kZeroAsEmptyId, CheckBox, {10, 232, 220, 22}, u"Ноль, как отсутствие поля"},
    kOkButton,
    kCancelButton,
};

constexpr int kMaxLength = 255;
constexpr int kLengthDigits = 3;
constexpr int kMaxZerosNum = 99;
constexpr int kZerosNumDigits = 2;

struct LeaderZerosChoice {
    QStringView text;
    LeaderZeros rule;
};

constexpr LeaderZerosChoice kLeaderZerosChoices[] = {
    {u"Оставлять", LeaderZeros::Keep},
    {u"Отбрасывать", LeaderZeros::Drop},
    {u"Фиксировано", LeaderZeros::Fixed},
};

QString ElementName(BarcodeElementType type) {
    return type == BarcodeElementType::NotUsed ? Translate(u"Не используется")
                                               : BarcodeElementTypeName(type);
}

QString MultText(double mult) {
    return Format(u"%.3f", mult);
}

} // namespace

CTemplateElementDialog::CTemplateElementDialog(CRuntimeView& owner)
    : CSettingsScreen(owner, {}, kControls, kLengthId) {
    SetItems(kLeaderZerosId, TranslatedTexts(kLeaderZerosChoices));
}

void CTemplateElementDialog::SetTarget(const CBarcodeTemplateElement& element, Receiver receiver) {
    m_hasTarget = true;
    m_element = element;
    m_receiver = std::move(receiver);
}

void CTemplateElementDialog::FillControls() {
    if (!std::exchange(m_hasTarget, false)) {
        OnCancel();
        return;
    }
    SetCaption(Format(u"[%s]", ElementName(m_element.nodeType)));
    SetEditText(kLengthId, QString::number(std::max(m_element.GetLength(), 1)), kLengthDigits);

    const bool isCode = IsCodeElement(m_element.nodeType);
    const LeaderZeros rule = isCode ? m_element.leaderZeros : LeaderZeros::Unset;
    const bool isFixed = rule == LeaderZeros::Fixed;
    EnableControl(kLeaderZerosId, isCode);
    SetSelection(kLeaderZerosId, FindRow(kLeaderZerosChoices, rule, &LeaderZerosChoice::rule));
    EnableControl(kZerosNumId, isFixed);
    SetEditText(kZerosNumId, isFixed ? QString::number(m_element.zerosNum) : QString(),
                kZerosNumDigits);

    const bool isAmount = IsAmountElement(m_element.nodeType);
    EnableControl(kMultId, isAmount);
    SetEditText(kMultId, isAmount ? MultText(m_element.mult) : QString());
    EnableControl(kZeroAsEmptyId, isAmount);
    SetChecked(kZeroAsEmptyId, isAmount && m_element.zeroAsEmpty != 0);
    StartFocusAt(kLengthId);
}

void CTemplateElementDialog::OnCommand(int id) {
    if (id == kLeaderZerosId)
        EnableControl(kZerosNumId, GetLeaderZeros() == LeaderZeros::Fixed);
    else
        CSettingsScreen::OnCommand(id);
}

void CTemplateElementDialog::OnOK() {
    CBarcodeTemplateElement element = m_element;
    if (!ReadElement(element))
        return;
    m_receiver(element);
    PostScreenCommand(SCREEN_CMD_BACK);
}

LeaderZeros CTemplateElementDialog::GetLeaderZeros() const {
    const int row = GetSelection(kLeaderZerosId);
    return row < 0 ? LeaderZeros::Unset : kLeaderZerosChoices[row].rule;
}

bool CTemplateElementDialog::ReadElement(CBarcodeTemplateElement& element) {
    if (IsAmountElement(element.nodeType)) {
        // The text is rounded: reading an untouched one back would turn 0.0001 into 0.
        if (GetText(kMultId) != MultText(element.mult))
            element.mult = ParseDouble(GetText(kMultId));
        element.zeroAsEmpty = IsChecked(kZeroAsEmptyId) ? 1 : 0;
    }

    element.leaderZeros = GetLeaderZeros();
    if (element.leaderZeros == LeaderZeros::Fixed) {
        element.zerosNum = ParseInt32(GetText(kZerosNumId));
        if (element.zerosNum < 0 || element.zerosNum > kMaxZerosNum)
            return Refuse(kZerosNumId, u"Число лидирующих нулей должно быть от 0 до 99");
    }

    const int length = ParseInt32(GetText(kLengthId));
    if (length < 1 || length > kMaxLength)
        return Refuse(kLengthId, u"Элемент шаблона должен иметь длину от 1 до 255 символов");
    element.end = element.start + length - 1;
    return true;
}

} // namespace ks
