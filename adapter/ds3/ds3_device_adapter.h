#pragma once

#include "adapter/device_adapter.h"

namespace ks {

/// The DS3 terminal: scanner, keypad and vibrator. Bluetooth is left to the platform.
class CDs3DeviceAdapter : public CDeviceAdapter {
public:
    CDs3DeviceAdapter();
};

} // namespace ks
