#include "base/base64.h"
#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "base/code_pages.h"
#include "base/device_id.h"
#include "base/result.h"
#include "base/text.h"
#include "platform/literals.h"
#include "tests/support/host.h"

#include <gmock/gmock.h>

#include <numeric>

namespace ks::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

std::string AllBytes() {
    std::string bytes(256, '\0');
    std::iota(bytes.begin(), bytes.end(), 0);
    return bytes;
}

TEST(CodePages, EveryByteSurvivesTheRoundTripAndMatchesThePublishedPage) {
    std::string bytes = AllBytes();
    EXPECT_EQ(WideToAnsi(AnsiToWide(bytes)), bytes);
    EXPECT_EQ(Win1251ToWideChar('\x98'), 0x98);

    bytes.erase(0x98, 1); // The published page leaves it undefined.
    EXPECT_EQ(AnsiToWide(bytes).toStdString(),
              RunTool({"iconv", "-f", "cp1251", "-t", "utf-8"}, {}, bytes).output);
}

TEST(CodePages, ForeignCharactersGoByTheirLowByte) {
    EXPECT_EQ(WideToAnsi(u"À\u0101\u0141\u01AC\u0122\u010A"), Hex("C0 A8 3F 3F 3F 8C"));
}

TEST(CodePages, RussianLettersReachTheDosPageAndComeBack) {
    const std::string letters = WideToAnsi(u"АЖЯапряЁё№");
    EXPECT_EQ(Win1251ToCp866(letters), Hex("80 86 9F A0 AF E0 EF F0 F1 FC"));
    EXPECT_EQ(Cp866ToWin1251(Win1251ToCp866(letters)), letters);
    EXPECT_EQ(Cp866ToWin1251(Hex("C9 15")), Hex("E3 A7"));
}

TEST(CodePages, Utf8OfEveryLengthDecodesAndACutSequenceIsDropped) {
    EXPECT_EQ(Utf8ToWide("aЖ€😀"), u"aЖ€😀"_s);
    EXPECT_EQ(Utf8ToWide("a\xE2\x82"), u"a"_s);
    EXPECT_EQ(Utf8ToWide("\x80\xF7\xBF\xBF\xBF"), u"\uFFFD\uFFFD"_s);
}

TEST(Text, FieldsKeepEmptyOnesButNoneAfterTheLastSeparator) {
    EXPECT_THAT(SplitFieldsA("a;;b", ';'), ElementsAre("a", "", "b"));
    EXPECT_THAT(SplitFieldsA("a;b;", ';'), ElementsAre("a", "b"));
    EXPECT_THAT(SplitFieldsA("a;b;c", ';', 2), ElementsAre("a", "b"));
    EXPECT_THAT(SplitFieldsA(";", ';'), ElementsAre(""));
    EXPECT_THAT(SplitFieldsA("", ';'), IsEmpty());
}

TEST(Text, WideTokensEndAtASeparatorOfAnyLength) {
    qsizetype position = 0;
    QStringList tokens;
    while (const auto token = NextTokenW(u"a<><>бв<>", u"<>", position))
        tokens += *token;
    EXPECT_THAT(tokens, ElementsAre("a", "", "бв"));

    position = 0;
    EXPECT_EQ(NextTokenW(u"ab", u"", position), u"ab"_s);
    EXPECT_EQ(position, 2);
}

TEST(Text, LinesBreakAtEveryKindOfLineEnd) {
    EXPECT_THAT(SplitLinesW(u"a\r\nb\n\rc\rd\n\ne\r\n"),
                ElementsAre("a", "b", "c", "d", "", "e", ""));
    EXPECT_THAT(SplitLinesW(u""), ElementsAre(""));
}

TEST(Text, TrimmingPaddingAndCase) {
    EXPECT_EQ(TrimA("  a b\t "), "a b\t");
    EXPECT_EQ(TrimA("\r\n", "\n\r"), "");
    EXPECT_EQ(TrimW(u"\t\u00A0a\r\n"), u"\u00A0a"_s);
    EXPECT_EQ(CenterPadW(u"ab", u'*', 7), u"**ab***"_s);
    EXPECT_EQ(CenterPadW(u"abc", u'*', 2), u"abc"_s);
    EXPECT_EQ(ToUpperW(u"ёжß"), u"ЁЖß"_s);
    EXPECT_EQ(ToUpperA("az\xE6"), "AZ\xE6");
    EXPECT_EQ(SubstringW(u"abcd", 2, 9), u"cd"_s);
    EXPECT_EQ(SubstringW(u"abcd", 4, 9), u""_s);
}

