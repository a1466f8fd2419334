#pragma once

#include "adapter/contract.h"
#include "platform/messages.h"

/// The program's own window messages. The numbers are fixed: device software relies on them.
namespace ks {

inline constexpr uint32_t WM_KS_FORM_FOCUS = 0xA00;
inline constexpr uint32_t WM_KS_DIALOG_REFRESH = 0xA01;
/// The exchange asks the configuration to pause.
inline constexpr uint32_t WM_KS_EXCHANGE_DATA = 0xB01;
/// The PC has changed dictionaries.
inline constexpr uint32_t WM_KS_EXCHANGE_REFRESH = 0xC01;
/// wParam: one more message number that announces scans.
inline constexpr uint32_t WM_KS_SET_SCAN_MESSAGE = 0xC02;

// From a form's controls; wParam is the component's id.
inline constexpr uint32_t WM_KS_COMPONENT_CLICK = 0xD01;
inline constexpr uint32_t WM_KS_COMPONENT_ENTER = 0xD02;
inline constexpr uint32_t WM_KS_COMPONENT_LEAVE = 0xD03;
inline constexpr uint32_t WM_KS_TABLE_SELECT = 0xD05;
inline constexpr uint32_t WM_KS_LIST_CHANGED = 0xD06;
inline constexpr uint32_t WM_KS_EDIT_CHANGED = 0xD07;
inline constexpr uint32_t WM_KS_CHECK_CHANGED = 0xD09;
inline constexpr uint32_t WM_KS_COMPONENT_STATE = 0xD0C;
inline constexpr uint32_t WM_KS_SETFOCUS_NOTIFY = 0xD0D;
inline constexpr uint32_t WM_KS_COMPONENT_DBLCLICK = 0xD0E;

/// From a built-in screen; wParam is its command code, lParam a screen id or 0.
inline constexpr uint32_t WM_KS_SCREEN_COMMAND = 0xD04;
inline constexpr uint32_t WM_KS_ENTER_KEY = 0xD08;
/// wParam: the key's code in the adapter's catalogue; lParam: its flags.
inline constexpr uint32_t WM_KS_KEY = 0xD0B;

/// The wParam of the two messages below: which value has changed.
enum class MonitorKind : WParam { Exchange = 1, Servers = 2, Battery = 3 };

inline constexpr uint32_t WM_KS_MONITOR_EVENT = 0xD81;
inline constexpr uint32_t WM_KS_STATUSBAR_REFRESH = 0xD82;

// Other scanner drivers' forms of WM_KS_SCAN_DATA.
inline constexpr uint32_t WM_SCANNER_06BE = 0x6BE;
inline constexpr uint32_t WM_SCANNER_0930 = 0x930;
inline constexpr uint32_t WM_SCANNER_0B00 = 0xB00;
inline constexpr uint32_t WM_SCANNER_36E7 = 0x36E7;
inline constexpr uint32_t WM_SCANNER_8065 = 0x8065;
inline constexpr uint32_t WM_SCANNER_815E = 0x815E;
inline constexpr uint32_t WM_SCANNER_87E0 = 0x87E0;

} // namespace ks
