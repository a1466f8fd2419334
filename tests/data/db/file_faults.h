#pragma once

#include "tests/support/host.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <random>
#include <string>

namespace ks::test {

/// What another program, or a user with a file manager, may do to the database file while it is
/// open. `earlier` is a copy of the same file from before its last change.
struct FileFault {
    enum class Leaves { NewFile, EarlierCopy, DamagedFile };

    const char* name;
    std::function<void(const std::filesystem::path& file, const std::string& earlier)> make;
    /// What the next start finds.
    Leaves leaves;
};

inline std::string RandomBytes(size_t size) {
    std::mt19937 random(size);
    std::string bytes(size, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(random());
    return bytes;
}

/// Another file takes the name, as a copy that is made beside and then renamed does.
inline void RenameOver(const std::filesystem::path& file, const std::string& bytes) {
    const std::filesystem::path copy = file.string() + ".copy";
    WriteHostFile(copy, bytes);
    std::filesystem::rename(copy, file);
}

inline const FileFault kFileFaults[] = {
    {"Deleted", [](const auto& file, const auto&) { std::filesystem::remove(file); },
     FileFault::Leaves::NewFile},
    {"RenamedOverByAnEarlierCopy", RenameOver, FileFault::Leaves::EarlierCopy},
    {"CutToNothing", [](const auto& file, const auto&) { WriteHostFile(file, ""); },
     FileFault::Leaves::NewFile},
    {"OverwrittenInPlaceByRandomBytes",
     [](const auto& file, const auto&) {
         WriteHostFile(file, RandomBytes(std::filesystem::file_size(file)));
     },
     FileFault::Leaves::DamagedFile},
    // Its header is a valid one, alike to the byte: only the pages written since tell the two
    // apart.
    {"OverwrittenInPlaceByAnEarlierCopy",
     [](const auto& file, const std::string& earlier) { WriteHostFile(file, earlier); },
     FileFault::Leaves::EarlierCopy},
};

inline void PrintTo(const FileFault& fault, std::ostream* out) {
    *out << fault.name;
}

inline std::string NameOf(const testing::TestParamInfo<FileFault>& fault) {
    return fault.param.name;
}

} // namespace ks::test
