#include "data/db/case_folding.h"

#include <sqlite3.h>

#include <algorithm>
#include <optional>
#include <string_view>

namespace ks {
namespace {

constexpr unsigned char kCapitalA = 0xC0;
constexpr unsigned char kCapitalYa = 0xDF;
constexpr unsigned char kCapitalYo = 0xA8;
constexpr unsigned char kSmallYo = 0xB8;

int Fold(char character) {
    const auto byte = static_cast<unsigned char>(character);
    if ((byte >= 'A' && byte <= 'Z') || (byte >= kCapitalA && byte <= kCapitalYa))
        return byte + ('a' - 'A');
    return byte == kCapitalYo ? kSmallYo : byte;
}

bool IsLike(std::string_view pattern, std::string_view text) {
    size_t inPattern = 0;
    size_t inText = 0;
    // Only the last "%" ever has to take more: where the pattern goes on, and what it has taken.
    std::optional<size_t> afterWildcard;
    size_t takenUpTo = 0;
    while (inText < text.size()) {
        const bool more = inPattern < pattern.size();
        if (more && pattern[inPattern] == '%') {
            afterWildcard = ++inPattern;
            takenUpTo = inText;
        } else if (more &&
                   (pattern[inPattern] == '_' || Fold(pattern[inPattern]) == Fold(text[inText]))) {
            ++inPattern;
            ++inText;
        } else if (afterWildcard) {
            inPattern = *afterWildcard;
            inText = ++takenUpTo;
        } else {
            return false;
        }
    }
    return pattern.find_first_not_of('%', inPattern) == std::string_view::npos;
}

void Like(sqlite3_context* context, int, sqlite3_value** arguments) {
    const auto* pattern = reinterpret_cast<const char*>(sqlite3_value_text(arguments[0]));
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(arguments[1]));
    if (pattern && text)
        sqlite3_result_int(context, IsLike(pattern, text));
}

int CompareNoCase(void*, int leftSize, const void* left, int rightSize, const void* right) {
    for (int index = 0; index < std::min(leftSize, rightSize); ++index) {
        if (const int difference = Fold(static_cast<const char*>(left)[index]) -
                                   Fold(static_cast<const char*>(right)[index]))
            return difference;
    }
    return leftSize - rightSize;
}

} // namespace

int RegisterCaseFolding(sqlite3* connection) {
    const int code = sqlite3_create_function(
        connection, "like", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, Like, nullptr, nullptr);
    if (code != SQLITE_OK)
        return code;
    return sqlite3_create_collation(connection, "NOCASE", SQLITE_UTF8, nullptr, CompareNoCase);
}

} // namespace ks
