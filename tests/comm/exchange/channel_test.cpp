#include "base/settings/settings.h"
#include "base/system_library.h"
#include "comm/exchange/bluetooth_manager.h"
#include "comm/exchange/channel.h"
#include "platform/bluetooth.h"
#include "platform/literals.h"
#include "platform/registry.h"
#include "tests/support/host.h"
#include "tests/support/terminal_folder.h"
#include "tests/support/test_clock.h"

#include <gmock/gmock.h>

namespace ks::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// What the fake adapter and the fake radio were asked to do.
std::string calls;

int32_t Note(std::string_view call, int32_t answer = 0) {
    calls.append(call).append(" ");
    return answer;
}

class FakeStack : public platform::CBluetoothStack {
public:
    FakeStack() { platform::SetBluetoothStack(this); }
    ~FakeStack() override { platform::SetBluetoothStack(nullptr); }

    std::optional<bool> IsRadioOn() override { return m_on; }
    SystemError SetRadioOn(bool on) override { return Note((m_on = on) ? "on" : "off"); }
    SystemError FindDevices(std::vector<platform::PairedDevice>&) override { return WSAENETDOWN; }
    SystemError Connect(uint64_t address, std::string_view pin, platform::CByteStream&) override {
        return Note(std::to_string(address) + ":" + std::string(pin));
    }

private:
    bool m_on = false;
};

class Channels : public testing::Test {
protected:
    Channels() {
        calls.clear();
        communication.defaultPcHost = u"127.0.0.1"_s;
        communication.btHost = u"PC"_s;
        communication.btAddr = u"000100000002"_s;
    }

    /// An adapter that leaves all of Bluetooth to itself (1) or to the platform (2).
    template <int32_t kind>
    void UseLinkKinds() {
        table.GetLinkKinds = [](LinkKindsInfo* kinds) {
            *kinds = {kind, kind, kind};
            return 0;
        };
        adapter.Bind(&table);
        bluetooth.emplace(adapter);
    }

    std::unique_ptr<CChannel> Channel(const QString& port) {
        communication.portName = port;
        return CreateExchangeChannel(communication, BuildPortAliases(), *bluetooth);
    }

    static void ExpectToCarryBytes(CChannel& channel, Peer& peer) {
        char byte = 0;
        size_t count = 1;
        EXPECT_EQ(channel.Read({&byte, 1}, count), RESULT_OK);
        EXPECT_EQ(count, 0u);
        EXPECT_EQ(channel.Write("\r\n"), 2u);
        EXPECT_EQ(peer.Receive(2), "\r\n");
        peer.Send("x");
        channel.WaitForData(platform::kForever, 0ms, nullptr);
        EXPECT_EQ(channel.Read({&byte, 1}, count), RESULT_OK);
        EXPECT_EQ(byte, 'x');
    }

    TestClock clock;
    TerminalFolder terminal;
    CSettings settings;
    CommunicationSettings& communication = settings.communication;
    SystemLibraryTable table{kSystemLibraryTableSize, kSystemLibraryVersion};
    CSystemLibrary adapter;
    std::optional<CBluetoothManager> bluetooth{adapter};
    std::vector<BluetoothDevice> devices{{}};
};

TEST_F(Channels, SerialPortIsMissingBusyOrOpen) {
    communication.comPortBuffSize = 100;
    const auto first = Channel(u"COM3:"_s);
    EXPECT_EQ(first->GetBufferSize(), 512u);
    EXPECT_EQ(first->Open(), RESULT_PORT_UNAVAILABLE);
    EXPECT_EQ(first->GetLastError(), RESULT_PORT_UNAVAILABLE);

    Peer line = Peer::SerialLine(terminal.Host("devices/COM3"));
    ASSERT_EQ(first->Open(), RESULT_OK);
    EXPECT_EQ(Channel(u"COM3:"_s)->Open(), RESULT_PORT_BUSY);
    ExpectToCarryBytes(*first, line);
}

TEST_F(Channels, DriversGivePortsTheirAliases) {
    const QStringView drivers[][3] = {{u"02", u"\\Drivers\\BuiltIn\\Serial2", u"com2:"},
                                      {u"03", u"\\Drivers\\BuiltIn\\IrCOMM", u"COM4:"},
                                      {u"04", u"\\Drivers\\usb\\Function", u"COM5:"},
                                      {u"05", u"\\Drivers\\USB\\UsbSwitch", u"COM6:"},
                                      {u"06", u"\\Drivers\\BuiltIn\\Serial", u"WAV1:"},
                                      {u"07", u"Serial", u"COM7:"},
                                      {u"50", u"\\Drivers\\Modem", u"Com8:"}};
    for (const auto& [number, driver, device] : drivers) {
        const QString key = u"HKLM\\Drivers\\Active\\"_s.append(number);
        ASSERT_TRUE(platform::registry::WriteText(key, u"Key", driver) &&
                    platform::registry::WriteText(key, u"Name", device));
    }
    EXPECT_EQ(BuildPortAliases(), (PortAliases{{u"COM2:"_s, u"COM2:"_s},
                                               {u"IRDA:"_s, u"COM4:"_s},
                                               {u"USB:"_s, u"COM5:"_s},
                                               {u"Com8:"_s, u"COM8:"_s}}));
    communication.usbBuffSize = 40000;
    EXPECT_EQ(Channel(u"USB:"_s)->GetName(), u"COM5:"_s);
    EXPECT_EQ(Channel(u"USB:"_s)->GetBufferSize(), 32000u);
}

