#pragma once

namespace ks {

/// The built-in screens. They share one range of numbers with the forms of a configuration, which
/// names them as targets.
inline constexpr int SCREEN_PASSKEY = 952;
inline constexpr int SCREEN_EXCHANGE = 953;
inline constexpr int SCREEN_TEMPLATES = 954;
inline constexpr int SCREEN_TEMPLATE_EDIT = 959;
inline constexpr int SCREEN_TEMPLATE_ELEMENT = 960;
inline constexpr int SCREEN_MAIL_SETTINGS = 961;
inline constexpr int SCREEN_SETTINGS = 962;
inline constexpr int SCREEN_EXCHANGE_SETTINGS = 963;
inline constexpr int SCREEN_STORAGE_SETTINGS = 964;
inline constexpr int SCREEN_ACCOUNT = 965;
inline constexpr int SCREEN_PRINTER_SETTINGS = 966;
inline constexpr int SCREEN_SERVER_SETTINGS = 967;
inline constexpr int SCREEN_EXCHANGE_ID = 968;
inline constexpr int SCREEN_PRINTER_PROPERTIES = 969;
inline constexpr int SCREEN_ACCESS_SETTINGS = 971;
inline constexpr int SCREEN_SERVER_LIST = 972;
inline constexpr int SCREEN_POLL_SETTINGS = 973;
inline constexpr int SCREEN_AUTO_UPDATE = 974;
inline constexpr int SCREEN_MAIN_MENU = 990;
inline constexpr int SCREEN_ABOUT = 993;
inline constexpr int SCREEN_DEVICE_CHOICE = 995;
inline constexpr int SCREEN_PASSWORD = 998;
/// Stands for the configuration's start form.
inline constexpr int SCREEN_START_FORM = 999;

/// True for the numbers that are kept for built-in screens, used or not.
[[nodiscard]] constexpr bool IsScreenId(int id) {
    return id >= SCREEN_PASSKEY && id <= SCREEN_START_FORM;
}

inline constexpr int kNoForm = -1;
/// As a target: the form from which the current one was opened.
inline constexpr int kPreviousForm = -1;

/// What a screen reports with WM_KS_SCREEN_COMMAND; shell/screens/registry.cpp says where it leads.
enum ScreenCommand : int {
    SCREEN_CMD_BACK = 0, ///< In the main menu: exit.
    SCREEN_CMD_RUN = 1,
    SCREEN_CMD_LOAD = 2,
    SCREEN_CMD_SETTINGS = 3,
    SCREEN_CMD_ABOUT = 4,
    SCREEN_CMD_CHOOSE_DEVICE = 6,
    SCREEN_CMD_TCP_HOST = 7,
    SCREEN_CMD_EDIT_TEMPLATE = 8,
    SCREEN_CMD_ADD_TEMPLATE = 9,
    SCREEN_CMD_ELEMENT = 10,
    SCREEN_CMD_EDIT_ELEMENT = 11,
    SCREEN_CMD_TEMPLATES = 12,
    SCREEN_CMD_MAIL = 13,
    SCREEN_CMD_EXCHANGE_SETTINGS = 14,
    SCREEN_CMD_STORAGE = 15,
    SCREEN_CMD_ACCOUNT = 16,
    SCREEN_CMD_PRINTER = 17,
    SCREEN_CMD_SERVER = 18,
    SCREEN_CMD_EXCHANGE_ID = 19,
    SCREEN_CMD_PRINTER_PROPERTIES = 20,
    SCREEN_CMD_ACCESS = 22,
    SCREEN_CMD_POLL_SETTINGS = 23,
    SCREEN_CMD_SERVER_LIST = 24,
    SCREEN_CMD_AUTO_UPDATE = 25,
};

} // namespace ks
