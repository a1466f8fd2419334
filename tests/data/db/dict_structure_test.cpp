#include "tests/data/db/database_fixture.h"

namespace ks::test {
namespace {

CDictTableDesc Sample() {
    return {u"AB"_s, 7, {{Real, u"X"_s, 2, DICT_FIELD_KEY}}};
}

TEST(DictStructure, StoredFormIsFixedAndEveryTruncationIsRefused) {
    CDictTableDesc table = Sample();
    EXPECT_EQ(table.Write(),
              Hex("02 00 00 00 07 00 00 00 41 00 42 00 00 00 01 00 00 00 58 00 00 00 "
                  "03 00 00 00 02 00 00 00 01 00 00 00 00 00 00 00"));
    table.indexes = {{{0, 0}}};
    std::string bytes = table.Write();
    EXPECT_TRUE(CDictTableDesc::Read(bytes).value().IsEqual(table));
    for (size_t size = 0; size < bytes.size(); ++size)
        EXPECT_FALSE(CDictTableDesc::Read(bytes.substr(0, size))) << size;
    bytes[0] = 3;
    EXPECT_FALSE(CDictTableDesc::Read(bytes));
}

TEST(DictStructure, OlderVersionsHaveByteNames) {
    const std::string body = Hex("07 00 00 00 41 00 42 00 00 00 01 00 00 00 DF 00 "
                                 "03 00 00 00 02 00 00 00 01 00 00 00");
    CDictTableDesc table = Sample();
    table.fields[0].name = u"Я"_s;
    EXPECT_TRUE(CDictTableDesc::Read(Hex("00 00 00 00") + body).value().IsEqual(table));
    table.indexes = {{{0}}};
    EXPECT_TRUE(CDictTableDesc::Read(Hex("01 00 00 00") + body + Hex("01 00 00 00 01 00 00 00 00"))
                    .value()
                    .IsEqual(table));
}

TEST(DictStructure, EqualityIgnoresOnlyHostValuesAndEmptyOrders) {
    const auto equalAfter = [](void (*change)(CDictTableDesc&)) {
        CDictTableDesc table = Sample();
        change(table);
        return table.IsEqual(Sample());
    };
    EXPECT_TRUE(equalAfter([](CDictTableDesc& table) { table.fields[0].hostValue1 = 5; }));
    EXPECT_TRUE(equalAfter([](CDictTableDesc& table) { table.indexes = {CDictIndexDesc()}; }));
    EXPECT_FALSE(equalAfter([](CDictTableDesc& table) { table.indexes = {{{0}}}; }));
    EXPECT_FALSE(equalAfter([](CDictTableDesc& table) { table.name = u"Ab"_s; }));
    EXPECT_FALSE(equalAfter([](CDictTableDesc& table) { table.fields[0].name = u"x"_s; }));
    EXPECT_FALSE(equalAfter([](CDictTableDesc& table) { table.fields[0].flags = 3; }));
}

} // namespace
} // namespace ks::test
