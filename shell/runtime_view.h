#pragma once

#include "base/result.h"
#include "base/settings/settings.h"
#include "comm/exchange/port_aliases.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "script/config/configuration.h"
#include "script/formula/evaluator.h"
#include "script/model/frame_stack.h"
#include "script/model/script_state.h"
#include "shell/screen_ids.h"

#include <QString>
#include <QWidget>

#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace ks {

class CBluetoothManager;
class CCommandCall;
class CComponent;
class CConfigAutoUpdate;
class CConfigPrompts;
class CDeviceMonitors;
class CExchangeSession;
class CExchangeStatusNotifier;
class CForm;
class CFormHost;
class CGpsDevice;
class CLockedDatabase;
class CPrinterOutput;
class CScreenDialog;
class CSystemLibrary;
class CUserLog;
struct ExchangeRequest;
enum class ConnectionKind;
enum class WriteKind;
enum class MonitorKind : WParam;
struct CExecContext;

/// In place of a dictionary's id.
inline constexpr int kEveryDictionary = -1;

/// How GoToForm reaches its target.
enum class FormSwitch {
    Modal = 1,  ///< On top of the current form; the call returns when the target has closed.
    Switch = 2, ///< The current form is hidden.
    Close = 3,  ///< The current form is closed.
};

/// The hub of the program: the one child of the main frame, the parent of every form and built-in
/// screen, and the owner of all that outlives a screen. The command handlers are its members.
/// Each section names the source files that implement it. UI thread only.
class CRuntimeView : public QWidget, public platform::CMessageTarget {
public:
    // ---- Lifecycle and services: shell/runtime_view.cpp ----------------------------------------

    /// Loads the settings and opens the scanner. The adapter and the manager outlive the view.
    CRuntimeView(QWidget* frame, CSystemLibrary& adapter, CBluetoothManager& bluetooth);
    /// Saves the settings.
    ~CRuntimeView() override;

    /// Stops what runs, loads "Config" and opens its start form. A failure has been shown.
    bool StartConfiguration();
    /// From inside a modal form it only drops the running flag; the outermost level finishes the
    /// stop. Forms and commands stay alive while the configuration's release queue is held.
    void StopConfiguration();
    /// The program is ending: every action list stops at its next command.
    void Interrupt() { m_running = false; }
    [[nodiscard]] bool IsRunning() const { return m_running; }

    /// Makes the database object and, when the configuration has dictionaries, opens its file.
    /// After a failure there is no database.
    [[nodiscard]] Result OpenDatabase();
    /// False when the file was not written, and always when it could not be read at start.
    bool SaveSettings();

    [[nodiscard]] CSystemLibrary& GetSystemLibrary() const { return m_adapter; }
    [[nodiscard]] CBluetoothManager& GetBluetoothManager() const { return m_bluetooth; }
    [[nodiscard]] CSettings& GetSettings() { return m_settings; }
    [[nodiscard]] CConfiguration& GetConfiguration() { return m_configuration; }
    /// Null while a built-in screen is shown.
    [[nodiscard]] CForm* GetCurrentForm() const { return m_configuration.GetCurrentForm(); }
    /// Null while no configuration runs, and after a failed OpenDatabase.
    [[nodiscard]] CLockedDatabase* GetDatabase() const { return m_database.get(); }
    [[nodiscard]] CUserLog& GetUserLog() const { return *m_userLog; }
    /// Ask before building a text for the user log.
    [[nodiscard]] bool IsLogEnabled() const { return m_logEnabled; }

    [[nodiscard]] CScriptState& GetScriptState() { return m_scriptState; }
    /// As it was after the last command.
    [[nodiscard]] const CScriptState& GetSavedScriptState() const { return m_savedScriptState; }
    void SaveScriptState() { m_savedScriptState = m_scriptState; }
    void ClearLastError() { m_scriptState.GetError().Clear(); }

    /// The timers and the waiting events of the top form level.
    [[nodiscard]] CTimerList& GetTimers() { return m_frames.GetTop().timers; }
    void ClearEventQueue() { m_frames.GetTop().events.Clear(); }

    [[nodiscard]] bool IsInUserProcedure() const { return m_procedureDepth > 0; }

private:
    void LoadSettings();
    void ApplyLogSettings();
    [[nodiscard]] bool PrepareConfiguration();
    [[nodiscard]] bool EnsureDatabaseFolder();
    void OpenStartForm(const CForm& form);

