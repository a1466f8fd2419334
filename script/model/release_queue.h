#pragma once

#include <memory>
#include <utility>
#include <vector>

namespace ks {

/// Keeps discarded objects alive for code that is still using them further up the stack.
///
/// A command can stop the configuration that it belongs to, so whoever runs action lists, or uses a
/// form or component after running one, takes a hold first. What is retired meanwhile goes with the
/// outermost hold.
class CReleaseQueue {
public:
    class [[nodiscard]] CHold {
    public:
        explicit CHold(CReleaseQueue& queue) : m_queue(queue) { ++m_queue.m_holds; }
        CHold(const CHold&) = delete;
        CHold& operator=(const CHold&) = delete;
        ~CHold() {
            // Moved out first: a destructor may retire something in turn.
            if (--m_queue.m_holds == 0)
                std::exchange(m_queue.m_retired, {});
        }

    private:
        CReleaseQueue& m_queue;
    };

    CHold Hold() { return CHold(*this); }

    /// Takes an owner (a unique_ptr, a vector) and destroys it as soon as nobody holds the queue.
    template <typename Owner>
    void Retire(Owner owner) {
        if (m_holds > 0)
            m_retired.push_back(std::make_shared<Owner>(std::move(owner)));
    }

private:
    int m_holds = 0;
    std::vector<std::shared_ptr<void>> m_retired;
};

} // namespace ks
