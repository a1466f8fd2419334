#include "tests/support/app/fiber.h"

#include <sanitizer/common_interface_defs.h>
#include <sanitizer/tsan_interface.h>
#include <sys/mman.h>

#include <cstdlib>

// Present only under AddressSanitizer or ThreadSanitizer, which must be told of every change of
// stack.
#pragma weak __sanitizer_start_switch_fiber
#pragma weak __sanitizer_finish_switch_fiber
#pragma weak __tsan_get_current_fiber
#pragma weak __tsan_create_fiber
#pragma weak __tsan_destroy_fiber
#pragma weak __tsan_switch_to_fiber

namespace ks::test {
namespace {

/// Only the pages in use take memory, and sanitized frames are large.
constexpr size_t kStackSize = 32 << 20;
constexpr size_t kGuardSize = 64 << 10;

/// The body's entry point can be given no pointer.
Fiber* resumed = nullptr;

void StartSwitch(void** state, const void* stack, size_t size) {
    if (__sanitizer_start_switch_fiber)
        __sanitizer_start_switch_fiber(state, stack, size);
}

void FinishSwitch(void* state, const void** oldStack, size_t* oldSize) {
    if (__sanitizer_finish_switch_fiber)
        __sanitizer_finish_switch_fiber(state, oldStack, oldSize);
}

/// The last call before a change of stack, and inlined: a frame of its own would be left on the
/// other stack's record. The fibers take turns, so each switch orders them.
[[gnu::always_inline]] inline void SwitchThreadState(void* to) {
    if (__tsan_switch_to_fiber)
        __tsan_switch_to_fiber(to, 0);
}

} // namespace

Fiber::Fiber(std::function<void()> body) : m_body(std::move(body)) {
    void* stack = mmap(nullptr, kStackSize, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK | MAP_NORESERVE, -1, 0);
    if (stack == MAP_FAILED || mprotect(stack, kGuardSize, PROT_NONE) != 0)
        std::abort();
    m_own.stack = stack;
    m_own.stackSize = kStackSize;
    getcontext(&m_own.registers);
    m_own.registers.uc_stack = {.ss_sp = stack, .ss_size = kStackSize};
    makecontext(&m_own.registers, Enter, 0);
    if (__tsan_create_fiber)
        m_own.threadState = __tsan_create_fiber(0);
}

Fiber::~Fiber() {
    if (__tsan_destroy_fiber)
        __tsan_destroy_fiber(m_own.threadState);
    munmap(const_cast<void*>(m_own.stack), kStackSize);
}

void Fiber::Resume() {
    resumed = this;
    if (__tsan_get_current_fiber)
        m_caller.threadState = __tsan_get_current_fiber();
    m_inside = true;
    Switch(m_caller, m_own);
    m_inside = false;
}

void Fiber::Yield() {
    Switch(m_own, m_caller);
}

void Fiber::Enter() {
    Fiber& fiber = *resumed;
    FinishSwitch(nullptr, &fiber.m_caller.stack, &fiber.m_caller.stackSize);
    fiber.m_body();
    fiber.m_ended = true;
    StartSwitch(nullptr, fiber.m_caller.stack, fiber.m_caller.stackSize);
    SwitchThreadState(fiber.m_caller.threadState);
    setcontext(&fiber.m_caller.registers);
}

// Not swapcontext, at which the sanitizer prints a warning.
void Fiber::Switch(Context& from, Context& to) {
    void* state = nullptr;
    volatile bool isBack = false;
    getcontext(&from.registers);
    if (!isBack) {
        isBack = true;
        StartSwitch(&state, to.stack, to.stackSize);
        SwitchThreadState(to.threadState);
        setcontext(&to.registers);
    }
    FinishSwitch(state, nullptr, nullptr);
}

} // namespace ks::test
