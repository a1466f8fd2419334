#include "base/format.h"
#include "comm/devices/gps_device.h"
#include "comm/devices/nmea_reader.h"
#include "platform/literals.h"
#include "tests/support/host.h"
#include "tests/support/nmea_samples.h"
#include "tests/support/sample_bytes.h"
#include "tests/support/terminal_folder.h"

#include <gmock/gmock.h>

#include <numeric>

namespace ks::test {
namespace {

using namespace testing;

std::string Sentence(std::string_view body) {
    return FormatA("$%s*%02X\r\n", body,
                   std::accumulate(body.begin(), body.end(), 0, std::bit_xor<int>()));
}

class Nmea : public Test {
protected:
    TerminalFolder terminal;
    CNmeaReader reader;
    const GpsState& state = reader.GetState();
};

TEST_F(Nmea, SentencesMergeIntoOneState) {
    reader.Feed(kNmeaPosition);
    EXPECT_FALSE(state.HasFix());
    reader.Feed(Sentence("GPGSV,2,1,05,04,40,083,46,02,17,308,41,12,07,344,39,14,22,228,45") +
                Sentence("GPGSV,2,2,05,24,11,022,"));
    for (const char byte : kNmeaFix)
        reader.Feed({&byte, 1});
    EXPECT_TRUE(state.HasFix());
    EXPECT_EQ(state.altitude, 545.4);
    EXPECT_EQ(state.satellitesInUse, 3);
    EXPECT_THAT(state.satellites[4], FieldsAre(24, true, 11, 22, 0));

    reader.Feed(Sentence("GPRMC,225446.33,A,2000.5,S,0030.0,W,10,54.7,191109,020.3,E"));
    EXPECT_THAT(state.time, FieldsAre(109, 10, 19, 22, 54, 46, 33));
    EXPECT_EQ(FormatDegrees(state.latitude), u"-20.008333"_s);
    EXPECT_EQ(FormatDegrees(state.longitude), u"-0.5"_s);
    EXPECT_DOUBLE_EQ(state.speed, 18.52);

    reader.Feed(Sentence("GPVTG,054.7,T,034.4,M,005.5,N,010.2,K"));
    EXPECT_EQ(state.speed, 10.2);
    EXPECT_EQ(state.sentenceMask, 31);
}

TEST_F(Nmea, FaultySentencesChangeNothing) {
    for (const std::string& sentence : {
             std::string(kNmeaPosition).replace(kNmeaPosition.size() - 3, 1, "8"),
             Sentence("GNGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"),
             Sentence("GPGGA,123519.,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"),
             Sentence("GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,"),
             Sentence("GPRMC,123519,A,4807.038,N,01131.000,E,,,,,"),
             Sentence("GPGSV,9,4,99,1,2,3,4,1,2,3,4,1,2,3,4,1,2,3,4"),
             Sentence("GPGSV,1,1,04,1,2,3,4"),
             Sentence("GPVTG,054.7,M,034.4,T,005.5,N,010.2,K"),
         }) {
        reader.Feed(sentence);
        ASSERT_EQ(state.sentenceMask, 0) << sentence;
    }
}

TEST_F(Nmea, NoiseNeverStallsTheReader) {
    reader.Feed(SampleBytes(100'000));
    reader.Feed(Sentence("GPGSV,3,3,2000000000,4,2,3,4,4,2,3,4,4,2,3,4,4,2,3,4"));
    reader.Feed("$GPGGA,cut*");
    reader.Feed(kNmeaPosition);
    reader.Feed(kNmeaFix);
    EXPECT_TRUE(state.HasFix());
    EXPECT_EQ(state.satellitesInUse, 4);
}

TEST(GpsDevice, FollowsTheReceiverOnItsPort) {
    TerminalFolder terminal;
    CGpsDevice gps;
    gps.SetPort(u"COM3:"_s);
    EXPECT_FALSE(gps.Start());

    Peer receiver = Peer::SerialLine(terminal.Host("devices/COM3"));
    const auto sendFix = [&] {
        receiver.Send(kNmeaPosition);
        receiver.Send(kNmeaFix);
        return WaitUntil([&] { return gps.GetPosition().has_value(); });
    };
    ASSERT_TRUE(gps.Start());
    ASSERT_TRUE(sendFix());
    EXPECT_THAT(*gps.GetPosition(), FieldsAre(u"48.1173"_s, u"11.516667"_s));

    receiver.Send(Sentence("GPRMC,123520,V,,,,,,,230394,,,N"));
    EXPECT_TRUE(WaitUntil([&] { return !gps.GetPosition(); }));

    ASSERT_TRUE(sendFix());
    gps.Stop();
    ASSERT_TRUE(gps.Start());
    EXPECT_FALSE(gps.GetPosition());
    EXPECT_TRUE(sendFix());
}

} // namespace
} // namespace ks::test
