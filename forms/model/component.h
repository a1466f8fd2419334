#pragma once

#include "base/date_time.h"
#include "forms/model/indicator.h"
#include "forms/model/table_model.h"
#include "forms/model/text_style.h"
#include "forms/pictures/picture.h"
#include "platform/ui/text_format.h"
#include "script/model/event.h"

#include <QRect>
#include <QString>

#include <cstdint>
#include <vector>

namespace ks {

class CControl;
class CForm;

/// The numbers are stored in configurations. Any other number is a component without a window
/// that is never painted.
enum class ComponentType : int8_t {
    Unknown = -1,
    Label = 0,      ///< Painted by the form's window.
    Edit = 1,       ///< CEditWnd
    Button = 2,     ///< CButtonWnd
    List = 3,       ///< CComboWnd
    Table = 4,      ///< CTableWnd
    CheckBox = 5,   ///< CCheckBoxWnd
    Picture = 7,    ///< Painted by the form's window.
    Status = 8,     ///< A record only.
    DateTime = 9,   ///< CDateTimeWnd
    StatusBar = 10, ///< CStatusBarWnd
};

enum InputKind : uint8_t {
    INPUT_KEYBOARD = 0,
    INPUT_SCAN = 1,
    INPUT_SCAN_OR_KEYBOARD = 2,
    INPUT_READ_ONLY = 3,
    INPUT_PASSWORD = 4,
};

/// The picture of the configuration that `pictureId` names.
inline constexpr int PICTURE_SOURCE_CONFIG = 0;
/// The file that `pictureFile` names, loaded whenever that changes.
inline constexpr int PICTURE_SOURCE_FILE = 1;
/// The file that the bound field names, loaded by CComponent::LoadPictureFile.
inline constexpr int PICTURE_SOURCE_FIELD = 2;

/// What a configuration says of a component, with the defaults for what it leaves unsaid.
/// Colours are resolved; -1 in an id or index means none.
struct ComponentProperties {
    ComponentType type = ComponentType::Unknown;
    uint16_t id = 0;
    QString name;
    /// Of a label; the caption of a button or check box.
    QString text;
    /// The default text of an edit or unbound list; the custom format of a date/time field.
    QString valueText;

    int16_t left = 255;
    int16_t top = 0;
    int16_t width = 0;
    int16_t height = 8;
    bool visible = true;
    bool enabled = true;
    bool tabStop = true;
    int tabIndex = -1;
    InputKind inputKind = INPUT_READ_ONLY;
    /// Of the soft keyboard while the component has the focus.
    int keyboardMode = 0;

    int dictionary = -1;
    int dictionaryField = -1;

    CTextStyle textStyle{.color = platform::SystemColor(COLOR_STATICTEXT)};
    ColorRef backColor = platform::SystemColor(COLOR_BTNFACE);
    ColorRef disabledTextColor = platform::SystemColor(COLOR_GRAYTEXT);
    ColorRef disabledBackColor = platform::SystemColor(COLOR_STATIC);
    /// Of a status bar.
    ColorRef frameColor = 0;
    /// Of an edit or label.
    bool singleLine = true;
    /// Of a label: 0 left, 1 centre, 2 right.
    uint8_t textAlignment = 0;
    /// Of a button.
    uint32_t captionFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
    /// A button's picture: 0 left of the caption, 1 above, 2 right, 3 below.
    /// A date/time field: 0 date, 1 time, 2 the custom format.
    int8_t layoutKind = 0;
    /// A picture is centred; a date/time field has spin buttons in place of a calendar.
    bool centerOrSpin = true;

    int pictureId = -1;
    int pictureSource = PICTURE_SOURCE_CONFIG;
    QString pictureFile;
    /// Drawn when the file gives no picture.
    int fallbackPictureId = -1;
    bool scalePicture = false;
    bool keepProportions = true;
    /// Pictures are drawn with transparentColor left out.
    bool transparent = false;
    ColorRef transparentColor = 0;
    /// Pixels between a button's picture and its caption.
    uint8_t pictureGap = 4;

