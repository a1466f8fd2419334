#pragma once

#include "tests/support/app/terminal.h"
#include "tools/builder.h"

#include <QString>

#include <functional>
#include <string>
#include <vector>

namespace ks::test {

/// Runs action lists in the real program and tells what they did. A list leaves its traces with
/// Trace; they come back separated by blanks, followed by "#code" when a last error is left.
class Script : public Terminal {
protected:
    static constexpr int kForm = 1;

    struct Case {
        builder::Actions actions;
        QString trace;
    };

    /// A value that cannot be read leaves an empty trace.
    [[nodiscard]] builder::Action Trace(const builder::Operand& value);
    [[nodiscard]] static builder::Action Assign(const builder::Operand& target,
                                                const builder::Operand& value);
    /// Fails with RESULT_INVALID_OPERATION_TYPE.
    [[nodiscard]] static builder::Action Failure();

    /// Gives the start form a hidden button with this list, and returns the button's id.
    int AddList(const builder::Actions& actions);
    [[nodiscard]] static builder::Operand MacroOf(int list);
    /// Raises the list's event and returns the traces so far.
    QString RunList(int list);
    /// Those left since the last time.
    QString TakeTraces();

    /// Starts the configuration, calls `prepare`, and runs the cases in order, answering any box.
    void ExpectTraces(const std::vector<Case>& cases, const std::function<void()>& prepare = {});

    /// Straight into the database. The last one becomes the current record.
    void AddRecords(int dictionary, const std::vector<Row>& rows);

    builder::CConfigBuilder config;
    builder::CFormBuilder& form = config.Form(kForm, "Проба");

private:
    int m_nextList = 500;
};

} // namespace ks::test
