#include "comm/net/form_encoding.h"
#include "comm/net/param_list.h"
#include "comm/net/url.h"
#include "platform/literals.h"
#include "tests/support/host.h"
#include "tests/support/sample_bytes.h"

#include <gtest/gtest.h>

namespace ks::test {
namespace {

using namespace std::string_view_literals;

TEST(Url, IsSplitIntoItsParts) {
    const std::pair<QStringView, UrlParts> cases[] = {
        {u"http://h/p?m=a@b&t=1:2", {false, {}, {}, u"h"_s, 80, u"/p"_s, u"?m=a@b&t=1:2"_s}},
        {u"http://h:81?m=a@b", {false, {}, {}, u"h"_s, 81, {}, u"?m=a@b"_s}},
        {u"HTTPS://h", {true, {}, {}, u"h"_s, 443}},
        {u"h/p?to=https://x", {false, {}, {}, u"h"_s, 0, u"/p"_s, u"?to=https://x"_s}},
        {u"ftp://me:pw@h:2121/a/b", {false, u"me"_s, u"pw"_s, u"h"_s, 2121, u"/a/b"_s}},
        {u"ftp://pw@h/f", {false, {}, u"pw"_s, u"h"_s, 21, u"/f"_s}},
        {u"ftp://me:p/w?@h/f", {false, u"me"_s, u"p/w?"_s, u"h"_s, 21, u"/f"_s}},
        {u"ftp://me@firm.ru:p:w@h/f", {false, u"me@firm.ru"_s, u"p:w"_s, u"h"_s, 21, u"/f"_s}},
        {u"", {}},
    };
    for (const auto& [url, parts] : cases)
        EXPECT_EQ(SplitUrl(url), parts) << url.toString().toStdString();
}

TEST(Url, OnlyThePasswordIsMasked) {
    EXPECT_EQ(MaskUrlPassword(u"ftp://me:p/w@h/me:x"), u"ftp://me:***@h/me:x"_s);
    EXPECT_EQ(MaskUrlPassword(u"me@h"), u"me@h"_s);
    EXPECT_EQ(MaskUrlPassword(u"http://pw@h"), u"http://***@h"_s);
    EXPECT_EQ(MaskUrlPassword(u"http://h/p?m=a:b@c"), u"http://h/p?m=a:b@c"_s);
}

TEST(FormEncoding, EscapesWhatServersExpectAndDecodesLeniently) {
    EXPECT_EQ(PercentEncode("a b\0\r#%&*+<>=;/\xC0"sv), "a%20b%00%0D%23%25%26%2A%2B%3C%3E=;/\xC0");
    EXPECT_EQ(PercentDecodeA("%c0+3.2%;%4%41%"), "\xC0+3.2%;%4A%");
    const std::string bytes = SampleBytes(4096);
    EXPECT_EQ(PercentDecodeA(PercentEncode(bytes)), bytes);
}

TEST(FormEncoding, OnlyRecordsWithoutASeparatorAreEscaped) {
    for (const auto& [separator, line] :
         {std::pair{"", "a%3Bb%0D%0A;5%;;\r\n"}, std::pair{"<>", "a;b\r\n<>5%<><>\r\n"}}) {
        CRecordTextEncoder encoder(separator);
        for (const char* field : {"a;b\r\n", "5%", ""})
            encoder.AddField(field);
        encoder.EndRecord();
        EXPECT_EQ(encoder.GetOutput(), line);
    }
}

TEST(ParamList, FindsTheDecodedValues) {
    CParamListA list;
    list.Parse("old=1");
    list.Parse("a=1&b%20=x=%C0+y&a=2&bare&c=&last");
    EXPECT_EQ(list.Find("a"), "2");
    EXPECT_EQ(list.Find("b "), "x=\xC0+y");
    EXPECT_EQ(list.Find("bare&c"), "");
    for (const char* name : {"old", "A", "c", "last"})
        EXPECT_EQ(list.Find(name), std::nullopt) << name;
}

TEST(ParamList, TakesEveryTokenAndDecodesOnlyValuesWhenAsked) {
    CParamList list;
    list.Add(u"old"_s, u"1"_s);
    list.Parse(u"note&a=1&K%53=%D0%B=x%41+&&a=2=3&c=", /*decode=*/true);
    const std::pair<QStringView, std::optional<QString>> found[] = {
        {u"note", u""_s}, {u"a", u"2=3"_s}, {u"K%53", u"\u00D0%B=xA+"_s},
        {u"", u""_s},     {u"c", u""_s},    {u"old", {}},
        {u"KS", {}},      {u"note&a", {}},
    };
    for (const auto& [name, value] : found)
        EXPECT_EQ(list.Find(name), value) << name.toString().toStdString();

    list.Parse(u"K=%C0&", /*decode=*/false);
    EXPECT_EQ(list.Find(u"K"), u"%C0"_s);
    EXPECT_EQ(list.Find(u""), std::nullopt);
    list.Clear();
    EXPECT_EQ(list.Find(u"K"), std::nullopt);
}

TEST(ParamList, PercentDecodingGivesCodesNotLetters) {
    const std::pair<QStringView, QStringView> cases[] = {
        {u"%C0", u"\u00C0"}, {u"%d0%4a", u"\u00D0J"}, {u"a+b%20c", u"a+b c"},
        {u"%4", u"%4"},      {u"x%", u"x%"},          {u"%zz%41", u"%zzA"},
    };
    for (const auto& [text, decoded] : cases)
        EXPECT_EQ(CParamList::PercentDecode(text), decoded) << text.toString().toStdString();
}

} // namespace
} // namespace ks::test
