#include "script/config/form_tags.h"

#include "forms/model/component.h"
#include "forms/model/form.h"
#include "script/config/config_stream.h"

#include <algorithm>
#include <bit>
#include <type_traits>
#include <utility>
#include <variant>

namespace ks {
namespace {

constexpr size_t kWordSize = 4;

CTableColumn ReadColumn(CConfigStream& stream) {
    CTableColumn column;
    column.name = stream.ReadString();
    column.title = stream.ReadString();
    column.field = stream.ReadInt();
    column.placement = static_cast<int>(stream.ReadUnsigned() + 1);
    column.bodyHeight = stream.ReadInt();
    column.headerHeight = stream.ReadInt();
    column.width = stream.ReadInt();
    column.resizable = !stream.ReadBool();
    column.drawRightBorder = stream.ReadBool();
    column.drawBottomBorder = stream.ReadBool();
    column.borderColor = stream.ReadColor();
    column.bodyBackColor = stream.ReadColor();
    column.headerBackColor = stream.ReadColor();
    column.bodyStyle = stream.ReadTextStyle();
    column.headerStyle = stream.ReadTextStyle();
    column.alignment = stream.ReadUnsigned();
    column.format = stream.ReadString();
    return column;
}

void ReadColumns(CConfigStream& stream, ComponentProperties& component) {
    while (stream.Ok() && !stream.Accept(CONFIG_TAG_END))
        component.tableModel.AddColumn(ReadColumn(stream));
}

void ReadIndicatorDetails(CConfigStream& stream, PercentIndicator& percent) {
    percent.dotSize = stream.ReadInt();
    percent.barColor = stream.ReadColor();
    percent.borderColor = stream.ReadColor();
    percent.emptyColor = stream.ReadColor();
    percent.dotColor = stream.ReadColor();
}

void ReadIndicatorDetails(CConfigStream& stream, LampIndicator& lamp) {
    lamp.transparentColor = stream.ReadColor();
    lamp.greyPicture = stream.ReadInt();
    lamp.greenPicture = stream.ReadInt();
    lamp.redPicture = stream.ReadInt();
}

void ReadIndicatorDetails(CConfigStream& stream, ClockIndicator& clock) {
    clock.format.style = static_cast<DateStyle>(stream.ReadInt());
    clock.format.dateSeparator = stream.ReadString();
    clock.format.timeSeparator = stream.ReadString();
}

void ReadIndicatorDetails(CConfigStream& stream, CounterIndicator& counter) {
    counter.transparentColor = stream.ReadColor();
    counter.greenPicture = stream.ReadInt();
    counter.redPicture = stream.ReadInt();
    counter.yellowPicture = stream.ReadInt();
}

void ReadIndicators(CConfigStream& stream, ComponentProperties& component) {
    stream.ReadList([&] {
        // An unknown kind has no record.
        std::optional<Indicator> indicator = CreateIndicator(stream.ReadInt());
        if (!indicator)
            return;
        indicator->backColor = stream.ReadColor();
        indicator->width = stream.ReadInt();
        indicator->textStyle = stream.ReadTextStyle();
        std::visit([&](auto& kind) { ReadIndicatorDetails(stream, kind); }, indicator->kind);
        component.indicators.push_back(std::move(*indicator));
    });
}

void ReadHidden(CConfigStream& stream, ComponentProperties& component) {
    component.visible = static_cast<uint8_t>(stream.ReadInt()) == 0;
}

void ReadDefaultDateTime(CConfigStream& stream, ComponentProperties& component) {
    const uint64_t low = stream.ReadUnsigned();
    const uint64_t high = stream.ReadUnsigned();
    component.defaultDateTime = std::bit_cast<double>(high << 32 | low);
}

// The forms that a payload can take, each reading into the member that it is given.

/// One word, of which only the bits that fit `Stored` count.
template <auto member, typename Stored = int32_t>
constexpr auto kNumber = [](CConfigStream& stream, auto& record) {
    using Member = std::remove_reference_t<decltype(record.*member)>;
    record.*member = static_cast<Member>(static_cast<Stored>(stream.ReadInt()));
};

template <auto member>
constexpr auto kString =
    [](CConfigStream& stream, auto& record) { record.*member = stream.ReadString(); };

template <auto member>
constexpr auto kColor =
    [](CConfigStream& stream, auto& record) { record.*member = stream.ReadColor(); };

template <auto member>
constexpr auto kTextStyle =
    [](CConfigStream& stream, auto& record) { record.*member = stream.ReadTextStyle(); };

template <size_t bytes>
constexpr auto kUnused = [](CConfigStream& stream, auto&) { stream.Skip(bytes); };

template <typename Record>
struct PropertyTag {
    int tag;
    void (*read)(CConfigStream&, Record&);
};

using F = FormProperties;
constexpr PropertyTag<F> kFormTags[] = {
    {OBJECT_TAG_RESERVED_BLOCK, kUnused<kReservedBlockSize>},
    {10002, kString<&F::caption>},
    {11001, kNumber<&F::id>},
    {11002, kNumber<&F::clearOnOpen>},
    {11003, kNumber<&F::keepExchangeLink>},
    {11004, kNumber<&F::isStartForm>},
    {11005, kNumber<&F::initialFocus>},
    {11006, kString<&F::password>},
    {11009, kNumber<&F::captionHeight>},
    {11010, kColor<&F::backColor>},
    {11015, kNumber<&F::scanMode>},
    {12043, kTextStyle<&F::captionStyle>},
    {12063, kString<&F::name>},
};

using C = ComponentProperties;
constexpr PropertyTag<C> kComponentTags[] = {
    {OBJECT_TAG_RESERVED_BLOCK, kUnused<0>},
    {10001, kNumber<&C::type, int8_t>},
    {10002, kString<&C::text>},
    {12001, kNumber<&C::id>},
    {12002, ReadHidden},
    {12003, kNumber<&C::left>},
    {12004, kNumber<&C::top>},
    {12005, kNumber<&C::width>},
    {12006, kNumber<&C::height>},
    {12007, kNumber<&C::dictionary>},
    {12008, kNumber<&C::dictionaryField, int16_t>},
    {12009, kNumber<&C::inputKind, uint8_t>},
    {12010, kString<&C::valueText>},
    {12011, kNumber<&C::defaultListIndex>},
    {12012, kNumber<&C::listDictionary>},
    {12013, kNumber<&C::listDisplayField>},
    {12014, kNumber<&C::listValueField>},
    {12015, kNumber<&C::listRows>},
    {12016, kNumber<&C::boundList, uint8_t>},
    {12018, ReadColumns},
    {12036, kUnused<kWordSize>},
    {12037, kNumber<&C::showHeader, uint8_t>},
    {12038, kUnused<4 * kWordSize>},
    {12039, kNumber<&C::singleLine>},
    {12040, kUnused<kWordSize>},
    {12041, kColor<&C::backColor>},
    {12042, kUnused<kWordSize>},
    {12043, kTextStyle<&C::textStyle>},
    {12044, kNumber<&C::pictureId>},
    {12045, kNumber<&C::keepProportions>},
    {12046, kNumber<&C::scalePicture>},
    {12047, kNumber<&C::transparent>},
    {12048, kColor<&C::transparentColor>},
    {12049, kNumber<&C::textAlignment>},
    {12050, kNumber<&C::pictureGap>},
    {12051, kNumber<&C::layoutKind>},
    {12052, kNumber<&C::tabStop>},
    {12053, kNumber<&C::centerOrSpin>},
    {12054, kNumber<&C::enabled>},
    {12055, kNumber<&C::defaultCheck>},
    {12056, kNumber<&C::tabIndex>},
    {12057, kString<&C::valueText>},
    {12058, ReadDefaultDateTime},
    {12059, kNumber<&C::layoutKind>},
    {12060, kNumber<&C::centerOrSpin>},
    {12061, kColor<&C::disabledTextColor>},
    {12062, kColor<&C::disabledBackColor>},
    {12063, kString<&C::name>},
    {12064, kNumber<&C::keyboardMode>},
    {12066, ReadIndicators},
    {12067, kColor<&C::frameColor>},
    {12072, kString<&C::pictureFile>},
    {12073, kNumber<&C::pictureSource>},
    {12074, kNumber<&C::fallbackPictureId>},
    {12075, kNumber<&C::captionFormat>},
};

struct EventTag {
    int tag;
    EventKind event;
};

constexpr EventTag kEventTags[] = {
    {11501, EventKind::Open},           {11502, EventKind::Close},
    {11503, EventKind::Initialize},     {11515, EventKind::KeyPress},
    {12501, EventKind::Scan},           {12502, EventKind::ScanBeforeParse},
    {12503, EventKind::ScanFailed},     {12504, EventKind::SearchSucceeded},
    {12505, EventKind::SearchFailed},   {12506, EventKind::Enter},
    {12507, EventKind::Leave},          {12508, EventKind::Change},
    {12509, EventKind::Click},          {12510, EventKind::DoubleClick},
    {12511, EventKind::RowDraw},        {12512, EventKind::ExchangeStateChanged},
    {12513, EventKind::ServersChanged}, {12514, EventKind::BatteryChanged},
};

template <typename Row, size_t size>
const Row* FindTag(const Row (&rows)[size], int tag) {
    const Row* row = std::ranges::find(rows, tag, &Row::tag);
    return row != std::end(rows) ? row : nullptr;
}

} // namespace

bool ReadProperty(CConfigStream& stream, int tag, FormProperties& form) {
    const auto* row = FindTag(kFormTags, tag);
    if (row)
        row->read(stream, form);
    return row != nullptr;
}

bool ReadProperty(CConfigStream& stream, int tag, ComponentProperties& component) {
    const auto* row = FindTag(kComponentTags, tag);
    if (row)
        row->read(stream, component);
    return row != nullptr;
}

std::optional<EventKind> EventOfTag(int tag) {
    const EventTag* row = FindTag(kEventTags, tag);
    return row ? std::optional(row->event) : std::nullopt;
}

} // namespace ks
