// The view's life, and the start and stop of a configuration.

#include "shell/runtime_view.h"

#include "base/paths.h"
#include "base/system_library.h"
#include "base/translate.h"
#include "comm/devices/device_monitors.h"
#include "comm/devices/gps_device.h"
#include "comm/devices/printer_output.h"
#include "comm/exchange/exchange_session.h"
#include "data/db/locked_database.h"
#include "forms/model/form.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "script/config/auto_update.h"
#include "script/config/config_prompts.h"
#include "script/model/command.h"
#include "shell/dialogs/message_boxes.h"
#include "shell/dialogs/wait_dialogs.h"
#include "shell/exchange_notifier.h"
#include "shell/screens/main_menu_dialog.h"
#include "shell/user_log.h"
#include "shell/view_form_host.h"

#include <QScopeGuard>

namespace ks {
namespace {

/// Twice during a start, so that the tap or key that began it is over before the first form.
constexpr Milliseconds kStartPause = 200ms;

class CBoxPrompts : public CConfigPrompts {
public:
    void ShowConfigError(const QString& text) override {
        ShowMessageBoxCaptioned(text, Translate(u"Ошибка"), MB_ICONERROR);
    }
    void ShowErrorBox(const QString& text) override { ks::ShowErrorBox(text); }
    void ShowInfoBox(const QString& caption, const QString& text) override {
        ks::ShowInfoBox(caption, text);
    }
    bool Confirm(const QString& caption, const QString& text) override {
        return AskYesNo(caption, text) == ANSWER_YES;
    }
};

} // namespace

CRuntimeView::CRuntimeView(QWidget* frame, CSystemLibrary& adapter, CBluetoothManager& bluetooth)
    : QWidget(frame), CMessageTarget(this), m_adapter(adapter), m_bluetooth(bluetooth),
      m_userLog(std::make_unique<CUserLog>(*this)), m_prompts(std::make_unique<CBoxPrompts>()),
      m_autoUpdate(
          std::make_unique<CConfigAutoUpdate>(m_settings, m_running, m_configuration, *m_prompts)),
      m_frames([this](uint32_t timerId) { OnTimer(timerId); }), m_portAliases(BuildPortAliases()),
      m_notifier(std::make_unique<CExchangeStatusNotifier>(*this)),
      m_session(std::make_unique<CExchangeSession>(m_settings, m_portAliases, bluetooth)),
      m_monitors(std::make_unique<CDeviceMonitors>(Handle())),
      m_formHost(std::make_unique<CViewFormHost>(*this)) {
    LoadSettings();
    ApplyLogSettings();
    m_session->SetOwnerWindow(Handle());

    ScanSettingsInfo scanner;
    m_scanToFocusedWindow = m_adapter.ScanGetSettingsInfo(scanner) != ADAPTER_NOT_HANDLED &&
                            scanner.mode == ScanSettingsInfo::kScanToFocusedWindow;
    const std::u16string layout = m_settings.keyboard.keyboardLayout.toStdU16String();
    m_adapter.SetKeyboardOptions({layout.c_str(), m_settings.keyboard.keyRepeat});
    m_adapter.ScanOpen();
}

CRuntimeView::~CRuntimeView() {
    // The workers go first: they use the notifier and the database.
    m_running = false;
    StopDevices();
    SaveSettings();
    m_screens.clear();
    m_configuration.Clear();
}

void CRuntimeView::LoadSettings() {
    m_settingsWritable = m_settings.LoadFile(GetSettingsFilePath(), &m_adapter);
    if (!m_settingsWritable)
        ShowErrorBox(Translate(u"Нет доступа к файлу настроек. Настройки не будут сохранены"));
    else if (m_settings.communication.exchangeId.isEmpty())
        m_settings.communication.exchangeId = m_adapter.GetDeviceIdText();
}

bool CRuntimeView::SaveSettings() {
    return m_settingsWritable && m_settings.SaveFile(GetSettingsFilePath(), &m_adapter);
}

void CRuntimeView::ApplyLogSettings() {
    m_logEnabled = m_settings.common.logUserFunctions != 0;
    m_userLog->SetLevel(m_settings.common.logUserFunctions);
}

bool CRuntimeView::StartConfiguration() {
    m_scriptState.Reset();
    m_savedScriptState.Reset();
    m_autoUpdate->RestartInterval();
    (void)m_autoUpdate->Check(/*timed=*/false, /*interactive=*/false);
    m_frames.ResetEventSequence();
    ApplyLogSettings();
    SetOptimizeRecordCount(m_settings.database.optimizeRecordCount != 0);

    auto& menu = GetScreen<CMainMenuDialog>();
    menu.setEnabled(false);
    const auto giveMenuBack = qScopeGuard([&] {
        menu.setEnabled(true);
        if (!m_running)
            menu.RestoreFocus();
    });
    if (!PrepareConfiguration()) {
        StopConfiguration();
        return false;
    }
    platform::Sleep(kStartPause);

    m_running = true;
    m_adapter.ScanOpen();
    if (const CForm* startForm = m_configuration.FindStartForm()) {
        StartMonitors();
        platform::Sleep(kStartPause);
        platform::DrainAllInputMessages();
        OpenStartForm(*startForm);
    } else {
        ShowErrorBox(Translate(ResultText(RESULT_NO_START_FORM)));
        StopConfiguration();
    }
    return m_running;
}

bool CRuntimeView::PrepareConfiguration() {
    const CStartWaitDialog waitWindow;
    StopConfiguration();
    m_printer = CPrinterOutput::Create(m_settings.printer.name, m_adapter, m_bluetooth, m_settings);

    if (!m_configuration.Load(GetConfigFilePath(), m_settings.common, *m_prompts)) {
        GoToForm(SCREEN_MAIN_MENU);
        return false;
    }
    if (!EnsureDatabaseFolder())
        return false;
    if (const Result result = OpenDatabase(); result != RESULT_OK) {
        ShowErrorBox(Translate(u"Ошибка при инициализации БД.") + u' ' +
                     Translate(ResultText(result)));
        return false;
    }
    m_session->Attach(m_database.get(), *m_notifier);
    return true;
}

void CRuntimeView::OpenStartForm(const CForm& form) {
    // Run as a command, the opening is logged and its failure reported like any other.
    CCommand command = *CreateCommand(COMMAND_FORM_OPEN);
    command.GetArgument(0).SetIntValue(form.GetId());
    CEventHandler list;
    list.AddCommand(std::move(command));
    CEventRecord record{.handler = &list};
    if (RunActionList(record))
        ProcessEvents();
    else
        StopConfiguration();
}

void CRuntimeView::StopConfiguration() {
    m_running = false;
    m_monitors->Stop();
    if (m_frames.GetCount() > 1)
        return;
    GetTimers().KillAll();
    StopDevices();
    m_database.reset();
    m_configuration.Clear();
    ClearEventQueue();
}

bool CRuntimeView::EnsureDatabaseFolder() {
    const SystemError error = platform::CreateFolder(m_settings.database.path);
    if (error == ERROR_SUCCESS || error == ERROR_ALREADY_EXISTS)
        return true;
    ShowErrorBox(Translate(ResultText(error)));
    return false;
}

Result CRuntimeView::OpenDatabase() {
    if (!m_database)
        m_database = std::make_unique<CLockedDatabase>();
    CDictDatabase::SetRecoveryMode(m_settings.database.externCardSupport != 0);

    const CDictStructure& structure = m_configuration.GetDictStructures();
    if (structure.GetTableCount() > 0) {
        // The engine reports from inside its calls, on any thread.
        const auto showMessage = [view = Handle()](const QString& text) {
            platform::PostTask(view, [text] { ShowMessageBox(text); });
        };
        const Result result =
            m_database->Open({.showMessage = showMessage}, m_settings.database.path, structure);
        if (result != RESULT_OK) {
            m_database.reset();
            return result;
        }
    }
    m_database->SetAutoSaveThreshold(static_cast<int>(m_settings.database.autoFlush));
    m_database->ResetChangeCount();
    m_database->ResetAutoSaveSuspend();
    return RESULT_OK;
}

} // namespace ks