    CSystemLibrary& m_adapter;
    CBluetoothManager& m_bluetooth;
    CSettings m_settings;
    bool m_settingsWritable = true;
    std::unique_ptr<CUserLog> m_userLog;
    bool m_logEnabled = false;
    CConfiguration m_configuration;
    std::unique_ptr<CConfigPrompts> m_prompts;
    std::unique_ptr<CConfigAutoUpdate> m_autoUpdate;
    std::unique_ptr<CLockedDatabase> m_database;
    bool m_running = false;
    CScriptState m_scriptState;
    CScriptState m_savedScriptState;
    CFrameStack m_frames;
    int m_procedureDepth = 0;

public:
    // ---- Exchange link and peripherals: shell/runtime_view_devices.cpp -------------------------

    /// True when the link is open afterwards. A link that the script opened is never replaced.
    /// While a link that does not block the configuration is open, automatic saving waits.
    bool ConnectExchange(ConnectionKind kind, bool blocking, uint32_t readTimeoutMs);
    void DisconnectExchange();
    /// As the script sees it: 0 no link, 1 connecting, 2 connected.
    [[nodiscard]] int GetExchangeState() const;

    [[nodiscard]] const PortAliases& GetPortAliases() const { return m_portAliases; }
    [[nodiscard]] CExchangeSession& GetExchangeSession() const { return *m_session; }
    [[nodiscard]] CExchangeStatusNotifier& GetExchangeNotifier() const { return *m_notifier; }
    /// Tells the monitors, and through them the current form, of the link's state.
    void NotifyExchangeState();
    [[nodiscard]] CDeviceMonitors& GetServerMonitor() const { return *m_monitors; }
    [[nodiscard]] bool IsGpsDataReady() const;

private:
    void StartMonitors();
    void StopDevices();
    [[nodiscard]] bool PrinterSharesRadio() const;
    /// Around the exchange screen, which replaces a link that the script opened.
    void SaveExchangeState();
    void RestoreExchangeState();

    struct SavedExchangeState {
        bool openedByScript = false;
        bool blocking = false;
    };

    PortAliases m_portAliases;
    std::unique_ptr<CExchangeStatusNotifier> m_notifier;
    std::unique_ptr<CExchangeSession> m_session;
    SavedExchangeState m_savedExchange;
    std::unique_ptr<CDeviceMonitors> m_monitors;
    /// Null while no configuration runs.
    std::unique_ptr<CPrinterOutput> m_printer;
    /// Made by the script, dropped when the configuration stops.
    std::unique_ptr<CGpsDevice> m_gps;

    // ---- While the PC works: shell/runtime_view_exchange.cpp -----------------------------------

    void ShowExchangeScreen();
    void OnExchangeData();
    void OnExchangeRefresh();
    /// Holds the configuration still behind the progress dialog, for a request of its own or, given
    /// null, for an operation of the PC. ResumeAfterExchange must follow.
    Result RunExchangePause(const ExchangeRequest* request);
    void ResumeAfterExchange();

public:
    // ---- Built-in screens: shell/runtime_view_screens.cpp --------------------------------------

    /// Made on first use and kept. Null for an id that is no screen of shell/screens/registry.cpp.
    [[nodiscard]] CScreenDialog* FindScreen(int screenId);
    template <typename Screen>
    [[nodiscard]] Screen& GetScreen() {
        return static_cast<Screen&>(*FindScreen(Screen::kScreenId));
    }

private:
    void OnScreenCommand(int code, int returnScreen);
    void RunConfigurationFromMenu();
    void LeaveScreen(int target, bool returning = false);
    void OnSetFocus();
    void focusInEvent(QFocusEvent* event) override;

    struct CachedScreen {
        int id;
        std::unique_ptr<CScreenDialog> dialog;
    };

    std::vector<CachedScreen> m_screens;

public:
    // ---- Window messages: shell/runtime_view_messages.cpp --------------------------------------

