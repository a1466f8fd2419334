#pragma once

#include "base/result.h"
#include "platform/messages.h"

#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>
#include <span>
#include <string>
#include <vector>

class QWidget;

namespace ks {

class CComponent;
class CForm;
class CPictureCollection;
class CStringArrayValue;
class CStringListValue;
class CTableStyle;

/// One cell of a table's row, as the database is asked for it.
struct ColumnSource {
    int field = -1;
    /// Normalised, but unchecked: a printf-style pattern, a date style, or neither.
    QString format;
};

struct BatteryReading {
    int percent = 0;
    bool isExternalPower = false;
};

/// Everything that forms and their controls need of the running program. UI thread only.
///
/// The user's actions are posted to the view's handle, never called. Only the controls of the
/// current form post, and nothing that the program itself writes to a control is reported:
///
/// | message                  | from                        | wParam       | lParam       |
/// |--------------------------|-----------------------------|--------------|--------------|
/// | WM_KS_COMPONENT_ENTER    | any control gains the focus | component id | form id      |
/// | WM_KS_SETFOCUS_NOTIFY    | the focused edit regains it | component id | form id      |
/// | WM_KS_COMPONENT_LEAVE    | an edit loses it            | component id | 0            |
/// | WM_KS_COMPONENT_CLICK    | button                      | component id | 0            |
/// | WM_KS_EDIT_CHANGED       | edit, date/time             | component id | 0            |
/// | WM_KS_CHECK_CHANGED      | check box                   | component id | 0            |
/// | WM_KS_LIST_CHANGED       | drop-down list              | component id | 0            |
/// | WM_KS_TABLE_SELECT       | table                       | component id | row          |
/// | WM_KS_COMPONENT_DBLCLICK | table                       | component id | row          |
/// | WM_KS_ENTER_KEY          | Enter in a one-line edit    | 0            | component id |
///
/// The functions marked "May run a loop" are called only from a posted task or a message's
/// pre-translation, never inside a paint or a Qt event handler. They may run action lists, show
/// boxes, close the form or stop the configuration. All others must simply answer.
class CFormHost {
public:
    virtual ~CFormHost() = default;

    // The view

    /// The parent of every form's window.
    [[nodiscard]] virtual QWidget& GetViewWidget() = 0;
    [[nodiscard]] virtual WindowHandle GetViewHandle() = 0;
    /// Null while a built-in screen is shown.
    [[nodiscard]] virtual CForm* GetCurrentForm() = 0;
    /// As the view has recorded it from the messages above; null for none.
    [[nodiscard]] virtual CComponent* GetFocusedComponent() = 0;

    /// A modal form has its controls and is about to appear. False ends its run at once.
    /// May run a loop.
    [[nodiscard]] virtual bool OnFormWindowInit(CForm* parentForm) = 0;
    /// A form's window has appeared: in full-screen mode the frame is laid out again.
    virtual void OnFormRefresh() = 0;
    /// Points the scanner at the focused component. Also called inside a focus event.
    virtual void UpdateScannerTarget() = 0;

    // The device

    /// Every form's window has this size.
    [[nodiscard]] virtual QSize GetScreenSize() = 0;
    /// The display option under which Down opens a drop-down list instead of stepping through it.
    [[nodiscard]] virtual bool KeepsSoftKeyboard() = 0;
    /// The scanner's settings have the flags word 1: edits for scans alone can be typed into.
    [[nodiscard]] virtual bool AllowsTypingInScanFields() = 0;

    // Pictures

    [[nodiscard]] virtual const CPictureCollection& GetPictures() = 0;
    /// Reads one more picture of the configuration into that collection.
    virtual void LoadPicture(int pictureId) = 0;
    /// The bytes of a file, its network share being connected for the time of the read.
    /// Empty on any failure, which is not reported.
    [[nodiscard]] virtual std::optional<std::string> ReadPictureFile(const QString& path) = 0;

    // Dictionaries. A row is a position among the records that pass the filter, in sort order;
    // reading one does not move the current record.

    /// Fills in one text for each column.
    [[nodiscard]] virtual Result ReadTableRow(int dictionary, int row,
                                              std::span<const ColumnSource> columns,
                                              QStringList& texts) = 0;
    [[nodiscard]] virtual Result ReadTableRowAllFields(int dictionary, int row,
                                                       QStringList& values) = 0;
    /// Runs the table's row-drawing list at once; it may change all three. May run a loop.
    virtual void FireRowDrawEvent(CComponent& table, int row, CStringListValue& displayValues,
                                  CStringArrayValue& recordValues, CTableStyle& style) = 0;
    /// A row of a drop-down list, or the words that say why it has no value. Empty after a failure
    /// that has been shown in an error box. May run a loop.
    [[nodiscard]] virtual std::optional<QString> GetFieldValueForControl(int dictionary, int field,
                                                                         int row) = 0;
    /// A script has forbidden refreshing: open drop-down lists show blank rows.
    [[nodiscard]] virtual bool IsRefreshSuppressed() = 0;

    // Monitors, read by a status bar when it is told of a change

    /// 0 no link, 1 connecting, 2 connected.
    [[nodiscard]] virtual int GetMonitoredExchangeState() = 0;
    /// For each polled server, whether it answers.
    [[nodiscard]] virtual std::vector<bool> GetServerStates() = 0;
    [[nodiscard]] virtual BatteryReading GetBattery() = 0;
};

} // namespace ks
