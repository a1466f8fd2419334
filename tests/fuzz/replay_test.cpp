#include "tests/fuzz/targets/target.h"
#include "tests/support/host.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <iostream>
#include <random>

namespace ks::test::fuzz {
namespace {

constexpr int kMutants = 300;

/// Only its raw numbers are used: the distributions differ between standard libraries.
using Random = std::minstd_rand;

void Mutate(std::string& bytes, const Inputs& donors, Random& random) {
    static const std::string kExtremes[] = {Hex("00"),          Hex("FF"),
                                            Hex("FF FF FF 7F"), Hex("00 00 00 80"),
                                            Hex("FF FF FF FF"), "9999999999"};
    const size_t at = random() % (bytes.size() + 1);
    const size_t length = 1 + random() % 16;
    const std::string& extreme = kExtremes[random() % std::size(kExtremes)];
    const std::string& donor = donors[random() % donors.size()];
    switch (random() % 6) {
    case 0: bytes.resize(at); break;
    case 1: bytes.erase(at, length); break;
    case 2: bytes.insert(at, donor, random() % (donor.size() + 1), length); break;
    case 3: bytes.replace(at, 1, 1, static_cast<char>(random())); break;
    default: bytes.replace(at, extreme.size(), extreme);
    }
}

class Replay : public testing::TestWithParam<const Target*> {};

// A finding ends the process. It leaves the folder behind, with the input that led to it.
TEST_P(Replay, KnownInputsAndTheirMutantsDoNoHarm) {
    const Target& target = *GetParam();
    const Inputs inputs = KnownInputs(target);
    ASSERT_FALSE(inputs.empty());

    const QTemporaryDir folder;
    const std::string lastInput = folder.filePath("input").toStdString();
    std::cout << "The running input is in " << lastInput << std::endl;
    const auto run = [&](const std::string& input) {
        WriteHostFile(lastInput, input);
        // With no spare room behind it, a read past its end is noticed.
        const std::vector<char> exact(input.begin(), input.end());
        target.run({exact.data(), exact.size()});
    };

    for (const std::string& input : inputs)
        run(input);
    Random random;
    for (size_t round = 0; round < kMutants; ++round) {
        std::string mutant = inputs[round % inputs.size()];
        for (size_t left = 1 + random() % 3; left > 0; --left)
            Mutate(mutant, inputs, random);
        run(mutant);
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, Replay, testing::ValuesIn(kTargets),
                         [](const auto& info) { return std::string(info.param->name); });

} // namespace
} // namespace ks::test::fuzz
