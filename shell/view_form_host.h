#pragma once

#include "forms/form_host.h"

namespace ks {

class CRuntimeView;

/// The runtime view as forms and their controls see it.
class CViewFormHost final : public CFormHost {
public:
    explicit CViewFormHost(CRuntimeView& view) : m_view(view) {}

    QWidget& GetViewWidget() override;
    WindowHandle GetViewHandle() override;
    CForm* GetCurrentForm() override;
    CComponent* GetFocusedComponent() override;
    bool OnFormWindowInit(CForm* parentForm) override;
    void OnFormRefresh() override;
    void UpdateScannerTarget() override;

    QSize GetScreenSize() override;
    bool KeepsSoftKeyboard() override;
    bool AllowsTypingInScanFields() override;

    const CPictureCollection& GetPictures() override;
    void LoadPicture(int pictureId) override;
    std::optional<std::string> ReadPictureFile(const QString& path) override;

    Result ReadTableRow(int dictionary, int row, std::span<const ColumnSource> columns,
                        QStringList& texts) override;
    Result ReadTableRowAllFields(int dictionary, int row, QStringList& values) override;
    void FireRowDrawEvent(CComponent& table, int row, CStringListValue& displayValues,
                          CStringArrayValue& recordValues, CTableStyle& style) override;
    std::optional<QString> GetFieldValueForControl(int dictionary, int field, int row) override;
    bool IsRefreshSuppressed() override;

    int GetMonitoredExchangeState() override;
    std::vector<bool> GetServerStates() override;
    BatteryReading GetBattery() override;

private:
    CRuntimeView& m_view;
};

} // namespace ks
