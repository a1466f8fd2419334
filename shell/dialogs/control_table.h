#pragma once

#include <QRect>
#include <QStringView>

#include <span>

namespace ks {

/// The comment names the widget that CDialog::Control gives. The kinds marked * report to
/// CDialog::OnCommand when the user, never the program, acts on them.
enum class ControlKind {
    Label,         ///< QLabel: left, vertically centred, wrapped at words.
    CenteredLabel, ///< QLabel
    Group,         ///< QGroupBox: a titled frame. List it before the controls that it frames.
    Button,        ///< * QPushButton
    DefaultButton, ///< * QPushButton, which Enter presses unless another button has the focus.
    CheckBox,      ///< * QCheckBox
    RadioButton,   ///< * QRadioButton; those of one dialog exclude each other.
    Edit,          ///< QLineEdit
    NumberEdit,    ///< QLineEdit that takes digits only.
    ReadOnlyEdit,  ///< QLineEdit that the focus skips.
    KeyboardEdit,  ///< QLineEdit that shows the soft keyboard while it has the focus.
    ComboBox,      ///< * QComboBox: unsorted, not editable; Left and Right move the focus.
    List,          ///< QTreeWidget: unsorted rows, one selected; see CDialog::SetColumns.
    Progress,      ///< CProgressStatic
    Picture,       ///< CPictureStatic
};

/// One row of a dialog's table of controls, whose order is also the tab order.
struct ControlSpec {
    int id;
    ControlKind kind;
    /// {x, y, width, height} in the dialog, in pixels of the standard 240 x 320 screen.
    ///
    /// The house layout: the caption band takes y 0..19 and controls start at y 30; margins are 10
    /// (x 10, width 220; halves at x 10 and 124, width 106); labels are 18 high, check boxes 22,
    /// edits and combo boxes 24, buttons 28; the closing buttons of a screen stand at y 282.
    QRect rect;
    /// Shown translated.
    QStringView text{};
    /// Appended after translation, such as ":" or "...".
    QStringView suffix{};
};

using ControlTable = std::span<const ControlSpec>;

/// The ids of "ОК" and "Отмена" in a modal dialog, and the results of its run.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;

} // namespace ks
