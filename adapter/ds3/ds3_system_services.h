#pragma once

#include "adapter/system_services.h"

namespace ks {

/// What all terminals of this family share.
class CDsicSystemServices : public CSystemServices {
public:
    int32_t GetDeviceId(uint8_t* buffer, int32_t size) override;
    int32_t Vibrate(int32_t duration) override;

    /// The kind of scan engine that the DIP switches name: 1, 2, or -1 for none.
    [[nodiscard]] static int GetScannerSwitch();
    /// The kind of keypad: 1 or 2.
    [[nodiscard]] static int GetKeypadSwitch();
};

class CDs3SystemServices : public CDsicSystemServices {
public:
    const char16_t* GetModelName() override { return u"DSIC DS3 (PPC)"; }
};

} // namespace ks
