#include "adapter/ds3/ds3_device_adapter.h"

#include "adapter/ds3/ds3_keyboard_processor.h"
#include "adapter/ds3/ds3_scanner.h"
#include "adapter/ds3/ds3_system_services.h"

namespace ks {

CDs3DeviceAdapter::CDs3DeviceAdapter() {
    m_system = std::make_unique<CDs3SystemServices>();
    m_scanner = std::make_unique<CDs3Scanner>();
    m_keyboard = std::make_unique<CDs3KeyboardProcessor>();
    m_link = std::make_unique<CLinkService>();
    AddCapabilities({DeviceCapability::Vibrate, DeviceCapability::GetLinkKinds});
}

} // namespace ks
