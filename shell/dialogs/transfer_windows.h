#pragma once

#include "data/transfer/nevko/loader.h"
#include "data/transfer/transfer_progress.h"
#include "platform/keys.h"
#include "shell/dialogs/wait_dialogs.h"

#include <optional>

/// The wait windows as the imports and exports see them. Each closes with its object.
namespace ks {

class CTransferWindow : public CTransferProgress {
public:
    void Show() override { m_dialog.Show(); }
    void SetText(const QString& text) override { m_dialog.SetText(text); }

private:
    void SetPercent(int percent) override { m_dialog.SetProgress(percent); }

    CWaitDialog m_dialog;
};

class CNevkoWindow : public CNevkoProgress {
public:
    ~CNevkoWindow() override {
        if (!m_dialog)
            return;
        m_dialog.reset();
        platform::DrainInputMessages();
    }

    void StartRun(int64_t size) override {
        m_dialog.emplace();
        m_dialog->SetFirstTotal(size);
        m_dialog->Show();
        m_dialog->SetFirstPos(0);
    }

    void StartFile(const QString& title, int64_t size) override {
        m_dialog->SetSecondTotal(size);
        m_dialog->SetSecondPos(0);
        m_dialog->SetFirstText(title);
    }

    void SetActivity(const QString& text) override { m_dialog->SetSecondText(text); }

    void SetPosition(int64_t inFile, int64_t inRun) override {
        m_dialog->SetSecondPos(inFile);
        m_dialog->SetFirstPos(inRun);
    }

private:
    std::optional<CStateDialog> m_dialog;
};

} // namespace ks
