#include "comm/devices/nmea_reader.h"

#include "base/numbers.h"
#include "base/text.h"
#include "platform/clock.h"

#include <QDateTime>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

namespace ks {
namespace {

constexpr size_t kBufferSize = 1024;
/// "*", two hexadecimal digits, CR and LF.
constexpr size_t kTrailerSize = 5;
constexpr int kSignalAfterValidRmc = 2;
constexpr int kSatellitesPerSentence = 4;
constexpr double kKilometresPerKnot = 1.852;
constexpr int kFirstYear = 1900;
/// Two-digit years below this one are in the 21st century.
constexpr int kCenturyPivot = 90;
constexpr int kDegreeDecimals = 6;

/// The fields of a sentence, numbered from 1 after its name. An empty or missing one reads as zero.
class CFields {
public:
    explicit CFields(std::string_view sentence) : m_fields(SplitFieldsA(sentence, ',')) {
        if (sentence.ends_with(','))
            m_fields.emplace_back();
    }

    [[nodiscard]] int Count() const { return static_cast<int>(m_fields.size()) - 1; }
    [[nodiscard]] std::string_view Text(size_t i) const {
        return i < m_fields.size() ? m_fields[i] : std::string_view();
    }
    [[nodiscard]] int Int(size_t i) const { return ParseInt32(Text(i)); }
    [[nodiscard]] double Real(size_t i) const {
        const double value = ParseDouble(Text(i));
        return std::isfinite(value) ? value : 0;
    }
    /// A value whose sign is the letter in the next field.
    [[nodiscard]] double Coordinate(size_t i, std::string_view positive) const {
        return Text(i + 1) == positive ? Real(i) : -Real(i);
    }
    /// Whether none of these fields is longer than one character.
    [[nodiscard]] bool AreLetters(std::initializer_list<size_t> numbers) const {
        return std::ranges::all_of(numbers, [this](size_t i) { return Text(i).size() <= 1; });
    }

private:
    std::vector<std::string_view> m_fields;
};

int TwoDigits(std::string_view text, size_t position) {
    return ParseInt32(text.substr(position, 2));
}

/// "hhmmss", optionally with a point and one to three digits. A failure leaves the time as it was.
bool ParseNmeaTime(std::string_view text, GpsTime& time) {
    const bool hasFraction = text.size() >= 8 && text.size() <= 10 && text[6] == '.';
    if (text.size() != 6 && !hasFraction)
        return false;
    time.hour = TwoDigits(text, 0);
    time.minute = TwoDigits(text, 2);
    time.second = TwoDigits(text, 4);
    time.hundredths = hasFraction ? ParseInt32(text.substr(7)) : 0;
    return true;
}

/// What a sentence goes into.
struct Target {
    GpsState& state;
    std::vector<CNmeaReader::TalkerSky>& skies;
    std::array<char, 2> talker;
};

/// Proprietary sentences begin with "$P" and a maker's code, so "$PGRMC" is none of ours.
std::optional<std::array<char, 2>> TalkerOf(std::string_view name) {
    const auto isLetter = [](char c) { return c >= 'A' && c <= 'Z'; };
    if (name.size() != 6 || name[0] != '$' || !isLetter(name[1]) || !isLetter(name[2]) ||
        name[1] == 'P')
        return std::nullopt;
    return std::array{name[1], name[2]};
}

// Each of these changes the state only when it answers true.

bool ApplyGga(const CFields& fields, Target& target) {
    GpsState& state = target.state;
    if (!fields.AreLetters({3, 5, 10, 12}) || !ParseNmeaTime(fields.Text(1), state.time))
        return false;
    state.latitude = fields.Coordinate(2, "N");
    state.longitude = fields.Coordinate(4, "E");
    state.signalQuality = fields.Int(6);
    state.hdop = fields.Real(8);
    state.altitude = fields.Real(9);
    return true;
}

size_t KnownSatellites(const CNmeaReader::TalkerSky& sky) {
    return std::min<size_t>(sky.inView, sky.satellites.size());
}

/// The state's satellites: every talker's in turn.
void MergeSkies(const std::vector<CNmeaReader::TalkerSky>& skies, GpsState& state) {
    int64_t inView = 0;
    size_t entry = 0;
    for (const CNmeaReader::TalkerSky& sky : skies) {
        inView += sky.inView;
        for (size_t i = 0; i < KnownSatellites(sky) && entry < state.satellites.size(); ++i)
            state.satellites[entry++] = sky.satellites[i];
    }
    std::fill(state.satellites.begin() + static_cast<ptrdiff_t>(entry), state.satellites.end(),
              GpsSatellite());
    state.satellitesInView = static_cast<int>(std::min<int64_t>(inView, INT_MAX));
}

bool ApplyGsa(const CFields& fields, Target& target) {
    GpsState& state = target.state;
    if (!fields.AreLetters({1}))
        return false;
    state.fixType = fields.Int(2);
    state.pdop = fields.Real(15);
    state.hdop = fields.Real(16);
    state.vdop = fields.Real(17);

    state.satellitesInUse = 0;
    for (size_t field = 3; field <= 14; ++field) {
        const int id = fields.Int(field);
        for (CNmeaReader::TalkerSky& sky : target.skies) {
            for (size_t i = 0; id != 0 && i < KnownSatellites(sky); ++i) {
                if (sky.satellites[i].id == id) {
                    sky.satellites[i].inUse = true;
                    ++state.satellitesInUse;
                }
            }
        }
    }
    MergeSkies(target.skies, state);
    return true;
}

bool ApplyGsv(const CFields& fields, Target& target) {
    const int number = std::max(fields.Int(2), 1);
    const int inView = std::max(fields.Int(3), 0);
    if (number > fields.Int(1) ||
        number > static_cast<int>(kGpsSatelliteEntries) / kSatellitesPerSentence)
        return false;
    const int first = (number - 1) * kSatellitesPerSentence;
    const int count = std::clamp(inView - first, 0, kSatellitesPerSentence);
    if (fields.Count() < 3 + 4 * count)
        return false;

    const auto known =
        std::ranges::find(target.skies, target.talker, &CNmeaReader::TalkerSky::talker);
    CNmeaReader::TalkerSky& sky =
        known != target.skies.end()
            ? *known
            : target.skies.emplace_back(CNmeaReader::TalkerSky{.talker = target.talker});
    sky.inView = inView;
    for (int i = 0; i < count; ++i) {
        GpsSatellite& satellite = sky.satellites[first + i];
        const size_t field = 4 + 4 * i;
        satellite.id = fields.Int(field);
        satellite.elevation = fields.Int(field + 1);
        satellite.azimuth = fields.Int(field + 2);
        satellite.signal = fields.Int(field + 3);
    }
    MergeSkies(target.skies, target.state);
    return true;
}

/// Time, status, position, speed, course and date; the magnetic variation is not read.
constexpr int kRmcFields = 11;

bool ApplyRmc(const CFields& fields, Target& target) {
    GpsState& state = target.state;
    // A receiver that loses its fix may leave every other field empty, the date too, and the old
    // position must not go on being reported as current.
    const bool lost = fields.Text(2) == "V";
    if (lost) {
        state.signalQuality = 0;
        state.fixType = GPS_FIX_NONE;
    }
    const std::string_view date = fields.Text(9);
    if (fields.Count() < kRmcFields || !fields.AreLetters({2, 4, 6}) || date.size() != 6 ||
        !ParseNmeaTime(fields.Text(1), state.time))
        return lost;
    const int year = TwoDigits(date, 4);
    state.time.day = TwoDigits(date, 0);
    state.time.month = TwoDigits(date, 2) - 1;
    state.time.year = year < kCenturyPivot ? year + 100 : year;

    if (fields.Text(2) == "A") {
        if (state.signalQuality == 0)
            state.signalQuality = kSignalAfterValidRmc;
        if (state.fixType == GPS_FIX_NONE)
            state.fixType = GPS_FIX_2D;
    }
    state.latitude = fields.Coordinate(3, "N");
    state.longitude = fields.Coordinate(5, "E");
    state.speed = fields.Real(7) * kKilometresPerKnot;
    state.course = fields.Real(8);
    return true;
}

bool ApplyVtg(const CFields& fields, Target& target) {
    GpsState& state = target.state;
    if (fields.Text(2) != "T" || fields.Text(4) != "M" || fields.Text(6) != "N" ||
        fields.Text(8) != "K")
        return false;
    state.course = fields.Real(1);
    state.magneticCourse = fields.Real(3);
    state.speed = fields.Real(7);
    return true;
}

struct SentenceFormat {
    /// After the talker.
    std::string_view type;
    int kind;
    int minFields;
    bool (*apply)(const CFields&, Target&);
};

constexpr SentenceFormat kSentences[] = {
    {"GGA", NMEA_SENTENCE_GGA, 14, ApplyGga},
    {"GSA", NMEA_SENTENCE_GSA, 17, ApplyGsa},
    {"GSV", NMEA_SENTENCE_GSV, 3, ApplyGsv},
    // Only the status: ApplyRmc asks for the rest, since "V" ends the fix without it.
    {"RMC", NMEA_SENTENCE_RMC, 2, ApplyRmc},
    {"VTG", NMEA_SENTENCE_VTG, 8, ApplyVtg},
};

void ApplySentence(std::string_view sentence, GpsState& state,
                   std::vector<CNmeaReader::TalkerSky>& skies) {
    const CFields fields(sentence);
    const std::optional<std::array<char, 2>> talker = TalkerOf(fields.Text(0));
    if (!talker)
        return;
    const auto* format =
        std::ranges::find(kSentences, fields.Text(0).substr(3), &SentenceFormat::type);
    Target target{state, skies, *talker};
    if (format != std::end(kSentences) && fields.Count() >= format->minFields &&
        format->apply(fields, target))
        state.sentenceMask |= format->kind;
}

struct Piece {
    size_t length = 0;
    /// Up to the "*"; empty unless the checksum is right.
    std::string_view sentence;
};

/// The sentence or the garbage that the bytes start with; empty while it is incomplete.
std::optional<Piece> FindSentenceEnd(std::string_view bytes) {
    const size_t end = bytes.find_first_of("$*", bytes.starts_with('$') ? 1 : 0);
    if (end == std::string_view::npos)
        return std::nullopt;
    if (bytes[end] == '$')
        return Piece{end};

    const std::string_view trailer = bytes.substr(end, kTrailerSize);
    if (trailer.size() < kTrailerSize)
        return std::nullopt;
    if (!trailer.ends_with("\r\n"))
        return Piece{end + 1};

    uint8_t checksum = 0;
    for (size_t i = 1; i < end; ++i)
        checksum ^= static_cast<uint8_t>(bytes[i]);
    const bool valid = checksum == HexPairToByte(trailer[1], trailer[2]);
    return Piece{end + kTrailerSize, bytes.substr(0, valid ? end : 0)};
}

} // namespace

CNmeaReader::CNmeaReader() {
    const QDateTime now = platform::LocalTime().toUTC();
    const QDate date = now.date();
    const QTime time = now.time();
    m_state.time = {date.year() - kFirstYear,
                    date.month() - 1,
                    date.day(),
                    time.hour(),
                    time.minute(),
                    time.second(),
                    time.msec() / 10};
}

void CNmeaReader::Feed(std::string_view bytes) {
    for (size_t start = 0; start < bytes.size(); start += kBufferSize)
        Push(bytes.substr(start, kBufferSize));
}

void CNmeaReader::Push(std::string_view chunk) {
    if (m_buffer.size() + chunk.size() >= kBufferSize)
        m_buffer.clear();
    m_buffer += chunk;

    std::string_view rest = m_buffer;
    while (const std::optional<Piece> piece = FindSentenceEnd(rest)) {
        ApplySentence(piece->sentence, m_state, m_skies);
        rest.remove_prefix(piece->length);
    }
    m_buffer.erase(0, m_buffer.size() - rest.size());
}

double NdegToDegrees(double value) {
    const double degrees = std::trunc(value / 100);
    return degrees + (value - degrees * 100) / 60;
}

QString FormatDegrees(double value) {
    return DoubleToShortText(NdegToDegrees(value), kDegreeDecimals);
}

} // namespace ks
