#pragma once

#include "data/transfer/delimited_file.h"
#include "data/transfer/transfer_job.h"

namespace ks {

class CDictImporter;

[[nodiscard]] bool IsFtpUrl(QStringView path);

struct FtpOptions {
    Milliseconds timeout{0};
    bool passive = true;
};

class CFtpTransferJob : public CDictTransferJob {
public:
    CFtpTransferJob(CLockedDatabase& database, const DelimitedFile& file, FtpOptions options);

protected:
    const DelimitedFile m_file;
    const bool m_passive;
};

/// Overwrites the file. The flag file exists only once the server has confirmed the data.
class CFtpExportJob : public CFtpTransferJob {
public:
    using CFtpTransferJob::CFtpTransferJob;

    [[nodiscard]] Result Run(CTransferProgress& progress) override;
};

/// Deletes the flag file, then reads the data. RESULT_FLAG_FILE_NOT_FOUND when the flag is missing.
class CFtpImportJob : public CFtpTransferJob {
public:
    using CFtpTransferJob::CFtpTransferJob;

    [[nodiscard]] Result Run(CTransferProgress& progress) override;

private:
    Result TakeFlag();
    Result Download(CDictImporter& importer, CTransferProgress& progress);
};

} // namespace ks
