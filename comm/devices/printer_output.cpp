#include "comm/devices/printer_output.h"

#include "base/settings/settings.h"
#include "base/system_library.h"
#include "comm/exchange/channel.h"
#include "platform/files.h"

#include <array>
#include <utility>

namespace ks {
namespace {

constexpr std::string_view kReadyQuery = "\x1Bh";
constexpr size_t kStatusSize = 4;
constexpr char kNotReadyBits = 0x07;
constexpr Milliseconds kReadyPollInterval = 10ms;
constexpr int kMaxEmptyWrites = 16;

constexpr size_t kBlockSize = 16378;
constexpr std::string_view kReferencePrefix = "%vid";
constexpr size_t kReferenceLength = kReferencePrefix.size() + 2;

/// How much of the block can be substituted without knowing the bytes that follow it.
size_t SettledLength(std::string_view block) {
    const size_t start = block.rfind(kReferencePrefix.front());
    const bool mayBeCut =
        start != std::string_view::npos && block.size() - start < kReferenceLength &&
        kReferencePrefix.starts_with(block.substr(start, kReferencePrefix.size()));
    return mayBeCut ? start : block.size();
}

class CBuiltInPrinter final : public CPrinterOutput {
public:
    explicit CBuiltInPrinter(CSystemLibrary& adapter) : m_adapter(adapter) {}
    ~CBuiltInPrinter() override { Close(); }

    PrinterKind GetKind() const override { return PrinterKind::BuiltIn; }
    bool IsOpen() const override { return m_open; }

    Result Open() override {
        m_open = m_open || m_adapter.PrinterOpen() != 0;
        return m_open ? RESULT_OK : RESULT_PRINTER_NOT_CONNECTED;
    }

    void Close() override {
        if (std::exchange(m_open, false))
            m_adapter.PrinterClose();
    }

    size_t Write(std::string_view) override { return 0; }
    Result WaitReady(Milliseconds) override { return RESULT_OK; }

    Result SetParameter(int density) override {
        return Outcome(m_open && m_adapter.PrinterSetParameter(density));
    }

    Result PrintText(const QString& text, int alignment) override {
        return Outcome(m_open && m_adapter.PrinterPrintText(text, alignment));
    }

    Result PrintBarcode(int width, uint8_t height, const QString& text, int type,
                        int alignment) override {
        return Outcome(m_open &&
                       m_adapter.PrinterPrintBarcode(width, height, text, type, alignment));
    }

private:
    static Result Outcome(bool done) { return done ? RESULT_OK : RESULT_PRINT_FAILED; }

    CSystemLibrary& m_adapter;
    bool m_open = false;
};

class CPortPrinter final : public CPrinterOutput {
public:
    explicit CPortPrinter(std::unique_ptr<CChannel> channel) : m_channel(std::move(channel)) {}

    PrinterKind GetKind() const override { return PrinterKind::Port; }
    bool IsOpen() const override { return m_channel->IsOpen(); }
    Result Open() override { return m_channel->Open(); }
    void Close() override { m_channel->Close(Radio::SwitchOff); }
    size_t Write(std::string_view bytes) override { return m_channel->Write(bytes); }

    Result WaitReady(Milliseconds timeout) override {
        if (!IsOpen() || !SendReadyQuery())
            return RESULT_PRINTER_LINK_LOST;
        const platform::CDeadline deadline(timeout);
        while (true) {
            std::array<char, kStatusSize> status{};
            size_t count = 0;
            if (m_channel->Read(status, count) != RESULT_OK)
                return RESULT_PRINTER_LINK_LOST;
            if (count > 0 && (status.front() & kNotReadyBits) == 0)
                return RESULT_OK;
            if ((count > 0 && !SendReadyQuery()) || deadline.HasPassed())
                return RESULT_PRINTER_LINK_LOST;
            platform::Sleep(kReadyPollInterval);
        }
    }

    Result SetParameter(int) override { return RESULT_PRINT_FAILED; }
    Result PrintText(const QString&, int) override { return RESULT_PRINT_FAILED; }
    Result PrintBarcode(int, uint8_t, const QString&, int, int) override {
        return RESULT_PRINT_FAILED;
    }

private:
    bool SendReadyQuery() { return Write(kReadyQuery) == kReadyQuery.size(); }

    const std::unique_ptr<CChannel> m_channel;
};

} // namespace

std::unique_ptr<CPrinterOutput> CPrinterOutput::Create(QStringView name, CSystemLibrary& adapter,
                                                       CBluetoothManager& bluetooth,
                                                       const CSettings& settings) {
    if (name == kBuiltInPrinterName)
        return std::make_unique<CBuiltInPrinter>(adapter);
    return std::make_unique<CPortPrinter>(CreatePrinterChannel(settings, bluetooth));
}

bool CPrinterOutput::CanBeMade(QStringView name, const CBluetoothManager& bluetooth,
                               const CSettings& settings) {
    return name == kBuiltInPrinterName || CanReachPrinter(settings, bluetooth);
}

Result CPrinterOutput::WriteAll(std::string_view bytes) {
    for (int emptyWrites = 0; !bytes.empty() && emptyWrites < kMaxEmptyWrites;) {
        const size_t written = Write(bytes);
        bytes.remove_prefix(written);
        if (written == 0)
            ++emptyWrites;
    }
    return bytes.empty() ? RESULT_OK : RESULT_PRINTER_LINK_LOST;
}

Result CPrinterOutput::PrintFile(QStringView path, PrinterPause pause,
                                 const Substitution& substitute) {
    if (pause.fixed)
        platform::Sleep(pause.time);
    else if (const Result result = WaitReady(pause.time))
        return result;

    platform::CFile file;
    if (const SystemError error = file.Open(path, platform::OpenMode::Read))
        return error;

    std::string block;
    for (bool atEnd = false; !atEnd;) {
        const size_t carried = block.size();
        size_t count = 0;
        block.resize(carried + kBlockSize);
        if (file.Read(std::span(block).subspan(carried), count) != ERROR_SUCCESS)
            return RESULT_PRINT_FAILED;
        block.resize(carried + count);
        atEnd = count < kBlockSize;

        const size_t length = atEnd ? block.size() : SettledLength(block);
        if (const Result result = WriteAll(substitute({block.data(), length})))
            return result;
        block.erase(0, length);
    }
    return RESULT_OK;
}

} // namespace ks
