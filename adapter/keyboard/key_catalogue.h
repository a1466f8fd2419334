#pragma once

#include "adapter/contract.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace ks {

class CKeyHistory;

inline constexpr int32_t kNoVirtualKey = -1;
/// The mode in which a digit key types its letters.
inline constexpr int kLetterMode = KEY_FLAG_LETTER_MODE;

/// Another virtual key that a physical key sends.
struct CKeyVariant {
    int32_t virtualKey = kNoVirtualKey;
    KeyFlags requiredModifiers = 0;
    KeyFlags forbiddenModifiers = 0;
    /// Added to the flags of a match.
    KeyFlags flags = 0;

    [[nodiscard]] bool Matches(int32_t key, KeyFlags modifiers) const {
        return key == virtualKey && (modifiers & requiredModifiers) == requiredModifiers &&
               (modifiers & forbiddenModifiers) == 0;
    }
};

struct CKeyMode {
    int number = 0;
    std::vector<CKeyVariant> variants;
};

/// One physical key. Configurations know it by its code.
struct CKeyDefinition {
    int32_t code = 0;
    int32_t virtualKey = kNoVirtualKey;
    std::u16string name;
    std::vector<CKeyMode> modes;

    /// Gives the key a letter mode with these virtual keys.
    void SetLetters(std::u16string_view virtualKeys);
};

/// A run of messages that stands for one key.
struct CKeySequence {
    struct Step {
        uint32_t message = 0;
        int32_t virtualKey = kNoVirtualKey;
    };

    int32_t code = 0;
    KeyFlags flags = 0;
    std::vector<Step> steps;

    /// True when the history ends with the steps.
    [[nodiscard]] bool Matches(const CKeyHistory& history) const;
};

/// The keys of a terminal. Every search gives the first match in the order of adding.
class CKeyCatalogue {
public:
    struct VariantMatch {
        const CKeyDefinition* key;
        const CKeyMode* mode;
        const CKeyVariant* variant;
    };

    /// The reference lasts until the next key is added.
    CKeyDefinition& AddKey(CKeyDefinition key);
    /// Copies of the global keys; an unknown code gives a key that nothing matches.
    void CopyFromCatalogue(std::initializer_list<int32_t> codes);
    void AddArrowKeys();
    void AddSequence(CKeySequence sequence);

    [[nodiscard]] const CKeyDefinition* FindKeyByCode(int32_t code) const;
    [[nodiscard]] const CKeyDefinition* FindKeyByVirtualKey(int32_t virtualKey) const;
    /// Without a mode, in all of them.
    [[nodiscard]] std::optional<VariantMatch>
    FindVariant(std::optional<int> mode, int32_t virtualKey, KeyFlags modifiers) const;
    [[nodiscard]] const CKeySequence* FindSequence(const CKeyHistory& history) const;

private:
    std::vector<CKeyDefinition> m_keys;
    std::vector<CKeySequence> m_sequences;
};

/// The codes that device builds name.
enum KeyCode : int32_t {
    KEY_LEFT = 4,
    KEY_RIGHT = 5,
    KEY_UP = 6,
    KEY_DOWN = 7,
    KEY_ENTER = 8,
    /// The other digits follow.
    KEY_DIGIT_0 = 10,
    KEY_BACKSPACE = 21,
    KEY_SPACE = 26,
    KEY_F1 = 27,
    KEY_F2 = 28,
    KEY_ESCAPE = 54,
    KEY_ASTERISK = 113,
    KEY_HASH = 114,
};

/// The 126 keys that any terminal may have.
[[nodiscard]] const CKeyCatalogue& GetKeyCatalogue();

} // namespace ks
