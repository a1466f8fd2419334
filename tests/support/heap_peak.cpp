#include "tests/support/heap_peak.h"

#include <atomic>
#include <cstddef>
#include <mutex>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define KS_HEAP_HOOKS 1
// The sanitizers' runtimes have these; their header does not come with every compiler.
extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*onAllocation)(const volatile void*, size_t),
                                              void (*onRelease)(const volatile void*));
size_t __sanitizer_get_allocated_size(const volatile void* pointer);
}
#endif

namespace ks::test {
namespace {

std::atomic<int64_t> g_current{0};
std::atomic<int64_t> g_peak{0};

#ifdef KS_HEAP_HOOKS
void OnAllocation(const volatile void*, size_t size) {
    const int64_t current = g_current += static_cast<int64_t>(size);
    for (int64_t peak = g_peak; current > peak && !g_peak.compare_exchange_weak(peak, current);) {
    }
}

void OnRelease(const volatile void* pointer) {
    g_current -= static_cast<int64_t>(__sanitizer_get_allocated_size(pointer));
}
#endif

} // namespace

HeapPeak::HeapPeak() {
#ifdef KS_HEAP_HOOKS
    // Hooks cannot be taken back, so they stay from the first use on.
    static std::once_flag installed;
    std::call_once(installed,
                   [] { __sanitizer_install_malloc_and_free_hooks(OnAllocation, OnRelease); });
#endif
    g_peak = g_current.load();
    m_start = g_peak;
}

HeapPeak::~HeapPeak() = default;

bool HeapPeak::IsAvailable() {
#ifdef KS_HEAP_HOOKS
    return true;
#else
    return false;
#endif
}

int64_t HeapPeak::BytesAboveStart() const {
    return g_peak - m_start;
}

} // namespace ks::test