    void OnMessage(const Message& message) override;
    bool PreTranslateMessage(const Message& message) override;
    /// True for the numbers under which scanner drivers announce scans to the main frame.
    [[nodiscard]] bool IsFrameScanMessage(uint32_t number) const;

private:
    /// A form is live while the configuration runs and the form has a window.
    [[nodiscard]] bool IsLive(const CForm* form) const;
    /// The current form or its component; null unless that form is live.
    [[nodiscard]] CForm* GetLiveForm() const;
    [[nodiscard]] CComponent* FindLiveComponent(int componentId) const;
    /// FireEvent, then ProcessEvents.
    void RaiseEvent(const CEventHandler* list, const EventOptions& options = {});

    void OnTimer(uint32_t timerId);
    void OnComponentEvent(int componentId, EventKind kind);
    void OnTableSelect(int componentId, int row);
    void OnMonitorEvent(MonitorKind kind);
    /// Starts the monitors if the current form has a status bar, and has each bar read them.
    void RefreshStatusComponents();

    /// Announced by WM_KS_SET_SCAN_MESSAGE; 0 for none.
    uint32_t m_scanMessage = 0;

public:
    // ---- Keys and scans: shell/runtime_view_input.cpp ------------------------------------------

    /// Binds the scanner to the focused component or switches it off, unless it serves the whole
    /// form.
    void UpdateScannerTarget();
    /// The adapter wants scans bound to the focused control rather than to the view.
    [[nodiscard]] bool ScansToFocusedWindow() const { return m_scanToFocusedWindow; }

private:
    void OnKey(int keyCode, int keyFlags);
    void OnHotKey(WParam hotKey, LParam lParam);
    void OnScanData(WParam wParam, LParam lParam);
    void OnEnterKey(int componentId);
    void ProcessScannedValue(const QString& text);
    /// Hands a scanned or typed code to the form's scan event or, without one, to the component.
    void DeliverCode(CComponent* component, const QString& text, bool fromEnter);
    /// Hands it to an edit component, through its scan events if it has any.
    void PutValueToComponent(CComponent* component, CForm* form, const QString& text, bool urgent,
                             bool fromEnter);
    void PlayGoodReadSound();
    [[nodiscard]] bool ScannerServesWholeForm() const;
    void EnableFormScanner();

    bool m_scanToFocusedWindow = false;

public:
    // ---- The focus: shell/runtime_view_focus.cpp -----------------------------------------------

    /// An edit's text is selected. An unknown id is only logged.
    void SetFocusToComponent(int componentId);
    /// Gives the focus back to the focused component when a box has taken it elsewhere.
    void RestoreFocus();
    /// Shows or hides the soft keyboard as the focused component wants it.
    void UpdateSoftKeyboard(const CComponent& component);

private:
    void OnComponentEnter(int componentId, int formId);
    void OnSetFocusNotify(int componentId, int formId);
    void OnComponentLeave(int componentId);
    void OnComponentState(int componentId, bool available);
    void EnterComponent(CComponent& component);
    /// Leaves the current form, which is live, without a focused component, also when it reopens.
    void DropFocus();

public:
    // ---- Errors and warnings: shell/runtime_view_services.cpp ----------------------------------

    /// "command: operand: text of the code: message", without the parts that are empty.
    [[nodiscard]] QString FormatLastError();
    /// Shows nothing inside a user procedure, or for a mere notice. True when the database is
    /// locked and the user has agreed to break the exchange link.
    bool ShowLastError();
    void ShowLastErrorWarning();
    /// False when memory is short and the user chose to skip the action list.
    [[nodiscard]] static bool CheckFreeMemory();

private:
    [[nodiscard]] bool HasErrorToShow() const;

public:
    // ---- Components and their dictionaries: script/handlers/bound_components.cpp ---------------
    // All act on the current form, and take kEveryDictionary.

    /// A bound list gives the value of its chosen record. Empty for a component without a value.
    [[nodiscard]] QString GetComponentText(int componentId);
    /// Shows the dictionary's current record in the components that are bound to its fields.
    void FillComponentsFromRecord(int dictionaryId);
    /// Reloads the tables and drop-down lists that show the dictionary.
    void ReloadDictionaryLists(int dictionaryId);
    /// Both of the above.
    void RefreshBoundComponents(int dictionaryId);
    /// ЗапретитьОбновление holds those three back.
    [[nodiscard]] bool IsRefreshSuppressed() const { return m_refreshSuppressed; }

private:
    void LoadPictureFromRecord(CComponent& component);
    void ResetComponentsToDefaults(int dictionaryId);

