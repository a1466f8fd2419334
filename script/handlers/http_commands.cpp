// HTTPОтправитьЗапрос.

#include "shell/runtime_view.h"

#include "base/code_pages.h"
#include "comm/net/inet_client.h"
#include "script/handlers/command_call.h"

namespace ks {
namespace {

constexpr int kPostChoice = 1;

} // namespace

bool CRuntimeView::CmdHttpSendRequest(CCommandCall& call) {
    enum { kUrl, kMethod, kTimeout, kHeaders, kStatus, kResponse, kResult };
    QString url;
    QString headers;
    int timeout = 0;
    if (!call.Read(kUrl, url) || !call.ReadOptional(kHeaders, headers) ||
        !call.Read(kTimeout, timeout))
        return false;

    call.LogMissingUrlLibrary();
    CInetClient client;
    client.SetHeaders(headers);
    client.SetTimeouts(Milliseconds(timeout));
    const HttpMethod method = call.Int(kMethod) == kPostChoice ? HttpMethod::Post : HttpMethod::Get;
    // A request that fails is for the script to handle; it does not fail the command.
    if (const Result result = client.SendRequest(method, url))
        return call.Write(kResult, result);
    return call.Write(kResult, RESULT_OK) &&
           call.WriteOptional(kResponse, AnsiToWide(client.ReadResponseText())) &&
           call.WriteOptional(kStatus, client.GetStatusCode());
}

} // namespace ks
