#include "tools/builder/form_builder.h"

#include "tools/builder/tags.h"
#include "tools/builder/vocabulary.h"

#include <bit>

namespace ks::builder {
namespace {

constexpr int TYPE_LABEL = 0;
constexpr int TYPE_EDIT = 1;
constexpr int TYPE_BUTTON = 2;
constexpr int TYPE_LIST = 3;
constexpr int TYPE_TABLE = 4;
constexpr int TYPE_CHECK_BOX = 5;
constexpr int TYPE_PICTURE = 7;
constexpr int TYPE_DATE_TIME = 9;
constexpr int TYPE_STATUS_BAR = 10;

constexpr int INDICATOR_BATTERY = 1;
constexpr int INDICATOR_EXCHANGE = 2;
constexpr int INDICATOR_CLOCK = 3;
constexpr int INDICATOR_SERVERS = 4;

constexpr int kScreenWidth = 240;
constexpr int kGap = 4;
constexpr int kRowHeight = 22;
constexpr int kTableHeight = 120;
constexpr int kPictureHeight = 48;
constexpr uint32_t kWindowColor = SystemColor(5);
constexpr uint32_t kCaptionTextColor = SystemColor(9);

} // namespace

void CTaggedRecord::AddActions(std::string_view event, const Actions& actions) {
    m_actionLists.emplace_back(vocabulary::FindEvent(event).tag);
    for (const Action& action : actions)
        Append(m_actionLists, action.words);
    m_actionLists.emplace_back(tags::END);
}

Words CTaggedRecord::ToWords() const {
    Words words;
    for (const auto& [tag, payload] : m_properties) {
        words.emplace_back(tag);
        Append(words, payload);
    }
    Append(words, m_actionLists);
    return words;
}

CComponentBuilder& CComponentBuilder::Set(int tag, Words payload) {
    m_record.Set(tag, std::move(payload));
    return *this;
}

CComponentBuilder& CComponentBuilder::On(std::string_view event, const Actions& actions) {
    m_record.AddActions(event, actions);
    return *this;
}

CComponentBuilder& CComponentBuilder::At(int left, int top, int width, int height) {
    return Set(12003, {left}).Set(12004, {top}).Set(12005, {width}).Set(12006, {height});
}

CComponentBuilder& CComponentBuilder::DefaultDate(double days) {
    const auto bits = std::bit_cast<uint64_t>(days);
    return Set(12058, {bits & 0xFFFFFFFF, bits >> 32});
}

CComponentBuilder& CComponentBuilder::Items(int dictionary, int shownField, int valueField) {
    return Set(12016, {1})
        .Set(12012, {dictionary})
        .Set(12013, {shownField})
        .Set(12014, {valueField});
}

CComponentBuilder& CComponentBuilder::Columns(const std::vector<Column>& columns) {
    Words words;
    for (const Column& column : columns) {
        Append(words,
               {column.name, column.title, column.field, column.placement, column.rowHeight,
                column.headerHeight, column.width, column.fixed, column.rightBorder,
                column.bottomBorder, column.borderColor, column.rowColor, column.headerColor});
        Append(words, column.rowFont.ToWords());
        Append(words, column.headerFont.ToWords());
        Append(words, {column.alignment, column.format});
    }
    words.emplace_back(tags::END);
    return Set(12018, words);
}

CComponentBuilder& CComponentBuilder::PictureFile(const std::string& path, int fallbackId) {
    return Set(12073, {1}).Set(12072, {path}).Set(12074, {fallbackId});
}

CComponentBuilder& CComponentBuilder::Add(const BatteryCell& indicator) {
    return AddIndicator(INDICATOR_BATTERY, indicator.look,
                        {indicator.dotSize, indicator.barColor, indicator.borderColor,
                         indicator.emptyColor, indicator.dotColor});
}

CComponentBuilder& CComponentBuilder::Add(const ExchangeCell& indicator) {
    return AddIndicator(INDICATOR_EXCHANGE, indicator.look,
                        {indicator.transparentColor, indicator.greyPicture, indicator.greenPicture,
                         indicator.redPicture});
}

CComponentBuilder& CComponentBuilder::Add(const ClockCell& indicator) {
    return AddIndicator(INDICATOR_CLOCK, indicator.look,
                        {indicator.style, indicator.dateSeparator, indicator.timeSeparator});
}

CComponentBuilder& CComponentBuilder::Add(const ServersCell& indicator) {
    return AddIndicator(INDICATOR_SERVERS, indicator.look,
                        {indicator.transparentColor, indicator.greenPicture, indicator.redPicture,
                         indicator.yellowPicture});
}

CComponentBuilder& CComponentBuilder::AddIndicator(int kind, const CellLook& look,
                                                   const Words& details) {
    Append(m_indicators, {kind, look.background, look.width});
    Append(m_indicators, look.font.ToWords());
    Append(m_indicators, details);
    Words list{++m_indicatorCount};
    Append(list, m_indicators);
    return Set(12066, list);
}

CFormBuilder::CFormBuilder(int id, const std::string& caption) : m_id(id) {
    Set(11001, {id}).Set(10002, {caption}).Name(caption).Focus(-1);
    CaptionFont({.bold = true, .color = kCaptionTextColor});
}

CFormBuilder& CFormBuilder::Set(int tag, Words payload) {
    m_record.Set(tag, std::move(payload));
    return *this;
}

CFormBuilder& CFormBuilder::On(std::string_view event, const Actions& actions) {
    m_record.AddActions(event, actions);
    return *this;
}

CComponentBuilder& CFormBuilder::Label(int id, const std::string& text) {
    return Stacked(id, TYPE_LABEL, kRowHeight).Caption(text).Background(kNoColor);
}

CComponentBuilder& CFormBuilder::Edit(int id) {
    return Input(id, TYPE_EDIT, kRowHeight).ScanOrKeyboard().Background(kWindowColor);
}

CComponentBuilder& CFormBuilder::Button(int id, const std::string& caption) {
    return Input(id, TYPE_BUTTON, kRowHeight).Caption(caption);
}

CComponentBuilder& CFormBuilder::List(int id) {
    CComponentBuilder& list = Input(id, TYPE_LIST, kRowHeight).Set(12016, {0}).DropDownRows(5);
    return list.KeyboardOnly().Background(kWindowColor);
}

CComponentBuilder& CFormBuilder::Table(int id, int dictionary, const std::vector<Column>& columns) {
    CComponentBuilder& table = Input(id, TYPE_TABLE, kTableHeight).Bind(dictionary, -1);
    return table.Set(12037, {1}).Columns(columns).Background(kWindowColor);
}

CComponentBuilder& CFormBuilder::CheckBox(int id, const std::string& caption) {
    return Input(id, TYPE_CHECK_BOX, kRowHeight).Caption(caption).KeyboardOnly();
}

CComponentBuilder& CFormBuilder::Picture(int id, int pictureId) {
    return Stacked(id, TYPE_PICTURE, kPictureHeight).PictureId(pictureId);
}

CComponentBuilder& CFormBuilder::DateTime(int id) {
    return Input(id, TYPE_DATE_TIME, kRowHeight).KeyboardOnly().Background(kWindowColor);
}

CComponentBuilder& CFormBuilder::StatusBar(int id) {
    return Stacked(id, TYPE_STATUS_BAR, kRowHeight);
}

CComponentBuilder& CFormBuilder::Bare(int id, int type) {
    return m_components.emplace_back().Set(10001, {type}).Set(12001, {id});
}

CComponentBuilder& CFormBuilder::Stacked(int id, int type, int height) {
    const int top = std::exchange(m_nextTop, m_nextTop + height + kGap);
    return Bare(id, type).At(kGap, top, kScreenWidth - 2 * kGap, height).TextFont({});
}

CComponentBuilder& CFormBuilder::Input(int id, int type, int height) {
    return Stacked(id, type, height).TabIndex(m_nextTabIndex++);
}

Words CFormBuilder::ToWords() const {
    Words words = m_record.ToWords();
    for (const CComponentBuilder& component : m_components) {
        words.emplace_back(tags::COMPONENT);
        Append(words, component.ToWords());
        words.emplace_back(tags::END);
    }
    return words;
}

} // namespace ks::builder
