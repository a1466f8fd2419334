#pragma once

#include "platform/messages.h"

#include <bitset>

namespace ks {

class CRuntimeView;

/// The application's first look at every message, for as long as it exists. The adapter sees each
/// one first; then, while a form is shown, the keys that it knows become WM_KS_KEY.
class CKeyFilter {
public:
    explicit CKeyFilter(CRuntimeView& view);
    CKeyFilter(const CKeyFilter&) = delete;
    CKeyFilter& operator=(const CKeyFilter&) = delete;
    ~CKeyFilter();

private:
    [[nodiscard]] platform::FilterVerdict PreTranslateMessage(const Message& message);
    [[nodiscard]] bool IsPassThroughKey(const Message& message) const;
    /// These two are true when they consume the message.
    bool CountMarker(const Message& message);
    bool TranslateKeyMessage(const Message& message);

    CRuntimeView& m_view;
    /// Keys between markers are replays, which must not be translated again.
    int m_markerDepth = 0;
    /// What the soft keyboard types goes to the focused edit as it is.
    const bool m_passPrintableKeys;
    const bool m_passCharacters;
    /// The keys that went down in a window of the shell.
    std::bitset<256> m_shellKeys;
};

} // namespace ks
