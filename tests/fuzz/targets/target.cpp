#include "tests/fuzz/targets/target.h"

#include "data/db/locked_database.h"
#include "platform/terminal.h"
#include "tests/support/host.h"

#include <algorithm>
#include <filesystem>
#include <future>
#include <set>

namespace ks::test::fuzz {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kSeparator = "<|>";

} // namespace

Inputs KnownInputs(const Target& target) {
    Inputs inputs = target.makeSeeds ? target.makeSeeds() : Inputs();
    std::error_code noFolder;
    const fs::directory_iterator files(SourcePath("tests/fuzz/inputs") / target.name, noFolder);
    for (const fs::path& file : std::set<fs::path>(begin(files), end(files)))
        inputs.push_back(ReadHostFile(file));
    return inputs;
}

void Require(bool holds, const char* promise) {
    if (!holds)
        qFatal("Broken promise: %s", promise);
}

void RequireFilesOnlyIn(const std::vector<QStringView>& places) {
    fs::recursive_directory_iterator entry(platform::TerminalFolder("files"));
    for (; entry != end(entry); ++entry) {
        if (std::ranges::count(places, entry->path().string(), platform::ToHostPath) != 0)
            entry.disable_recursion_pending();
        else
            Require(entry->is_directory(), "a file stays in the folder that it was meant for");
    }
}

void RequireReleased(CLockedDatabase& database) {
    const auto isLocked = [&database] { return database.IsLockedByOtherThread(); };
    Require(!std::async(std::launch::async, isLocked).get(), "the database is not left locked");
    Require(!database.IsInTransaction(), "no transaction is left open");
}

uint8_t TakeOptions(std::string_view& input) {
    if (input.empty())
        return 0;
    const auto options = static_cast<uint8_t>(input.front());
    input.remove_prefix(1);
    return options;
}

std::string JoinPieces(const Inputs& pieces) {
    std::string input;
    for (const std::string& piece : pieces)
        input.append(piece).append(kSeparator);
    return input;
}

std::vector<std::string_view> SplitPieces(std::string_view input) {
    std::vector<std::string_view> pieces;
    while (!input.empty()) {
        pieces.push_back(input.substr(0, input.find(kSeparator)));
        input.remove_prefix(std::min(input.size(), pieces.back().size() + kSeparator.size()));
    }
    return pieces;
}

} // namespace ks::test::fuzz
