#pragma once

#include <QString>
#include <QStringView>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace ks {

/// Reads text in a character set that the system converts, such as KOI8-R, ISO-8859-5 or IBM866,
/// given in pieces: a character cut between two pieces is read whole. A byte that begins no
/// character of the set becomes U+FFFD.
class CCharsetDecoder {
public:
    /// Empty when the system knows no character set of that name, and for a name that is no
    /// charset name at all (MIME's letters, digits and "-_.:+").
    [[nodiscard]] static std::optional<CCharsetDecoder> Open(QStringView charset);

    [[nodiscard]] QString Decode(std::string_view bytes);
    /// A character left incomplete by the last piece becomes U+FFFD; the decoder starts afresh.
    [[nodiscard]] QString Finish();

private:
    struct Closer {
        void operator()(void* converter) const;
    };

    explicit CCharsetDecoder(void* converter) : m_converter(converter) {}

    std::unique_ptr<void, Closer> m_converter;
    /// The start of a character whose rest has not come yet.
    std::string m_pending;
};

} // namespace ks
