#pragma once

#include "comm/net/param_list.h"
#include "data/transfer/transfer_job.h"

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
    /// Succeeds when the server answers "OK"; Require then gives the rest of its reply.
    [[nodiscard]] Result Post(std::string_view body);
    /// The value of a parameter that the reply must have.
    [[nodiscard]] Result Require(std::string_view name, std::string_view& value);
    [[nodiscard]] Result RejectReply(const QString& reason);
    [[nodiscard]] std::string FieldListText() const;

    const HttpTransfer m_transfer;
    std::string m_sessionId;

private:
    CParamListA m_reply;
};

class CHttpExportJob : public CHttpTransferJob {
public:
    using CHttpTransferJob::CHttpTransferJob;

    [[nodiscard]] Result Run(CTransferProgress& progress) override;

private:
    Result PostBlock(const RowBlock& block);
};

class CHttpImportJob : public CHttpTransferJob {
public:
    using CHttpTransferJob::CHttpTransferJob;

    [[nodiscard]] Result Run(CTransferProgress& progress) override;

private:
    /// Posts a request whose reply carries a count of records.
    Result PostForCount(std::string_view body, int& count);
    Result ImportBlock(CDictImporter& importer);
};

} // namespace ks
