#pragma once

#include "base/result.h"
#include "comm/net/net_share_connections.h"
#include "script/model/command.h"
#include "script/model/exec_context.h"
#include "script/model/operand.h"
#include "script/model/script_state.h"

#include <QString>
#include <QStringView>

#include <cstddef>
#include <cstdint>

namespace ks {

class CLockedDatabase;
class CRuntimeView;
class CUserLog;

/// One run of one command: what its handler reads, writes and reports through.
///
/// Arguments are named by position. Whatever returns false has already left the reason in the last
/// error, so the handler only passes the false on:
///
///     bool CRuntimeView::CmdStringLength(CCommandCall& call) {
///         enum { kValue, kResult };
///         QString text;
///         return call.Read(kValue, text) && call.Write(kResult, text.size());
///     }
class CCommandCall {
public:
    CCommandCall(CRuntimeView& view, const CCommand& command, CExecContext& context)
        : m_view(view), m_command(command), m_context(context) {}

    [[nodiscard]] const CCommand& Command() const { return m_command; }
    [[nodiscard]] CExecContext& Context() const { return m_context; }
    /// A call of another command of the running list, which has one at that position.
    [[nodiscard]] CCommandCall CommandAt(int position) const {
        return {m_view, *m_context.handler.GetCommand(position), m_context};
    }

    // Arguments that the configuration stores as they are.

    /// A number, or the id of a dictionary, component, form or variable.
    [[nodiscard]] int Int(size_t position) const { return m_command.IntAt(position); }
    /// A choice; it need not be one of the enumerators.
    template <typename Enum>
    [[nodiscard]] Enum Choice(size_t position) const {
        return static_cast<Enum>(Int(position));
    }
    [[nodiscard]] const QString& Literal(size_t position) const {
        return m_command.TextAt(position);
    }
    /// An expression, not evaluated: a dictionary field or a macro as such.
    [[nodiscard]] const COperand& Operand(size_t position) const {
        return m_command.OperandAt(position);
    }

    // Expressions.

    /// The configuration left the argument empty.
    [[nodiscard]] bool IsOmitted(size_t position) const;

    /// A number is the one that the text starts with, or 0.
    [[nodiscard]] bool Read(size_t position, QString& value) const;
    [[nodiscard]] bool Read(size_t position, int& value) const;
    /// An omitted argument leaves `value` at its default.
    template <typename Value>
    [[nodiscard]] bool ReadOptional(size_t position, Value& value) const {
        return IsOmitted(position) || Read(position, value);
    }
    /// Replaces the text's "%vid" references; fails when they never end.
    [[nodiscard]] bool Substitute(QString& text) const;

    [[nodiscard]] bool Write(size_t position, const QString& value) const;
    [[nodiscard]] bool Write(size_t position, int64_t value) const;
    /// An omitted output counts as written.
    template <typename Value>
    [[nodiscard]] bool WriteOptional(size_t position, const Value& value) const {
        return IsOmitted(position) || Write(position, value);
    }

    // The outcome.

    [[nodiscard]] ScriptErrorInfo& Error() const;
    /// These set the last error and return false. `where` is the object that the error concerns,
    /// such as {OperandKind::Dictionary, id}; `message` is shown after the code's text.
    [[nodiscard]] bool Fail(Result code) const;
    [[nodiscard]] bool Fail(Result code, const COperand& where) const;
    [[nodiscard]] bool FailWithMessage(Result code, const QString& message) const;
    /// Leaves a code for КодОшибки; true unless it is an error.
    bool Report(Result code) const;
    /// As Report, but only an error is left, together with its object.
    [[nodiscard]] bool Check(Result code, const COperand& where = {}) const;

    /// Null, with RESULT_DATABASE_NOT_INITIALIZED as the last error, when there is no database.
    [[nodiscard]] CLockedDatabase* Database() const;

    /// Logs in to the share that the path is on, if any, until the command ends.
    [[nodiscard]] bool ConnectNetworkShare(QStringView path);

    // The user log. While it is off these cost nothing; they translate the text or name.

    /// Null while the log is off.
    [[nodiscard]] CUserLog* Log() const;
    void LogLine(QStringView text) const;
    void LogValue(QStringView name, const QString& value) const;
    void LogNumber(QStringView name, int64_t number) const;
    /// The command with its arguments and their values, as the interpreter logs it before a run.
    void LogCall() const;
    /// For the commands of HTTP and FTP: the first that runs without the URL library tells so.
    void LogMissingUrlLibrary() const;

private:
    CRuntimeView& m_view;
    const CCommand& m_command;
    CExecContext& m_context;
    CNetShareConnections m_shares;
};

/// True for an operand that names nothing: an empty one, or a component without an id.
[[nodiscard]] bool IsEmptyOperandTarget(const COperand& operand);

} // namespace ks
