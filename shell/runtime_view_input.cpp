// How keys and scans reach the configuration.

#include "base/system_library.h"
#include "forms/controls/edit_wnd.h"
#include "forms/model/form.h"
#include "platform/sound.h"
#include "shell/dialogs/dialog.h"
#include "shell/runtime_view.h"

#include <algorithm>

namespace ks {
namespace {

constexpr QStringView kNoSound = u"#NOSOUND#";

/// Scanner drivers register these hot keys themselves.
constexpr WParam kScanHotKeys[] = {0x601, 0x602, 0xD50};
constexpr WParam kTriggerHotKey = 0x611;

} // namespace

void CRuntimeView::OnKey(int keyCode, int keyFlags) {
    const CForm* form = GetLiveForm();
    if (!form || ModalDialogActive())
        return;
    m_scriptState.SetPressedKey(keyCode);
    m_scriptState.SetKeyboardMode(keyFlags);
    const CEventHandler* list = form->FindEventHandlers(EventKind::KeyPress);
    if (list->HasCommands())
        RaiseEvent(list);
    else
        m_adapter.SendPendingKey();
}

void CRuntimeView::OnHotKey(WParam hotKey, LParam lParam) {
    if (std::ranges::count(kScanHotKeys, hotKey) > 0)
        OnScanData(hotKey, lParam);
    else if (hotKey == kTriggerHotKey)
        m_adapter.ScanGetData(1, 1);
}

void CRuntimeView::OnScanData(WParam wParam, LParam lParam) {
    if (const char16_t* text = m_adapter.ScanGetData(wParam, lParam))
        ProcessScannedValue(QString::fromUtf16(text));
}

void CRuntimeView::ProcessScannedValue(const QString& text) {
    if (!GetLiveForm())
        return;
    PlayGoodReadSound();
    DeliverCode(m_configuration.GetFocusedComponent(), text, /*fromEnter=*/false);
}

// A code that is typed and confirmed counts as a scan.
void CRuntimeView::OnEnterKey(int componentId) {
    CComponent* component = FindLiveComponent(componentId);
    if (const auto* edit = component ? component->GetControl<CEditWnd>() : nullptr)
        DeliverCode(component, edit->GetText(), /*fromEnter=*/true);
}

void CRuntimeView::DeliverCode(CComponent* component, const QString& text, bool fromEnter) {
    CForm* form = GetCurrentForm();
    const CEventHandler* list = form->FindEventHandlers(EventKind::Scan);
    if (list->HasCommands()) {
        RaiseEvent(list, {.text = text, .fromEnter = fromEnter});
    } else {
        m_scriptState.SetScannedValue(text);
        PutValueToComponent(component, form, text, /*urgent=*/false, fromEnter);
    }
}

void CRuntimeView::PutValueToComponent(CComponent* component, CForm* form, const QString& text,
                                       bool urgent, bool fromEnter) {
    if (!IsLive(form) || !component || !component->GetControl<CEditWnd>() ||
        !(fromEnter || component->AcceptsScan()))
        return;
    const auto hold = m_configuration.GetReleaseQueue().Hold();
    const CEventHandler* scan = component->FindEventHandlers(EventKind::Scan);
    const CEventHandler* beforeParse =
        fromEnter ? nullptr : component->FindEventHandlers(EventKind::ScanBeforeParse);

    if (scan->HasCommands()) {
        // Each urgent event overtakes the one before it.
        const EventOptions options{.text = text, .urgent = urgent, .fromEnter = fromEnter};
        FireEvent(urgent ? scan : beforeParse, options);
        RaiseEvent(urgent ? beforeParse : scan, options);
        return;
    }
    if (beforeParse)
        RaiseEvent(beforeParse, {.urgent = urgent});
    if (auto* edit = component->GetControl<CEditWnd>())
        edit->SetText(text);
}

void CRuntimeView::PlayGoodReadSound() {
    QString file = m_settings.scanner.softGoodReadSound;
    if (file.isEmpty())
        file = m_adapter.ScanGetDefaultSoundFile();
    if (!file.isEmpty() && file.compare(kNoSound, Qt::CaseInsensitive) != 0)
        platform::PlaySoundFile(file);
}

bool CRuntimeView::ScannerServesWholeForm() const {
    const CForm* form = GetCurrentForm();
    return form && form->Properties().scanMode == SCAN_MODE_FORM && !m_scanToFocusedWindow;
}

void CRuntimeView::EnableFormScanner() {
    if (ScannerServesWholeForm())
        m_adapter.ScanEnable(Handle());
}

void CRuntimeView::UpdateScannerTarget() {
    if (ScannerServesWholeForm())
        return;
    const CComponent* focused = m_configuration.GetFocusedComponent();
    if (!focused || !focused->AcceptsScan())
        m_adapter.ScanDisable();
    else if (m_scanToFocusedWindow && focused->GetControl())
        m_adapter.ScanEnable(focused->GetControl()->Handle());
    else
        m_adapter.ScanEnable(Handle());
}

} // namespace ks