TEST(Base64, DecodesWhatItEncodesAndIgnoresForeignCharacters) {
    EXPECT_EQ(Base64Encode("Many"), "TWFueQ==");
    EXPECT_EQ(Base64Decode(Base64Encode(AllBytes())), AllBytes());
    EXPECT_EQ(Base64Decode("TW\r\nFueQ"), "Many");
    EXPECT_EQ(Base64Decode("TWFu \teQ== \r\n"), "Many");
    EXPECT_EQ(Base64Decode("QQ==Qg=="), "AB");

    // Cut anywhere, even inside a group.
    std::string bytes;
    CBase64Decoder decoder;
    for (const std::string_view piece : {"TW", "F", "ue", "Q=", "="})
        decoder.Decode(piece, bytes);
    EXPECT_EQ(bytes, "Many");
}

TEST(ByteReader, ReadsWhatTheWriterWroteInBothByteOrders) {
    CByteWriter writer;
    writer.Write<int16_t>(-2).WriteBigEndian<uint32_t>(0x01020304).WriteZeroTerminated("a");
    writer.WriteUtf16(u"Ж").Write<double>(1.5);
    EXPECT_EQ(writer.Bytes(), Hex("FE FF 01 02 03 04 61 00 16 04 00 00 00 00 00 00 F8 3F"));

    CByteReader reader(writer.Bytes());
    EXPECT_EQ(reader.Read<int16_t>(), -2);
    EXPECT_EQ(reader.ReadBigEndian<uint32_t>(), 0x01020304u);
    EXPECT_EQ(reader.ReadZeroTerminated(), "a");
    EXPECT_EQ(reader.ReadUtf16(1), u"Ж"_s);
    EXPECT_EQ(reader.Read<double>(), 1.5);
    EXPECT_TRUE(reader.Ok() && reader.AtEnd());
}

TEST(ByteReader, AnyOverrunFailsItForGood) {
    const std::function<void(CByteReader&)> overruns[] = {
        [](CByteReader& reader) { EXPECT_EQ(reader.Read<uint32_t>(), 0u); },
        [](CByteReader& reader) { reader.Skip(SIZE_MAX); },
        [](CByteReader& reader) { reader.ReadUtf16(SIZE_MAX / 2 + 1); },
        [](CByteReader& reader) { reader.ReadZeroTerminated(); },
        [](CByteReader& reader) { reader.Seek(4); },
    };
    for (const auto& overrun : overruns) {
        CByteReader reader("abc");
        overrun(reader);
        reader.Seek(0);
        EXPECT_EQ(reader.Read<uint8_t>(), 0);
        EXPECT_FALSE(reader.Ok());
    }
}

TEST(DeviceId, ItsKindDecidesBetweenCharactersAndHexadecimal) {
    EXPECT_EQ(DeviceIdToText(Hex("02 00 AB 01") + "ABCDEFGHI"), u"0200AB01-ABCDEFGH-I"_s);
    EXPECT_EQ(DeviceIdToText(Hex("01 00 AB 01") + "ABCDE"), u"0100AB01-41424344-45"_s);
    for (const char* unknown : {"00 01 02 03", "18 01 02 03", "01 02 03"})
        EXPECT_EQ(DeviceIdToText(Hex(unknown)), u""_s);
}

TEST(Results, SystemErrorsShowTheirNumberAndProgramCodesDoNot) {
    // A script may hold any number as a code: beyond 32 bits a system error keeps its low ones.
    const std::pair<int64_t, QString> cases[] = {
        {0, u"[0] Операция успешно завершена."_s},
        {2, u"[2] Не удается найти указанный файл"_s},
        {987654, u"Ошибка[987654]"_s},
        {0x1'0000'0002, u"[2] Не удается найти указанный файл"_s},
        {3'000'000'000, u"Ошибка[3000000000]"_s},
        {-10, u"Запись не найдена"_s},
        {-100, u""_s},
        {-9999, u"Неизвестная ошибка"_s},
        {-10 - 0x1'0000'0000, u"Неизвестная ошибка"_s},
    };
    for (const auto& [code, text] : cases)
        EXPECT_EQ(ResultText(code), text);

    for (const Result notice : {0, -1, -100})
        EXPECT_FALSE(IsErrorResult(notice));
    for (const int64_t error : {1LL, -101LL, 0x1'0000'0000LL, -0x1'0000'0000LL})
        EXPECT_TRUE(IsErrorResult(error));
}

} // namespace
} // namespace ks::test
