#pragma once

#include "adapter/contract.h"
#include "adapter/keyboard/key_catalogue.h"
#include "adapter/keyboard/key_history.h"
#include "adapter/keyboard/key_sender.h"

#include <deque>
#include <optional>

namespace ks {

/// Turns key messages into the codes of a key catalogue. A message that it takes never reaches
/// its window; the key is replayed instead, at once when the catalogue lacks it, else when the
/// configuration leaves it unhandled. UI thread only.
class CKeyboardProcessor {
public:
    virtual ~CKeyboardProcessor() = default;

    /// KEY_TRANSLATED, with the code and the flags; KEY_SWALLOWED; or ADAPTER_NOT_HANDLED.
    virtual int32_t TranslateKey(WindowHandle window, uint32_t number, WParam wParam, LParam lParam,
                                 int32_t* keyCode, KeyFlags* keyFlags);
    /// Replays the last translated key, once.
    virtual void SendPendingKey();
    virtual void ResetKeyState();
    virtual int32_t FilterMessage(const Message&) { return ADAPTER_NOT_HANDLED; }
    virtual void SetKeyboardOptions(const KeyboardOptions* options);

protected:
    enum class TranslateOn { Release = 1, Press = 2 };
    /// How the keypad reports a key that is held.
    enum class RepeatMode { None = -1, RepeatedReleases = 1, RepeatedPresses = 2 };
    /// A keypad that cycles through a key's letters sends Backspace and the next letter together.
    /// The modes tell that Backspace from the operator's by the message that waits behind it.
    enum class BackspaceMode {
        None = -1,
        ReleaseThenPress = 1,
        ReleaseThenRelease = 2,
        PressThenPress = 3,
    };

    CKeyCatalogue& AddCatalogue() { return m_catalogues.emplace_back(); }
    [[nodiscard]] int GetCatalogueCount() const { return static_cast<int>(m_catalogues.size()); }
    void SelectCatalogue(int index) { m_currentCatalogue = index; }
    [[nodiscard]] const CKeyCatalogue* GetCurrentCatalogue() const;
    /// Empty searches every mode.
    [[nodiscard]] virtual std::optional<int> GetCurrentMode() const { return std::nullopt; }

    TranslateOn m_translateOn = TranslateOn::Release;
    RepeatMode m_repeatMode = RepeatMode::None;
    BackspaceMode m_backspaceMode = BackspaceMode::None;

private:
    [[nodiscard]] bool IsPacket(const Message& message) const;
    [[nodiscard]] bool IsRepeat(const Message& message) const;
    [[nodiscard]] bool IsIgnored(const Message& message) const;
    /// Empty for a message that goes on; else whether the next key must erase first.
    [[nodiscard]] std::optional<bool> CheckBackspace(const Message& message) const;
    [[nodiscard]] const CKeyDefinition* FindKey(int32_t virtualKey, KeyFlags& flags) const;
    void FollowSpace(const Message& message);

    std::deque<CKeyCatalogue> m_catalogues;
    int m_currentCatalogue = -1;
    CKeyHistory m_history;
    std::optional<CKeySender> m_pending;
    /// Repeats were translated, so the release that ends them must not count as one more.
    bool m_swallowNext = false;
    bool m_backspaceFirst = false;
    /// Enter presses a button at once and lets go of a Space that is held on it. A Space that was
    /// down before Enter went down therefore loses its press once that Enter reaches the window:
    /// its release alone is replayed, and does not press the button a second time.
    enum class SpaceState { Up, Down, DownBeforeEnter, PressLost };
    SpaceState m_space = SpaceState::Up;
};

} // namespace ks
