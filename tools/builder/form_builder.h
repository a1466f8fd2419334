#pragma once

#include "tools/builder/actions.h"
#include "tools/builder/words.h"

#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace ks::builder {

/// A column of a table: Column{.title = "Код", .field = 0, .width = 90}.
struct Column {
    enum Placement { NEW_BLOCK, NEW_LINE, SAME_LINE };

    std::string title;
    int field = 0;
    int width = 80;
    Placement placement = NEW_BLOCK;
    /// 1 centre, 2 right, 4 middle, 8 bottom, 0x10 wrap.
    uint32_t alignment = 4;
    std::string format;
    std::string name;
    int rowHeight = 20;
    int headerHeight = 20;
    bool fixed = false;
    bool rightBorder = true;
    bool bottomBorder = true;
    uint32_t borderColor = Color(0xC0C0C0);
    uint32_t rowColor = SystemColor(5);
    uint32_t headerColor = SystemColor(15);
    Font rowFont;
    Font headerFont;
};

/// What every indicator of a status bar has.
struct CellLook {
    int width = 50;
    uint32_t background = kNoColor;
    Font font;
};

struct BatteryCell {
    CellLook look;
    int dotSize = 8;
    uint32_t barColor = Color(0x80C0FF);
    uint32_t borderColor = Color(0x000000);
    uint32_t emptyColor = Color(0xFFFFFF);
    uint32_t dotColor = Color(0x00FF00);
};

struct ExchangeCell {
    CellLook look;
    uint32_t transparentColor = kNoColor;
    int greyPicture = -1;
    int greenPicture = -1;
    int redPicture = -1;
};

struct ClockCell {
    CellLook look;
    int style = 6;
    std::string dateSeparator = ".";
    std::string timeSeparator = ":";
};

struct ServersCell {
    CellLook look;
    uint32_t transparentColor = kNoColor;
    int greenPicture = -1;
    int redPicture = -1;
    int yellowPicture = -1;
};

/// The properties and action lists of a form or a component.
class CTaggedRecord {
public:
    void Set(int tag, Words payload) { m_properties[tag] = std::move(payload); }
    void AddActions(std::string_view event, const Actions& actions);
    [[nodiscard]] Words ToWords() const;

private:
    std::map<int, Words> m_properties;
    Words m_actionLists;
};

/// One component. Every call returns it, and a property that is set again is replaced.
class CComponentBuilder {
public:
    using Self = CComponentBuilder&;

    /// Any property by its tag, as docs/config-format.md lists them: Set(12050, {8}).
    Self Set(int tag, Words payload);
    /// Adds to the action list of an event, e.g. "ПриНажатии".
    Self On(std::string_view event, const Actions& actions);

    Self Name(const std::string& name) { return Set(12063, {name}); }
    Self Caption(const std::string& text) { return Set(10002, {text}); }
    Self At(int left, int top, int width, int height);
    Self Hidden() { return Set(12002, {1}); }
    Self Disabled() { return Set(12054, {0}); }
    Self TextFont(const Font& font) { return Set(12043, font.ToWords()); }
    Self Background(uint32_t color) { return Set(12041, {color}); }
    Self DisabledColors(uint32_t text, uint32_t back) {
        return Set(12061, {text}).Set(12062, {back});
    }
    Self Multiline() { return Set(12039, {0}); }
    /// Of a label.
    Self Centered() { return Set(12049, {1}); }
    Self RightAligned() { return Set(12049, {2}); }

    /// -1 takes it out of the tab order.
    Self TabIndex(int index) { return Set(12056, {index}); }
    Self NoTabStop() { return Set(12052, {0}); }
    /// The soft keyboard while it has the focus: 1 always, 2 never.
    Self KeyboardMode(int mode) { return Set(12064, {mode}); }

    /// Where its value comes from.
    Self KeyboardOnly() { return Set(12009, {0}); }
    Self ScanOnly() { return Set(12009, {1}); }
    Self ScanOrKeyboard() { return Set(12009, {2}); }
    Self ReadOnly() { return Set(12009, {3}); }
    Self Password() { return Set(12009, {4}); }

    /// The field that it shows and that record commands take from it.
    Self Bind(int dictionary, int field) { return Set(12007, {dictionary}).Set(12008, {field}); }

