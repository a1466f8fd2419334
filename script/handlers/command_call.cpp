#include "script/handlers/command_call.h"

#include "base/numbers.h"
#include "base/translate.h"
#include "platform/curl_library.h"
#include "platform/literals.h"
#include "script/model/procedure.h"
#include "shell/runtime_view.h"
#include "shell/user_log.h"

#include <QStringList>

#include <algorithm>

namespace ks {
namespace {

QString DescribeProcedureCall(const CUserProcedure& procedure, const CCommand& command,
                              const OperandDescriber& describe) {
    const auto arguments = command.GetCallArguments();
    QStringList items;
    for (size_t i = 0; i < std::min(procedure.GetParameterCount(), arguments.size()); ++i)
        items << procedure.GetParameterName(i) + u": "_s + describe(arguments[i], true);
    return procedure.GetName() + u'(' + items.join(u", ") + u')';
}

} // namespace

bool IsEmptyOperandTarget(const COperand& operand) {
    // The kind of an event parameter is a property id, and a text parameter has none.
    if (operand.IsEventParameter())
        return false;
    return operand.GetKind() == OperandKind::None ||
           (operand.GetKind() == OperandKind::Component && operand.GetId() == -1);
}

bool CCommandCall::IsOmitted(size_t position) const {
    return IsEmptyOperandTarget(Operand(position));
}

bool CCommandCall::Read(size_t position, QString& value) const {
    return m_view.GetOperandValue(Operand(position), value);
}

bool CCommandCall::Read(size_t position, int& value) const {
    QString text;
    if (!Read(position, text))
        return false;
    value = ParseLowInt32(text);
    return true;
}

bool CCommandCall::Substitute(QString& text) const {
    return Check(m_view.GetConfiguration().GetVariables().SubstituteVariablesInText(text));
}

bool CCommandCall::Write(size_t position, const QString& value) const {
    return m_view.SetOperandValue(Operand(position), value);
}

bool CCommandCall::Write(size_t position, int64_t value) const {
    return Write(position, Int64ToText(value));
}

ScriptErrorInfo& CCommandCall::Error() const {
    return m_view.GetScriptState().GetError();
}

bool CCommandCall::Fail(Result code) const {
    Error().code = code;
    return false;
}

bool CCommandCall::Fail(Result code, const COperand& where) const {
    Error().Set(code, where);
    return false;
}

bool CCommandCall::FailWithMessage(Result code, const QString& message) const {
    Error().message = message;
    return Fail(code);
}

bool CCommandCall::Report(Result code) const {
    Error().code = code;
    return !IsErrorResult(code);
}

bool CCommandCall::Check(Result code, const COperand& where) const {
    return !IsErrorResult(code) || Fail(code, where);
}

CLockedDatabase* CCommandCall::Database() const {
    CLockedDatabase* database = m_view.GetDatabase();
    if (!database)
        Report(RESULT_DATABASE_NOT_INITIALIZED);
    return database;
}

bool CCommandCall::ConnectNetworkShare(QStringView path) {
    const CommunicationSettings& settings = m_view.GetSettings().communication;
    return Check(m_shares.Connect(path, settings.rsUserName, settings.rsUserPass));
}

CUserLog* CCommandCall::Log() const {
    return m_view.IsLogEnabled() ? &m_view.GetUserLog() : nullptr;
}

void CCommandCall::LogLine(QStringView text) const {
    if (CUserLog* log = Log())
        log->LogLine(Translate(text));
}

void CCommandCall::LogValue(QStringView name, const QString& value) const {
    if (CUserLog* log = Log())
        log->LogValue(Translate(name), value);
}

void CCommandCall::LogNumber(QStringView name, int64_t number) const {
    if (CUserLog* log = Log())
        log->LogNumber(Translate(name), number);
}

void CCommandCall::LogCall() const {
    CUserLog* log = Log();
    if (!log || log->IsSuppressed())
        return;
    const OperandDescriber describe = [this](const COperand& operand, bool withValue) {
        return m_view.DescribeOperand(operand, withValue);
    };
    if (m_command.GetId() != COMMAND_CALL_PROCEDURE)
        log->LogText(m_command.DescribeCall(describe));
    else if (auto* procedure = m_view.GetConfiguration().GetProcedure(m_command.GetProcedureId()))
        log->LogText(DescribeProcedureCall(*procedure, m_command, describe));
}

void CCommandCall::LogMissingUrlLibrary() const {
    static bool told = false;
    CUserLog* log = Log();
    if (told || !log || platform::Curl())
        return;
    told = true;
    log->LogError(Translate(u"Библиотека libcurl.so.4 не найдена: HTTP и FTP не работают"));
}

} // namespace ks
