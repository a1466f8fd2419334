#pragma once

#include "comm/net/param_list.h"
#include "data/transfer/transfer_job.h"
#include "platform/url_session.h"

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
    /// Succeeds when the server has answered with status 200. With a sink, the reply's body goes
    /// there as it arrives.
    [[nodiscard]] Result Send(std::string_view body, platform::BodySink sink = {});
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

/// A reply to an import request, read as it arrives, so that a reply of any length takes little
/// memory. Its pairs are read as CParamListA reads them: a name runs to the next "=", across any
/// "&", names and values are percent-decoded, and of a repeated name the later value counts.
///
/// Only KSResult, KSRecCount and KSData are kept. When KSData comes after "OK" and a count of 1 or
/// more, its rows go straight into the importer, each value of it ended as a block of FeedText
/// ends; they stay whatever the rest of the reply says, as the rows of any import that fails.
/// Otherwise the rows wait for the job to check the whole reply, and they count, with every byte
/// not fed, against the bound on a body that the client holds.
class CImportReply {
public:
    /// Without an importer, KSData is read and dropped.
    explicit CImportReply(CDictImporter* importer) : m_importer(importer) {}

    /// Takes the next piece of a reply with `status`; a reply other than 200 is not read. False
    /// when the reading must stop: the importer failed, or the reply holds too much.
    [[nodiscard]] bool Take(int status, std::string_view piece);
    /// The reply is complete. Gives the importer's first error.
    [[nodiscard]] Result End();

    /// The values, decoded. A value longer than kLongestValue is cut to it.
    [[nodiscard]] const std::optional<std::string>& Answer() const { return m_answer; }
    [[nodiscard]] const std::optional<std::string>& Count() const { return m_count; }
    [[nodiscard]] bool HasData() const { return m_data != Data::Absent; }
    /// Feeds rows that waited, as FeedText does.
    [[nodiscard]] Result FeedHeldData();
    [[nodiscard]] Result FeedResult() const { return m_feedResult; }

    /// Far above any refusal or count, and small beside the memory that an import may take.
    static constexpr size_t kLongestValue = 1 << 20;

private:
    enum class Name { Other, Answer, Count, Data };
    enum class Data { Absent, Dropped, Held, Fed };

    [[nodiscard]] bool TakeName(std::string_view bytes);
    void EndName();
    [[nodiscard]] bool TakeValue(std::string_view bytes);
    void EndValue();
    [[nodiscard]] bool Hold(size_t count);
    [[nodiscard]] bool ReadyToFeed() const;
    /// PercentDecodeA, for a value that arrives in pieces.
    [[nodiscard]] std::string Decode(std::string_view bytes);
    [[nodiscard]] bool Feed(std::string_view rows);

    CDictImporter* const m_importer;
    bool m_inValue = false;
    /// Undecoded; empty when too long to be a name that is kept.
    std::string m_name;
    bool m_nameTooLong = false;
    Name m_current = Name::Other;
    std::string m_value;
    /// A "%" at the end of the last piece, with the digits that came so far.
    std::string m_escape;
    std::optional<std::string> m_answer;
    std::optional<std::string> m_count;
    Data m_data = Data::Absent;
    std::string m_heldData;
    size_t m_heldBytes = 0;
    Result m_feedResult = RESULT_OK;
};

class CHttpImportJob : public CHttpTransferJob {
public:
    using CHttpTransferJob::CHttpTransferJob;

    [[nodiscard]] Result Run(CTransferProgress& progress) override;

private:
    /// Posts a request whose reply carries "OK" and a count of records.
    Result PostForCount(std::string_view body, CImportReply& reply, int& count);
    Result ImportBlock(CDictImporter& importer);
};

} // namespace ks
