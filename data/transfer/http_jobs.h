#pragma once

#include "comm/net/param_list.h"
#include "data/transfer/transfer_job.h"

#include <optional>
#include <string>
#include <string_view>

namespace ks {

class CDictImporter;
struct RowBlock;

struct HttpTransfer {
    int dictionaryId = -1;
    QString url;
    /// See ParseFieldList.
    QString fieldList;
    Milliseconds timeout{0};
    /// "name=value&name=value", sent as it is with the first request of an export.
    QString parameters;
    QString deviceId;
};

/// Every run is a new session on the server.
class CHttpTransferJob : public CDictTransferJob {
public:
    CHttpTransferJob(CLockedDatabase& database, const HttpTransfer& transfer);

protected:
    void StartSession(CTransferProgress& progress);
    /// Succeeds when the server has answered with status 200.
    [[nodiscard]] Result Send(std::string_view body);
    /// Succeeds for "OK"; any other answer is the server's refusal, after its tag.
    [[nodiscard]] Result Accept(const std::optional<QString>& answer);
    [[nodiscard]] Result RejectReply(const QString& reason);
    [[nodiscard]] Result RejectMissing(std::string_view name);
    [[nodiscard]] std::string FieldListText() const;

    const HttpTransfer m_transfer;
    std::string m_sessionId;
};

class CHttpExportJob : public CHttpTransferJob {
public:
    using CHttpTransferJob::CHttpTransferJob;

    [[nodiscard]] Result Run(CTransferProgress& progress) override;

private:
    /// Succeeds when the server answers "OK".
    Result Post(std::string_view body);
    Result PostBlock(const RowBlock& block);

    CParamList m_reply;
};

class CHttpImportJob : public CHttpTransferJob {
public:
    using CHttpTransferJob::CHttpTransferJob;

    [[nodiscard]] Result Run(CTransferProgress& progress) override;

private:
    /// Posts a request whose reply carries "OK" and a count of records.
    Result PostForCount(std::string_view body, int& count);
    Result ImportBlock(CDictImporter& importer);
    /// The value of a parameter that the reply must have.
    [[nodiscard]] Result Require(std::string_view name, std::string_view& value);

    CParamListA m_reply;
};

} // namespace ks
