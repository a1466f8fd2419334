#pragma once

#include "platform/timer.h"
#include "shell/screens/exchange_stage_display.h"
#include "shell/screens/screen_dialog.h"

namespace ks {

/// The exchange window: the chosen interface, and what the PC is doing. The user or the PC closes
/// it.
class CExchangeDialog : public CScreenDialog {
public:
    static constexpr int kScreenId = SCREEN_EXCHANGE;
    static constexpr int kFirstValueId = 1025;
    static constexpr int kSecondValueId = 1026;
    static constexpr int kCloseId = 1115;
    static constexpr int kFirstLabelId = 1136;
    static constexpr int kSecondLabelId = 1138;
    static constexpr int kStateId = 1140;
    static constexpr int kProgressId = 1141;
    static constexpr int kInterfaceId = 1144;
    static constexpr int kInterfaceLabelId = 1145;

    explicit CExchangeDialog(CRuntimeView& owner);

    void ShowScreen() override;
    void ShowStage(ExchangeStage stage) { m_display.ShowStage(stage); }
    /// Ignored unless the window is open.
    void OnEvent(const ExchangeEvent& event);

protected:
    void OnCommand(int id) override;
    bool OnKeyDown(int virtualKey) override;

private:
    void ShowInterface();
    void ShowLine(int labelId, int valueId, const QString& label, const QString& value);
    void Close();

    CExchangeStageDisplay m_display{*this, kStateId, kProgressId};
    platform::CTimer m_doneTimer;
    bool m_open = false;
};

} // namespace ks
