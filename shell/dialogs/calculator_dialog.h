#pragma once

#include "shell/dialogs/calculator.h"
#include "shell/dialogs/dialog.h"

namespace ks {

/// The calculator's window. Its run gives IDOK for "ОК" and IDCANCEL for "Отмена"; Escape and
/// Delete are the keys "C" and "CE".
class CCalculatorDialog : public CDialog {
public:
    enum ControlId {
        kClearEntryId = 1021,
        kBackspaceId = 1052,
        kMemoryMarkId = 1055,
        kClearAllId = 1056,
        kZeroId = 1057, ///< The other nine digits follow.
        kMemoryRecallId = 1067,
        kMemoryClearId = 1068,
        kMemoryStoreId = 1069,
        kMemoryAddId = 1070,
        kSignId = 1071,
        kPointId = 1072,
        kSquareRootId = 1073,
        kPercentId = 1074,
        kReciprocalId = 1075,
        kEqualsId = 1076,
        kDivideId = 1077,
        kMultiplyId = 1078,
        kSubtractId = 1079,
        kAddId = 1080,
        kDisplayId = 1082,
        kOperationMarkId = 1083,
        kCancelId = 1084,
        kOkId = 1085,
    };

    explicit CCalculatorDialog(double value);

    [[nodiscard]] double GetValue() const { return m_calculator.GetValue(); }

    bool PreTranslateMessage(const Message& message) override;

protected:
    void OnInitDialog() override;
    void OnCommand(int id) override;
    bool OnKeyDown(int virtualKey) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void PressKey(int id);
    void ShowState();

    CCalculator m_calculator;
};

} // namespace ks
