#pragma once

#include <ucontext.h>

#include <cstddef>
#include <functional>

namespace ks::test {

/// Runs a function on a stack of its own, on the caller's thread, in turns with the caller.
class Fiber {
public:
    explicit Fiber(std::function<void()> body);
    Fiber(const Fiber&) = delete;
    Fiber& operator=(const Fiber&) = delete;
    /// The body has returned, or was never begun.
    ~Fiber();

    /// Returns when the body yields or ends.
    void Resume();
    /// For the body: returns at the next Resume.
    void Yield();

    [[nodiscard]] bool IsInside() const { return m_inside; }
    [[nodiscard]] bool HasEnded() const { return m_ended; }

private:
    struct Context {
        ucontext_t registers{};
        const void* stack = nullptr;
        size_t stackSize = 0;
        /// ThreadSanitizer's own record of the stack; null without it.
        void* threadState = nullptr;
    };

    static void Enter();
    static void Switch(Context& from, Context& to);

    std::function<void()> m_body;
    Context m_own;
    Context m_caller;
    bool m_inside = false;
    bool m_ended = false;
};

} // namespace ks::test
