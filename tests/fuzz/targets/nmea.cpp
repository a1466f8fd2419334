#include "base/format.h"
#include "comm/devices/nmea_reader.h"
#include "tests/fuzz/targets/target.h"
#include "tests/support/nmea_samples.h"
#include "tests/support/terminal_folder.h"

#include <cmath>
#include <functional>
#include <numeric>

namespace ks::test::fuzz {
namespace {

/// A piece that starts with "$" and has no checksum gets the right one.
std::string ToLine(std::string_view piece) {
    if (!piece.starts_with('$') || piece.find('*') != std::string_view::npos)
        return std::string(piece);
    const int sum = std::accumulate(piece.begin() + 1, piece.end(), 0, std::bit_xor());
    return std::string(piece) + FormatA("*%02X\r\n", sum & 0xFF);
}

void Run(std::string_view input) {
    const TerminalFolder terminal; // The clock's offset is stored there.
    CNmeaReader reader;
    for (const std::string_view piece : SplitPieces(input))
        reader.Feed(ToLine(piece));
    for (const double coordinate : {reader.GetState().latitude, reader.GetState().longitude}) {
        Require(std::isfinite(NdegToDegrees(coordinate)), "a position is a number");
        (void)FormatDegrees(coordinate);
    }
}

Inputs Seeds() {
    return {
        std::string(kNmeaPosition).append(kNmeaFix),
        JoinPieces({"$GPGGA,123519.25,4807.038,S,01131.000,W,1,08,0.9,545.4,M,46.9,M,,"}),
        JoinPieces({"$GPGSV,3,1,09,04,40,083,46,05,17,308,41,12,07,344,39,14,22,228,45",
                    "$GPGSV,3,3,09,24,40,083,46", "$GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1"}),
        JoinPieces({"$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W",
                    "$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K"}),
    };
}

} // namespace

const Target kNmea{"nmea", Run, Seeds};

} // namespace ks::test::fuzz
