#pragma once

#include "comm/mail/mail_message.h"

#include <functional>
#include <string>
#include <string_view>

class QDateTime;

namespace ks {

/// Takes the next bytes of a message; false when they could not be sent.
using MailWriter = std::function<bool(std::string_view)>;

/// Writes what goes between DATA and the final dot, reading the attachments block by block.
/// False when a file cannot be read or the writer fails.
[[nodiscard]] bool ComposeMessage(const MailMessage& message, const QDateTime& date,
                                  const MailWriter& write);

/// Such as "Mon, 05 Jan 09 07:08:09 +0300".
[[nodiscard]] std::string FormatMailDate(const QDateTime& date);

} // namespace ks
