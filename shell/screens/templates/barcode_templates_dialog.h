#pragma once

#include "shell/screens/settings/settings_screen.h"

namespace ks {

/// The barcode templates, in the order in which they are tried.
class CBarcodeTemplatesDialog : public CSettingsScreen {
public:
    static constexpr int kScreenId = SCREEN_TEMPLATES;
    enum Id { kListId = kFirstControlId, kUpId, kDownId, kAddId, kEditId, kDeleteId };

    explicit CBarcodeTemplatesDialog(CRuntimeView& owner);

protected:
    void FillControls() override;
    void OnCommand(int id) override;
    bool OnKeyDown(int virtualKey) override;

private:
    void OnDelete(int row);
    void MoveTemplate(int from, int to);
};

} // namespace ks
