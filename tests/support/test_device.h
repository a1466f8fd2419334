#pragma once

#include "adapter/device_adapter.h"
#include "platform/module.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace ks::test {

/// The DS3's scanner and keys in a terminal that has everything else too: a display of its own,
/// a beeper, a built-in printer, a Bluetooth link, a GPS receiver, shell and power entries.
/// Set it up (capabilities too), then hand Table() to CSystemLibrary::Bind, or call Install
/// before the program starts. It must outlive its users.
class TestDevice : public CDeviceAdapter {
public:
    TestDevice();
    ~TestDevice() override;

    /// Filled anew from the capabilities, with `version`.
    [[nodiscard]] const SystemLibraryTable* Table();
    /// Makes this the adapter that the program loads.
    void Install();

    uint8_t version = kSystemLibraryVersion;
    DisplayMetricsInfo metrics;
    /// Its `parameters` may point at the list below.
    ScanSettingsInfo scanSettings;
    CScanParamList scanParameters;
    std::u16string defaultSound;

    bool printerWorks = true;
    /// What GPSStart, PowerOff and SetShellMode answer.
    int32_t gpsAnswer = 0;
    int32_t powerOffAnswer = 0;
    int32_t shellModeAnswer = 0;
    std::u16string gpsPort;

    LinkKindsInfo linkKinds = {LinkKindsInfo::kAdapter, LinkKindsInfo::kAdapter,
                               LinkKindsInfo::kAdapter};
    bool radioWorks = true;
    /// False: the radio is there, but does not come on.
    bool radioSwitchesOn = true;
    /// How often the radio was switched on and off.
    int radioOnCount = 0;
    int radioOffCount = 0;
    std::vector<BluetoothDeviceRecord> nearbyDevices;
    /// The serial port that LinkOpen opens, whatever the peer.
    QString linkPort;

    /// What the program has done, such as "Beep 5 440 100" or "PrinterPrintText Итого 1".
    /// Entries that a worker calls (the link's and keep-awake) are not recorded.
    QStringList calls;

private:
    class System;
    class Link;
    class Printer;
    class Scanner;

    SystemLibraryTable m_table = {};
    platform::CModule m_module;
};

} // namespace ks::test
