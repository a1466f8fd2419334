// The executable killed at random moments, and at work for a long shift. The counts here are
// the short forms that every test run takes; scripts/soak sets KS_SOAK_KILLS, KS_SOAK_SCANS and
// KS_SOAK_PROGRAM for the long ones. KS_SOAK_SEED repeats a run.

#include "base/paths.h"
#include "base/settings/settings.h"
#include "platform/descriptor.h"
#include "script/config/configuration.h"
#include "tests/support/app/program.h"
#include "tests/support/app/terminal.h"
#include "tests/support/app/x_display.h"
#include "tests/support/database_file.h"
#include "tests/support/scripted_pc.h"

#include <QThread>

#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <sstream>
#include <thread>

namespace ks::test {
namespace {

using namespace builder;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

int Amount(const char* name, int fallback) {
    const char* value = std::getenv(name);
    return value ? std::atoi(value) : fallback;
}

/// The shipped build may stand in for the one under test: its figures are those that matter.
std::filesystem::path Executable() {
    const char* program = std::getenv("KS_SOAK_PROGRAM");
    return program ? std::filesystem::path(program) : BinaryPath("KS");
}

milliseconds Since(Clock::time_point start) {
    return std::chrono::duration_cast<milliseconds>(Clock::now() - start);
}

/// Sends SIGKILL after a delay, or when asked, unless the process has been called off. It holds
/// the process by a descriptor, so that no other process that comes to have its number is hit.
class Killer {
public:
    Killer(const Program& program, std::optional<milliseconds> delay)
        : m_process(static_cast<int>(syscall(SYS_pidfd_open, program.processId(), 0))),
          m_thread([this, delay] {
              std::unique_lock lock(m_mutex);
              if (delay && !m_calledOff.wait_for(lock, *delay, [this] { return m_off; }))
                  Now();
          }) {}
    Killer(const Killer&) = delete;
    Killer& operator=(const Killer&) = delete;
    ~Killer() {
        {
            const std::lock_guard lock(m_mutex);
            m_off = true;
        }
        m_calledOff.notify_all();
        m_thread.join();
    }

    void Now() const {
        if (m_process.Get() >= 0)
            syscall(SYS_pidfd_send_signal, m_process.Get(), SIGKILL, nullptr, 0);
    }

private:
    const platform::CDescriptor m_process;
    std::mutex m_mutex;
    std::condition_variable m_calledOff;
    bool m_off = false;
    std::thread m_thread;
};

/// What the kernel tells of a running process.
struct Usage {
    int64_t residentKb = 0;
    int threads = 0;
    int descriptors = 0;
    std::string threadNames;
    std::string files;
    /// Qt's own pool starts a thread, with an event descriptor, when its tasks overlap, up to
    /// one for each core, and ends it after half a minute without work.
    int pooled = 0;

