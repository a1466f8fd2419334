#include "base/settings/secrets.h"

#include "base/base64.h"
#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "base/code_pages.h"
#include "platform/terminal.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

namespace ks {
namespace {

constexpr QStringView kPrefix = u"enc:";
constexpr int kNonceSize = 12;
constexpr int kTagSize = 16;

enum class Direction { Decrypt = 0, Encrypt = 1 };

struct SealedBytes {
    std::string nonce = std::string(kNonceSize, '\0');
    std::string data;
    std::string tag = std::string(kTagSize, '\0');
};

unsigned char* Raw(std::string& bytes) {
    return reinterpret_cast<unsigned char*>(bytes.data());
}

/// Works in place: encrypting fills the tag, decrypting checks it.
bool RunCipher(Direction direction, SealedBytes& sealed) {
    const auto key = platform::SecretKey();
    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> owner(
        EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    EVP_CIPHER_CTX* cipher = owner.get();
    const auto passTag = [&](int control) {
        return EVP_CIPHER_CTX_ctrl(cipher, control, kTagSize, sealed.tag.data()) == 1;
    };
    unsigned char* data = Raw(sealed.data);
    int length = 0;
    return key && cipher &&
           EVP_CipherInit_ex(cipher, EVP_aes_256_gcm(), nullptr, key->data(), Raw(sealed.nonce),
                             static_cast<int>(direction)) == 1 &&
           EVP_CipherUpdate(cipher, data, &length, data, static_cast<int>(sealed.data.size())) ==
               1 &&
           (direction == Direction::Encrypt || passTag(EVP_CTRL_GCM_SET_TAG)) &&
           EVP_CipherFinal_ex(cipher, data + length, &length) == 1 &&
           (direction == Direction::Decrypt || passTag(EVP_CTRL_GCM_GET_TAG));
}

} // namespace

std::optional<QString> ProtectSecret(const QString& secret) {
    if (secret.isEmpty())
        return secret;
    SealedBytes sealed{.data = CByteWriter().WriteUtf16(secret).Take()};
    if (RAND_bytes(Raw(sealed.nonce), kNonceSize) != 1 || !RunCipher(Direction::Encrypt, sealed))
        return std::nullopt;
    return AnsiToWide(Base64Encode(sealed.nonce + sealed.data + sealed.tag)).prepend(kPrefix);
}

QString RevealSecret(const QString& stored) {
    if (!stored.startsWith(kPrefix))
        return stored;
    const std::string bytes = Base64Decode(WideToAnsi(stored.sliced(kPrefix.size())));
    if (bytes.size() <= kNonceSize + kTagSize)
        return stored;
    SealedBytes sealed{.nonce = bytes.substr(0, kNonceSize),
                       .data = bytes.substr(kNonceSize, bytes.size() - kNonceSize - kTagSize),
                       .tag = bytes.substr(bytes.size() - kTagSize)};
    if (!RunCipher(Direction::Decrypt, sealed))
        return stored;
    return CByteReader(sealed.data).ReadUtf16(sealed.data.size() / sizeof(char16_t));
}

} // namespace ks
