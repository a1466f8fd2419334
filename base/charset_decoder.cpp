#include "base/charset_decoder.h"

#include <QByteArray>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>

#include <iconv.h>

namespace ks {
namespace {

/// Longer than any name that the system or the registry of charsets knows.
constexpr qsizetype kLongestName = 40;
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

/// Anything else may make the converter read a suffix of its own, such as "//IGNORE".
bool IsCharsetName(QStringView name) {
    return !name.isEmpty() && name.size() <= kLongestName &&
           std::ranges::all_of(name, [](QChar character) {
               const char16_t unit = character.unicode();
               return (unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z') ||
                      (unit >= u'0' && unit <= u'9') || unit == u'-' || unit == u'_' ||
                      unit == u'.' || unit == u':' || unit == u'+';
           });
}

iconv_t Converter(void* converter) {
    return static_cast<iconv_t>(converter);
}

} // namespace

void CCharsetDecoder::Closer::operator()(void* converter) const {
    iconv_close(Converter(converter));
}

std::optional<CCharsetDecoder> CCharsetDecoder::Open(QStringView charset) {
    if (!IsCharsetName(charset))
        return std::nullopt;
    const iconv_t converter = iconv_open("UTF-8", charset.toLatin1().constData());
    // Failure is the address -1.
    if (reinterpret_cast<intptr_t>(converter) == -1)
        return std::nullopt;
    return CCharsetDecoder(converter);
}

QString CCharsetDecoder::Decode(std::string_view bytes) {
    m_pending += bytes;
    QByteArray utf8;
    std::array<char, 1024> block;
    char* input = m_pending.data();
    size_t inputLeft = m_pending.size();
    while (inputLeft > 0) {
        char* output = block.data();
        size_t outputLeft = block.size();
        const size_t converted =
            iconv(Converter(m_converter.get()), &input, &inputLeft, &output, &outputLeft);
        const int error = converted == static_cast<size_t>(-1) ? errno : 0;
        utf8.append(block.data(), output - block.data());
        if (error == EILSEQ) {
            utf8.append(kReplacement.data(), std::ssize(kReplacement));
            ++input;
            --inputLeft;
        } else if (error != E2BIG) {
            // Done, or the rest begins a character that the next piece completes.
            break;
        }
    }
    m_pending.erase(0, m_pending.size() - inputLeft);
    return QString::fromUtf8(utf8);
}

QString CCharsetDecoder::Finish() {
    const bool wasCut = !m_pending.empty();
    m_pending.clear();
    iconv(Converter(m_converter.get()), nullptr, nullptr, nullptr, nullptr);
    return wasCut ? QString(QChar::ReplacementCharacter) : QString();
}

} // namespace ks
