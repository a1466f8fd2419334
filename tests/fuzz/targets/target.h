#pragma once

#include <QStringView>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ks {
class CLockedDatabase;
}

/// One target for each kind of bytes that come from outside; see docs/fuzzing.md.
namespace ks::test::fuzz {

using Inputs = std::vector<std::string>;

struct Target {
    std::string_view name;
    /// Takes any bytes. A finding ends the process.
    void (*run)(std::string_view input);
    /// Well-formed inputs, the same on every run. Null when they are all files.
    Inputs (*makeSeeds)();
};

extern const Target kConfig, kConfigSections, kFormula, kExchange, kMime, kNmea, kBmp, kJpeg, kZip,
    kCatalogue, kCatalogueCache, kSettings, kCashRegister;

inline constexpr const Target* kTargets[] = {
    &kConfig, &kConfigSections, &kFormula,        &kExchange, &kMime,        &kNmea, &kBmp, &kJpeg,
    &kZip,    &kCatalogue,      &kCatalogueCache, &kSettings, &kCashRegister};

/// The target's seeds, then the samples and past findings in tests/fuzz/inputs/<name>/.
[[nodiscard]] Inputs KnownInputs(const Target& target);

/// Makes a broken promise a finding.
void Require(bool holds, const char* promise);
/// No file of the current terminal lies outside these terminal paths.
void RequireFilesOnlyIn(const std::vector<QStringView>& places);
/// Another thread could use the database now.
void RequireReleased(CLockedDatabase& database);

/// Removes the input's first byte, with which some targets choose their settings.
[[nodiscard]] uint8_t TakeOptions(std::string_view& input);

/// Sections and frames travel between separators, and the target adds their sizes and checksums.
/// A mutation can so change a piece's length and still get past the first check.
[[nodiscard]] std::string JoinPieces(const Inputs& pieces);
[[nodiscard]] std::vector<std::string_view> SplitPieces(std::string_view input);

} // namespace ks::test::fuzz
