#pragma once

#include <utility>
#include <vector>

namespace ks {

/// The indexes of a form's components in the order in which they take the focus, and a position
/// among them. -1 stands for no position and for no component.
class CTabOrder {
public:
    CTabOrder() = default;
    explicit CTabOrder(std::vector<int> components) : m_components(std::move(components)) {}

    [[nodiscard]] int GetCount() const { return static_cast<int>(m_components.size()); }
    /// The component at the position.
    [[nodiscard]] int GetCurrent() const;

    [[nodiscard]] int GetPosition() const { return m_position; }
    void SetPosition(int position) { m_position = position; }
    void ResetPosition() { m_position = -1; }
    /// False, with the position unchanged, for a component that is not in the order.
    bool SelectComponent(int componentIndex);

    /// Step the position, wrapping at the ends, and give the component there.
    int Next() { return Step(1); }
    int Previous() { return Step(-1); }

private:
    int Step(int direction);

    std::vector<int> m_components;
    int m_position = -1;
};

} // namespace ks
