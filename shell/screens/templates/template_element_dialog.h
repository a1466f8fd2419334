#pragma once

#include "base/settings/barcode_template.h"
#include "shell/screens/settings/settings_screen.h"

#include <functional>

namespace ks {

/// Edits one element of a template; its type decides which fields are open. Shown without a target
/// it leaves at once.
class CTemplateElementDialog : public CSettingsScreen {
public:
    static constexpr int kScreenId = SCREEN_TEMPLATE_ELEMENT;
    enum Id { kLengthId = kFirstControlId, kLeaderZerosId, kZerosNumId, kMultId, kZeroAsEmptyId };

    explicit CTemplateElementDialog(CRuntimeView& owner);

    using Receiver = std::function<void(const CBarcodeTemplateElement&)>;
    /// For the next showing. `receiver` gets the element that "ОК" accepts.
    void SetTarget(const CBarcodeTemplateElement& element, Receiver receiver);

protected:
    void FillControls() override;
    void OnOK() override;
    void OnCommand(int id) override;

private:
    [[nodiscard]] LeaderZeros GetLeaderZeros() const;
    /// Shows the first fault, if there is one.
    [[nodiscard]] bool ReadElement(CBarcodeTemplateElement& element);

    bool m_hasTarget = false;
    CBarcodeTemplateElement m_element;
    Receiver m_receiver;
};

} // namespace ks
