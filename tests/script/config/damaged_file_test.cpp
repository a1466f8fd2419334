#include "forms/model/form.h"
#include "tests/script/config/config_fixture.h"

#include <algorithm>

namespace ks::test {
namespace {

using namespace builder;
using DamagedFile = ConfigFixture;

constexpr size_t kWord = 4;

TEST_F(DamagedFile, ACutSectionIsRefusedWithOneMessage) {
    const ConfigFile whole = SampleConfig().Build();
    for (const auto section : {&ConfigFile::pictures, &ConfigFile::formulas,
                               &ConfigFile::procedures, &ConfigFile::variables}) {
        for (size_t size = 1; size < (whole.*section).size(); ++size) {
            ConfigFile file = whole;
            (file.*section).resize(size);
            ASSERT_EQ(Load(file.Bytes()), kFormatError) << size;
        }
    }
}

TEST_F(DamagedFile, CutObjectsNeverGiveHalfAForm) {
    ConfigFile file = SampleConfig().Build();
    while (!file.objects.empty()) {
        file.objects.pop_back();
        const std::string shown = Load(file.Bytes());
        ASSERT_FALSE(m_config.FindFormById(10)) << file.objects.size();
        ASSERT_TRUE(!shown.empty() || file.objects.size() % kWord == 0) << file.objects.size();
    }
}

// The sanitizers and the test's time limit judge most of this one.
TEST_F(DamagedFile, NoWordCanCrashOrHangTheReader) {
    const std::string whole = SampleConfig().Bytes();
    const ConfigFile sections = SampleConfig().Build();
    const size_t stringsStart = ConfigFile().Bytes().size() + sections.objects.size();
    // Steps of a word, in step with the sections before the strings and with those after them.
    std::vector<size_t> offsets;
    for (size_t at = 2; at < stringsStart; at += kWord)
        offsets.push_back(at);
    for (size_t at = whole.size() - kWord; at >= stringsStart; at -= kWord)
        offsets.push_back(at);

    int refused = 0;
    for (const size_t at : offsets) {
        for (const uint32_t word : {0U, 1001U, 9999U, 0x7FFFFFFFU, 0x80000000U, 0xFFFFFFFFU}) {
            const std::string shown =
                Load(std::string(whole).replace(at, kWord, LittleEndian({word})));
            ASSERT_EQ(std::ranges::count(shown, '\n'), 0) << "one message at most: " << shown;
            refused += !shown.empty();
            m_config.LoadFormPictures(m_config.FindStartForm());
        }
    }
    EXPECT_GT(refused, 0);
}

TEST_F(DamagedFile, OverlappingStringsCannotExhaustTheMemory) {
    const auto load = [this](uint32_t stride) {
        constexpr uint32_t kCount = 20'000;
        std::vector<uint32_t> variables{kCount};
        for (uint32_t id = 0; id < kCount; ++id)
            variables.insert(variables.end(), {id, id * stride});
        const std::string strings(1'000'000, 'x');
        return Load(ConfigFile{.strings = strings, .variables = LittleEndian(variables)}.Bytes());
    };
    EXPECT_EQ(load(0), "");
    EXPECT_EQ(load(1), kFormatError);
}

} // namespace
} // namespace ks::test