    bool m_refreshSuppressed = false;

public:
    // ---- Moving between forms and screens: script/handlers/navigation.cpp ----------------------

    /// The one way to another form or built-in screen. `target` is a form's id, a SCREEN_ id or
    /// kPreviousForm. `returning` marks the way back from the exchange screen. A failure leaves
    /// its code in the script state, unless the user cancelled the form's password.
    bool GoToForm(int target, FormSwitch mode = FormSwitch::Switch, bool returning = false);
    /// Stops the configuration.
    void ShowMainMenuScreen();

private:
    /// A failure is recorded in the script state.
    [[nodiscard]] std::optional<int> ResolveTarget(int target);
    [[nodiscard]] bool CanLeaveCurrentForm(int target, FormSwitch mode);
    [[nodiscard]] bool CanOpenForm(const CForm& form, FormSwitch mode);
    [[nodiscard]] bool CheckFormPassword(const CForm& form);
    void FireFormCloseEvent(const CForm& form);
    bool FailSwitch(Result code);
    void SwitchToBuiltInScreen(CScreenDialog& screen, int screenId);
    void ShowBuiltInScreen(CScreenDialog& screen, int screenId);

    /// The form that was current when the last switch began; the exchange screen returns to it.
    int m_previousFormId = kNoForm;

public:
    // ---- Opening and hiding forms: script/handlers/form_opening.cpp ----------------------------

    /// The start of a modal form, called from inside its run. False ends the run.
    [[nodiscard]] bool OnFormWindowInit(CForm* parent);
    /// Both take null, and end a modal run. A hidden form keeps its controls and their values.
    void HideForm(CForm* form);
    void CloseForm(CForm* form);

private:
    void SwitchToForm(CForm& form, FormSwitch mode, bool returning);
    void OpenModelessForm(CForm& form, CForm* oldForm, FormSwitch mode, bool isNew);
    void RunModalForm(CForm& form, CForm* opener);
    /// Brings a form back as it was before it opened a modal one.
    void ResumeForm(CForm& form);
    /// False when the list has left the form, or stopped the configuration.
    bool RunFormEvent(const CForm& form, EventKind kind);
    void ApplyFormExchangeLink(const CForm& form);
    void ApplyFormOpenDefaults(const CForm& form);
    void RefreshFormContents();

    std::unique_ptr<CFormHost> m_formHost;

public:
    // ---- Interpreter: script/handlers/interpreter.cpp ------------------------------------------

    /// Queues an event with the current form and the focused component. Nothing happens for a null
    /// list or one without commands. It runs at the next ProcessEvents.
    void FireEvent(const CEventHandler* handler, const EventOptions& options = {});
    /// For an event with parameters, whose record the caller has filled.
    void QueueEvent(CEventRecord record, bool urgent = false);

    /// Runs the top level's events, then saves the database and looks for a newer configuration
    /// when that is due. From inside one of that level's events it does nothing, unless
    /// `stopAtScan` is set, which leaves scans waiting.
    /// Any list may stop the configuration: a caller that uses a form or component afterwards holds
    /// the configuration's release queue, and asks IsRunning.
    void ProcessEvents(bool stopAtScan = false);
    /// Runs an event at once, past the queue.
    void RunEvent(CEventRecord& record);
    /// False when a command failed, which has been shown, or the configuration has stopped.
    bool RunActionList(CEventRecord& record);

private:
    bool RunCommands(CExecContext& context);
    bool ExecuteCommand(const CCommand& command, CExecContext& context);
    [[nodiscard]] bool CanNestActionList() const;
    void ReportListFailure();
    void AfterEventDefaults(const CEventRecord& record);
    void SaveDatabaseIfDue();
    void UpdateConfigurationIfDue();

    struct LastCommand {
        CommandId id = COMMAND_NONE;
        bool succeeded = true;
    };

    /// The innermost last: its parameters are the ones that operands name.
    std::vector<CEventRecord*> m_runningEvents;
    LastCommand m_lastCommand;

public:
    // ---- Operands: script/handlers/operand_access.cpp, operand_descriptions.cpp ----------------