TEST_F(Channels, NetworkPrinterIsNamedByItsAddressAndNoticesAClosedPeer) {
    settings.printer.addr = u"TCP- host:91 "_s;
    EXPECT_EQ(CreatePrinterChannel(settings, *bluetooth)->GetName(), u"host:0091"_s);

    Listener listener;
    settings.printer.addr = u"TCP::%1"_s.arg(listener.Port());
    const auto channel = CreatePrinterChannel(settings, *bluetooth);
    char byte = 0;
    size_t count = 0;
    EXPECT_EQ(channel->Read({&byte, 1}, count), RESULT_SOCKET_IOCTL_FAILED);
    ASSERT_EQ(channel->Open(), RESULT_OK);
    Peer printer = listener.Accept();
    ExpectToCarryBytes(*channel, printer);
    printer.Close();
    EXPECT_TRUE(WaitUntil([&] {
        return channel->Read({&byte, 1}, count) == RESULT_SOCKET_CLOSED;
    }));
}

TEST_F(Channels, WithoutAnAdapterBluetoothCarriesNothing) {
    EXPECT_FALSE(bluetooth->GetRadio().IsAvailable());
    EXPECT_FALSE(bluetooth->GetRadio().SwitchOn());
    EXPECT_EQ(bluetooth->GetDiscovery().Search(devices), RESULT_OK);
    EXPECT_THAT(devices, IsEmpty());
    const auto channel = Channel(u"BTP:"_s);
    EXPECT_EQ(channel->Open(), RESULT_OK);
    EXPECT_FALSE(channel->IsOpen());
}

TEST_F(Channels, HostsPairedDevicesAreListedAndReached) {
    UseLinkKinds<2>();
    EXPECT_FALSE(bluetooth->GetRadio().IsAvailable());
    EXPECT_EQ(Channel(u"BTP:"_s)->Open(), WSAENETDOWN);

    Peer line = Peer::SerialLine(terminal.Host("devices/bluetooth/000a0000beef Склад 1"));
    WriteHostFile(terminal.Host("devices/bluetooth/FFFFFFFFFFFF"), "");
    WriteHostFile(terminal.Host("devices/bluetooth/README-FIRST"), "");
    EXPECT_TRUE(bluetooth->GetRadio().IsAvailable());
    EXPECT_EQ(bluetooth->GetDiscovery().Search(devices), RESULT_OK);
    EXPECT_THAT(devices, ElementsAre(BluetoothDevice{u"Склад 1"_s, u"000A0000BEEF"_s},
                                     BluetoothDevice{{}, u"FFFFFFFFFFFF"_s}));

    EXPECT_EQ(Channel(u"BTP:"_s)->Open(), WSAEHOSTUNREACH);
    settings.printer.addr = devices[0].address;
    const auto channel = CreatePrinterChannel(settings, *bluetooth);
    ASSERT_EQ(channel->Open(), RESULT_OK);
    EXPECT_EQ(clock.Slept(), 1s);
    ExpectToCarryBytes(*channel, line);
}

TEST_F(Channels, RadioIsOnFromOpenToCloseAndAcrossAReopen) {
    FakeStack stack;
    UseLinkKinds<2>();
    EXPECT_EQ(bluetooth->GetDiscovery().Search(devices), WSAENETDOWN);
    communication.btKey = u"0123456789abcdefXYZ"_s;
    const auto channel = Channel(u"BTP:"_s);
    communication.btAddr.clear();
    EXPECT_EQ(Channel(u"BTP:"_s)->Open(), RESULT_NO_DEVICE_CHOSEN);
    EXPECT_EQ(calls, "");

    EXPECT_EQ(channel->Open(), RESULT_OK);
    EXPECT_EQ(clock.Slept(), 7500ms + 1s);
    EXPECT_EQ(channel->Reopen(), RESULT_OK);
    channel->Close(Radio::SwitchOff);
    EXPECT_EQ(calls, "on 4294967298:0123456789abcdef 4294967298:0123456789abcdef off ");
}

TEST_F(Channels, AdapterMayProvideRadioSearchAndLink) {
    UseLinkKinds<1>();
    EXPECT_EQ(Channel(u"BTP:"_s)->Open(), RESULT_BT_CANNOT_SWITCH_ON);

    table.BluetoothOn = [] { return Note("on", 1); };
    table.BluetoothOff = [] { return Note("off"); };
    table.BluetoothSearchNext = [](int32_t, BluetoothDeviceRecord* device) {
        *device = {u"PC", u"00000000000A"};
        return Note("next", calls.empty());
    };
    table.LinkOpen = [](const BluetoothDeviceRecord* peer) {
        return Note(QString::fromUtf16(peer->address).toStdString(), peer->passkey[0] ? 4 : -3022);
    };
    table.LinkWrite = [](int32_t link, const char*, int32_t size) { return link == 4 ? size : -1; };
    table.LinkRead = [](int32_t, char*, int32_t) { return -1; };
    table.LinkClose = [](int32_t) { return Note("close"); };
    UseLinkKinds<1>();
    EXPECT_EQ(bluetooth->GetDiscovery().Search(devices), RESULT_OK);
    EXPECT_THAT(devices, ElementsAre(BluetoothDevice{u"PC"_s, u"00000000000A"_s}));
    EXPECT_EQ(Channel(u"BTP:"_s)->Open(), -3022);

    calls.clear();
    communication.btKey = QString(100, u'7');
    auto channel = Channel(u"BTP:"_s);
    ASSERT_EQ(channel->Open(), RESULT_OK);
    EXPECT_EQ(channel->Write("abc"), 3u);
    char byte = 0;
    size_t count = 1;
    EXPECT_EQ(channel->Read({&byte, 1}, count), RESULT_OK);
    EXPECT_EQ(count, 0u);
    channel.reset();
    EXPECT_EQ(calls, "on 000100000002 close off ");
}

} // namespace
} // namespace ks::test
