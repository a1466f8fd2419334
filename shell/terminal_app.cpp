#include "shell/terminal_app.h"

#include "base/messages.h"
#include "base/paths.h"
#include "base/translate.h"
#include "comm/exchange/bluetooth_manager.h"
#include "comm/net/keep_awake.h"
#include "forms/brush_table.h"
#include "platform/keys.h"
#include "platform/power.h"
#include "shell/key_filter.h"
#include "shell/main_frame.h"
#include "shell/runtime_view.h"

#include <QApplication>

#include <algorithm>
#include <iostream>

namespace ks {
namespace {

CTerminalApp* application = nullptr;

/// For whoever started the program: without the adapter it runs, but scans nothing.
void ReportAdapter(const CSystemLibrary& adapter) {
    const char* problem = nullptr;
    switch (adapter.GetStatus()) {
    case CSystemLibrary::Status::Loaded: return;
    case CSystemLibrary::Status::Missing: problem = "is not beside the program"; break;
    case CSystemLibrary::Status::NotLoadable: problem = "does not load"; break;
    case CSystemLibrary::Status::WrongVersion: problem = "is of another version"; break;
    }
    std::cerr << "KS: the adapter module kssystem.so " << problem
              << "; the terminal runs without its scanner and devices\n";
}

void SetupBrushTable(const CSystemLibrary& adapter) {
    GetBrushTable() = {};
    BrushEntry* entries = GetBrushTable().data();
    adapter.GetBrushTable(&entries);
}

} // namespace

CTerminalApp::CTerminalApp(QStringList arguments) : m_arguments(std::move(arguments)) {
    application = this;
}

CTerminalApp::~CTerminalApp() {
    application = nullptr;
}

CTerminalApp::Ending CTerminalApp::Run() {
    const auto comeToFront = [this] {
        if (m_frame)
            m_frame->BringToFront();
    };
    if (!m_instance.Acquire(comeToFront))
        return Ending::AlreadyRunning;

    const platform::CTerminationHandler termination([this] { Exit(); });
    const platform::CKeyInput keys;
    InitInstance();
    // An exit that was asked for under a box of the start-up must outlast the loop's own start.
    if (m_ending)
        platform::PostTask(m_frame->Handle(), [this] { Exit(); });
    QApplication::exec();
    ExitInstance();
    return m_ending.value_or(Ending::Exit);
}

void CTerminalApp::Exit(Ending ending) {
    if (!m_ending)
        m_ending = ending;
    if (m_frame)
        m_frame->GetView().Interrupt();
    QApplication::exit();
}

void CTerminalApp::InitInstance() {
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setPalette(platform::SystemPalette());
    platform::SetPowerHandler([this](platform::PowerRequest request) {
        Exit(request == platform::PowerRequest::Reboot ? Ending::Restart : Ending::Exit);
    });
    LoadTranslation();

    m_adapter.Load(GetProgramFilePath(u"kssystem.dll"));
    ReportAdapter(m_adapter);
    m_adapter.InitDevice();
    CKeepAwake::SetAdapter(&m_adapter);
    m_bluetooth = std::make_unique<CBluetoothManager>(m_adapter);
    m_metrics = CDisplayMetrics(m_adapter);
    SetupBrushTable(m_adapter);

    m_frame = std::make_unique<CMainFrame>(m_adapter, *m_bluetooth, [this] { Exit(); });
    CRuntimeView& view = m_frame->GetView();
    m_keyFilter = std::make_unique<CKeyFilter>(view);
    view.GoToForm(SCREEN_MAIN_MENU);
    m_frame->BringToFront();
    if (!m_ending && IsAutoStart())
        platform::PostMessage(view.Handle(), WM_KS_SCREEN_COMMAND, SCREEN_CMD_RUN);
}

void CTerminalApp::ExitInstance() {
    platform::SetPowerHandler(nullptr);
    m_keyFilter.reset();
    m_frame.reset();
    m_bluetooth.reset();
    CKeepAwake::SetAdapter(nullptr);
    m_adapter.ScanClose();
    m_adapter.ExitDevice();
    m_adapter.Unload();
}

bool CTerminalApp::IsAutoStart() const {
    const auto asksToStart = [](const QString& argument) {
        return argument.contains(u"/a", Qt::CaseInsensitive);
    };
    return std::ranges::any_of(m_arguments, asksToStart) ||
           m_frame->GetView().GetSettings().common.configAutoStart != 0;
}

const CDisplayMetrics& GetDisplayMetrics() {
    static const CDisplayMetrics defaults;
    return application ? application->m_metrics : defaults;
}

CMainFrame* GetMainFrame() {
    return application ? application->m_frame.get() : nullptr;
}

CRuntimeView* GetRuntimeView() {
    const CMainFrame* frame = GetMainFrame();
    return frame ? &frame->GetView() : nullptr;
}

} // namespace ks
