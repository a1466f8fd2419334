#pragma once

#include "platform/ui/colors.h"
#include "shell/dialogs/message_dialog.h"

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QPixmap>

/// The one look of the shell's windows: flat, white, with the focus in solid colour so that it
/// can be seen at arm's length.
namespace ks::look {

inline constexpr QColor kAccent{0, 0, 128};
inline constexpr ColorRef kCaptionText = Rgb(240, 240, 240);
inline constexpr QColor kBorder{150, 160, 184};
/// Laid over what a modal dialog covers.
inline constexpr QColor kShade{20, 24, 48, 90};

[[nodiscard]] QPalette Palette();
/// A font of the shell whose lines are that high.
[[nodiscard]] QFont Font(int height, bool bold = false);
/// Gives the style to a control and to its parts.
void Apply(QWidget& control);

/// 32 x 32; null for MessageIcon::None.
[[nodiscard]] QPixmap Icon(MessageIcon icon);
[[nodiscard]] QPixmap Logo();

} // namespace ks::look
