#include "shell/screens/about_dialog.h"

#include "base/device_id.h"
#include "base/system_library.h"
#include "base/translate.h"
#include "base/version.h"
#include "script/config/config_file.h"
#include "shell/dialogs/controls.h"
#include "shell/dialogs/look.h"
#include "shell/display_metrics.h"
#include "shell/runtime_view.h"

#include <algorithm>
#include <array>

namespace ks {
namespace {

using enum ControlKind;
using About = CAboutDialog;

// The texts get their places and heights from what they say.
constexpr QRect kText{10, 0, 220, 0};
constexpr size_t kDeviceIdBytes = 200;
/// Fewer bytes are no identifier.
constexpr int kDeviceIdHeader = 4;
constexpr ControlSpec kControls[] = {
    {About::kLogoId, Picture, {10, 21, 220, 96}},
    {About::kProductId, CenteredLabel, kText},
    {About::kVersionId, CenteredLabel, kText},
    {About::kDeviceId, CenteredLabel, kText},
    {About::kCloseId, DefaultButton, {10, 282, 220, 28}, u"Закрыть"},
};

QStringView StatusText(CSystemLibrary::Status status) {
    switch (status) {
    case CSystemLibrary::Status::Missing: return u"Системная библиотека не найдена";
    case CSystemLibrary::Status::WrongVersion: return u"Недопустимая версия системной библиотеки";
    default: return u"Ошибка при загрузке системной библиотеки";
    }
}

// An identifier of a kind that has no text form still tells that the adapter works.
QString DeviceIdText(const CSystemLibrary& adapter) {
    std::array<uint8_t, kDeviceIdBytes> id = {};
    const int length = std::clamp(adapter.GetDeviceId(id), 0, static_cast<int>(id.size()));
    if (length >= kDeviceIdHeader) {
        return Format(u"DeviceID: %s", DeviceIdToText({reinterpret_cast<const char*>(id.data()),
                                                       static_cast<size_t>(length)}));
    }
    return Translate(u"DeviceID не определен") + u'\n' + Translate(StatusText(adapter.GetStatus()));
}

QString VersionText() {
    return Format(u"%s: %s\n%s: %d", Translate(u"Версия"), GetProgramVersionText(),
                  Translate(u"Версия компиляции"), CONFIG_COMPILE_VERSION);
}

} // namespace

CAboutDialog::CAboutDialog(CRuntimeView& owner)
    : CScreenDialog(owner, Translate(u"О программе"), kControls, kCloseId) {
    const CDisplayMetrics& metrics = GetDisplayMetrics();
    Control<CPictureStatic>(kLogoId).SetPicture(look::Logo());
    Control(kLogoId).move(Control(kLogoId).x(), metrics.rowHeight + 1);
    Control(kProductId).setFont(look::Font(metrics.firstFontSize * 3 / 2, /*bold=*/true));
    SetText(kProductId, kProductName.toString() + u'®');
    SetText(kVersionId, VersionText());
    SetText(kDeviceId, DeviceIdText(owner.GetSystemLibrary()));
    SpreadFreeSpace();
    StackControls({kLogoId, kProductId, kVersionId, kDeviceId}, 0);
}

/// Each text takes the height that it needs, and a third of what is then left above the button.
void CAboutDialog::SpreadFreeSpace() {
    QWidget* const texts[] = {&Control(kVersionId), &Control(kProductId), &Control(kDeviceId)};
    int free = Control(kCloseId).y() - Control(kLogoId).y() - Control(kLogoId).height() - 1;
    for (const QWidget* text : texts)
        free -= text->heightForWidth(text->width());

    int remainder = free % 3;
    for (QWidget* text : texts) {
        const int extra = std::clamp(remainder, -1, 1);
        remainder -= extra;
        text->resize(text->width(), text->heightForWidth(text->width()) + free / 3 + extra);
    }
}

void CAboutDialog::OnCommand(int /*id*/) {
    PostScreenCommand(SCREEN_CMD_BACK);
}

} // namespace ks
