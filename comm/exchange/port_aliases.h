#pragma once

#include <QString>

#include <vector>

namespace ks {

struct PortAliasEntry {
    /// What the settings call the port: "USB:", "IRDA:" or its own name.
    QString alias;
    /// Such as "COM1:".
    QString device;

    bool operator==(const PortAliasEntry&) const = default;
};

using PortAliases = std::vector<PortAliasEntry>;

/// The terminal's serial ports, from the registry's list of active drivers.
[[nodiscard]] PortAliases BuildPortAliases();

} // namespace ks
