#include "adapter/keyboard/key_catalogue.h"

#include "adapter/keyboard/key_history.h"

#include <algorithm>

namespace ks {

void CKeyDefinition::SetLetters(std::u16string_view virtualKeys) {
    CKeyMode& mode = modes.emplace_back(CKeyMode{kLetterMode, {}});
    for (const char16_t letter : virtualKeys)
        mode.variants.push_back({letter});
}

bool CKeySequence::Matches(const CKeyHistory& history) const {
    if (history.GetCount() < steps.size())
        return false;
    size_t position = history.GetCount() - steps.size();
    for (const Step& step : steps) {
        const Message& seen = history.GetAt(position++);
        if (seen.number != step.message || seen.wParam != static_cast<WParam>(step.virtualKey))
            return false;
    }
    return true;
}

CKeyDefinition& CKeyCatalogue::AddKey(CKeyDefinition key) {
    return m_keys.emplace_back(std::move(key));
}

void CKeyCatalogue::CopyFromCatalogue(std::initializer_list<int32_t> codes) {
    for (const int32_t code : codes) {
        const CKeyDefinition* key = GetKeyCatalogue().FindKeyByCode(code);
        AddKey(key ? *key : CKeyDefinition());
    }
}

void CKeyCatalogue::AddArrowKeys() {
    CopyFromCatalogue({KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT});
}

void CKeyCatalogue::AddSequence(CKeySequence sequence) {
    m_sequences.push_back(std::move(sequence));
}

const CKeyDefinition* CKeyCatalogue::FindKeyByCode(int32_t code) const {
    const auto key = std::ranges::find(m_keys, code, &CKeyDefinition::code);
    return key == m_keys.end() ? nullptr : &*key;
}

const CKeyDefinition* CKeyCatalogue::FindKeyByVirtualKey(int32_t virtualKey) const {
    const auto key = std::ranges::find(m_keys, virtualKey, &CKeyDefinition::virtualKey);
    return key == m_keys.end() ? nullptr : &*key;
}

std::optional<CKeyCatalogue::VariantMatch>
CKeyCatalogue::FindVariant(std::optional<int> mode, int32_t virtualKey, KeyFlags modifiers) const {
    for (const CKeyDefinition& key : m_keys) {
        for (const CKeyMode& keyMode : key.modes) {
            if (mode && keyMode.number != *mode)
                continue;
            for (const CKeyVariant& variant : keyMode.variants) {
                if (variant.Matches(virtualKey, modifiers))
                    return VariantMatch{&key, &keyMode, &variant};
            }
        }
    }
    return std::nullopt;
}

const CKeySequence* CKeyCatalogue::FindSequence(const CKeyHistory& history) const {
    const auto sequence = std::ranges::find_if(
        m_sequences, [&](const CKeySequence& candidate) { return candidate.Matches(history); });
    return sequence == m_sequences.end() ? nullptr : &*sequence;
}

} // namespace ks
