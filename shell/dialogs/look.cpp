#include "shell/dialogs/look.h"

#include "platform/literals.h"
#include "platform/ui/fonts.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOption>

#include <cmath>
#include <functional>

namespace ks::look {
namespace {

constexpr QColor kPaper{255, 255, 255};
constexpr QColor kInk{20, 24, 40};
constexpr QColor kFace{234, 239, 248};
constexpr QColor kPressed{70, 90, 180};
constexpr QColor kDisabledFace{244, 245, 247};
constexpr QColor kDisabledInk{140, 144, 156};
constexpr QColor kRed{200, 40, 40};
constexpr QColor kAmber{244, 180, 30};
constexpr QColor kBlue{30, 100, 200};

bool Has(const QStyleOption& option, QStyle::StateFlag state) {
    return option.state.testFlag(state);
}

bool IsLit(const QStyleOption& option) {
    return Has(option, QStyle::State_HasFocus) || Has(option, QStyle::State_Sunken);
}

void DrawBox(QPainter& painter, const QRect& rect, QColor fill, QColor border, int width = 1,
             double radius = 3) {
    const double inset = width / 2.0;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(border, width));
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(rect).adjusted(inset, inset, -inset, -inset), radius, radius);
    painter.restore();
}

/// The outline of everything that takes input.
void DrawField(QPainter& painter, const QStyleOption& option, double radius = 3) {
    const bool usable = Has(option, QStyle::State_Enabled) && !Has(option, QStyle::State_ReadOnly);
    const bool focused = Has(option, QStyle::State_HasFocus);
    DrawBox(painter, option.rect, usable ? kPaper : kDisabledFace, focused ? kAccent : kBorder,
            focused ? 2 : 1, radius);
}

/// A line through points that are given in parts of the rectangle.
void DrawMark(QPainter& painter, const QRectF& rect, std::initializer_list<QPointF> points,
              QColor color, double width = 2) {
    QPolygonF line;
    for (const QPointF& point : points)
        line << rect.topLeft() + QPointF(point.x() * rect.width(), point.y() * rect.height());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(line);
    painter.restore();
}

QColor MarkColor(const QStyleOption& option) {
    return Has(option, QStyle::State_Enabled) ? kAccent : kDisabledInk;
}

void DrawButton(QPainter& painter, const QStyleOption& option) {
    if (!Has(option, QStyle::State_Enabled))
        DrawBox(painter, option.rect, kDisabledFace, kBorder.lighter(125));
    else if (IsLit(option))
        DrawBox(painter, option.rect, Has(option, QStyle::State_Sunken) ? kPressed : kAccent,
                kAccent);
    else
        DrawBox(painter, option.rect, kFace, kBorder);
}

void DrawRadioButton(QPainter& painter, const QStyleOption& option) {
    const int size = option.rect.width();
    DrawField(painter, option, size / 2.0);
    if (Has(option, QStyle::State_On)) {
        const QRect dot = option.rect.marginsRemoved(QMargins(1, 1, 1, 1) * (size / 4));
        DrawBox(painter, dot, MarkColor(option), MarkColor(option), 1, dot.width() / 2.0);
    }
}

class CShellStyle : public QProxyStyle {
public:
    CShellStyle() : QProxyStyle(u"Fusion"_s) {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        switch (element) {
        case PE_PanelButtonCommand: DrawButton(*painter, *option); break;
        case PE_PanelLineEdit: DrawField(*painter, *option); break;
        case PE_Frame: DrawField(*painter, *option, 0); break;
        case PE_FrameGroupBox: DrawBox(*painter, option->rect, Qt::transparent, kBorder); break;
        case PE_IndicatorRadioButton: DrawRadioButton(*painter, *option); break;
        case PE_IndicatorCheckBox:
            DrawField(*painter, *option);
            if (Has(*option, State_On))
                DrawMark(*painter, option->rect, {{.27, .52}, {.44, .69}, {.74, .32}},
                         MarkColor(*option));
            break;
        case PE_FrameFocusRect: break;
        default: QProxyStyle::drawPrimitive(element, option, painter, widget);
        }
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        if (element == CE_PushButtonLabel && IsLit(*option)) {
            QStyleOptionButton lit = *qstyleoption_cast<const QStyleOptionButton*>(option);
            lit.palette.setColor(QPalette::ButtonText, kPaper);
            return QProxyStyle::drawControl(element, &lit, painter, widget);
        }
        if ((element == CE_CheckBox || element == CE_RadioButton) && IsLit(*option))
            DrawBox(*painter, option->rect, kFace, kFace);
        QProxyStyle::drawControl(element, option, painter, widget);
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override {
        if (control != CC_ComboBox)
            return QProxyStyle::drawComplexControl(control, option, painter, widget);
        DrawField(*painter, *option);
        QRectF arrow(0, 0, option->rect.height() / 3.0, option->rect.height() / 6.0);
        arrow.moveCenter(
            QRectF(subControlRect(control, option, SC_ComboBoxArrow, widget)).center());
        DrawMark(*painter, arrow, {{0, 0}, {.5, 1}, {1, 0}}, MarkColor(*option));
    }

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget) const override {
        const QRect rect = QProxyStyle::subControlRect(control, option, part, widget);
        return control == CC_GroupBox && part == SC_GroupBoxLabel ? rect.translated(7, 3) : rect;
    }