    /// A failure leaves its code and the operand in the script state.
    [[nodiscard]] bool GetOperandValue(const COperand& operand, QString& text);
    [[nodiscard]] bool SetOperandValue(const COperand& operand, const QString& text);
    /// For the user log and error messages. It changes no error, and shows no password.
    [[nodiscard]] QString DescribeOperand(const COperand& operand, bool withValue = false);
    /// On the current form; null when there is no such component, or no form.
    [[nodiscard]] CComponent* FindComponent(int componentId) const;

private:
    /// Both null when the running event has no such parameter.
    struct EventParameter {
        const EventParameterInfo* info = nullptr;
        CValue* value = nullptr;
    };

    [[nodiscard]] EventParameter FindEventParameter(const COperand& operand);
    bool GetEventParameterValue(const COperand& operand, QString& text);
    bool SetEventParameterValue(const COperand& operand, const QString& text);
    bool SetComponentOperandValue(const COperand& operand, const QString& text);
    bool SetFieldOperandValue(const COperand& operand, const QString& text);
    bool CheckOperandResult(Result result, const COperand& operand);

    CFormulaEvaluator m_formulas;

    // ---- Command handlers: script/handlers/, bound to their ids in command_bindings.cpp --------

    /// False stops the action list; command_call.h shows how a handler is written.
    using CommandHandler = bool (CRuntimeView::*)(CCommandCall& call);

    [[nodiscard]] static CommandHandler FindCommandHandler(CommandId id);

    // Calculation: calculation_commands.cpp
    bool CmdCalculate(CCommandCall& call);
    bool CmdRandomNumber(CCommandCall& call);
    bool CmdGetDateTime(CCommandCall& call);
    bool CmdGetErrorText(CCommandCall& call);
    bool CmdShowCalculator(CCommandCall& call);

    // Barcodes: barcode_commands.cpp
    bool CmdBarcodeParse(CCommandCall& call);
    bool CmdBarcodeFind(CCommandCall& call);
    bool CmdBarcodeParseByTemplate(CCommandCall& call);

    // Loops: loop_commands.cpp
    bool CmdLoop(CCommandCall& call);
    bool CmdEndLoop(CCommandCall& call);
    bool CmdBreakLoop(CCommandCall& call);

    // Conditions: condition_commands.cpp
    bool CmdIf(CCommandCall& call);
    bool CmdElse(CCommandCall& call);
    bool CmdEndIf(CCommandCall& call);
    bool CmdSwitch(CCommandCall& call);
    bool CmdCase(CCommandCall& call);
    bool CmdEndCase(CCommandCall& call);

    // Calls and timers: call_commands.cpp
    bool CmdExecute(CCommandCall& call);
    bool CmdCallProcedure(CCommandCall& call);
    bool CmdAbort(CCommandCall& call);
    bool CmdBeginErrorHandling(CCommandCall& call);
    bool CmdTimerStart(CCommandCall& call);
    bool CmdTimerStop(CCommandCall& call);

    // Message boxes: message_commands.cpp
    bool CmdMessage(CCommandCall& call);
    bool CmdMessageExtended(CCommandCall& call);

    // The device: device_commands.cpp
    bool CmdSound(CCommandCall& call);
    bool CmdBeep(CCommandCall& call);
    bool CmdVibrate(CCommandCall& call);
    bool CmdShowKeyboard(CCommandCall& call);
    bool CmdRunApplication(CCommandCall& call);
    bool CmdReboot(CCommandCall& call);

    // Forms and components: form_commands.cpp
    bool CmdFormOpen(CCommandCall& call);
    bool CmdFormOpenModal(CCommandCall& call);
    bool CmdExchangeFormOpen(CCommandCall& call);
    bool CmdFormPrevious(CCommandCall& call);
    bool CmdFormClose(CCommandCall& call);
    bool CmdGoToSystemMenu(CCommandCall& call);
    bool CmdGoToMainMenu(CCommandCall& call);
    bool CmdGoToOperatingSystem(CCommandCall& call);
    bool CmdFormClear(CCommandCall& call);
    bool CmdFormRefresh(CCommandCall& call);
    bool CmdSuppressRefresh(CCommandCall& call);
    bool CmdProcessEvents(CCommandCall& call);
    bool CmdEventHandled(CCommandCall& call);
    bool CmdSetFocus(CCommandCall& call);
    bool CmdComponentDisable(CCommandCall& call);
    bool CmdComponentHide(CCommandCall& call);
    bool CmdComponentNext(CCommandCall& call);
    bool CmdComponentPrevious(CCommandCall& call);

