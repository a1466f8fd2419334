#include "base/translate.h"

#include "base/translator.h"
#include "platform/files.h"
#include "platform/literals.h"
#include "tests/support/host.h"
#include "tests/support/terminal_folder.h"

#include <gtest/gtest.h>

namespace ks::test {
namespace {

constexpr QStringView kCatalogue = u"\\KS\\trans\\ks.po";
constexpr QStringView kCache = u"\\KS\\trans\\ks.tf";

class Translation : public testing::Test {
protected:
    ~Translation() override { Uninstall(); }

    void Install(const std::string& version, const std::string& entries) {
        m_folder.Write(kCatalogue,
                       "msgid \"\"\r\nmsgstr \"\"\r\n\"Project-Id-Version: " + version +
                           "\\n\"\r\n\"Content-Type: text/plain; charset=UTF-8\\n\"\r\n" + entries);
        LoadTranslation();
    }

    void InstallClose(const std::string& version, const std::string& translation) {
        Install(version, "msgid \"Закрыть\"\r\nmsgstr \"" + translation + "\"\r\n");
    }

    void Uninstall() {
        std::ignore = platform::RemoveFile(kCatalogue);
        LoadTranslation();
    }

    TerminalFolder m_folder;
};

TEST_F(Translation, ACatalogueTranslatesAndIsCached) {
    InstallClose("1", "Ok");
    EXPECT_EQ(RunTool({"msgfmt", "-o", "-", "-"}, {}, m_folder.Read(kCatalogue)).status, 0);
    EXPECT_EQ(Translate(u"Закрыть"), u"Ok"_s);
    EXPECT_EQ(Translate(u"Открыть"), u"Открыть"_s);
    EXPECT_EQ(m_folder.Read(kCache),
              "1\\n\"\n" + Hex("00  01 00  B4 81 BF 0F  FF FE FF 02  4F 00 6B 00"));

    Uninstall();
    EXPECT_EQ(Translate(u"Закрыть"), u"Закрыть"_s);
    EXPECT_FALSE(m_folder.Exists(kCache));
}

TEST_F(Translation, AChangeShowsOnlyUnderANewVersion) {
    InstallClose("1", "Close");
    InstallClose("1", "Shut");
    EXPECT_EQ(Translate(u"Закрыть"), u"Close"_s);
    InstallClose("2", "Shut");
    EXPECT_EQ(Translate(u"Закрыть"), u"Shut"_s);

    m_folder.Write(kCatalogue, "msgid \"Закрыть\"\nmsgstr \"No version\"");
    LoadTranslation();
    EXPECT_EQ(Translate(u"Закрыть"), u"No version"_s);
}

TEST_F(Translation, ADamagedCacheIsRebuilt) {
    InstallClose("1", "Ok");
    const std::string whole = m_folder.Read(kCache);
    std::vector<std::string> damaged = {
        whole.substr(0, 6) + Hex("FF FF FF FF FF FF"),
        whole.substr(0, 15) + Hex("FF FF FF FF FF FF 7F"),
    };
    for (size_t size = 0; size < whole.size(); ++size)
        damaged.push_back(whole.substr(0, size));
    for (const std::string& cache : damaged) {
        m_folder.Write(kCache, cache);
        LoadTranslation();
        EXPECT_EQ(Translate(u"Закрыть"), u"Ok"_s);
        EXPECT_EQ(m_folder.Read(kCache), whole);
    }
}

TEST_F(Translation, AFormatThatTakesOtherValuesIsNotUsed) {
    Install("1", R"(msgid "%s: %d шт"
                    msgstr "%s, 100%%: %5d pcs"
                    msgid "%s: %d кг"
                    msgstr "%d kg of %s")");
    EXPECT_EQ(FormatTranslated(u"%s: %d шт", u"a", 2), u"a, 100%:     2 pcs"_s);
    EXPECT_EQ(FormatTranslated(u"%s: %d кг", u"a", 2), u"a: 2 кг"_s);
}

TEST(Catalogue, ReadsEveryFormOfAnEntry) {
    const CTranslator translator = CTranslator::ParseCatalogue("\xEF\xBB\xBF"
                                                               R"(MSGID "a""b"
        msgstr ""
        "two "
        "lines" # the rest is ignored

        msgid "plural"
        msgid_plural "plurals"
        msgstr[0] "one"
        msgstr[1] "many"

        msgid "escapes\n"
        msgstr "\"\\\t\101\x416 \q❢"

        msgid "untranslated"
        msgstr ""

        msgid "unclosed
        msgstr "dropped"

        #~ msgid "obsolete"
        #~ msgstr "dropped")");
    const std::pair<QString, QString> cases[] = {
        {u"ab"_s, u"two lines"_s},
        {u"plural"_s, u"onemany"_s},
        {u"escapes\n"_s, u"\"\\\tAЖ \\q\x9C"_s},
        {u"untranslated"_s, u"untranslated"_s},
        {u"unclosed"_s, u"unclosed"_s},
        {u"obsolete"_s, u"obsolete"_s},
        {u""_s, u""_s},
    };
    for (const auto& [source, translation] : cases)
        EXPECT_EQ(translator.Lookup(source), translation);
}

TEST(Catalogue, TextsOfEveryLengthFormSurviveTheCache) {
    for (const int length : {254, 255, 0xFFFD, 0xFFFE, 70'000}) {
        const std::string catalogue = "msgid \"a\"\nmsgstr \"" + std::string(length, 'x') + '"';
        const std::string header = CTranslator::CacheHeader(catalogue);
        const auto cached = CTranslator::ParseCache(
            CTranslator::ParseCatalogue(catalogue).Serialize(header), header);
        ASSERT_TRUE(cached);
        EXPECT_EQ(cached->Lookup(u"a"), QString(length, u'x'));
    }
}

} // namespace
} // namespace ks::test
