// An adapter module that hands out whichever table the test has put into it. In a process that
// no test can reach, it is an adapter of an earlier version.

#include "adapter/contract.h"

namespace {

const ks::SystemLibraryTable kOutdatedTable{.size = ks::kSystemLibraryTableSize,
                                            .version = ks::kSystemLibraryVersion - 1};

} // namespace

extern "C" {

const void* ksTestTable = &kOutdatedTable;

const void* fnKssystem() {
    return ksTestTable;
}
}