    QRect subElementRect(SubElement element, const QStyleOption* option,
                         const QWidget* widget) const override {
        // A finger may land anywhere on the row.
        if (element == SE_CheckBoxClickRect || element == SE_RadioButtonClickRect)
            return option->rect;
        return QProxyStyle::subElementRect(element, option, widget);
    }

    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        switch (metric) {
        case PM_IndicatorWidth:
        case PM_IndicatorHeight:
        case PM_ExclusiveIndicatorWidth:
        case PM_ExclusiveIndicatorHeight: return option ? option->fontMetrics.height() : 16;
        case PM_DefaultFrameWidth: return 2;
        default: return QProxyStyle::pixelMetric(metric, option, widget);
        }
    }

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* result) const override {
        switch (hint) {
        case SH_LineEdit_PasswordCharacter: return '*';
        case SH_LineEdit_PasswordMaskDelay:
        case SH_ComboBox_Popup:
        case SH_EtchDisabledText: return 0;
        default: return QProxyStyle::styleHint(hint, option, widget, result);
        }
    }
};

QPixmap Paint(QSize size, const std::function<void(QPainter&, const QRect&)>& draw) {
    const double ratio = std::ceil(qApp->devicePixelRatio());
    QPixmap picture(size * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter, QRect(QPoint(), size));
    return picture;
}

void DrawSign(QPainter& painter, const QRect& rect, const QString& sign, QColor color) {
    painter.setPen(color);
    painter.setFont(Font(25, true));
    painter.drawText(rect, Qt::AlignCenter, sign);
}

void DrawIcon(QPainter& painter, const QRect& rect, MessageIcon icon) {
    if (icon == MessageIcon::Warning) {
        painter.setPen(QPen(kAmber, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(kAmber);
        painter.drawPolygon(QPolygon({{16, 3}, {30, 28}, {2, 28}}));
        DrawSign(painter, rect.translated(0, 3), u"!"_s, kInk);
        return;
    }
    const QColor color = icon == MessageIcon::Error ? kRed : kBlue;
    DrawBox(painter, rect, color, color, 1, rect.width() / 2.0);
    if (icon == MessageIcon::Error) {
        DrawMark(painter, rect, {{.33, .33}, {.67, .67}}, kPaper, 3);
        DrawMark(painter, rect, {{.67, .33}, {.33, .67}}, kPaper, 3);
    } else {
        DrawSign(painter, rect, icon == MessageIcon::Question ? u"?"_s : u"i"_s, kPaper);
    }
}

} // namespace

QPalette Palette() {
    QPalette palette(kFace, kPaper);
    palette.setColor(QPalette::Base, kPaper);
    palette.setColor(QPalette::Highlight, kAccent);
    palette.setColor(QPalette::HighlightedText, kPaper);
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(role, kInk);
        palette.setColor(QPalette::Disabled, role, kDisabledInk);
    }
    return palette;
}

QFont Font(int height, bool bold) {
    return platform::MakeFont(u"System", height, bold ? FONT_BOLD : 0);
}

void Apply(QWidget& control) {
    static QPointer<QStyle> style;
    if (!style) {
        style = new CShellStyle;
        style->setParent(qApp);
    }
    control.setStyle(style);
    for (QWidget* part : control.findChildren<QWidget*>())
        part->setStyle(style);
}

QPixmap Icon(MessageIcon icon) {
    if (icon < MessageIcon::Information || icon > MessageIcon::Error)
        return {};
    return Paint({32, 32},
                 [icon](QPainter& painter, const QRect& rect) { DrawIcon(painter, rect, icon); });
}

QPixmap Logo() {
    return Paint({112, 68}, [](QPainter& painter, const QRect& rect) {
        DrawBox(painter, rect, kAccent, kAccent, 1, 10);
        // A barcode under the beam: the widths of bars and gaps in turn.
        constexpr int kWidths[] = {4, 2, 2, 4, 6, 2, 2, 2, 4, 6, 2, 2, 6,
                                   4, 2, 2, 4, 2, 2, 4, 6, 2, 2, 2, 4};
        int x = 16;
        bool isBar = true;
        for (const int width : kWidths) {
            if (isBar)
                painter.fillRect(x, 14, width, 40, kPaper);
            x += width;
            isBar = !isBar;
        }
        DrawMark(painter, rect, {{.08, .5}, {.92, .5}}, QColor(255, 80, 70), 4);
    });
}

} // namespace ks::look
