#include "comm/exchange/bluetooth_channels.h"

#include "base/settings/settings.h"
#include "base/system_library.h"
#include "comm/exchange/bluetooth_manager.h"
#include "comm/exchange/stream_channels.h"
#include "platform/bluetooth.h"

#include <algorithm>

namespace ks {
namespace {

constexpr qsizetype kLongestPin = 16;
/// A device is not ready for data straight after the connection is made.
constexpr Milliseconds kConnectSettleTime = 1s;

/// What the kinds share: the target, and the care of the radio.
template <typename Transport>
class CBluetoothChannelBase : public Transport {
public:
    CBluetoothChannelBase(BluetoothTarget target, const CommunicationSettings& settings,
                          const CBluetoothManager& bluetooth)
        : Transport(target.name, settings.bluetoothBuffSize,
                    Milliseconds(settings.bluetoothPingTimeout)),
          m_target(std::move(target)), m_bluetooth(bluetooth) {}
    ~CBluetoothChannelBase() override { m_bluetooth.GetRadio().SwitchOff(); }

    Result Reopen() override {
        m_manageRadio = !m_radioSwitchedOn;
        this->Close(Radio::Keep);
        const Result result = this->Open();
        m_manageRadio = true;
        return result;
    }

protected:
    [[nodiscard]] const BluetoothTarget& Target() const { return m_target; }
    [[nodiscard]] CSystemLibrary& Adapter() const { return m_bluetooth.GetAdapter(); }
    [[nodiscard]] bool IsDeviceChosen() const {
        return !m_target.name.isEmpty() && !m_target.address.isEmpty();
    }

    bool SwitchRadioOn() {
        if (m_manageRadio)
            m_radioSwitchedOn = m_bluetooth.GetRadio().SwitchOn(this->StopEvent());
        return m_radioSwitchedOn;
    }

    void ReleaseRadio(Radio radio) {
        if (radio == Radio::SwitchOff && m_manageRadio) {
            m_bluetooth.GetRadio().SwitchOff();
            m_radioSwitchedOn = false;
        }
    }

private:
    const BluetoothTarget m_target;
    const CBluetoothManager& m_bluetooth;
    bool m_manageRadio = true;
    bool m_radioSwitchedOn = false;
};

/// Through the adapter's link service.
class CBluetoothChannel final : public CBluetoothChannelBase<CChannel> {
public:
    using CBluetoothChannelBase::CBluetoothChannelBase;
    ~CBluetoothChannel() override { Close(Radio::Keep); }

    void Close(Radio radio) override {
        if (!IsOpen())
            return;
        Adapter().LinkClose(std::exchange(m_handle, -1));
        ReleaseRadio(radio);
    }

    bool IsOpen() const override { return m_handle >= 0; }

    Result Read(std::span<char> buffer, size_t& count) override {
        count = IsOpen() ? ToCount(Adapter().LinkRead(m_handle, buffer), buffer.size()) : 0;
        return RESULT_OK;
    }

    size_t Write(std::string_view bytes) override {
        return IsOpen() ? ToCount(Adapter().LinkWrite(m_handle, bytes), bytes.size()) : 0;
    }

private:
    static size_t ToCount(int answer, size_t limit) {
        return std::min(static_cast<size_t>(std::max(answer, 0)), limit);
    }

    static void CopyToField(QStringView text, std::span<char16_t> field) {
        std::copy_n(text.utf16(), std::min<size_t>(text.size(), field.size() - 1), field.begin());
    }

    Result Connect() override {
        if (!IsDeviceChosen())
            return RESULT_NO_DEVICE_CHOSEN;
        Close(Radio::SwitchOff);
        if (!SwitchRadioOn())
            return RESULT_BT_CANNOT_SWITCH_ON;
        BluetoothDeviceRecord record{};
        CopyToField(Target().address, record.address);
        CopyToField(Target().passkey, record.passkey);
        m_handle = Adapter().LinkOpen(record);
        return IsOpen() ? RESULT_OK : m_handle;
    }

    int m_handle = -1;
};

/// Through the platform's serial-port service.
class CBluetoothSocketChannel final : public CBluetoothChannelBase<CStreamChannel> {
public:
    using CBluetoothChannelBase::CBluetoothChannelBase;

    void Close(Radio radio) override {
        CStreamChannel::Close(radio);
        ReleaseRadio(radio);
    }

private:
    static uint64_t ParseAddress(QStringView text) {
        return text.left(4).toULongLong(nullptr, 16) << 32 | text.right(8).toUInt(nullptr, 16);
    }

    static std::string MakePin(QStringView passkey) {
        std::string pin;
        for (const QChar character : passkey.left(kLongestPin))
            pin += static_cast<char>(character.cell());
        return pin;
    }

    Result Connect() override {
        if (!IsDeviceChosen())
            return RESULT_NO_DEVICE_CHOSEN;
        Close(Radio::SwitchOff);
        // A radio that the program cannot switch may be on all the same.
        SwitchRadioOn();
        const SystemError error = platform::BluetoothStack().Connect(
            ParseAddress(Target().address), MakePin(Target().passkey), FreshStream());
        if (error == ERROR_SUCCESS)
            Pause(kConnectSettleTime);
        else
            Close(Radio::SwitchOff);
        return error;
    }
};

class CNullChannel final : public CBluetoothChannelBase<CChannel> {
public:
    using CBluetoothChannelBase::CBluetoothChannelBase;

    void Close(Radio) override {}
    bool IsOpen() const override { return false; }
    size_t Write(std::string_view) override { return 0; }
    Result Read(std::span<char>, size_t& count) override {
        count = 0;
        return RESULT_OK;
    }

private:
    Result Connect() override { return RESULT_OK; }
};

} // namespace

bool OffersBluetoothChannels(const CBluetoothManager& bluetooth) {
    const int32_t kind = bluetooth.GetChannelKind();
    return kind == LinkKindsInfo::kAdapter || kind == LinkKindsInfo::kPlatform;
}

std::unique_ptr<CChannel> CreateBluetoothChannel(BluetoothTarget target,
                                                 const CommunicationSettings& settings,
                                                 const CBluetoothManager& bluetooth) {
    switch (bluetooth.GetChannelKind()) {
    case LinkKindsInfo::kAdapter:
        return std::make_unique<CBluetoothChannel>(std::move(target), settings, bluetooth);
    case LinkKindsInfo::kPlatform:
        return std::make_unique<CBluetoothSocketChannel>(std::move(target), settings, bluetooth);
    default: return std::make_unique<CNullChannel>(std::move(target), settings, bluetooth);
    }
}

} // namespace ks
