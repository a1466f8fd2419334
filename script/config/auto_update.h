#pragma once

#include "platform/clock.h"

namespace ks {

class CConfigPrompts;
class CConfiguration;
struct CSettings;

/// Follows a configuration that is published elsewhere, usually on a network share: a newer file
/// there replaces "Config". Restarting the configuration is then up to the caller.
class CConfigAutoUpdate {
public:
    /// Everything given must outlive it. `running` tells whether `configuration` is in use; while
    /// it is not, the candidate is compared with the file "Config".
    CConfigAutoUpdate(const CSettings& settings, const bool& running,
                      const CConfiguration& configuration, CConfigPrompts& prompts);

    /// The next timed check is a whole interval from now.
    void RestartInterval();

    /// True when "Config" was replaced; after any failure it is as it was. A timed check does
    /// nothing, cheaply, until the interval has passed. An interactive one asks or tells the user
    /// before it replaces the file. A check made while that box is open does nothing.
    [[nodiscard]] bool Check(bool timed, bool interactive);

private:
    [[nodiscard]] bool Update(bool interactive);
    [[nodiscard]] bool AgreeWithUser();

    const CSettings& m_settings;
    const bool& m_running;
    const CConfiguration& m_configuration;
    CConfigPrompts& m_prompts;
    Milliseconds m_lastCheck;
    bool m_checking = false;
};

} // namespace ks
