#include "shell/screens/registry.h"

#include "shell/screens/about_dialog.h"
#include "shell/screens/communication/account_dialog.h"
#include "shell/screens/communication/device_choice_dialog.h"
#include "shell/screens/communication/exchange_id_dialog.h"
#include "shell/screens/communication/exchange_settings_dialog.h"
#include "shell/screens/communication/mail_settings_dialog.h"
#include "shell/screens/communication/server_settings_dialog.h"
#include "shell/screens/exchange_dialog.h"
#include "shell/screens/main_menu_dialog.h"
#include "shell/screens/polling/poll_settings_dialog.h"
#include "shell/screens/polling/server_list_dialog.h"
#include "shell/screens/printer/printer_properties_dialog.h"
#include "shell/screens/printer/printer_settings_dialog.h"
#include "shell/screens/settings/access_settings_dialog.h"
#include "shell/screens/settings/auto_update_dialog.h"
#include "shell/screens/settings/settings_menu_dialog.h"
#include "shell/screens/settings/storage_settings_dialog.h"
#include "shell/screens/templates/barcode_templates_dialog.h"
#include "shell/screens/templates/template_edit_dialog.h"
#include "shell/screens/templates/template_element_dialog.h"

#include <algorithm>

namespace ks {
namespace {

struct ScreenType {
    int id;
    std::unique_ptr<CScreenDialog> (*create)(CRuntimeView& owner);
};

template <typename Dialog>
constexpr ScreenType Screen() {
    return {Dialog::kScreenId, [](CRuntimeView& owner) -> std::unique_ptr<CScreenDialog> {
                return std::make_unique<Dialog>(owner);
            }};
}

constexpr ScreenType kScreens[] = {
    Screen<CMainMenuDialog>(),         Screen<CAboutDialog>(),
    Screen<CExchangeDialog>(),         Screen<CAccessSettingsDialog>(),
    Screen<CAutoUpdateDialog>(),       Screen<CSettingsMenuDialog>(),
    Screen<CStorageSettingsDialog>(),  Screen<CAccountDialog>(),
    Screen<CDeviceChoiceDialog>(),     Screen<CExchangeIdDialog>(),
    Screen<CExchangeSettingsDialog>(), Screen<CMailSettingsDialog>(),
    Screen<CServerSettingsDialog>(),   Screen<CPrinterPropertiesDialog>(),
    Screen<CPrinterSettingsDialog>(),  Screen<CPollSettingsDialog>(),
    Screen<CServerListDialog>(),       Screen<CBarcodeTemplatesDialog>(),
    Screen<CTemplateEditDialog>(),     Screen<CTemplateElementDialog>(),
};

struct ScreenRoute {
    int from;
    ScreenCommand command;
    int to;
};

/// The screen that the command itself names.
constexpr int kCaller = 0;

// The view handles the main menu's run and exit, and the way back from the exchange window.
constexpr ScreenRoute kRoutes[] = {
    {SCREEN_MAIN_MENU, SCREEN_CMD_LOAD, SCREEN_EXCHANGE},
    {SCREEN_MAIN_MENU, SCREEN_CMD_SETTINGS, SCREEN_SETTINGS},
    {SCREEN_MAIN_MENU, SCREEN_CMD_ABOUT, SCREEN_ABOUT},
    {SCREEN_ABOUT, SCREEN_CMD_BACK, SCREEN_MAIN_MENU},

    {SCREEN_SETTINGS, SCREEN_CMD_BACK, SCREEN_MAIN_MENU},
    {SCREEN_SETTINGS, SCREEN_CMD_TEMPLATES, SCREEN_TEMPLATES},
    {SCREEN_SETTINGS, SCREEN_CMD_EXCHANGE_SETTINGS, SCREEN_EXCHANGE_SETTINGS},
    {SCREEN_SETTINGS, SCREEN_CMD_STORAGE, SCREEN_STORAGE_SETTINGS},
    {SCREEN_SETTINGS, SCREEN_CMD_PRINTER, SCREEN_PRINTER_SETTINGS},
    {SCREEN_SETTINGS, SCREEN_CMD_ACCESS, SCREEN_ACCESS_SETTINGS},
    {SCREEN_SETTINGS, SCREEN_CMD_SERVER_LIST, SCREEN_SERVER_LIST},
    {SCREEN_SETTINGS, SCREEN_CMD_AUTO_UPDATE, SCREEN_AUTO_UPDATE},
    {SCREEN_STORAGE_SETTINGS, SCREEN_CMD_BACK, SCREEN_SETTINGS},
    {SCREEN_ACCESS_SETTINGS, SCREEN_CMD_BACK, SCREEN_SETTINGS},
    {SCREEN_AUTO_UPDATE, SCREEN_CMD_BACK, SCREEN_SETTINGS},

    {SCREEN_EXCHANGE_SETTINGS, SCREEN_CMD_BACK, SCREEN_SETTINGS},
    {SCREEN_EXCHANGE_SETTINGS, SCREEN_CMD_CHOOSE_DEVICE, SCREEN_DEVICE_CHOICE},
    {SCREEN_EXCHANGE_SETTINGS, SCREEN_CMD_TCP_HOST, SCREEN_SERVER_SETTINGS},
    {SCREEN_EXCHANGE_SETTINGS, SCREEN_CMD_MAIL, SCREEN_MAIL_SETTINGS},
    {SCREEN_EXCHANGE_SETTINGS, SCREEN_CMD_ACCOUNT, SCREEN_ACCOUNT},
    {SCREEN_EXCHANGE_SETTINGS, SCREEN_CMD_EXCHANGE_ID, SCREEN_EXCHANGE_ID},
    {SCREEN_EXCHANGE_ID, SCREEN_CMD_BACK, SCREEN_EXCHANGE_SETTINGS},
    {SCREEN_MAIL_SETTINGS, SCREEN_CMD_BACK, SCREEN_EXCHANGE_SETTINGS},
    {SCREEN_MAIL_SETTINGS, SCREEN_CMD_ACCOUNT, SCREEN_ACCOUNT},
    {SCREEN_MAIL_SETTINGS, SCREEN_CMD_SERVER, SCREEN_SERVER_SETTINGS},
    {SCREEN_ACCOUNT, SCREEN_CMD_BACK, kCaller},
    {SCREEN_SERVER_SETTINGS, SCREEN_CMD_BACK, kCaller},
    {SCREEN_DEVICE_CHOICE, SCREEN_CMD_BACK, kCaller},
    {SCREEN_DEVICE_CHOICE, SCREEN_CMD_SERVER, SCREEN_SERVER_SETTINGS},

    {SCREEN_PRINTER_SETTINGS, SCREEN_CMD_BACK, SCREEN_SETTINGS},
    {SCREEN_PRINTER_SETTINGS, SCREEN_CMD_CHOOSE_DEVICE, SCREEN_DEVICE_CHOICE},
    {SCREEN_PRINTER_SETTINGS, SCREEN_CMD_PRINTER_PROPERTIES, SCREEN_PRINTER_PROPERTIES},
    {SCREEN_PRINTER_PROPERTIES, SCREEN_CMD_BACK, SCREEN_PRINTER_SETTINGS},

    {SCREEN_SERVER_LIST, SCREEN_CMD_BACK, SCREEN_SETTINGS},
    {SCREEN_SERVER_LIST, SCREEN_CMD_POLL_SETTINGS, SCREEN_POLL_SETTINGS},
    {SCREEN_POLL_SETTINGS, SCREEN_CMD_BACK, SCREEN_SERVER_LIST},

    {SCREEN_TEMPLATES, SCREEN_CMD_BACK, SCREEN_SETTINGS},
    {SCREEN_TEMPLATES, SCREEN_CMD_EDIT_TEMPLATE, SCREEN_TEMPLATE_EDIT},
    {SCREEN_TEMPLATES, SCREEN_CMD_ADD_TEMPLATE, SCREEN_TEMPLATE_EDIT},
    {SCREEN_TEMPLATE_EDIT, SCREEN_CMD_BACK, SCREEN_TEMPLATES},
    {SCREEN_TEMPLATE_EDIT, SCREEN_CMD_ELEMENT, SCREEN_TEMPLATE_ELEMENT},
    {SCREEN_TEMPLATE_EDIT, SCREEN_CMD_EDIT_ELEMENT, SCREEN_TEMPLATE_ELEMENT},
    {SCREEN_TEMPLATE_ELEMENT, SCREEN_CMD_BACK, SCREEN_TEMPLATE_EDIT},
};

} // namespace

std::unique_ptr<CScreenDialog> CreateScreen(int screenId, CRuntimeView& owner) {
    const auto* type = std::ranges::find(kScreens, screenId, &ScreenType::id);
    return type == std::end(kScreens) ? nullptr : type->create(owner);
}

std::optional<int> FindNextScreen(int screenId, int command, int returnScreen) {
    for (const ScreenRoute& route : kRoutes) {
        if (route.from == screenId && route.command == command)
            return route.to == kCaller ? returnScreen : route.to;
    }
    return std::nullopt;
}

} // namespace ks
