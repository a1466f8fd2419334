#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>

namespace ks::platform {

/// A result of the dial-up service; 0 is success.
using DialError = uint32_t;
inline constexpr DialError kDialEntryNotFound = 0x26F;

enum class DialHandle : uint32_t {};

struct DialParameters {
    QString entryName;
    bool hasPassword = false;
};

/// The phone book and the modem. This base is the host's: it has no entries, since the host's
/// network is used as it is.
class CDialUpService {
public:
    virtual ~CDialUpService() = default;

    [[nodiscard]] virtual QStringList ListEntries() { return {}; }
    /// Whether anybody has that entry's connection up.
    [[nodiscard]] virtual bool IsConnected(QStringView /*entryName*/) { return false; }
    [[nodiscard]] virtual DialError GetParameters(QStringView /*entryName*/, DialParameters&) {
        return kDialEntryNotFound;
    }
    /// Returns when the connection is up.
    [[nodiscard]] virtual DialError Dial(const DialParameters&, DialHandle&) {
        return kDialEntryNotFound;
    }
    virtual void HangUp(DialHandle) {}
};

/// Null restores the host's service. The service must outlive its use.
void SetDialUpService(CDialUpService* service);
[[nodiscard]] CDialUpService& DialUpService();

} // namespace ks::platform
