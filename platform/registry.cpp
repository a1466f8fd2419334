#include "platform/registry.h"

#include "platform/host_files.h"
#include "platform/literals.h"
#include "platform/terminal.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <mutex>

// The file is UTF-8: "[key]" lines, each followed by its "name=type:data" lines.
namespace ks::platform::registry {
namespace {

constexpr QStringView kText = u"text:";
constexpr QStringView kNumber = u"number:";
constexpr QStringView kBytes = u"bytes:";
constexpr QStringView kActiveDrivers = u"HKLM\\Drivers\\Active\\";

struct Value {
    QString key;
    QString name;
    /// With its type in front.
    QString data;
};

using Values = std::vector<Value>;

std::mutex mutex;

bool SameName(QStringView first, QStringView second) {
    return first.compare(second, Qt::CaseInsensitive) == 0;
}

QString Escape(QString text) {
    return text.replace(u'%', u"%25"_s)
        .replace(u'\n', u"%0A"_s)
        .replace(u'\r', u"%0D"_s)
        .replace(u'=', u"%3D"_s)
        .replace(u'[', u"%5B"_s);
}

QString Unescape(QStringView text) {
    return QString::fromUtf8(QByteArray::fromPercentEncoding(text.toUtf8()));
}

/// Empty when the file is there but cannot be read, so that nobody writes over it.
std::optional<Values> Load() {
    const std::string path = TerminalFolder("registry.ini");
    const std::optional<std::string> bytes = ReadHostFile(path);
    if (!bytes)
        return access(path.c_str(), F_OK) == 0 ? std::nullopt : std::optional(Values());
    Values values;
    QString key;
    const QString text = QString::fromStdString(*bytes).remove(u'\r');
    for (const QStringView line : QStringView(text).split(u'\n')) {
        if (line.startsWith(u'[') && line.endsWith(u']'))
            key = Unescape(line.sliced(1).chopped(1));
        else if (const qsizetype equals = line.indexOf(u'='); equals >= 0)
            values.push_back(
                {key, Unescape(line.first(equals)), Unescape(line.sliced(equals + 1))});
    }
    return values;
}

bool Save(Values values) {
    std::ranges::stable_sort(values, {}, [](const Value& value) { return value.key.toLower(); });
    QString text;
    const Value* previous = nullptr;
    for (const Value& value : values) {
        if (!previous || !SameName(previous->key, value.key))
            text += u'[' + Escape(value.key) + u"]\n"_s;
        text += Escape(value.name) + u'=' + Escape(value.data) + u'\n';
        previous = &value;
    }
    return ReplaceHostFile(TerminalFolder("registry.ini"), text.toStdString()) == ERROR_SUCCESS;
}

QStringView DriverOf(const std::string& link) {
    std::error_code ignored;
    const std::string device = std::filesystem::weakly_canonical(link, ignored).filename();
    if (device.starts_with("ttyUSB") || device.starts_with("ttyACM") || device.starts_with("ttyGS"))
        return u"USBSerial";
    return device.starts_with("ircomm") ? u"IrCOMM" : u"Serial";
}

void AddActiveDrivers(Values& values) {
    std::vector<std::string> ports = ListHostFolder(TerminalFolder("devices"));
    std::erase_if(ports, [](const std::string& name) { return !name.starts_with("COM"); });
    std::ranges::stable_sort(ports, {}, &std::string::size); // COM2 before COM10
    int number = 0;
    for (const std::string& port : ports) {
        const QString key = u"%1%2"_s.arg(kActiveDrivers).arg(++number, 2, 10, QChar(u'0'));
        const QStringView driver = DriverOf(TerminalFolder("devices/" + port));
        values.push_back({key, u"Name"_s, u"%1%2:"_s.arg(kText, QString::fromStdString(port))});
        values.push_back({key, u"Key"_s, u"%1Drivers\\BuiltIn\\%2"_s.arg(kText, driver)});
    }
}

/// Those of the keys that `belongs` takes, which are all below `key`.
Values ValuesBelow(QStringView key, const std::function<bool(QStringView)>& belongs) {
    const std::scoped_lock lock(mutex);
    Values values = Load().value_or(Values());
    if (key.startsWith(kActiveDrivers.chopped(1), Qt::CaseInsensitive))
        AddActiveDrivers(values);
    std::erase_if(values, [&](const Value& value) { return !belongs(value.key); });
    return values;
}

Values ValuesOf(QStringView key) {
    return ValuesBelow(key, [&](QStringView other) { return SameName(other, key); });
}

std::optional<QString> Read(QStringView key, QStringView name, QStringView type) {
    for (const Value& value : ValuesOf(key)) {
        if (SameName(value.name, name) && value.data.startsWith(type))
            return value.data.sliced(type.size());
    }
    return std::nullopt;
}

/// No data deletes the value.
bool Store(QStringView key, QStringView name, const std::optional<QString>& data) {
    const std::scoped_lock lock(mutex);
    std::optional<Values> values = Load();
    if (!values)
        return false;
    const size_t removed = std::erase_if(*values, [&](const Value& value) {
        return SameName(value.key, key) && SameName(value.name, name);
    });
    if (data)
        values->push_back({key.toString(), name.toString(), *data});
    return (!data && removed == 0) || Save(std::move(*values));
}

} // namespace

std::optional<QString> ReadText(QStringView key, QStringView name) {
    return Read(key, name, kText);
}

std::optional<int32_t> ReadNumber(QStringView key, QStringView name) {
    bool isNumber = false;
    const int32_t number = Read(key, name, kNumber).value_or(QString()).toInt(&isNumber);
    return isNumber ? std::optional(number) : std::nullopt;
}

std::optional<std::string> ReadBytes(QStringView key, QStringView name) {
    const std::optional<QString> digits = Read(key, name, kBytes);
    if (!digits)
        return std::nullopt;
    return QByteArray::fromHex(digits->toLatin1()).toStdString();
}

bool WriteText(QStringView key, QStringView name, QStringView text) {
    return Store(key, name, kText.toString().append(text));
}

bool WriteNumber(QStringView key, QStringView name, int32_t number) {
    return Store(key, name, kNumber.toString() + QString::number(number));
}

bool WriteBytes(QStringView key, QStringView name, std::string_view bytes) {
    const QByteArray digits = QByteArrayView(bytes).toByteArray().toHex();
    return Store(key, name, kBytes.toString() + QString::fromLatin1(digits));
}

bool DeleteValue(QStringView key, QStringView name) {
    return Store(key, name, std::nullopt);
}

QStringList SubkeyNames(QStringView key) {
    const QString prefix = key.toString() + u'\\';
    QStringList names;
    for (const Value& value : ValuesBelow(key, [&](QStringView other) {
             return other.startsWith(prefix, Qt::CaseInsensitive) &&
                    !other.sliced(prefix.size()).contains(u'\\');
         })) {
        const QString name = value.key.sliced(prefix.size());
        if (!names.contains(name, Qt::CaseInsensitive))
            names.append(name);
    }
    return names;
}

QStringList ValueNames(QStringView key) {
    QStringList names;
    for (const Value& value : ValuesOf(key))
        names.append(value.name);
    return names;
}

} // namespace ks::platform::registry
