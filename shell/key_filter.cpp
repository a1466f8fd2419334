#include "shell/key_filter.h"

#include "base/messages.h"
#include "base/system_library.h"
#include "platform/keys.h"
#include "platform/power.h"
#include "platform/ui/desktop.h"
#include "shell/dialogs/dialog.h"
#include "shell/runtime_view.h"

#include <algorithm>

namespace ks {
namespace {

using platform::FilterVerdict;

/// The value of the setting VKType for a soft keyboard that sends ordinary keys.
constexpr int kKeyboardWithKeys = 2;

bool IsFilterKey(WParam key) {
    constexpr WParam kPunctuation[] = {186, 188, 190, 191, 219, 221, 222, 226};
    return (key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z') ||
           std::ranges::count(kPunctuation, key) > 0;
}

} // namespace

CKeyFilter::CKeyFilter(CRuntimeView& view)
    : m_view(view), m_passPrintableKeys(view.GetSettings().common.vkType == kKeyboardWithKeys),
      m_passCharacters(view.GetSettings().common.supportAutoComplete != 0) {
    platform::SetMessageFilter(
        [this](const Message& message) { return PreTranslateMessage(message); });
}

CKeyFilter::~CKeyFilter() {
    platform::SetMessageFilter(nullptr);
}

FilterVerdict CKeyFilter::PreTranslateMessage(const Message& message) {
    switch (m_view.GetSystemLibrary().FilterMessage(message)) {
    case FILTER_PRETRANSLATE: return FilterVerdict::PreTranslate;
    case FILTER_CONSUMED: return FilterVerdict::Consumed;
    case FILTER_DISPATCH: return FilterVerdict::Dispatch;
    default: break;
    }
    if (!IsKeyMessage(message))
        return FilterVerdict::PreTranslate;
    if (IsKeyPress(message) && message.wParam == VK_POWER_OFF) {
        platform::RequestPower(platform::PowerRequest::PowerOff);
        return FilterVerdict::Consumed;
    }
    const bool consumed =
        CountMarker(message) || CDialog::RedirectToModal(message) ||
        (!IsPassThroughKey(message) && m_markerDepth == 0 && TranslateKeyMessage(message));
    return consumed ? FilterVerdict::Consumed : FilterVerdict::PreTranslate;
}

bool CKeyFilter::CountMarker(const Message& message) {
    if (message.wParam != VK_KEY_MARKER || !(IsKeyPress(message) || IsKeyRelease(message)))
        return false;
    m_markerDepth = std::max(0, m_markerDepth + (IsKeyPress(message) ? 1 : -1));
    return true;
}

bool CKeyFilter::IsPassThroughKey(const Message& message) const {
    const bool fromSoftKeyboard = m_passPrintableKeys && platform::IsSoftKeyboardVisible();
    if (message.number == WM_CHAR)
        return fromSoftKeyboard || m_passCharacters;
    return fromSoftKeyboard && (IsKeyPress(message) || IsKeyRelease(message)) &&
           IsFilterKey(message.wParam);
}

bool CKeyFilter::TranslateKeyMessage(const Message& message) {
    // The adapter reports a key at its release, so the Enter that closes a box or starts the
    // configuration would otherwise reach the form as well, if it is held a little.
    const bool inShell = !m_view.GetCurrentForm() || ModalDialogActive();
    if (IsKeyPress(message) || IsKeyRelease(message)) {
        auto wentDownInShell = m_shellKeys[static_cast<uint8_t>(message.wParam)];
        const bool continues = IsKeyRelease(message) || (message.lParam & kKeyRepeatFlag);
        const bool isLeftOver = !inShell && continues && wentDownInShell;
        wentDownInShell = (inShell || isLeftOver) && IsKeyPress(message);
        if (isLeftOver)
            return true;
    }
    if (inShell)
        return false;

    int32_t keyCode = 0;
    KeyFlags keyFlags = 0;
    const int answer = m_view.GetSystemLibrary().TranslateKey(message, keyCode, keyFlags);
    if (answer == KEY_TRANSLATED)
        platform::PostMessage(m_view.Handle(), WM_KS_KEY, static_cast<WParam>(keyCode), keyFlags);
    return answer != ADAPTER_NOT_HANDLED;
}

} // namespace ks
