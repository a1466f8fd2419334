#pragma once

#include <QString>

#include <optional>
#include <string>

/// The form in which passwords and keys are stored: "enc:" and the base64 of an AES-256-GCM nonce,
/// ciphertext and tag, under this terminal's own key.
namespace ks {

/// An empty secret stays empty. No answer when the terminal's key cannot be had.
[[nodiscard]] std::optional<QString> ProtectSecret(const QString& secret);

/// What does not decrypt is returned as it stands. So a password typed into the file works, and a
/// damaged one locks instead of turning into "no password".
QString RevealSecret(const QString& stored);

/// True for text in the stored form, which may be kept as it stands when a new one cannot be made.
[[nodiscard]] bool IsProtectedSecret(QStringView stored);

/// Why ProtectSecret gives no answer now, in English for the administrator; empty when it can.
[[nodiscard]] std::string WhySecretsCannotBeProtected();

} // namespace ks
