#pragma once

#include "base/byte_writer.h"
#include "forms/controls/control.h"
#include "forms/form_wnd.h"
#include "tests/forms/fake_form_host.h"
#include "tests/support/host.h"
#include "tests/support/terminal_folder.h"

#include <gmock/gmock.h>

#include <QBuffer>
#include <QImage>
#include <QTest>

#include <memory>
#include <utility>

namespace ks::test {

using testing::ElementsAre;
using testing::IsEmpty;

inline constexpr ColorRef kRed = Rgb(255, 0, 0);
inline constexpr ColorRef kGreen = Rgb(0, 255, 0);
inline constexpr ColorRef kBlue = Rgb(0, 0, 255);
inline constexpr ColorRef kYellow = Rgb(255, 255, 0);
inline constexpr ColorRef kMagenta = Rgb(255, 0, 255);

inline ColorRef ColorAt(const QImage& image, QPoint point) {
    const QRgb pixel = image.pixel(point);
    return Rgb(qRed(pixel), qGreen(pixel), qBlue(pixel));
}

/// The smallest rectangle around all pixels of the colour.
inline QRect BoundsOf(const QImage& image, ColorRef color) {
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (ColorAt(image, {x, y}) == color)
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

/// Install it on a widget to count the paints that it gets.
struct PaintCounter : QObject {
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
    int paints = 0;
};

inline std::string ToBmp(const QImage& image) {
    QBuffer file;
    image.save(&file, "BMP");
    return file.data().toStdString();
}

inline std::string SolidBmp(QSize size, ColorRef color) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(platform::ToQColor(color));
    return ToBmp(image);
}

/// A palette of 2^bitCount entries, black beyond `colors`.
inline std::string PaletteOf(int bitCount, const std::vector<ColorRef>& colors) {
    CByteWriter palette;
    for (size_t i = 0; i < (size_t{1} << bitCount); ++i) {
        const ColorRef color = i < colors.size() ? colors[i] : kBlack;
        palette.Write<uint32_t>((color & 0xFF) << 16 | (color & 0xFF00) | (color >> 16 & 0xFF));
    }
    return palette.Take();
}

/// A bitmap of 8 or 4 bits a pixel whose pixels are the instructions `runs`.
inline std::string RunLengthBmp(QSize size, int bitCount, const std::vector<ColorRef>& colors,
                                std::string_view runs) {
    const std::string palette = PaletteOf(bitCount, colors);
    const auto offset = static_cast<uint32_t>(54 + palette.size());
    CByteWriter file;
    file.WriteBytes("BM").Write<uint32_t>(offset + runs.size()).Write<uint32_t>(0);
    file.Write<uint32_t>(offset).Write<uint32_t>(40).Write<int32_t>(size.width());
    file.Write<int32_t>(size.height()).Write<uint16_t>(1).Write<uint16_t>(bitCount);
    file.Write<uint32_t>(bitCount == 8 ? 1 : 2).Write<uint32_t>(runs.size());
    file.WriteBytes(std::string(16, '\0'));
    return file.WriteBytes(palette).WriteBytes(runs).Take();
}

/// 4999 x 5000 pixels in 1,248 bytes: four red ones at the bottom left, nine blue ones at the top
/// left and nine green ones at the top right; the rest are white.
inline std::string HugeRunLengthBmp() {
    std::string runs = Hex("04 01 00 00"); // Then the second row from the bottom.
    for (int i = 0; i < 19; ++i)
        runs += Hex("00 02 00 FF");
    runs += Hex("00 02 00 99  09 02"); // The top row.
    for (int i = 0; i < 19; ++i)
        runs += Hex("00 02 FF 00");
    runs += Hex("00 02 88 00  09 03  00 01");
    return RunLengthBmp({4999, 5000}, 8, {kWhite, kRed, kBlue, kGreen}, runs);
}

/// One form in a fake view, driven by keys and taps as a user's would arrive.
class FormTest : public testing::Test {
protected:
    static constexpr int kFormId = 7;

    FormTest() {
        form->Properties().id = kFormId;
        host.currentForm = form.get();
    }

    /// Its id and its tab index are its position in the form.
    ComponentProperties& Add(ComponentType type, QRect rect) {
        const auto index = static_cast<int>(form->GetComponents().size());
        auto& properties = form->AddComponent(std::make_unique<CComponent>()).Properties();
        properties.type = type;
        properties.id = properties.tabIndex = index;
        properties.left = rect.x();
        properties.top = rect.y();
        properties.width = rect.width();
        properties.height = rect.height();
        properties.inputKind = INPUT_KEYBOARD;
        return properties;
    }

    /// Below the previous one.
    ComponentProperties& Add(ComponentType type) {
        return Add(type, {10, 30 + 30 * static_cast<int>(form->GetComponents().size()), 120, 24});
    }

    void Open() {
        form->BuildTabOrder();
        form->Show(host, ShowMode::Modeless);
        form->GetWindow()->EnsureFocus();
        platform::PumpMessages();
    }

    CComponent& Component(int id) { return *form->FindComponentById(id); }
    template <typename Type = CControl>
    Type& Control(int id) {
        return *Component(id).GetControl<Type>();
    }

    void Focus(int id) {
        Control(id).SetFocus();
        platform::PumpMessages();
    }
    /// -1 for none.
    int FocusedId() const { return host.focused ? host.focused->GetId() : -1; }

    /// Since they were last asked for.
    std::vector<Posted> Actions() { return Take(host.actions); }
    std::vector<Posted> FocusMessages() { return Take(host.focusMessages); }

    static void KeyDown(int32_t key) { platform::InjectKeys({{{key, false}}}); }
    static void KeyUp(int32_t key) { platform::InjectKeys({{{key, true}}}); }

    void StylusDown(QPoint point) { Stylus(QTest::MousePress, point); }
    void StylusTo(QPoint point) { Stylus(QTest::MouseMove, point); }
    void StylusUp(QPoint point) { Stylus(QTest::MouseRelease, point); }
    void Tap(QPoint point) { Stylus(QTest::MouseClick, point); }
    void DoubleTap(QPoint point) { Stylus(QTest::MouseDClick, point); }

    QImage Screen() {
        platform::PumpMessages();
        return host.grab().toImage();
    }
    ColorRef ScreenAt(QPoint point) { return ColorAt(Screen(), point); }

    const bool hasApplication = (NeedApplication(), true);
    TerminalFolder folder;
    FakeFormHost host;
    std::unique_ptr<CForm> form = std::make_unique<CForm>();

private:
    static std::vector<Posted> Take(std::vector<Posted>& messages) {
        platform::PumpMessages();
        return std::exchange(messages, {});
    }

    void Stylus(QTest::MouseAction action, QPoint point) {
        const auto button = action == QTest::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QTest::mouseEvent(action, host.windowHandle(), button, {}, point);
        platform::PumpMessages();
    }
};

} // namespace ks::test
