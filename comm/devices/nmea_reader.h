#pragma once

#include <QString>

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

/// NMEA 0183, as far as a position needs it.
namespace ks {

inline constexpr int NMEA_SENTENCE_GGA = 1;
inline constexpr int NMEA_SENTENCE_GSA = 2;
inline constexpr int NMEA_SENTENCE_GSV = 4;
inline constexpr int NMEA_SENTENCE_RMC = 8;
inline constexpr int NMEA_SENTENCE_VTG = 16;

inline constexpr int GPS_FIX_NONE = 1;
inline constexpr int GPS_FIX_2D = 2;

inline constexpr size_t kGpsSatelliteEntries = 12;

/// UTC.
struct GpsTime {
    int year = 0;  ///< Since 1900.
    int month = 0; ///< From 0.
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int hundredths = 0;

    friend bool operator==(const GpsTime&, const GpsTime&) = default;
};

struct GpsSatellite {
    int id = 0;
    bool inUse = false;
    int elevation = 0;
    int azimuth = 0;
    int signal = 0;

    friend bool operator==(const GpsSatellite&, const GpsSatellite&) = default;
};

/// All that the sentences so far have said; a value stays until another sentence changes it.
struct GpsState {
    /// The NMEA_SENTENCE_ kinds that were applied.
    int sentenceMask = 0;
    GpsTime time;
    int signalQuality = 0;
    int fixType = GPS_FIX_NONE;
    double pdop = 0;
    double hdop = 0;
    double vdop = 0;
    /// As ddmm.mmmm; south and west are negative.
    double latitude = 0;
    double longitude = 0;
    double altitude = 0;
    /// In km/h.
    double speed = 0;
    double course = 0;
    double magneticCourse = 0;
    int satellitesInUse = 0;
    /// Of all talkers together.
    int satellitesInView = 0;
    /// Each talker's in turn, in the order they were first heard, as far as there is room.
    std::array<GpsSatellite, kGpsSatelliteEntries> satellites;

    [[nodiscard]] bool HasFix() const { return signalQuality > 0 && fixType >= GPS_FIX_2D; }

    friend bool operator==(const GpsState&, const GpsState&) = default;
};

/// Cuts a byte stream into NMEA sentences and merges them. The GGA, GSA, GSV, RMC and VTG sentences
/// count from any talker, so a multi-system receiver is read like a GPS-only one. It takes any
/// bytes in any pieces: what is no well-formed sentence with the right checksum is dropped.
class CNmeaReader {
public:
    /// What the latest GSV cycle of one talker says. Each talker numbers its cycle on its own, so
    /// each keeps its own list, and a cycle of one never overwrites another's satellites.
    struct TalkerSky {
        std::array<char, 2> talker{};
        int inView = 0;
        std::array<GpsSatellite, kGpsSatelliteEntries> satellites;
    };

    /// The time starts as the terminal's.
    CNmeaReader();

    void Feed(std::string_view bytes);
    [[nodiscard]] const GpsState& GetState() const { return m_state; }

private:
    void Push(std::string_view chunk);

    std::string m_buffer;
    GpsState m_state;
    /// In the order the talkers were first heard.
    std::vector<TalkerSky> m_skies;
};

/// ddmm.mmmm as decimal degrees.
[[nodiscard]] double NdegToDegrees(double value);

/// ddmm.mmmm as the text of its decimal degrees, with at most six places.
[[nodiscard]] QString FormatDegrees(double value);

} // namespace ks
