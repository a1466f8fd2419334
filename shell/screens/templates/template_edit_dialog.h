#pragma once

#include "base/settings/barcode_template.h"
#include "shell/screens/settings/settings_screen.h"

#include <vector>

namespace ks {

/// Edits a copy of one template, which reaches the list when "ОК" finds no fault in it. Shown
/// without a target it leaves at once.
class CTemplateEditDialog : public CSettingsScreen {
public:
    static constexpr int kScreenId = SCREEN_TEMPLATE_EDIT;
    enum Id {
        kCodeId = kFirstControlId,
        kLengthId,
        kNameId,
        kPrefixBegId,
        kPrefixEndId,
        kTypeId,
        kAddId,
        kRemoveId,
        kElementsId,
        kEditId,
        kUpId,
        kDownId,
        kMaskId
    };

    explicit CTemplateEditDialog(CRuntimeView& owner);

    /// For the next showing: the template's place in the list, or kNewItem.
    void SetTarget(int index);

protected:
    void FillControls() override;
    void OnOK() override;
    void OnCommand(int id) override;
    bool OnKeyDown(int virtualKey) override;

private:
    /// What the next showing does.
    enum class Refresh { Leave, Load, Resume };

    [[nodiscard]] bool HasTarget() const;
    void LoadTemplate();
    void ShowElements();
    void ShowMask();
    void OfferTypes();

    void OnAddElement();
    void OpenElementEditor(const CBarcodeTemplateElement& element, int row);
    void MoveElement(int from, int to);
    /// Shows the first fault, if there is one.
    [[nodiscard]] bool CheckTemplate();

    Refresh m_refresh = Refresh::Leave;
    int m_target = kNewItem;
    CBarcodeTemplate m_template;
    /// The type of each item of the drop-down list.
    std::vector<BarcodeElementType> m_offeredTypes;
};

} // namespace ks
