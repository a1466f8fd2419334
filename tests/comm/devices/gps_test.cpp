#include "base/format.h"
#include "comm/devices/gps_device.h"
#include "comm/devices/nmea_reader.h"
#include "platform/literals.h"
#include "tests/support/host.h"
#include "tests/support/nmea_samples.h"
#include "tests/support/sample_bytes.h"
#include "tests/support/terminal_folder.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <numeric>
#include <vector>

namespace ks::test {
namespace {

using namespace testing;

std::string Sentence(std::string_view body) {
    return FormatA("$%s*%02X\r\n", body,
                   std::accumulate(body.begin(), body.end(), 0, std::bit_xor<int>()));
}

/// The same sentence from another talker.
std::string FromTalker(std::string_view talker, std::string_view sentence) {
    const std::string_view body = sentence.substr(3, sentence.find('*') - 3);
    return Sentence(std::string(talker).append(body));
}

/// One talker's GSV cycle over these satellites.
std::string GsvCycle(std::string_view talker, const std::vector<int>& ids) {
    const int count = static_cast<int>(ids.size());
    const int total = std::max(1, (count + 3) / 4);
    std::string cycle;
    for (int number = 1; number <= total; ++number) {
        std::string body = FormatA("%sGSV,%d,%d,%02d", talker, total, number, count);
        for (int i = (number - 1) * 4; i < std::min(count, number * 4); ++i)
            body += FormatA(",%02d,45,%03d,40", ids[i], ids[i] * 3);
        cycle += Sentence(body);
    }
    return cycle;
}

std::vector<int> Ids(const GpsState& state, bool inUseOnly = false) {
    std::vector<int> ids;
    for (const GpsSatellite& satellite : state.satellites) {
        if (satellite.id != 0 && (satellite.inUse || !inUseOnly))
            ids.push_back(satellite.id);
    }
    return ids;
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
             // A maker's own sentence, and one without a talker.
             Sentence("PGRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W"),
             Sentence("GGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"),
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

TEST_F(Nmea, EveryTalkerGivesTheFixOfItsGpsTwin) {
    const std::string stream[] = {
        std::string(kNmeaPosition),
        std::string(kNmeaFix),
        Sentence("GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W"),
        Sentence("GPVTG,054.7,T,034.4,M,005.5,N,010.2,K"),
    };
    const auto stateFrom = [&](std::string_view talker) {
        CNmeaReader receiver;
        receiver.Feed(GsvCycle(talker, {4, 5, 9, 12, 24}));
        for (const std::string& sentence : stream)
            receiver.Feed(FromTalker(talker, sentence));
        return receiver.GetState();
    };
    const GpsState gps = stateFrom("GP");
    ASSERT_TRUE(gps.HasFix());
    ASSERT_EQ(gps.sentenceMask, 31);
    ASSERT_EQ(gps.satellitesInUse, 5);
    for (const std::string_view talker : {"GN", "GL", "GA", "GB", "BD", "GQ"})
        EXPECT_EQ(stateFrom(talker), gps) << talker;
}

TEST_F(Nmea, SatellitesOfAllTalkersCountTogether) {
    reader.Feed(GsvCycle("GP", {1, 2, 3, 4, 5, 6, 7, 8}) + GsvCycle("GL", {65, 66, 67}));
    EXPECT_EQ(state.satellitesInView, 11);
    EXPECT_THAT(Ids(state), ElementsAre(1, 2, 3, 4, 5, 6, 7, 8, 65, 66, 67));

    reader.Feed(Sentence("GNGSA,A,3,04,66,,,,,,,,,,,1.8,1.0,1.5"));
    EXPECT_EQ(state.satellitesInUse, 2);
    EXPECT_THAT(Ids(state, true), ElementsAre(4, 66));

    // A new cycle of one talker keeps the other's satellites, as far as there is room.
    reader.Feed(GsvCycle("GP", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(state.satellitesInView, 13);
    EXPECT_THAT(Ids(state), ElementsAre(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 65, 66));
    EXPECT_THAT(Ids(state, true), ElementsAre(4, 66));

    reader.Feed(GsvCycle("GL", {}));
    EXPECT_EQ(state.satellitesInView, 10);
    EXPECT_THAT(Ids(state), ElementsAre(1, 2, 3, 4, 5, 6, 7, 8, 9, 10));
}

TEST_F(Nmea, VoidRmcEndsTheFixWhateverElseItHolds) {
    for (const std::string_view body : {
             "GPRMC,123520.00,V,,,,,,,,,,,V",
             "GPRMC,123520,V,4807.038,N,01131.000,E,,,230394,,,N",
             "GPRMC,123520.0,V,,,,,,,,",
             "GNRMC,,V",
         }) {
        CNmeaReader receiver;
        receiver.Feed(std::string(kNmeaPosition).append(kNmeaFix));
        ASSERT_TRUE(receiver.GetState().HasFix());
        receiver.Feed(Sentence(body));
        EXPECT_THAT(receiver.GetState(), AllOf(Field(&GpsState::signalQuality, 0),
                                               Field(&GpsState::fixType, GPS_FIX_NONE)))
            << body;
    }

    // A receiver that sends RMC alone: the checksum still counts, and "A" brings the fix back.
    const std::string rmc = Sentence("GPRMC,123521.00,A,4807.038,N,01131.000,E,0.0,,291226,,,A");
    reader.Feed(rmc);
    ASSERT_TRUE(state.HasFix());
    const std::string lost = Sentence("GPRMC,123522.00,V,,,,,,,,,,,V");
    std::string garbled = lost;
    garbled[garbled.size() - 3] ^= 1;
    reader.Feed(garbled);
    EXPECT_TRUE(state.HasFix());
    reader.Feed(lost);
    EXPECT_FALSE(state.HasFix());
    reader.Feed(rmc);
    EXPECT_EQ(FormatDegrees(state.latitude), u"48.1173"_s);
    EXPECT_TRUE(state.HasFix());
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

    receiver.Send(Sentence("GPRMC,123520.00,V,,,,,,,,,,,V"));
    EXPECT_TRUE(WaitUntil([&] { return !gps.GetPosition(); }));

    receiver.Send(FromTalker("GN", kNmeaPosition) + FromTalker("GN", kNmeaFix));
    ASSERT_TRUE(WaitUntil([&] { return gps.GetPosition().has_value(); }));
    EXPECT_THAT(*gps.GetPosition(), FieldsAre(u"48.1173"_s, u"11.516667"_s));

    // The fix came with the last sentence sent, so the line is empty: a fix after the restart can
    // only come from what is sent after it.
    gps.Stop();
    ASSERT_TRUE(gps.Start());
    EXPECT_FALSE(gps.GetPosition());
    EXPECT_TRUE(sendFix());
}

} // namespace
} // namespace ks::test
