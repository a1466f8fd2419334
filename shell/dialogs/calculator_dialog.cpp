#include "shell/dialogs/calculator_dialog.h"

#include "base/translate.h"
#include "platform/keys.h"
#include "platform/literals.h"
#include "shell/dialogs/look.h"
#include "shell/display_metrics.h"

#include <QLabel>
#include <QPainter>

namespace ks {
namespace {

using enum ControlKind;
using enum CCalculatorDialog::ControlId;

constexpr QColor kDisplayColor{0, 0, 255};
constexpr QColor kNumberKeyColor{0, 0, 140};
constexpr QColor kClosingKeyColor{0, 100, 100};
constexpr QColor kOtherKeyColor{140, 0, 0};

constexpr QRect kDisplayFrame{6, 26, 228, 48};

/// A place on the grid of six columns and five rows under the display.
constexpr QRect Key(int column, int row, int columns = 1) {
    constexpr int kColumnStep = 38;
    constexpr int kRowStep = 40;
    constexpr int kGap = 2;
    return {7 + column * kColumnStep, 80 + row * kRowStep, columns * kColumnStep - kGap,
            kRowStep - kGap};
}

constexpr ControlSpec kControls[] = {
    {kOperationMarkId, CenteredLabel, {8, 30, 18, 20}},
    {kMemoryMarkId, CenteredLabel, {8, 50, 18, 20}},
    {kDisplayId, Label, {26, 28, 202, 44}},

    {kBackspaceId, Button, Key(0, 0, 2), u"Backspace"},
    {kClearEntryId, Button, Key(2, 0, 2), u"CE"},
    {kClearAllId, Button, Key(4, 0, 2), u"C"},

    {kMemoryClearId, Button, Key(0, 1), u"MC"},
    {kZeroId + 7, Button, Key(1, 1), u"7"},
    {kZeroId + 8, Button, Key(2, 1), u"8"},
    {kZeroId + 9, Button, Key(3, 1), u"9"},
    {kDivideId, Button, Key(4, 1), u"/"},
    {kSquareRootId, Button, Key(5, 1), u"sqrt"},

    {kMemoryRecallId, Button, Key(0, 2), u"MR"},
    {kZeroId + 4, Button, Key(1, 2), u"4"},
    {kZeroId + 5, Button, Key(2, 2), u"5"},
    {kZeroId + 6, Button, Key(3, 2), u"6"},
    {kMultiplyId, Button, Key(4, 2), u"*"},
    {kPercentId, Button, Key(5, 2), u"%"},

    {kMemoryStoreId, Button, Key(0, 3), u"MS"},
    {kZeroId + 1, Button, Key(1, 3), u"1"},
    {kZeroId + 2, Button, Key(2, 3), u"2"},
    {kZeroId + 3, Button, Key(3, 3), u"3"},
    {kSubtractId, Button, Key(4, 3), u"-"},
    {kReciprocalId, Button, Key(5, 3), u"1/X"},

    {kMemoryAddId, Button, Key(0, 4), u"M+"},
    {kZeroId, Button, Key(1, 4), u"0"},
    {kSignId, Button, Key(2, 4), u"+/-"},
    {kPointId, Button, Key(3, 4), u","},
    {kAddId, Button, Key(4, 4), u"+"},
    {kEqualsId, Button, Key(5, 4), u"="},

    {kOkId, DefaultButton, {7, 284, 112, 30}, u"ОК"},
    {kCancelId, Button, {121, 284, 112, 30}, u"Отмена"},
};

bool IsDigitKey(int id) {
    return id >= kZeroId && id <= kZeroId + 9;
}

QColor KeyColor(int id) {
    if (id == kOkId || id == kCancelId)
        return kClosingKeyColor;
    return IsDigitKey(id) || (id >= kSignId && id <= kReciprocalId) ? kNumberKeyColor
                                                                    : kOtherKeyColor;
}

void SetTextColor(QWidget& control, QColor color) {
    QPalette palette = control.palette();
    palette.setColor(control.foregroundRole(), color);
    control.setPalette(palette);
}

QString OperationMark(CalculatorOperation operation) {
    switch (operation) {
    case CalculatorOperation::Add: return u"+"_s;
    case CalculatorOperation::Subtract: return u"-"_s;
    case CalculatorOperation::Divide: return u"/"_s;
    case CalculatorOperation::Multiply: return u"*"_s;
    default: return u"N"_s;
    }
}

} // namespace

CCalculatorDialog::CCalculatorDialog(double value)
    : CDialog(nullptr, kStandardScreen, Translate(u"Калькулятор"), kControls), m_calculator(value) {
    for (const ControlSpec& control : kControls) {
        if (control.kind == Button || control.kind == DefaultButton)
            SetTextColor(Control(control.id), KeyColor(control.id));
    }
    Control<QLabel>(kDisplayId).setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    SetTextColor(Control(kDisplayId), kDisplayColor);
    ShowState();
}

void CCalculatorDialog::OnInitDialog() {
    FocusControl(kOkId);
}

bool CCalculatorDialog::PreTranslateMessage(const Message& message) {
    if (message.number != WM_CHAR)
        return CDialog::PreTranslateMessage(message);
    m_calculator.Type(QChar(static_cast<char16_t>(message.wParam)));
    ShowState();
    return true;
}

bool CCalculatorDialog::OnKeyDown(int virtualKey) {
    switch (virtualKey) {
    case VK_BACK: OnCommand(kBackspaceId); return true;
    case VK_DELETE: OnCommand(kClearEntryId); return true;
    case VK_ESCAPE: OnCommand(kClearAllId); return true;
    default: return false;
    }
}

void CCalculatorDialog::OnCommand(int id) {
    if (id == kCancelId) {
        EndDialog(IDCANCEL);
    } else if (id != kOkId) {
        PressKey(id);
        ShowState();
    } else if (!m_calculator.HasError()) {
        EndDialog(IDOK);
    }
}

void CCalculatorDialog::PressKey(int id) {
    if (IsDigitKey(id))
        return m_calculator.Type(QChar(u'0' + (id - kZeroId)));
    switch (id) {
    case kPointId: return m_calculator.Type(u'.');
    case kBackspaceId: return m_calculator.Type(u'\b');
    case kSignId: return m_calculator.ChangeSign();
    case kClearEntryId: return m_calculator.ClearEntry();
    case kClearAllId: return m_calculator.ClearAll();
    case kAddId: return m_calculator.Operator(CalculatorOperation::Add);
    case kSubtractId: return m_calculator.Operator(CalculatorOperation::Subtract);
    case kMultiplyId: return m_calculator.Operator(CalculatorOperation::Multiply);
    case kDivideId: return m_calculator.Operator(CalculatorOperation::Divide);
    case kEqualsId: return m_calculator.Equals();
    case kSquareRootId: return m_calculator.SquareRoot();
    case kPercentId: return m_calculator.Percent();
    case kReciprocalId: return m_calculator.Reciprocal();
    case kMemoryClearId: return m_calculator.MemoryClear();
    case kMemoryRecallId: return m_calculator.MemoryRecall();
    case kMemoryStoreId: return m_calculator.MemoryStore();
    case kMemoryAddId: return m_calculator.MemoryAdd();
    default: return;
    }
}

void CCalculatorDialog::ShowState() {
    SetText(kOperationMarkId, OperationMark(m_calculator.GetShownOperation()));
    SetText(kMemoryMarkId, m_calculator.HasMemory() ? u"M"_s : QString());
    SetText(kDisplayId, m_calculator.GetDisplay());

    // Large figures while they fit; an error or a long number gets two lines of small ones.
    QWidget& display = Control(kDisplayId);
    const QFont large = look::Font(display.height() * 2 / 3, /*bold=*/true);
    const int width = QFontMetrics(large).horizontalAdvance(m_calculator.GetDisplay());
    display.setFont(width < display.width() ? large : font());
}

void CCalculatorDialog::paintEvent(QPaintEvent* event) {
    CDialog::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(look::kBorder);
    const QRectF frame = GetDisplayMetrics().Scale(kDisplayFrame);
    painter.drawRoundedRect(frame.adjusted(1.5, .5, -1.5, -.5), 3, 3);
}

} // namespace ks