    /// The user can only pick one of the list's records, not type.
    bool boundList = true;
    int listDictionary = -1;
    int listDisplayField = -1;
    int listValueField = -1;
    /// The height of the open list; 0 gives 3.
    uint8_t listRows = 0;

    int8_t defaultListIndex = -1;
    bool defaultCheck = false;
    DateValue defaultDateTime = 0;

    bool showHeader = true;
    CTableModel tableModel;
    /// Of a status bar, from its right end leftwards.
    std::vector<Indicator> indicators;
};

/// One element of a form. It works without a GUI; while its form has windows it also reaches
/// its control. UI thread only.
class CComponent {
public:
    CComponent();
    CComponent(const CComponent&) = delete;
    CComponent& operator=(const CComponent&) = delete;

    /// Write to these only while loading; later changes go through the setters below.
    [[nodiscard]] ComponentProperties& Properties() { return m_properties; }
    [[nodiscard]] const ComponentProperties& Properties() const { return m_properties; }

    [[nodiscard]] int GetId() const { return m_properties.id; }
    [[nodiscard]] ComponentType GetType() const { return m_properties.type; }
    [[nodiscard]] const QString& GetName() const { return m_properties.name; }
    /// The type as scripts call it, untranslated.
    [[nodiscard]] QStringView GetTypeName() const;
    /// In the form's window.
    [[nodiscard]] QRect GetRect() const;
    [[nodiscard]] bool AcceptsScan() const;
    [[nodiscard]] bool IsPassword() const { return m_properties.inputKind == INPUT_PASSWORD; }
    [[nodiscard]] bool IsEditable() const { return m_properties.inputKind != INPUT_READ_ONLY; }

    /// Null for an event that components do not have.
    [[nodiscard]] CEventHandler* FindEventHandlers(EventKind kind);
    [[nodiscard]] const CEventHandler* FindEventHandlers(EventKind kind) const;

    /// Null until the component is added to one.
    [[nodiscard]] CForm* GetForm() const { return m_form; }
    /// True while the form's controls exist, for a windowless component too.
    [[nodiscard]] bool HasWindow() const { return m_hasWindow; }
    /// Null for a windowless component, and while the form has no controls. A control may be gone
    /// after any action list, so ask again instead of keeping it.
    [[nodiscard]] CControl* GetControl() const { return m_control; }
    /// Null also when the control is of another class: `component.GetControl<CEditWnd>()`.
    template <typename Control>
    [[nodiscard]] Control* GetControl() const {
        return dynamic_cast<Control*>(m_control);
    }

    /// These act on the control, for as long as it lives; a windowless component keeps the change
    /// itself. A control that has the focus hands it to the form's window first.
    void SetEnabled(bool enabled);
    void SetVisible(bool visible);
    /// A windowless component is drawn grey.
    [[nodiscard]] bool HasDisabledLook() const { return m_disabledLook; }

    /// Each of these repaints what it changes.
    void SetLabelText(const QString& text);
    /// Has the configuration load the picture when its collection lacks it.
    void SetPicture(int pictureId);
    void SetPictureFile(const QString& path);
    void SetPictureSource(int source);
    /// A file that cannot be read or decoded leaves no picture.
    void LoadPictureFile(const QString& path);
    [[nodiscard]] const CPicture& GetFilePicture() const { return m_filePicture; }

    /// What the component's pictures are drawn without.
    [[nodiscard]] ColorKey GetColorKey() const;

    /// Every picture of the configuration that the component may draw, its indicators' included.
    [[nodiscard]] std::vector<int> GetPictureIds() const;

private:
    friend class CForm;

    void Repaint();

    ComponentProperties m_properties;
    std::vector<CEventHandler> m_eventHandlers;
    CPicture m_filePicture;
    CForm* m_form = nullptr;
    CControl* m_control = nullptr;
    bool m_hasWindow = false;
    bool m_disabledLook = false;
};

/// The untranslated name of a component's value (0, 1) or event in the script's messages;
/// empty for any other id.
[[nodiscard]] QStringView FindComponentEvent(int id);

} // namespace ks
