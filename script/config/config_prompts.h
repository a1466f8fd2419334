#pragma once

#include <QString>

namespace ks {

/// How loading and updating a configuration talk to the user. The texts arrive translated.
class CConfigPrompts {
public:
    virtual ~CConfigPrompts() = default;

    /// A message box with the caption "Ошибка" and the error icon.
    virtual void ShowConfigError(const QString& text) = 0;
    /// The program's usual error box; only an unreadable command is reported this way.
    virtual void ShowErrorBox(const QString& text) = 0;

    virtual void ShowInfoBox(const QString& caption, const QString& text) = 0;
    /// False for "Нет".
    [[nodiscard]] virtual bool Confirm(const QString& caption, const QString& text) = 0;
};

} // namespace ks
