// libFuzzer's entry points. It passes over arguments that start with "--", so those are ours:
//   --list          prints the names of the targets
//   --target=NAME   chooses one
//   --seeds=FOLDER  first writes its known inputs there

#include "tests/fuzz/targets/target.h"
#include "tests/support/host.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <span>

namespace {

using namespace ks::test;

const fuzz::Target* chosenTarget = nullptr;

std::optional<std::string_view> FindOption(std::span<char*> arguments, std::string_view prefix) {
    for (const std::string_view argument : arguments) {
        if (argument.starts_with(prefix))
            return argument.substr(prefix.size());
    }
    return std::nullopt;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(const int* argc, char*** argv) {
    IsolateProcess();
    const std::span arguments(*argv, static_cast<size_t>(*argc));
    if (FindOption(arguments, "--list")) {
        for (const fuzz::Target* target : fuzz::kTargets)
            std::cout << target->name << '\n';
        std::exit(EXIT_SUCCESS);
    }

    const auto* found = std::ranges::find(
        fuzz::kTargets, FindOption(arguments, "--target=").value_or(""), &fuzz::Target::name);
    if (found == std::end(fuzz::kTargets)) {
        std::cerr << "Choose a target with --target=NAME; --list shows them.\n";
        std::exit(EXIT_FAILURE);
    }
    chosenTarget = *found;

    if (const auto folder = FindOption(arguments, "--seeds=")) {
        int number = 0;
        for (const std::string& input : fuzz::KnownInputs(*chosenTarget))
            WriteHostFile(std::filesystem::path(*folder) / std::to_string(++number), input);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    chosenTarget->run({reinterpret_cast<const char*>(data), size});
    return 0;
}