    [[nodiscard]] int OwnThreads() const { return threads - pooled; }
    [[nodiscard]] int OwnDescriptors() const { return descriptors - pooled; }
};

Usage UsageOf(qint64 process) {
    Usage usage;
    std::ifstream status("/proc/" + std::to_string(process) + "/status");
    for (std::string line; std::getline(status, line);) {
        std::istringstream words(line);
        std::string name;
        words >> name;
        if (name == "VmRSS:")
            words >> usage.residentKb;
        else if (name == "Threads:")
            words >> usage.threads;
    }
    const auto tasks = std::filesystem::path("/proc") / std::to_string(process) / "task";
    for (const auto& task : std::filesystem::directory_iterator(tasks)) {
        std::string name;
        std::getline(std::ifstream(task.path() / "comm"), name);
        usage.threadNames += name + ';';
        usage.pooled += name == "Thread (pooled)";
    }
    const auto descriptors = std::filesystem::path("/proc") / std::to_string(process) / "fd";
    for (const auto& entry : std::filesystem::directory_iterator(descriptors)) {
        std::error_code gone;
        usage.files += std::filesystem::read_symlink(entry.path(), gone).string() + ' ';
        ++usage.descriptors;
    }
    return usage;
}

/// The configuration reports a finished command by making a file of that name in the root
/// folder, after the command. The test may then rely on its effect.
Action Signal(CConfigBuilder& config, const Operand& name) {
    return {"ФайлКопировать", "\\KS\\Config", config.Compute("concat", "\\", name), "Да"};
}

class Soak : public Terminal {
protected:
    Soak() {
        const char* seed = std::getenv("KS_SOAK_SEED");
        const auto chosen = seed ? static_cast<unsigned>(std::atoll(seed)) : std::random_device()();
        RecordProperty("seed", std::to_string(chosen));
        std::cout << "KS_SOAK_SEED=" << chosen << '\n';
        m_random.seed(chosen);
        settings.communication.tcpPort = listener.Port();
        settings.communication.tcpIpPingTimeout = 3'600'000;
        EXPECT_TRUE(settings.SaveFile(GetSettingsFilePath()));
        m_ini = folder.Read(GetSettingsFilePath());
        m_scanner = platform::CDescriptor(
            open(folder.Host("devices/scanner").c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
    }

    /// A line of up to PIPE_BUF bytes goes whole or not at all; false when the port is full.
    bool TryScan(const std::string& line) {
        return write(m_scanner.Get(), line.data(), line.size()) == std::ssize(line);
    }

    [[nodiscard]] bool AppearsWithin(const std::string& name, milliseconds patience) {
        const Clock::time_point end = Clock::now() + patience;
        while (!std::filesystem::exists(folder.Host("files") / name)) {
            if (Clock::now() > end)
                return false;
            std::this_thread::sleep_for(5ms);
        }
        return true;
    }

    milliseconds Moment(milliseconds within) {
        return milliseconds(std::uniform_int_distribution<int64_t>(0, within.count())(m_random));
    }

    /// False when the program reads no more.
    [[nodiscard]] bool Feed(const std::string& lines) {
        std::string_view rest = lines;
        return WaitUntil([&] {
            const ssize_t written = write(m_scanner.Get(), rest.data(), rest.size());
            if (written > 0)
                rest.remove_prefix(static_cast<size_t>(written));
            return rest.empty();
        });
    }

    [[nodiscard]] bool Signals(const std::string& name) {
        return WaitUntil([&] { return std::filesystem::exists(folder.Host("files") / name); });
    }

    /// The engine's own check of the file as a restart finds it, and then the rows of the query.
    std::vector<std::string> CheckedRows(const std::string& query) {
        std::istringstream lines(QueryDatabaseFile(folder, "PRAGMA integrity_check; " + query));
        std::vector<std::string> rows;
        for (std::string line; std::getline(lines, line);)
            rows.push_back(line);
        if (rows.empty() || rows[0] != "ok") {
            ADD_FAILURE() << "integrity_check: " << (rows.empty() ? "" : rows[0]);
            return {};
        }
        rows.erase(rows.begin());
        return rows;
    }

    /// Runs the PC's side of an operation. The first round measures it; each later one is killed
    /// at a random moment in it, or soon after the answer. The program has ended on return.
    int KillDuring(Program& program, int round, const std::function<int()>& work) {
        const Clock::time_point start = Clock::now();
        const Killer killer(program, round > 0 ? std::optional(Moment(m_window)) : std::nullopt);
        const int result = work();
        EXPECT_TRUE(round > 0 || result == 0) << program.Errors();
        // A quarter of the kills come after the answer.
        if (round == 0)
            m_window = Since(start) * 4 / 3;
        killer.Now();
        program.waitForFinished();
        return result;
    }

    /// The scans whose record the configuration has reported.
    std::set<std::string> StoredScans() const {
        std::set<std::string> names;
        std::error_code missing;
        for (const auto& entry :
             std::filesystem::directory_iterator(folder.Host("files"), missing)) {
            if (entry.path().filename().string().starts_with('S'))
                names.insert(entry.path().filename().string());
        }
        return names;
    }

    /// Nothing but the PC writes "Config", and nothing but a clean ending writes KS.ini.
    void ExpectWholeFiles(const std::set<std::string>& configs) {
        EXPECT_TRUE(configs.contains(folder.Read(GetConfigFilePath())));
        EXPECT_EQ(folder.Read(GetSettingsFilePath()), m_ini);
    }

    const int kills = Amount("KS_SOAK_KILLS", 5);
    Listener listener;
    platform::CDescriptor m_scanner;
    std::mt19937_64 m_random;
    std::string m_ini;
    milliseconds m_window{};
};

enum { kJournal = 1 };
enum { kCode = 1, kValue, kTable, kLabel };
enum { kScanned = 1, kResult };

TEST_F(Soak, KillsWhileCountingLoseNoScanThatHadBeenStored) {
    CConfigBuilder config;
    config.Dictionary(kJournal, "Журнал").AutoIncrement("Номер").Key().Text("Код", 40);
    CFormBuilder& form = config.Form(1, "Подсчёт").Focus(kCode);
    form.Edit(kValue).Hidden().Bind(kJournal, 1);
    const Operand scanned = SystemVar("СосканированноеЗначение");
    form.Edit(kCode).On("ПриСканировании", {{"СтрокаКопировать", Component(kValue), scanned},
                                            {"ЗаписьДобавить", kJournal},
                                            Signal(config, scanned)});
    Install(config);
    const std::set<std::string> configs = {config.Bytes()};

    int next = 0;
    std::set<std::string> stored;
    milliseconds window{};
    for (int round = 0; round <= kills; ++round) {
        SCOPED_TRACE(round);
        Program program(folder, Executable(), {"/a"});
        const Clock::time_point start = Clock::now();
        std::optional<Killer> killer;
        if (round > 0)
            killer.emplace(program, Moment(window));
        while (!program.waitForFinished(1)) {
            next += TryScan("S" + std::to_string(next) + '\n');
            // The first round measures the start; then the others are killed in it about as
            // often as while they count.
            if (round == 0 && window.count() == 0 && !StoredScans().empty())
                window = 2 * Since(start) + 500ms;
            if (round == 0 && window.count() != 0 && Since(start) > window)
                program.terminate();
            ASSERT_LT(Since(start), 2min) << program.Errors();
        }
        killer.reset();
        // A clean ending writes the settings anew.
        if (round == 0)
            m_ini = folder.Read(GetSettingsFilePath());

        stored.merge(StoredScans());
        const std::vector<std::string> rows = CheckedRows("SELECT F1 FROM nvkdb1");
        const std::set<std::string> found(rows.begin(), rows.end());
        for (const std::string& code : stored)
            ASSERT_TRUE(found.contains(code)) << code << " was stored and is lost";
        ExpectWholeFiles(configs);
    }
    std::cout << kills << " kills, " << stored.size() << " scans stored of " << next << '\n';
    EXPECT_GT(stored.size(), kills);
}

TEST_F(Soak, KillsWhileImportingKeepEveryFinishedImportWhole) {
    CConfigBuilder config;
    config.Dictionary(kJournal, "Товары").Text("Код", 20).Key().Integer("Раунд", 4);
    config.Form(1, "Связь")
        .On("ПриОткрытии", {{"ОбменУстановить", "Не блокирующий", Var(kResult)}});
    Install(config);
    const std::set<std::string> configs = {config.Bytes()};

    constexpr int kRecords = 3000;
    std::set<int> finished;
    for (int round = 0; round <= kills; ++round) {
        SCOPED_TRACE(round);
        std::vector<std::string> records;
        for (int number = 0; number < kRecords; ++number)
            records.push_back(Wire().Text(std::to_string(number)).U32(round));
        Program program(folder, Executable(), {"/a"});
        ScriptedPc pc = ScriptedPc::Accept(listener);
        ASSERT_TRUE(pc.Line().IsOpen()) << program.Errors();
        const int result = KillDuring(program, round, [&] { return pc.Import(0, records, 40); });
        if (result == 0)
            finished.insert(round);

        // A finished import leaves every record with its round, until a later one changes it.
        std::map<int, int> rounds;
        for (const std::string& row : CheckedRows("SELECT F1 FROM nvkdb1"))
            ++rounds[std::stoi(row)];
        int total = 0;
        for (const auto& [of, count] : rounds)
            total += count;
        EXPECT_LE(total, kRecords);
        if (!finished.empty()) {
            EXPECT_EQ(total, kRecords);
            EXPECT_GE(rounds.begin()->first, *finished.rbegin());
        }
        if (result == 0) {
            EXPECT_EQ(rounds[round], kRecords);
        }
        ExpectWholeFiles(configs);
    }
    std::cout << kills << " kills, " << std::ssize(finished) - 1 << " imports finished\n";
}

TEST_F(Soak, KillsWhileReceivingAConfigurationLeaveTheOldOrTheNew) {
    const XDisplay display;
    std::string config = "first";
    std::set<std::string> configs = {config};
    folder.Write(GetConfigFilePath(), config);
    int received = 0;
    for (int round = 0; round <= kills; ++round) {
        SCOPED_TRACE(round);
        const std::string next(100'000 + round, static_cast<char>('A' + round % 26));
        configs.insert(next);
        Program program(folder, Executable(), {}, display.Environment());
        ASSERT_TRUE(display.WaitForFocus("KSCE")) << program.Errors();
        display.Run({"xdotool", "key", "Down", "Return"});
        ScriptedPc pc = ScriptedPc::Accept(listener);
        ASSERT_TRUE(pc.Line().IsOpen()) << program.Errors();
        const int result = KillDuring(program, round, [&] { return pc.Upload(next); });

        const std::string stored = folder.Read(GetConfigFilePath());
        EXPECT_TRUE(stored == config || stored == next) << stored.size() << " bytes";
        if (result == 0) {
            EXPECT_EQ(stored, next);
            ++received;
        }
        config = stored;
        ExpectWholeFiles(configs);
    }
    std::cout << kills << " kills, " << received - 1 << " configurations received\n";
}

/// A stock count of a thousand goods, with a second form to visit and a way back to the menu.
CConfigBuilder Shift() {
    enum { kLineCode = 10, kLineQuantity };
    CConfigBuilder config;
    config.Dictionary(kJournal, "Пересчёт").Text("Код", 20).Key().Unsigned("Количество");
    CFormBuilder& count = config.Form(1, "Подсчёт").ScanAnywhere().Focus(kCode);
    count.Edit(kLineCode).Hidden().Bind(kJournal, 0);
    count.Edit(kLineQuantity).Hidden().Bind(kJournal, 1);
    count.Edit(kCode);
    count.On("ПриОткрытии", {Signal(config, "open")});
    count.Table(kTable, kJournal, {{"Код", 0}, {"Кол-во", 1}});
    const Operand scanned = Var(kScanned);
    const auto is = [&](const char* text) -> Action {
        return {"Если", "==", "Строки", scanned, text};
    };
    count.On("ПриСканировании",
             {{"СтрокаКопировать", scanned, SystemVar("СосканированноеЗначение")},
              is("SWITCH"),
              {"ФормаОткрыть", 2},
              {"Иначе"},
              is("MENU"),
              {"ПереходГлавноеМеню"},
              {"Иначе"},
              {"Если", "==", "Строки", config.Compute("mid", scanned, 0, 4), "MARK"},
              Signal(config, scanned),
              {"Иначе"},
              {"СтрокаКопировать", Component(kLineCode), scanned},
              {"СтрокаКопировать", Component(kLineQuantity), 0},
              {"ЗаписьНайти", kLineCode},
              {"Вычислить", Component(kLineQuantity), "+", Component(kLineQuantity), 1},
              {"ЗаписьДобавитьИлиРедактировать", kJournal},
              {"КонецЕсли"},
              {"КонецЕсли"},
              {"КонецЕсли"},
              {"СобытиеОбработано"}});
    CFormBuilder& other = config.Form(2, "Другая").ScanAnywhere();
    other.Label(kLabel, "Сканируйте, чтобы вернуться");
    other.On("ПриСканировании", {{"ФормаОткрыть", 1}, {"СобытиеОбработано"}});
    return config;
}

TEST_F(Soak, LongShiftNeitherGrowsNorLeaks) {
    const int scans = Amount("KS_SOAK_SCANS", 2'000);
    const int switches = std::max(1, scans / 100);
    constexpr int kRestarts = 20;
    constexpr int kGoods = 1000;
    const XDisplay display;
    const CConfigBuilder config = Shift();
    Install(config);

    // The sanitizer's quarantine of freed memory would pass for growth. Without it the leak
    // check at the end finds a block that the system's D-Bus library keeps in one.
    QStringList environment = display.Environment();
    environment << u"ASAN_OPTIONS=quarantine_size_mb=0:detect_leaks=0"_s;
    Program program(folder, Executable(), {"/a"}, environment);
    ASSERT_TRUE(Signals("open") && display.WaitForFocus("KSCE")) << program.Errors();
    // The form turns the scanner on after it has opened, and what comes before is no scan.
    const auto scannerIsOn = [&](int part) {
        for (int attempt = 0; attempt < 30; ++attempt) {
            const std::string mark = "MARK-" + std::to_string(part) + '-' + std::to_string(attempt);
            if (Feed(mark + '\n') && AppearsWithin(mark, 1s))
                return true;
        }
        return false;
    };
    std::vector<Usage> usage;
    std::map<std::string, int> counted;
    int scanned = 0;
    int switched = 0;
    const Clock::time_point start = Clock::now();
    for (int part = 0; part <= kRestarts; ++part) {
        SCOPED_TRACE(part);
        ASSERT_TRUE(scannerIsOn(part)) << program.Errors();
        const int end = scans * (part + 1) / (kRestarts + 1);
        std::string lines;
        for (; scanned < end; ++scanned) {
            const std::string code = std::to_string(4'600'000 + scanned * 7919 % kGoods);
            ++counted[code];
            lines += code + '\n';
            if (scanned * switches / scans != (scanned + 1) * switches / scans) {
                lines += "SWITCH\nBACK\n";
                ++switched;
            }
            if (lines.size() > 4000 || scanned + 1 == end) {
                ASSERT_TRUE(Feed(lines)) << program.Errors();
                lines.clear();
            }
        }
        const std::string mark = "MARK" + std::to_string(part);
        ASSERT_TRUE(Feed(mark + '\n') && Signals(mark)) << program.Errors();
        // The file appears as the copy begins.
        std::this_thread::sleep_for(200ms);
        usage.push_back(UsageOf(program.processId()));
        if (part == kRestarts)
            break;

        std::filesystem::remove(folder.Host("files/open"));
        ASSERT_TRUE(Feed("MENU\n"));
        // The menu's first item runs the configuration.
        bool reopened = false;
        for (int attempt = 0; attempt < 30 && !reopened; ++attempt) {
            display.Run({"xdotool", "key", "Return"});
            reopened = AppearsWithin("open", 1s);
        }
        ASSERT_TRUE(reopened) << program.Errors();
    }
    program.terminate();
    ASSERT_EQ(program.WaitForExit(), 0) << program.Errors();

    const std::vector<std::string> rows =
        CheckedRows("SELECT F0 || ' ' || F1 FROM nvkdb1 ORDER BY F0");
    std::vector<std::string> expected;
    for (const auto& [code, times] : counted)
        expected.push_back(code + ' ' + std::to_string(times));
    std::vector<std::string> wrong;
    std::ranges::set_symmetric_difference(rows, expected, std::back_inserter(wrong));
    EXPECT_THAT(wrong, testing::IsEmpty()) << rows.size() << " lines of " << expected.size();

    // The first two parts warm up: caches fill, the second run of the configuration finds its
    // library loaded.
    const Usage& warm = usage.at(2);
    std::cout << scanned << " scans, " << switched << " visits to a second form, " << kRestarts
              << " restarts in " << Since(start).count() << " ms\n";
    for (const Usage& sample : usage) {
        std::cout << "resident " << sample.residentKb << " kB, threads " << sample.threads << " ("
                  << sample.threadNames << "), descriptors " << sample.descriptors << '\n';
    }
    for (size_t part = 2; part < usage.size(); ++part) {
        EXPECT_LT(usage[part].residentKb - warm.residentKb, 5 * 1024) << part;
        EXPECT_EQ(usage[part].OwnThreads(), warm.OwnThreads()) << part;
        EXPECT_LE(usage[part].pooled, QThread::idealThreadCount()) << part;
        EXPECT_EQ(usage[part].OwnDescriptors(), warm.OwnDescriptors())
            << part << ": " << usage[part].files << "\nafter warming up: " << warm.files;
    }
}

} // namespace
} // namespace ks::test
