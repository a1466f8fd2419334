#pragma once

#include <utility>

namespace ks::platform {

/// Owns one host file descriptor.
class CDescriptor {
public:
    CDescriptor() = default;
    explicit CDescriptor(int number) : m_number(number) {}
    CDescriptor(CDescriptor&& other) noexcept : m_number(other.Release()) {}
    CDescriptor& operator=(CDescriptor&& other) noexcept {
        std::swap(m_number, other.m_number);
        other.Close();
        return *this;
    }
    ~CDescriptor() { Close(); }

    [[nodiscard]] bool IsOpen() const { return m_number >= 0; }
    [[nodiscard]] int Get() const { return m_number; }
    [[nodiscard]] int Release() { return std::exchange(m_number, -1); }
    void Close();

private:
    int m_number = -1;
};

} // namespace ks::platform
