#include "adapter/ds3/ds3_device_adapter.h"

namespace {

/// Lives until the module is unloaded.
struct LoadedAdapter {
    LoadedAdapter() { device.FillTable(table); }

    ks::CDs3DeviceAdapter device;
    ks::SystemLibraryTable table = {};
};

} // namespace

extern "C" [[gnu::visibility("default")]] const ks::SystemLibraryTable* fnKssystem() noexcept {
    try {
        static const LoadedAdapter adapter;
        return &adapter.table;
    } catch (const std::bad_alloc&) {
        // The program refuses a table of size 0 and runs without an adapter.
        static constexpr ks::SystemLibraryTable kNoDevice = {};
        return &kNoDevice;
    }
}
