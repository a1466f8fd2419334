// CDialog's access to its controls by their ids.

#include "base/translate.h"
#include "shell/dialogs/controls.h"
#include "shell/dialogs/dialog.h"
#include "shell/display_metrics.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QTreeWidget>

#include <algorithm>

namespace ks {
namespace {

void ShowText(QWidget& control, const QString& text) {
    if (auto* group = dynamic_cast<QGroupBox*>(&control))
        group->setTitle(text);
    else
        control.setProperty("text", text);
    if (auto* edit = dynamic_cast<QLineEdit*>(&control); edit && edit->isReadOnly())
        edit->setCursorPosition(0);
}

} // namespace

void CDialog::InitControls(ControlTable controls) {
    for (const ControlSpec& spec : controls) {
        const QString text = spec.text.isEmpty() ? QString() : Translate(spec.text);
        AddControl(spec.id, spec.kind, GetDisplayMetrics().Scale(spec.rect),
                   text + spec.suffix.toString());
    }
}

QWidget& CDialog::AddControl(int id, ControlKind kind, const QRect& rect, const QString& text) {
    QWidget* widget = CreateControl(kind, this, [this, id] {
        platform::PostMessage(Handle(), WM_COMMAND, static_cast<WParam>(id));
    });
    m_controls.push_back({id, kind, widget});
    widget->setGeometry(rect);
    // Not by the id: the labels and frames that never change share one.
    if (!text.isEmpty())
        ShowText(*widget, text);
    return *widget;
}

QWidget* CDialog::FindControl(int id) const {
    const auto entry = std::ranges::find(m_controls, id, &Entry::id);
    return entry == m_controls.end() ? nullptr : entry->widget;
}

QWidget& CDialog::RequireControl(int id) const {
    QWidget* control = FindControl(id);
    if (!control)
        qFatal("The dialog has no control %d", id);
    return *control;
}

QString CDialog::GetText(int id) const {
    QWidget* control = &Control(id);
    if (const auto* list = dynamic_cast<QTreeWidget*>(control))
        return GetSelection(id) < 0 ? QString() : list->selectedItems().first()->text(0);
    if (const auto* combo = dynamic_cast<QComboBox*>(control))
        return combo->currentText();
    if (const auto* group = dynamic_cast<QGroupBox*>(control))
        return group->title();
    return control->property("text").toString();
}

void CDialog::SetText(int id, const QString& text) {
    ShowText(Control(id), text);
}

void CDialog::SetEditText(int id, const QString& text, int maxLength) {
    auto& edit = Control<QLineEdit>(id);
    edit.setMaxLength(std::max(maxLength, static_cast<int>(text.size())));
    edit.setText(text);
    edit.setCursorPosition(0);
}

bool CDialog::IsChecked(int id) const {
    return Control<QAbstractButton>(id).isChecked();
}

void CDialog::SetChecked(int id, bool checked) {
    Control<QAbstractButton>(id).setChecked(checked);
}

void CDialog::SetMasked(int id, bool masked) {
    Control<QLineEdit>(id).setEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
}

void CDialog::EnableControl(int id, bool enabled) {
    Control(id).setEnabled(enabled);
}

void CDialog::ShowControl(int id, bool visible) {
    Control(id).setVisible(visible);
}

void CDialog::FocusControl(int id) {
    Control(id).setFocus();
    if (auto* edit = dynamic_cast<QLineEdit*>(&Control(id)))
        edit->selectAll();
}

const CDialog::Entry* CDialog::FocusedEntry() const {
    // The window's own record, which holds while another program is in front.
    const auto entry = std::ranges::find(m_controls, window()->focusWidget(), &Entry::widget);
    return entry == m_controls.end() ? nullptr : &*entry;
}

int CDialog::FocusedControl() const {
    const Entry* entry = FocusedEntry();
    return entry ? entry->id : 0;
}

void CDialog::SetItems(int id, const QStringList& items) {
    if (auto* combo = dynamic_cast<QComboBox*>(&Control(id))) {
        combo->clear();
        combo->addItems(items);
        combo->setCurrentIndex(-1);
        return;
    }
    std::vector<QStringList> rows;
    for (const QString& item : items)
        rows.push_back({item});
    SetRows(id, rows);
}

int CDialog::GetSelection(int id) const {
    if (const auto* combo = dynamic_cast<QComboBox*>(&Control(id)))
        return combo->currentIndex();
    const QModelIndexList rows = Control<QTreeWidget>(id).selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void CDialog::SetSelection(int id, int index) {
    if (auto* combo = dynamic_cast<QComboBox*>(&Control(id))) {
        combo->setCurrentIndex(index);
        return;
    }
    auto& list = Control<QTreeWidget>(id);
    list.clearSelection();
    list.setCurrentItem(list.topLevelItem(index), 0,
                        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void CDialog::SetColumns(int id, std::initializer_list<Column> columns) {
    auto& list = Control<QTreeWidget>(id);
    list.setHeaderHidden(false);
    list.setColumnCount(static_cast<int>(columns.size()));
    int index = 0;
    for (const Column& column : columns) {
        list.headerItem()->setText(index, Translate(column.title));
        list.setColumnWidth(index++, GetDisplayMetrics().Scale({0, 0, column.width, 1}).width());
    }
}

void CDialog::SetRows(int id, const std::vector<QStringList>& rows) {
    auto& list = Control<QTreeWidget>(id);
    list.clear();
    for (const QStringList& row : rows) {
        auto* item = new QTreeWidgetItem(&list, row);
        // The first row sets the height of all; a hint on the others would hide their widths.
        if (list.topLevelItemCount() == 1) {
            const int width = list.fontMetrics().horizontalAdvance(row.value(0));
            item->setSizeHint(0, {width + 10, GetDisplayMetrics().rowHeight});
        }
    }
}

void CDialog::StackControls(std::initializer_list<int> ids, int gap) {
    const QWidget* above = nullptr;
    for (const int id : ids) {
        QWidget& control = Control(id);
        if (above)
            control.move(control.x(), above->y() + above->height() + gap);
        above = &control;
    }
}

} // namespace ks
