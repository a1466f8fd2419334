#pragma once

#include <cstdint>

namespace ks::test {

/// The most heap that the process held above its level at construction, while the object lives.
/// It counts through the sanitizers' allocator, so it works in the test builds only: elsewhere
/// IsAvailable is false.
class HeapPeak {
public:
    HeapPeak();
    HeapPeak(const HeapPeak&) = delete;
    HeapPeak& operator=(const HeapPeak&) = delete;
    ~HeapPeak();

    [[nodiscard]] static bool IsAvailable();
    [[nodiscard]] int64_t BytesAboveStart() const;

private:
    int64_t m_start = 0;
};

} // namespace ks::test