    /// What clearing the form puts into an edit, a list, a check box or a date.
    Self DefaultText(const std::string& text) { return Set(12010, {text}); }
    Self DefaultIndex(int index) { return Set(12011, {index}); }
    Self Checked() { return Set(12055, {1}); }
    /// Days since 30 December 1899.
    Self DefaultDate(double days);

    /// A drop-down list's items; without a value field its value is the text shown.
    Self Items(int dictionary, int shownField, int valueField = -1);
    Self DropDownRows(int rows) { return Set(12015, {rows}); }

    Self Columns(const std::vector<Column>& columns);
    Self NoHeader() { return Set(12037, {0}); }

    Self TimeOnly() { return Set(12059, {1}); }
    /// Such as "dd.mm.yyyy HH:MM".
    Self DateFormat(const std::string& format) { return Set(12059, {2}).Set(12057, {format}); }

    Self PictureId(int id) { return Set(12044, {id}); }
    Self PictureFile(const std::string& path, int fallbackId = -1);
    Self Scaled(bool keepProportions = true) {
        return Set(12046, {1}).Set(12045, {keepProportions});
    }
    Self TransparentColor(uint32_t color) { return Set(12047, {1}).Set(12048, {color}); }

    /// Appends an indicator to a status bar.
    Self Add(const BatteryCell& indicator);
    Self Add(const ExchangeCell& indicator);
    Self Add(const ClockCell& indicator);
    Self Add(const ServersCell& indicator);

    [[nodiscard]] Words ToWords() const { return m_record.ToWords(); }

private:
    Self AddIndicator(int kind, const CellLook& look, const Words& details);

    CTaggedRecord m_record;
    int m_indicatorCount = 0;
    Words m_indicators;
};

/// One form. Until they are placed with At, its components are stacked from the top of a screen
/// 240 pixels wide; those that take input join the tab order as they are added.
class CFormBuilder {
public:
    using Self = CFormBuilder&;

    CFormBuilder(int id, const std::string& caption);

    /// Any property by its tag, as docs/config-format.md lists them.
    Self Set(int tag, Words payload);
    /// Adds to the action list of an event, e.g. "ПриОткрытии".
    Self On(std::string_view event, const Actions& actions);

    /// The caption is the name until this gives it another.
    Self Name(const std::string& name) { return Set(12063, {name}); }
    Self Password(const std::string& password) { return Set(11006, {password}); }
    Self ClearOnOpen() { return Set(11002, {1}); }
    Self KeepExchangeLink() { return Set(11003, {1}); }
    Self Focus(int component) { return Set(11005, {component}); }
    /// The scanner is on whichever component has the focus.
    Self ScanAnywhere() { return Set(11015, {0}); }
    Self Background(uint32_t color) { return Set(11010, {color}); }
    Self CaptionFont(const Font& font) { return Set(12043, font.ToWords()); }
    Self CaptionHeight(int height) { return Set(11009, {height}); }

    /// The references stay valid as more components are added.
    CComponentBuilder& Label(int id, const std::string& text);
    /// Takes scans and typing.
    CComponentBuilder& Edit(int id);
    CComponentBuilder& Button(int id, const std::string& caption);
    /// Not bound to a dictionary until it gets its Items.
    CComponentBuilder& List(int id);
    CComponentBuilder& Table(int id, int dictionary, const std::vector<Column>& columns);
    CComponentBuilder& CheckBox(int id, const std::string& caption);
    CComponentBuilder& Picture(int id, int pictureId = -1);
    CComponentBuilder& DateTime(int id);
    CComponentBuilder& StatusBar(int id);
    /// Has nothing but its type code and its id.
    CComponentBuilder& Bare(int id, int type);

    [[nodiscard]] int GetId() const { return m_id; }
    /// Its tags, without those that open and close the form.
    [[nodiscard]] Words ToWords() const;

private:
    CComponentBuilder& Stacked(int id, int type, int height);
    CComponentBuilder& Input(int id, int type, int height);

    int m_id;
    int m_nextTop = 24;
    int m_nextTabIndex = 0;
    CTaggedRecord m_record;
    std::deque<CComponentBuilder> m_components;
};

} // namespace ks::builder
