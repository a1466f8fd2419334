#pragma once

#include "base/messages.h"
#include "data/db/dict_database.h"
#include "forms/form_host.h"
#include "forms/model/form.h"
#include "forms/pictures/picture.h"
#include "platform/keys.h"
#include "platform/literals.h"
#include "platform/messages.h"
#include "script/model/value.h"

#include <QWidget>

#include <functional>
#include <map>
#include <ostream>
#include <vector>

namespace ks::test {

/// A message that reached the view.
struct Posted {
    uint32_t number = 0;
    WParam wParam = 0;
    LParam lParam = 0;

    bool operator==(const Posted&) const = default;
    friend void PrintTo(const Posted& posted, std::ostream* stream) {
        *stream << std::hex << posted.number << std::dec << '(' << posted.wParam << ", "
                << posted.lParam << ')';
    }
};

/// A 240 x 320 view without scripts: it follows the focus and records what else is posted to it.
/// Needs the application.
class FakeFormHost : public QWidget, public platform::CMessageTarget, public CFormHost {
public:
    FakeFormHost() : CMessageTarget(this) {
        setFixedSize(240, 320);
        show();
        activateWindow();
        platform::PumpMessages();
    }

    void OnMessage(const Message& message) override {
        const Posted entry{message.number, message.wParam, message.lParam};
        if (message.number == WM_KS_COMPONENT_LEAVE) {
            focused = nullptr;
            focusMessages.push_back(entry);
        } else if (message.number == WM_KS_COMPONENT_ENTER ||
                   message.number == WM_KS_SETFOCUS_NOTIFY) {
            focused = currentForm->FindComponentById(static_cast<int>(message.wParam));
            currentForm->GetTabOrder().SelectComponent(currentForm->IndexOfComponent(focused));
            focusMessages.push_back(entry);
        } else {
            actions.push_back(entry);
            if (onAction)
                onAction();
        }
    }

    QWidget& GetViewWidget() override { return *this; }
    WindowHandle GetViewHandle() override { return Handle(); }
    CForm* GetCurrentForm() override { return currentForm; }
    CComponent* GetFocusedComponent() override { return focused; }
    bool OnFormWindowInit(CForm*) override { return onModalInit(); }
    void OnFormRefresh() override {}
    void UpdateScannerTarget() override { ++scannerUpdates; }
    QSize GetScreenSize() override { return size(); }
    bool KeepsSoftKeyboard() override { return keepsSoftKeyboard; }
    bool AllowsTypingInScanFields() override { return allowsTypingInScanFields; }

    const CPictureCollection& GetPictures() override { return pictures; }
    void LoadPicture(int pictureId) override {
        pictures.Add(pictureId).Load(storedPictures[pictureId]);
    }
    std::optional<std::string> ReadPictureFile(const QString& path) override {
        return files.contains(path) ? std::optional(files[path]) : std::nullopt;
    }

    Result ReadTableRow(int dictionary, int row, std::span<const ColumnSource> columns,
                        QStringList& texts) override {
        ++rowsRead;
        std::vector<CTypedValue> wanted;
        for (const ColumnSource& column : columns)
            wanted.push_back({column.field, column.format});
        return readFailure ? readFailure : database->ReadRowColumns(dictionary, row, wanted, texts);
    }
    Result ReadTableRowAllFields(int dictionary, int row, QStringList& values) override {
        return readFailure ? readFailure : database->ReadRowAllFields(dictionary, row, values);
    }
    void FireRowDrawEvent(CComponent&, int row, CStringListValue& displayValues,
                          CStringArrayValue& recordValues, CTableStyle& style) override {
        onRowDraw(row, displayValues, recordValues, style);
    }
    std::optional<QString> GetFieldValueForControl(int, int, int row) override {
        ++rowsRead;
        return u"Строка %1"_s.arg(row);
    }
    bool IsRefreshSuppressed() override { return refreshSuppressed; }

    int GetMonitoredExchangeState() override { return exchangeState; }
    std::vector<bool> GetServerStates() override { return servers; }
    BatteryReading GetBattery() override { return battery; }

    std::vector<Posted> actions;
    std::vector<Posted> focusMessages;
    int scannerUpdates = 0;
    int rowsRead = 0;

    std::function<void()> onAction;
    std::function<bool()> onModalInit;
    std::function<void(int, CStringListValue&, CStringArrayValue&, CTableStyle&)> onRowDraw;

    CForm* currentForm = nullptr;
    CComponent* focused = nullptr;
    bool keepsSoftKeyboard = false;
    bool allowsTypingInScanFields = false;
    bool refreshSuppressed = false;
    CPictureCollection pictures;
    std::map<int, std::string> storedPictures;
    std::map<QString, std::string> files;
    CDictDatabase* database = nullptr;
    Result readFailure = RESULT_OK;
    int exchangeState = 0;
    std::vector<bool> servers;
    BatteryReading battery;
};

/// Presses and releases a key wherever the focus is, and delivers all that follows from it.
inline void PressKey(int32_t virtualKey) {
    platform::InjectKeys({{{virtualKey, false}, {virtualKey, true}}});
    platform::PumpMessages();
}

} // namespace ks::test
