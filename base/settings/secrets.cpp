#include "base/settings/secrets.h"

#include "base/base64.h"
#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "base/code_pages.h"
#include "platform/module.h"
#include "platform/terminal.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

namespace ks {
namespace {

constexpr QStringView kPrefix = u"enc:";
constexpr const char* kCryptoFile = "libcrypto.so.3";
constexpr int kNonceSize = 12;
constexpr int kTagSize = 16;

enum class Direction { Decrypt = 0, Encrypt = 1 };

struct SealedBytes {
    std::string nonce = std::string(kNonceSize, '\0');
    std::string data;
    std::string tag = std::string(kTagSize, '\0');
};

/// The cipher library's functions. It is loaded when a secret is first protected or revealed, so
/// that a start without secrets does not wait for it.
struct CryptoLibrary {
    decltype(&EVP_CIPHER_CTX_new) newContext;
    decltype(&EVP_CIPHER_CTX_free) freeContext;
    decltype(&EVP_CIPHER_CTX_ctrl) control;
    decltype(&EVP_aes_256_gcm) aes256Gcm;
    decltype(&EVP_CipherInit_ex) init;
    decltype(&EVP_CipherUpdate) update;
    decltype(&EVP_CipherFinal_ex) finish;
    decltype(&RAND_bytes) randomBytes;
};

const CryptoLibrary* LoadCrypto() {
    static_assert(OPENSSL_SHLIB_VERSION == 3, "the file name names the version");
    void* const library = platform::LoadHostLibrary(kCryptoFile);
    static CryptoLibrary crypto;
    const bool found =
        library && platform::FindHostExport(library, "EVP_CIPHER_CTX_new", crypto.newContext) &&
        platform::FindHostExport(library, "EVP_CIPHER_CTX_free", crypto.freeContext) &&
        platform::FindHostExport(library, "EVP_CIPHER_CTX_ctrl", crypto.control) &&
        platform::FindHostExport(library, "EVP_aes_256_gcm", crypto.aes256Gcm) &&
        platform::FindHostExport(library, "EVP_CipherInit_ex", crypto.init) &&
        platform::FindHostExport(library, "EVP_CipherUpdate", crypto.update) &&
        platform::FindHostExport(library, "EVP_CipherFinal_ex", crypto.finish) &&
        platform::FindHostExport(library, "RAND_bytes", crypto.randomBytes);
    return found ? &crypto : nullptr;
}

/// Null when the host lacks the library.
const CryptoLibrary* Crypto() {
    static const CryptoLibrary* const crypto = LoadCrypto();
    return crypto;
}

unsigned char* Raw(std::string& bytes) {
    return reinterpret_cast<unsigned char*>(bytes.data());
}

/// Works in place: encrypting fills the tag, decrypting checks it.
bool RunCipher(const CryptoLibrary& crypto, Direction direction, SealedBytes& sealed) {
    const auto key = platform::SecretKey();
    const std::unique_ptr<EVP_CIPHER_CTX, decltype(crypto.freeContext)> owner(crypto.newContext(),
                                                                              crypto.freeContext);
    EVP_CIPHER_CTX* cipher = owner.get();
    const auto passTag = [&](int control) {
        return crypto.control(cipher, control, kTagSize, sealed.tag.data()) == 1;
    };
    unsigned char* data = Raw(sealed.data);
    int length = 0;
    return key && cipher &&
           crypto.init(cipher, crypto.aes256Gcm(), nullptr, key->data(), Raw(sealed.nonce),
                       static_cast<int>(direction)) == 1 &&
           crypto.update(cipher, data, &length, data, static_cast<int>(sealed.data.size())) == 1 &&
           (direction == Direction::Encrypt || passTag(EVP_CTRL_GCM_SET_TAG)) &&
           crypto.finish(cipher, data + length, &length) == 1 &&
           (direction == Direction::Decrypt || passTag(EVP_CTRL_GCM_GET_TAG));
}

} // namespace

std::optional<QString> ProtectSecret(const QString& secret) {
    if (secret.isEmpty())
        return secret;
    const CryptoLibrary* const crypto = Crypto();
    SealedBytes sealed{.data = CByteWriter().WriteUtf16(secret).Take()};
    if (!crypto || crypto->randomBytes(Raw(sealed.nonce), kNonceSize) != 1 ||
        !RunCipher(*crypto, Direction::Encrypt, sealed))
        return std::nullopt;
    return AnsiToWide(Base64Encode(sealed.nonce + sealed.data + sealed.tag)).prepend(kPrefix);
}

bool IsProtectedSecret(QStringView stored) {
    return stored.startsWith(kPrefix);
}

std::string WhySecretsCannotBeProtected() {
    if (!Crypto())
        return std::string(kCryptoFile) + " (OpenSSL 3) cannot be loaded";
    if (!platform::SecretKey())
        return platform::TerminalFolder("secret.key") + " cannot be read or made";
    return {};
}

QString RevealSecret(const QString& stored) {
    if (!IsProtectedSecret(stored))
        return stored;
    const std::string bytes = Base64Decode(WideToAnsi(stored.sliced(kPrefix.size())));
    if (bytes.size() <= kNonceSize + kTagSize)
        return stored;
    SealedBytes sealed{.nonce = bytes.substr(0, kNonceSize),
                       .data = bytes.substr(kNonceSize, bytes.size() - kNonceSize - kTagSize),
                       .tag = bytes.substr(bytes.size() - kTagSize)};
    const CryptoLibrary* const crypto = Crypto();
    if (!crypto || !RunCipher(*crypto, Direction::Decrypt, sealed))
        return stored;
    return CByteReader(sealed.data).ReadUtf16(sealed.data.size() / sizeof(char16_t));
}

} // namespace ks