    // Records: record_commands.cpp
    bool CmdRecordAdd(CCommandCall& call);
    bool CmdRecordEdit(CCommandCall& call);
    bool CmdRecordAddOrEdit(CCommandCall& call);
    bool CmdRecordDelete(CCommandCall& call);
    bool CmdRecordFind(CCommandCall& call);
    bool CmdRecordFindExtended(CCommandCall& call);
    bool CmdRecordFirst(CCommandCall& call);
    bool CmdRecordLast(CCommandCall& call);
    bool CmdRecordNext(CCommandCall& call);
    bool CmdRecordPrevious(CCommandCall& call);
    bool CmdRecordReset(CCommandCall& call);
    bool CmdRecordGetNumber(CCommandCall& call);
    bool WriteRecordFromForm(CCommandCall& call, WriteKind kind);
    bool FinishSearch(CCommandCall& call, const CComponent& component, int dictionary,
                      Result result);
    bool FinishMove(CCommandCall& call, Result result);

    // Filters and whole dictionaries: dictionary_commands.cpp
    bool CmdFilterSet(CCommandCall& call);
    bool CmdFilterRemove(CCommandCall& call);
    bool CmdSortOrder(CCommandCall& call);
    bool CmdRecordCount(CCommandCall& call);
    bool CmdColumnSum(CCommandCall& call);
    bool CmdDictionaryMaxValue(CCommandCall& call);
    bool CmdDictionarySet(CCommandCall& call);
    bool CmdRecordDeleteAll(CCommandCall& call);
    bool CmdSaveDictionaries(CCommandCall& call);
    bool CmdDatabaseDelete(CCommandCall& call);

    // Texts and variables: text_commands.cpp
    bool CmdStringCopy(CCommandCall& call);
    bool CmdStringSet(CCommandCall& call);
    bool CmdStringLength(CCommandCall& call);
    bool CmdStringSplit(CCommandCall& call);
    bool CmdStringFind(CCommandCall& call);
    bool CmdMemoryGet(CCommandCall& call);
    bool CmdMemorySet(CCommandCall& call);

    // Files: file_commands.cpp
    bool CmdFileFind(CCommandCall& call);
    bool CmdFileFindNext(CCommandCall& call);
    bool CmdFileExists(CCommandCall& call);
    bool CmdFileDelete(CCommandCall& call);
    bool CmdFileRename(CCommandCall& call);
    bool CmdFileCopy(CCommandCall& call);
    /// What the last ФайлНайти has yet to report; all action lists share it.
    std::deque<platform::FileInfo> m_fileSearch;

    // Import and export: transfer_commands.cpp
    bool CmdDictionaryExport(CCommandCall& call);
    bool CmdDictionaryImport(CCommandCall& call);
    bool CmdDictionaryImportNevko(CCommandCall& call);
    bool CmdDictionaryExportHttp(CCommandCall& call);
    bool CmdDictionaryImportHttp(CCommandCall& call);

    // Mail: mail_commands.cpp
    bool CmdMailSend(CCommandCall& call);
    bool CmdMailReceive(CCommandCall& call);

    // Printer: printer_commands.cpp
    bool CmdPrinterConnect(CCommandCall& call);
    bool CmdPrinterPrintFile(CCommandCall& call);
    bool CmdPrinterPrintText(CCommandCall& call);
    bool CmdPrinterPrintBarcode(CCommandCall& call);

    // Exchange: exchange_commands.cpp
    bool CmdExchangeConnect(CCommandCall& call);
    bool CmdExchangeDisconnect(CCommandCall& call);
    bool CmdExchangeSendRequest(CCommandCall& call);

    // GPS: gps_commands.cpp
    bool CmdGpsOn(CCommandCall& call);
    bool CmdGpsOff(CCommandCall& call);
    bool CmdGpsGetData(CCommandCall& call);

    // HTTP: http_commands.cpp
    bool CmdHttpSendRequest(CCommandCall& call);
};

/// Null while the program has no main window.
[[nodiscard]] CRuntimeView* GetRuntimeView();

} // namespace ks
