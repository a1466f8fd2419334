#include "tests/script/handlers/script_fixture.h"

#include "base/code_pages.h"
#include "data/db/locked_database.h"
#include "forms/model/component.h"
#include "shell/runtime_view.h"

#include <utility>

namespace ks::test {
namespace {

constexpr int kTraces = 99;

} // namespace

builder::Action Script::Trace(const builder::Operand& value) {
    return {"Вычислить", builder::Var(kTraces), "||", builder::Var(kTraces),
            config.Compute("concat", " ", value)};
}

builder::Action Script::Assign(const builder::Operand& target, const builder::Operand& value) {
    return {"Вычислить", target, "||", value, ""};
}

builder::Action Script::Failure() {
    return {"Вычислить", builder::Var(0), 99, 0, 0};
}

int Script::AddList(const builder::Actions& actions) {
    form.Button(m_nextList, "").At(0, 0, 1, 1).Hidden().On("ПриНажатии", actions);
    return m_nextList++;
}

builder::Operand Script::MacroOf(int list) {
    return builder::Macro(list, "ПриНажатии");
}

QString Script::RunList(int list) {
    Run([this, list] {
        View().FireEvent(View().FindComponent(list)->FindEventHandlers(EventKind::Click));
        View().ProcessEvents();
    });
    return TakeTraces();
}

QString Script::TakeTraces() {
    QString traces = std::exchange(View().GetConfiguration().GetVariables().Get(kTraces).value, {});
    if (LastError() != RESULT_OK)
        traces += u" #%1"_s.arg(LastError());
    return traces.mid(1);
}

void Script::ExpectTraces(const std::vector<Case>& cases, const std::function<void()>& prepare) {
    const int firstList = m_nextList;
    for (const Case& c : cases)
        AddList(c.actions);
    Start(config);
    AnswerAll();
    if (prepare)
        prepare();
    for (int i = 0; i < std::ssize(cases); ++i)
        EXPECT_EQ(RunList(firstList + i), cases[static_cast<size_t>(i)].trace) << "case " << i;
}

void Script::AddRecords(int dictionary, const std::vector<Row>& rows) {
    CLockedDatabase& database = *View().GetDatabase();
    for (const Row& row : rows) {
        for (int field = 0; field < row.size(); ++field)
            ASSERT_EQ(database.SetFieldText(dictionary, field, WideToAnsi(row[field])), RESULT_OK);
        ASSERT_EQ(database.WriteRecord(dictionary, WriteKind::Add), RESULT_OK);
    }
}

} // namespace ks::test
