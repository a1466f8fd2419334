#include "script/config/protection.h"

#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "base/settings/settings.h"
#include "platform/files.h"

#include <QByteArray>
#include <QStringList>

#include <bit>
#include <cmath>
#include <functional>
#include <numeric>
#include <string_view>
#include <utility>
#include <vector>

namespace ks {
namespace {

using Md5State = std::array<uint32_t, 4>;

constexpr size_t kSeedWords = 6;
constexpr size_t kMd5BlockSize = 64;
/// The compiler feeds the digest whole blocks of this size, the last one filled up with zeros.
constexpr size_t kFeedSize = 256;
constexpr size_t kReadSize = 256 * kFeedSize;

// RFC 1321. Libraries do not let a caller choose the initial state, hence this copy.
void Md5Transform(Md5State& state, std::string_view block) {
    static const auto sines = [] {
        std::array<uint32_t, 64> table{};
        for (size_t i = 0; i < table.size(); ++i)
            table[i] = static_cast<uint32_t>(std::ldexp(std::abs(std::sin(i + 1.0)), 32));
        return table;
    }();
    constexpr int kShifts[4][4] = {
        {7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

    std::array<uint32_t, 16> words{};
    CByteReader reader(block);
    for (uint32_t& word : words)
        word = reader.Read<uint32_t>();

    auto [a, b, c, d] = state;
    for (size_t step = 0; step < sines.size(); ++step) {
        const size_t round = step / 16;
        const uint32_t mixed[] = {(b & c) | (~b & d), (d & b) | (~d & c), b ^ c ^ d, c ^ (b | ~d)};
        const size_t word[] = {step, 5 * step + 1, 3 * step + 5, 7 * step};
        const uint32_t sum = a + mixed[round] + sines[step] + words[word[round] % 16];
        a = d;
        d = c;
        c = b;
        b += std::rotl(sum, kShifts[round][step % 4]);
    }
    state = {state[0] + a, state[1] + b, state[2] + c, state[3] + d};
}

/// For a message that ended with a whole block.
std::string Md5Final(Md5State state, uint64_t messageSize) {
    CByteWriter padding;
    padding.Write<uint8_t>(0x80);
    padding.WriteBytes(std::string(kMd5BlockSize - 1 - sizeof(messageSize), '\0'));
    Md5Transform(state, padding.Write<uint64_t>(messageSize * 8).Bytes());

    CByteWriter digest;
    for (const uint32_t word : state)
        digest.Write<uint32_t>(word);
    return digest.Take();
}

/// Empty when any of them is no hexadecimal number.
std::vector<uint32_t> ParseHexWords(const QString& text) {
    std::vector<uint32_t> words;
    for (const QString& word : text.split(u' ', Qt::SkipEmptyParts)) {
        bool ok = false;
        words.push_back(word.toUInt(&ok, 16));
        if (!ok)
            return {};
    }
    return words;
}

/// Blanks are allowed; anything else that is no pair of hexadecimal digits gives nothing.
QByteArray ParseHexBytes(QString text) {
    const QByteArray digits = text.remove(u' ').toLatin1().toLower();
    const QByteArray bytes = QByteArray::fromHex(digits);
    return bytes.toHex() == digits ? bytes : QByteArray();
}

} // namespace

std::optional<CConfigProtection> CConfigProtection::FromSettings(const CommonSettings& settings) {
    CConfigProtection protection;
    const std::vector<uint32_t> seed = ParseHexWords(settings.configDigestSeed);
    const QByteArray key = ParseHexBytes(settings.configKey);
    if (seed.size() != kSeedWords || key.size() != std::ssize(protection.m_key))
        return std::nullopt;

    protection.m_digestStart = {seed[0], seed[0] ^ seed[4], seed[3] ^ seed[5], seed[3]};
    // Each byte of the cipher's key folds the setting's bytes from its position to the last.
    std::partial_sum(key.rbegin(), key.rend(), protection.m_key.rbegin(), std::bit_xor<char>());
    return protection;
}

std::optional<std::string> CConfigProtection::ComputeFileDigest(platform::CFile& file) const {
    Md5State state = m_digestStart;
    uint64_t fed = 0;
    std::string chunk(kReadSize, '\0');
    for (size_t count = kReadSize; count == kReadSize; fed += chunk.size()) {
        if (file.Read(chunk, count) != ERROR_SUCCESS)
            return std::nullopt;
        if (count < kReadSize) {
            // A file that ends with a whole block is followed by one that is all zeros.
            chunk.resize(count);
            chunk.append(kFeedSize - count % kFeedSize, '\0');
        }
        for (size_t at = 0; at < chunk.size(); at += kMd5BlockSize)
            Md5Transform(state, std::string_view(chunk).substr(at, kMd5BlockSize));
    }
    return Md5Final(state, fed);
}

void CConfigProtection::DecipherObjectSection(std::span<char> bytes) const {
    // RC4. The 8-bit indexes wrap around by design.
    std::array<uint8_t, 256> box{};
    std::iota(box.begin(), box.end(), uint8_t{0});
    uint8_t j = 0;
    for (size_t i = 0; i < box.size(); ++i) {
        j += box[i] + m_key[i % m_key.size()];
        std::swap(box[i], box[j]);
    }

    uint8_t i = 0;
    j = 0;
    for (char& byte : bytes) {
        j += box[++i];
        std::swap(box[i], box[j]);
        byte ^= static_cast<char>(box[static_cast<uint8_t>(box[i] + box[j])]);
    }
}

} // namespace ks
