#pragma once

#include "base/result.h"
#include "platform/timer.h"
#include "shell/dialogs/dialog.h"

#include <functional>

/// The windows of long operations. Texts are shown as given: translate them first.
namespace ks {

/// "Запуск конфигурации", shown for as long as it exists.
class CStartWaitDialog : public CDialog {
public:
    CStartWaitDialog();
};

/// A line and a bar from 0 to 100, for a job on the UI thread: every change is painted at once.
class CWaitDialog : public CDialog {
public:
    static constexpr int kBarId = 1042;
    static constexpr int kTextId = 1043;

    CWaitDialog();
    ~CWaitDialog() override;

    void Show();
    /// Drops the taps and keys that piled up.
    void Hide();
    void SetText(const QString& text);
    void SetProgress(int percent);
};

/// Two lines, each with a bar, for a job on the UI thread. "First" is the lower pair.
class CStateDialog : public CDialog {
public:
    static constexpr int kSecondTextId = 1198;
    static constexpr int kSecondBarId = 1199;
    static constexpr int kFirstTextId = 1200;
    static constexpr int kFirstBarId = 1201;

    CStateDialog();
    ~CStateDialog() override;

    void Show();
    void SetFirstText(const QString& text);
    void SetSecondText(const QString& text);
    /// A new total blanks its bar.
    void SetFirstTotal(int64_t total);
    void SetSecondTotal(int64_t total);
    void SetFirstPos(int64_t position);
    void SetSecondPos(int64_t position);
};

/// The first 200 error lines of an import, for RunModalDialog. Only its button closes it.
class CErrorListDialog : public CDialog {
public:
    static constexpr int kListId = 1015;
    static constexpr int kExitId = 1052;
    static constexpr int kMaxLines = 200;

    explicit CErrorListDialog(const QStringList& lines);

    int DoModal() override;

protected:
    void OnInitDialog() override;
    void OnCommand(int id) override;
    bool OnKeyDown(int virtualKey) override;
};

/// A modal wait that the user can break off. Once a second it asks the poll whether the wait is
/// over, then looks at the time-out.
class CAbortDialog : public CDialog {
public:
    static constexpr int kTextId = 1292;
    static constexpr int kAbortId = 1293;

    CAbortDialog(const QString& caption, const QString& message);

    /// 0, the default, for none.
    void SetTimeout(Milliseconds timeout) { m_timeout = timeout; }
    void SetPollFunction(std::function<bool()> isOver) { m_isOver = std::move(isOver); }
    /// Replaces the message. A worker gets here through platform::PostTask or the poll.
    void SetStatusText(const QString& text) { SetText(kTextId, text); }

    /// RESULT_OK when the poll ended the wait, else RESULT_WAIT_TIMEOUT or RESULT_WAIT_ABORTED.
    [[nodiscard]] Result Wait();

protected:
    void OnCommand(int id) override;
    bool OnKeyDown(int virtualKey) override;

private:
    Milliseconds m_timeout{0};
    std::function<bool()> m_isOver;
};

} // namespace ks
