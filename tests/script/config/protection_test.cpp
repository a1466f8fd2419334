#include "forms/model/form.h"
#include "script/config/auto_update.h"
#include "tests/script/config/config_fixture.h"

#include <QByteArray>

namespace ks::test {
namespace {

using namespace builder;

/// The files are made by the host's own tools, which share nothing with the reader.
class ProtectedFile : public ConfigFixture {
protected:
    void SetUp() override {
        // These give the standard MD5; the second and the third word play no part.
        m_settings.common.configDigestSeed = u"67452301 0 0 10325476 88888888 88888888"_s;
        m_settings.common.configKey = u"01 02 04 08 10 20 40 80 0000000000 00 A0 0F"_s;
    }

    /// `length` is what the object section claims for its objects.
    static std::string Protect(ConfigFile file, std::optional<uint32_t> length = {}) {
        const char* foldedKey = "505153575F4F6F2FAFAFAFAFAFAFAF0F";
        const auto size = static_cast<uint32_t>(file.objects.size());
        const ToolResult cipher =
            RunTool({"openssl", "enc", "-rc4", "-provider", "legacy", "-provider", "default", "-K",
                     foldedKey},
                    {}, LittleEndian({length.value_or(size)}) + file.objects + "filler");
        EXPECT_EQ(cipher.status, 0);
        file.objects = cipher.output;

        const std::string rest = file.Bytes();
        const ToolResult sum =
            RunTool({"md5sum"}, {}, rest + std::string(256 - rest.size() % 256, 0));
        const QByteArray digest = QByteArray::fromHex(sum.output.substr(0, 32).c_str());
        return "PRTCMPLCFG.." + digest.toStdString() + rest;
    }
};

TEST_F(ProtectedFile, LoadsLikeItsPlainTwinAtEveryKindOfLength) {
    const size_t least = Protect(SampleConfig().Build()).size() - 28;
    for (const size_t length : {least, size_t{4095}, size_t{4096}, size_t{65536}, size_t{70000}}) {
        ConfigFile file = SampleConfig().Build();
        file.reserved.resize(length - least, 'r');
        ASSERT_EQ(Load(Protect(file)), "") << length;
    }
    EXPECT_EQ(m_config.GetVersion(), (ConfigVersion{2, 3, 4, 5}));
    ASSERT_TRUE(m_config.FindStartForm());
    EXPECT_EQ(m_config.FindStartForm()->GetCaption(), u"Подсчёт"_s);
    EXPECT_EQ(m_config.FindStartForm()->GetComponents().size(), 3);
    m_config.LoadPicture(2);
    EXPECT_EQ(m_config.GetPictures().Get(2)->GetSize(), QSize(2, 1));
}

TEST_F(ProtectedFile, AnyChangeAfterTheMagicIsNoticed) {
    const std::string whole = Protect(SampleConfig().Build());
    const auto loadChanged = [&](size_t at) {
        std::string bytes = whole;
        bytes[at] ^= 1;
        return Load(bytes);
    };
    for (const size_t at : {size_t{12}, size_t{27}, size_t{28}, size_t{130}, whole.size() - 1})
        EXPECT_EQ(loadChanged(at), kChecksumError) << at;
    EXPECT_EQ(loadChanged(10), "");
    EXPECT_EQ(loadChanged(11), "");
    // The digest cannot see a zero at the end, but the sizes do.
    EXPECT_EQ(Load(whole + '\0'), kFormatError);
}

TEST_F(ProtectedFile, LengthWordIsBoundedAndCountsInPositions) {
    const ConfigFile file{.objects = LittleEndian({9001, 7777})};
    EXPECT_EQ(Load(Protect(file)), "Неизвестное свойство формы 7777, позиция: 12");
    EXPECT_EQ(Load(Protect(file, 4)), "");
    EXPECT_EQ(Load(Protect(file, 15)), kFormatError);
    EXPECT_EQ(Load(Protect(file, 0xFFFFFFFC)), kFormatError);
}

TEST_F(ProtectedFile, NeedsBothSecrets) {
    const std::string bytes = Protect(SampleConfig().Build());
    const CommonSettings good = m_settings.common;
    const std::pair<QString, QString> cases[] = {
        {{}, good.configKey},
        {good.configDigestSeed, {}},
        {good.configDigestSeed, good.configKey + u'z'},
        {u"67452301 0 0 10325476 88888888"_s, good.configKey},
        {u"67452301 0 0 10325476 88888888 88888889"_s, good.configKey},
    };
    for (const auto& [seed, key] : cases) {
        m_settings.common = {.configDigestSeed = seed, .configKey = key};
        EXPECT_EQ(Load(bytes), kChecksumError);
    }
    m_settings.common = {.configDigestSeed = good.configDigestSeed, .configKey = QString(32, u'1')};
    EXPECT_EQ(Load(bytes), kFormatError);
}

TEST_F(ProtectedFile, AutoUpdateChecksTheDigest) {
    const std::string whole = Protect(SampleConfig().Build());
    m_settings.autoUpdate = {.filePath = u"\\New"_s, .enabled = 1};
    const bool running = false;
    CConfigAutoUpdate update(m_settings, running, m_config, m_prompts);

    m_terminal.Write(u"\\New", std::string(whole).replace(200, 4, "oops"));
    EXPECT_FALSE(update.Check(false, false));
    EXPECT_FALSE(m_terminal.Exists(GetConfigFilePath()));
    m_terminal.Write(u"\\New", whole);
    EXPECT_TRUE(update.Check(false, false));
    EXPECT_EQ(m_terminal.Read(GetConfigFilePath()), whole);
}

} // namespace
} // namespace ks::test
