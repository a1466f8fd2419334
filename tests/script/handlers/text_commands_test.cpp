#include "tests/script/handlers/script_fixture.h"

namespace ks::test {
namespace {

using namespace builder;

using Texts = Script;

constexpr const char* kFromStart = "с начала";
constexpr const char* kFromEnd = "с конца";

TEST_F(Texts, AreCopiedAndMeasured) {
    ExpectTraces({
        {{{"СтрокаУстановить", Var(1), "Чай %vid01"},
          {"СтрокаКопировать", Var(2), Var(1)},
          Trace(Var(2))},
         "Чай %vid01"},
        {{{"СтрокаКоличествоСимволов", "Ёжик 1", Var(1)}, Trace(Var(1))}, "6"},
        {{{"ПамятьУстановить", 5, "пять"}, {"ПамятьПолучить", 5, Var(1)}, Trace(Var(1))}, "пять"},
        {{{"ПамятьУстановить", 5, Component(77)}}, "#-501"},
        {{{"ПамятьПолучить", 4000, Var(1)}, Trace(Var(1)), Trace(Var(5))}, " пять"},
    });
}

TEST_F(Texts, ABlockIsCutOutFromEitherEnd) {
    const auto cuts = [&](const Operand& direction, int start, int length, const char* parts) {
        return Case{{{"СтрокаРазобрать", "ABCDEF", direction, start, length, Var(1), Var(2)},
                     Trace(Var(1)),
                     Trace(Var(2))},
                    parts};
    };
    ExpectTraces({
        cuts(kFromStart, 2, 3, "CDE ABF"),
        cuts(kFromStart, 4, INT32_MAX, "EF ABCD"),
        cuts(kFromStart, -2, 3, "A BCDEF"),
        cuts(kFromStart, 6, 1, " ABCDEF"),
        cuts(kFromStart, INT32_MIN, -1, " ABCDEF"),
        cuts(kFromEnd, 1, 2, "DE ABCF"),
        cuts(kFromEnd, 4, 9, "AB CDEF"),
        cuts(kFromEnd, 6, 1, " ABCDEF"),
        cuts(2, 4, 9, "EF ABCD"),
        cuts(2, 6, 1, " "),
        {{{"СтрокаРазобрать", "ABC", kFromStart, 0, 1, None(), Var(1)}, Trace(Var(1))}, "BC"},
        {{{"СтрокаРазобрать", "ABC", kFromStart, 0, 1}}, "#-621"},
    });
}

TEST_F(Texts, AreSearchedFromEitherEnd) {
    const auto finds = [&](const char* wanted, const char* direction, int offset,
                           const char* position) {
        return Case{{{"СтрокаНайти", "ABCA", wanted, direction, offset, Var(1)}, Trace(Var(1))},
                    position};
    };
    ExpectTraces({
        finds("A", kFromStart, -5, "0"),
        finds("A", kFromStart, 1, "3"),
        finds("A", kFromStart, 9, "-1"),
        finds("a", kFromStart, 0, "-1"),
        finds("", kFromStart, 0, "-1"),
        finds("A", kFromEnd, 0, "3"),
        finds("A", kFromEnd, 1, "0"),
        finds("BC", kFromEnd, 2, "-1"),
        finds("A", kFromEnd, 9, "-1"),
    });
}

} // namespace
} // namespace ks::test
