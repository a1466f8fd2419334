#include "comm/exchange/port_aliases.h"

#include "base/format.h"
#include "base/text.h"
#include "comm/exchange/channel.h"
#include "platform/registry.h"

namespace ks {
namespace {

constexpr int kLastActiveDriver = 50;
constexpr QStringView kDriversKey = u"\\Drivers\\";
constexpr QStringView kActiveDriversKey = u"HKLM\\Drivers\\Active";

QString ChooseAlias(QStringView driverPath, QStringView driver, const QString& device) {
    if (driver.startsWith(u"USB") ||
        driverPath.mid(kDriversKey.size()).startsWith(u"USB", Qt::CaseInsensitive))
        return kUsbPort.toString();
    if (driver.startsWith(u"SERIAL"))
        return ToUpperW(device);
    return driver.startsWith(u"IRCOMM") ? kInfraredPort.toString() : device;
}

} // namespace

PortAliases BuildPortAliases() {
    PortAliases aliases;
    // Each read reads the whole registry.
    const QStringList present = platform::registry::SubkeyNames(kActiveDriversKey);
    for (int number = 1; number <= kLastActiveDriver; ++number) {
        const QString name = Format(u"%02d", number);
        if (!present.contains(name, Qt::CaseInsensitive))
            continue;
        const QString key = kActiveDriversKey.toString() + u'\\' + name;
        const QString driverPath = platform::registry::ReadText(key, u"Key").value_or(QString());
        if (!driverPath.contains(u'\\'))
            continue;
        const QString driver = ToUpperW(driverPath.section(u'\\', -1));
        const QString device = platform::registry::ReadText(key, u"Name").value_or(QString());
        if (!driver.startsWith(u"USBSWITCH") && device.startsWith(u"COM", Qt::CaseInsensitive))
            aliases.push_back({ChooseAlias(driverPath, driver, device), ToUpperW(device)});
    }
    return aliases;
}

} // namespace ks
