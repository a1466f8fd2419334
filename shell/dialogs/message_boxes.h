#pragma once

#include <QString>

#include <cstdint>

/// The program's message boxes. Texts and captions are shown as given: translate them first.
/// Each call returns when the box has closed, so never make one while painting.
namespace ks {

// These four silence the script's timers meanwhile, and drop the input that piled up.

void ShowErrorBox(const QString& text);
void ShowWarningBox(const QString& text);
void ShowInfoBox(const QString& caption, const QString& text);

inline constexpr int ANSWER_YES = 0;
inline constexpr int ANSWER_NO = 1;
/// ANSWER_NO also when the program ends under the box.
[[nodiscard]] int AskYesNo(const QString& caption, const QString& text);

// The plain boxes, chosen by flags. Timers go on under them.

inline constexpr uint32_t MB_OK = 0;
inline constexpr uint32_t MB_YESNO = 4;
inline constexpr uint32_t MB_ICONERROR = 0x10;
inline constexpr uint32_t MB_ICONQUESTION = 0x20;
inline constexpr uint32_t MB_ICONWARNING = 0x30;
inline constexpr uint32_t MB_ICONINFORMATION = 0x40;

inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

/// IDYES or IDNO with MB_YESNO, else 1. The caption is the product's name.
int ShowMessageBox(const QString& text, uint32_t type = MB_ICONWARNING);
int ShowMessageBoxCaptioned(const QString& text, const QString& caption, uint32_t type);

} // namespace ks
