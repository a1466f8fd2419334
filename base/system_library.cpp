#include "base/system_library.h"

#include "base/device_id.h"
#include "platform/power.h"

#include <array>

namespace ks {
namespace {

constexpr size_t kIdPacketCapacity = 256;
constexpr size_t kPortNameCapacity = 260;

QString TextOrEmpty(const char16_t* text) {
    return QStringView(text).toString();
}

} // namespace

bool CSystemLibrary::Load(QStringView path) {
    Unload();
    const SystemError error = m_module.Load(path);
    using Export = const SystemLibraryTable* (*)();
    const auto getTable = reinterpret_cast<Export>(m_module.FindExport("fnKssystem"));
    if (!getTable) {
        m_module.Unload();
        m_status = error == ERROR_MOD_NOT_FOUND ? Status::Missing : Status::NotLoadable;
        return false;
    }
    Bind(getTable());
    return true;
}

void CSystemLibrary::Bind(const SystemLibraryTable* table) {
    m_table = {};
    m_named = {};
    if (!table || table->size != kSystemLibraryTableSize ||
        table->version != kSystemLibraryVersion) {
        m_status = Status::WrongVersion;
        return;
    }
    m_table = *table;
    const auto find = [this]<class Function>(const char16_t* name, Function& function) {
        void* found = nullptr;
        if (Call(m_table.FindFunction, 0, name, &found))
            function = reinterpret_cast<Function>(found);
    };
    find(u"GPSStart", m_named.GPSStart);
    find(u"GPSStop", m_named.GPSStop);
    find(u"GPSGetDefaultPort", m_named.GPSGetDefaultPort);
    find(u"ScanGetDefaultSoundFile", m_named.ScanGetDefaultSoundFile);
    m_status = Status::Loaded;
}

void CSystemLibrary::Unload() {
    m_table = {};
    m_named = {};
    m_module.Unload();
}

QString CSystemLibrary::GetDeviceIdText() const {
    std::array<uint8_t, kIdPacketCapacity> packet = {};
    const int length = std::clamp(GetDeviceId(packet), 0, SizeOf(packet));
    return DeviceIdToText(
        {reinterpret_cast<const char*>(packet.data()), static_cast<size_t>(length)});
}

QString CSystemLibrary::GetModelName() const {
    return TextOrEmpty(Call(m_table.GetModelName, nullptr));
}

QString CSystemLibrary::ScanGetDefaultSoundFile() const {
    const char16_t* path = nullptr;
    Call(m_named.ScanGetDefaultSoundFile, 0, &path);
    return TextOrEmpty(path);
}

void CSystemLibrary::RebootDevice() const {
    if (Reboot() == ADAPTER_NOT_HANDLED)
        platform::RequestPower(platform::PowerRequest::Reboot);
}

QString CSystemLibrary::GPSGetDefaultPort() const {
    // The last character stays zero whatever the adapter writes.
    std::array<char16_t, kPortNameCapacity + 1> port = {};
    const int length = Call(m_named.GPSGetDefaultPort, ADAPTER_NOT_HANDLED, port.data(),
                            static_cast<int32_t>(kPortNameCapacity));
    return length > 0 ? TextOrEmpty(port.data()) : QString();
}

} // namespace ks
