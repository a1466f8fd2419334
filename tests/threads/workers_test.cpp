// The program's workers at once, beside a script that runs all the while: the exchange link, the
// mail worker, the GPS reader and the monitors. Built with the tsan preset, it is the test that
// finds their data races.

#include "shell/dialogs/wait_dialogs.h"
#include "tests/support/app/terminal.h"
#include "tests/support/fake_network.h"
#include "tests/support/nmea_samples.h"
#include "tests/support/scripted_pc.h"
#include "tests/support/servers.h"
#include "tests/support/test_device.h"

#include <algorithm>
#include <atomic>

namespace ks::test {
namespace {

using namespace builder;
using namespace testing;

constexpr int kRounds = 6;

enum { kGoods = 1, kLog };
enum { kStart = 1, kTick, kSend, kFetch, kCode, kTable, kBar };
enum { kLinked = 1, kTicks, kTimer, kLatitude, kLongitude, kGpsResult, kBattery, kServers };
enum { kExchange = 9, kMailText, kMailFound };

/// A base, so that the device outlives the program.
struct WithDevice {
    TestDevice device;
};

class Workers : protected WithDevice, public Terminal {
protected:
    Workers() {
        device.Install();
        settings.gps.port = u"COM3:"_s;
        settings.communication.tcpPort = listener.Port();
        settings.communication.tcpIpPingTimeout = 3'600'000;
        settings.mail.currentAddr = u"tsd@x"_s;
        settings.mail.smtpAddr = u"127.0.0.1"_s;
        settings.mail.smtpPort = smtp.Port();
        settings.mail.pop3Addr = u"127.0.0.1"_s;
        settings.mail.pop3Port = pop3.Port();
        settings.mail.login = kServerUser;
        settings.mail.password = kServerPassword;
        settings.mail.showPopProgress = 1;
        settings.pingServers = {{.server = "127.0.0.1", .timeout = 1},
                                {.server = "127.0.0.2", .timeout = 1}};
        settings.statusBar = {.battTimeout = 1, .pingTimeout = 1};
        folder.SetBattery(80, "Discharging");
    }

    /// A shop floor: the PC fills the goods, the script logs every scan and every tick.
    static CConfigBuilder Shift() {
        CConfigBuilder config;
        config.Dictionary(kGoods, "Товары").Text("Код", 13).Key();
        config.Dictionary(kLog, "Журнал").Text("Код", 13);
        const auto assign = [](const Operand& target, const Operand& value) {
            return Action{"Вычислить", target, "||", value, ""};
        };
        const Operand servers =
            config.Compute("concat", PropertyAt(0, 201, 0), PropertyAt(0, 201, 1));

        CFormBuilder& form = config.Form(1, "Смена");
        form.Button(kStart, "Начать")
            .On("ПриНажатии", {{"ОбменУстановить", "Не блокирующий", Var(kLinked)},
                               {"GPSВключить"},
                               {"ТаймерЗапустить", Var(kTimer), 1000, Macro(kTick, "ПриНажатии")}});
        form.Button(kTick, "Такт")
            .On("ПриНажатии",
                {{"Вычислить", Var(kTicks), "+", Var(kTicks), 1},
                 {"GPSПолучитьДанные", 0, 0, Var(kLatitude), Var(kLongitude), Var(kGpsResult)},
                 assign(Component(kCode), Var(kTicks)),
                 {"ЗаписьДобавить", kLog}});
        form.Button(kSend, "Отправить")
            .On("ПриНажатии", {{"ПочтаОтправить", "pc@x", "Смена", Var(kTicks)}});
        form.Button(kFetch, "Получить")
            .On("ПриНажатии", {{"ПочтаПолучить", "task", None(), Var(kMailText), Var(kMailFound)}});
        form.Edit(kCode).Bind(kLog, 0);
        form.ScanAnywhere().On("ПриСканировании",
                               {assign(Component(kCode), SystemVar("СосканированноеЗначение")),
                                {"ЗаписьДобавить", kLog}});
        form.Table(kTable, kGoods, {{"Код", 0}});
        form.StatusBar(kBar)
            .Add(BatteryCell{})
            .Add(ServersCell{})
            .Add(ExchangeCell{})
            .On("ПриИзмененииСостоянияБатареи", {assign(Var(kBattery), Param(0))})
            .On("ПриИзмененииДоступныхСерверов", {assign(Var(kServers), servers)})
            .On("ПриИзмененииСостоянияОбмена", {assign(Var(kExchange), Param(0))});
        return config;
    }

