#include "base/zip.h"

#include "tests/fuzz/targets/target.h"
#include "tests/support/terminal_folder.h"

namespace ks::test::fuzz {
namespace {

/// Of the encrypted sample.
constexpr std::string_view kPassword = "secret";

void Run(std::string_view input) {
    constexpr QStringView kArchive = u"\\in.zip";
    constexpr QStringView kFolder = u"\\Unpacked\\Here";
    const TerminalFolder terminal;
    terminal.Write(kArchive, input);
    (void)ExtractZipArchive(kArchive, kPassword, kFolder);
    RequireFilesOnlyIn({kArchive, kFolder});
}

} // namespace

const Target kZip{"zip", Run, nullptr};

} // namespace ks::test::fuzz
