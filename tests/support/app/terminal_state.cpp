// What a test can see of the running program.

#include "base/log_file.h"
#include "data/db/locked_database.h"
#include "forms/controls/button_wnd.h"
#include "forms/controls/check_box_wnd.h"
#include "forms/controls/combo_wnd.h"
#include "forms/controls/edit_wnd.h"
#include "forms/model/form.h"
#include "shell/runtime_view.h"
#include "shell/screens/screen_dialog.h"
#include "tests/support/app/terminal.h"

#include <QComboBox>
#include <QTreeWidget>

#include <stdexcept>

namespace ks::test {
namespace {

/// GoogleTest reports the exception, and ends only this test.
template <typename T>
T& Require(T* pointer, const std::string& what) {
    if (pointer)
        return *pointer;
    const auto* box = dynamic_cast<CMessageDialog*>(CDialog::ActiveModal());
    throw std::runtime_error(
        "There is no " + what +
        (box ? "; a box says: " + box->GetText(CMessageDialog::kTextId).toStdString() : ""));
}

const CComponent& RequireComponent(const CRuntimeView& view, int id) {
    return Require(view.FindComponent(id), "component " + std::to_string(id));
}

} // namespace

CRuntimeView& TerminalDriver::View() const {
    return Require(GetRuntimeView(), "running program");
}

int TerminalDriver::ScreenId() const {
    const CForm* form = View().GetCurrentForm();
    return form ? form->GetId() : View().GetConfiguration().GetScreenId();
}

CDialog* TerminalDriver::Dialog() const {
    if (CDialog* modal = CDialog::ActiveModal())
        return modal;
    return View().GetCurrentForm() ? nullptr : View().FindScreen(ScreenId());
}

QWidget& TerminalDriver::Control(int id) const {
    const std::string name = "control " + std::to_string(id);
    if (const CDialog* dialog = Dialog())
        return Require(dialog->FindControl(id), name);
    return Require(RequireComponent(View(), id).GetControl(), name).Widget();
}

QString TerminalDriver::Text(int id) const {
    if (const CDialog* dialog = Dialog()) {
        Require(dialog->FindControl(id), "control " + std::to_string(id));
        return dialog->GetText(id);
    }
    const CComponent& component = RequireComponent(View(), id);
    if (const auto* edit = component.GetControl<CEditWnd>())
        return edit->GetText();
    if (const auto* button = component.GetControl<CButtonWnd>())
        return button->GetText();
    if (const auto* list = component.GetControl<CComboWnd>())
        return list->GetText();
    if (const auto* box = component.GetControl<CCheckBoxWnd>())
        return box->GetCheckText();
    return component.GetControl() ? Control(id).property("text").toString()
                                  : component.Properties().text;
}

QStringList TerminalDriver::Items(int id) const {
    const auto* combo = dynamic_cast<QComboBox*>(&Control(id));
    const QAbstractItemModel& model = *(
        combo ? combo->model() : Require(dynamic_cast<QTreeWidget*>(&Control(id)), "list").model());
    QStringList items;
    for (int row = 0; row < model.rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model.columnCount(); ++column)
            cells << model.index(row, column).data().toString();
        items << cells.join(u'|');
    }
    return items;
}

int TerminalDriver::Focused() const {
    if (const CDialog* dialog = Dialog())
        return dialog->FocusedControl() != 0 ? dialog->FocusedControl() : -1;
    for (const auto& component : Require(View().GetCurrentForm(), "form").GetComponents()) {
        if (component->GetControl() && component->GetControl()->HasFocus())
            return component->GetId();
    }
    return -1;
}

std::optional<Box> TerminalDriver::OpenBox() const {
    const auto* dialog = dynamic_cast<CMessageDialog*>(CDialog::ActiveModal());
    if (!dialog)
        return std::nullopt;
    Box box{dialog->GetCaption(), dialog->GetText(CMessageDialog::kTextId), {}, dialog->GetIcon()};
    for (int id = CMessageDialog::kFirstButtonId; dialog->FindControl(id); ++id)
        box.buttons << dialog->GetText(id);
    return box;
}

int64_t TerminalDriver::LastError() const {
    return View().GetScriptState().GetError().code;
}

QString TerminalDriver::Variable(int id) const {
    const CVariable* variable = View().GetConfiguration().GetVariables().Find(id);
    return variable ? variable->value : QString();
}

std::vector<Row> TerminalDriver::Rows(int dictionary) const {
    CLockedDatabase& database = Require(View().GetDatabase(), "database");
    const int count = database.GetRecordCount(dictionary);
    EXPECT_GE(count, 0) << "The records cannot be counted";
    std::vector<Row> rows;
    for (int record = 0; record < count; ++record)
        EXPECT_EQ(database.ReadRowAllFields(dictionary, record, rows.emplace_back()), RESULT_OK);
    return rows;
}

QString TerminalDriver::UserLog() const {
    return CLogFile().ReadLines().join(u'\n');
}

QImage TerminalDriver::Screenshot(const std::string& name) const {
    QWidget* front = CDialog::ActiveModal();
    const QImage image = (front ? front : &View())->window()->grab().toImage();
    const QString place = qEnvironmentVariable("KS_SCREENSHOTS");
    if (!place.isEmpty() && !name.empty()) {
        EXPECT_TRUE(image.save(place + u'/' + QString::fromStdString(name) + u".png"_s));
    }
    return image;
}

} // namespace ks::test