    /// Holds the clock until the mailbox has been asked for this many deletions: up to there a slow
    /// server must not make a step of the mail dialogue run out of time. A late answer to the
    /// deletion still leaves the message received.
    bool MailboxDeletes(int count) const {
        return WaitUntil([&] {
            return std::ranges::count_if(pop3.Commands(), [](const std::string& command) {
                       return command.starts_with("DELE ");
                   }) == count;
        });
    }

    /// Lets the seconds of a wait dialog pass until it closes.
    bool DialogEnds() {
        return WaitUntil([this] {
            Advance(1s);
            return Dialog() == nullptr;
        });
    }

    Listener listener;
    SmtpServer smtp;
    Pop3Server pop3;
    std::atomic<bool> serversUp = false;
    /// The first server answers only while they are up.
    FakeNetwork network{[this](const platform::IcmpPacket& request) {
        return serversUp && FakeNetwork::HostNumber(request) == 1
                   ? FakeNetwork::Packets{FakeNetwork::Echo(request)}
                   : FakeNetwork::Packets{};
    }};
};

TEST_F(Workers, ServeAShiftBesideARunningScript) {
    for (int round = 0; round < kRounds; ++round)
        pop3.Add("Subject: task\nContent-Type: text/plain\n\ncount " + std::to_string(round));
    Start(Shift());
    Peer receiver = Peer::SerialLine(folder.Host("devices/COM3"));
    Click(kStart);
    ASSERT_EQ(Variable(kLinked), "0");
    ScriptedPc pc = ScriptedPc::Accept(listener);

    std::vector<std::string> goods;
    std::string log;
    for (int round = 0; round < kRounds; ++round) {
        const std::string code = "46" + std::to_string(round);
        goods.push_back(Wire().Text(code));
        folder.SetBattery(round % 2 ? 30 : 80, "Discharging");
        serversUp = round % 2 == 0;
        receiver.Send(kNmeaPosition);
        receiver.Send(kNmeaFix);

        EXPECT_EQ(pc.Import(0, goods), 0);
        Scan(QString::fromStdString(code));
        Advance(1s);
        Click(kSend);
        Click(kFetch);
        ASSERT_TRUE(MailboxDeletes(round + 1));
        ASSERT_TRUE(DialogEnds());
        log.clear();
        EXPECT_EQ(pc.Export(1, 1, log), 0);
    }
    EXPECT_THAT(log, HasSubstr("46" + std::to_string(kRounds - 1)));

    EXPECT_THAT(Variable(kMailText).toStdString(), StartsWith("count"));
    EXPECT_EQ(Variable(kMailFound), "1");
    EXPECT_EQ(smtp.Delivered().size(), size_t{kRounds});
    EXPECT_TRUE(WaitUntil([this] { return Rows(kGoods).size() == kRounds; }));
    EXPECT_GE(Variable(kTicks).toInt(), kRounds);
    EXPECT_GE(Rows(kLog).size(), size_t{2 * kRounds});
    EXPECT_EQ(Variable(kGpsResult), "0");
    EXPECT_EQ(Variable(kLatitude), "48.1173");
    const auto comesTo = [this](int variable, const QString& value) {
        return WaitUntil([&] {
            Advance(1s);
            return Variable(variable) == value;
        });
    };
    EXPECT_TRUE(comesTo(kBattery, "30"));
    EXPECT_TRUE(comesTo(kServers, "00"));
    EXPECT_EQ(Variable(kExchange), "2");
    Quit();
}

} // namespace
} // namespace ks::test
