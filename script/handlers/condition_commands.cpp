// Если and ЕслиЗначение, with the commands that split and close them.

#include "shell/runtime_view.h"

#include "base/date_time.h"
#include "base/numbers.h"
#include "script/handlers/command_call.h"
#include "script/model/block_matcher.h"
#include "shell/user_log.h"

#include <bit>
#include <compare>
#include <optional>

namespace ks {
namespace {

enum class Comparison { GreaterOrEqual, LessOrEqual, Greater, Less, Equal, NotEqual, CommonBits };
enum class DataType { Integer, Real, Text, DateTime };

/// How two values of one type stand to each other.
struct Relation {
    std::partial_ordering order = std::partial_ordering::equivalent;
    bool commonBits = false;
};

Relation Relate(int32_t x, int32_t y) {
    return {x <=> y, (x & y) != 0};
}

Relation Relate(double x, double y) {
    return {x <=> y, (std::bit_cast<uint64_t>(x) & std::bit_cast<uint64_t>(y)) != 0};
}

Relation Relate(DataType type, const QString& x, const QString& y) {
    switch (type) {
    case DataType::Integer: return Relate(ParseLowInt32(x), ParseLowInt32(y));
    case DataType::Real: return Relate(ParseDouble(x), ParseDouble(y));
    case DataType::Text: return {x.compare(y) <=> 0};
    case DataType::DateTime: return Relate(ParseDateValue(x), ParseDateValue(y));
    }
    return {};
}

/// Empty for an unknown comparison.
std::optional<bool> Holds(Comparison comparison, Relation relation) {
    switch (comparison) {
    case Comparison::GreaterOrEqual: return std::is_gteq(relation.order);
    case Comparison::LessOrEqual: return std::is_lteq(relation.order);
    case Comparison::Greater: return std::is_gt(relation.order);
    case Comparison::Less: return std::is_lt(relation.order);
    case Comparison::Equal: return std::is_eq(relation.order);
    case Comparison::NotEqual: return std::is_neq(relation.order);
    case Comparison::CommonBits: return relation.commonBits;
    }
    return std::nullopt;
}

void OpenBlock(const CCommandCall& call, BlockKind kind) {
    call.Context().blocks.Push({kind, call.Context().programCounter});
    if (CUserLog* log = call.Log())
        log->Indent();
}

/// The command that `find` finds from here runs next; without one the list ends.
void SkipTo(const CCommandCall& call, std::optional<int> (*find)(const CEventHandler&, int)) {
    CExecContext& context = call.Context();
    const std::optional<int> target = find(context.handler, context.programCounter);
    context.programCounter = target.value_or(context.handler.GetCommandCount()) - 1;
}

} // namespace

bool CRuntimeView::CmdIf(CCommandCall& call) {
    enum { kComparison, kDataType, kX, kY };
    QString x;
    QString y;
    if (!call.Read(kX, x) || !call.Read(kY, y))
        return false;
    const std::optional<bool> holds =
        Holds(call.Choice<Comparison>(kComparison), Relate(call.Choice<DataType>(kDataType), x, y));
    if (!holds)
        return call.Fail(RESULT_INVALID_OPERATION_TYPE);

    if (*holds) {
        call.LogLine(u"****Выбрана ветка Если****");
        OpenBlock(call, BlockKind::IfTaken);
    } else {
        call.LogLine(u"****Выбрана ветка Иначе****");
        OpenBlock(call, BlockKind::IfNotTaken);
        SkipTo(call, FindElse);
    }
    return true;
}

bool CRuntimeView::CmdElse(CCommandCall& call) {
    using enum BlockKind;
    const CBlockFrame* block = call.Context().blocks.UnwindTo({IfTaken, Case, IfNotTaken, Switch});
    if (block && (block->kind == IfTaken || block->kind == Case))
        SkipTo(call, FindEndIf);
    return true;
}

bool CRuntimeView::CmdEndIf(CCommandCall& call) {
    using enum BlockKind;
    CBlockStack& blocks = call.Context().blocks;
    // A case without КонецРавно closes together with its switch.
    if (blocks.IsTopOneOf({Case}))
        blocks.Pop();
    if (blocks.IsTopOneOf({IfTaken, IfNotTaken, Switch}))
        blocks.Pop();
    return true;
}

bool CRuntimeView::CmdSwitch(CCommandCall& call) {
    OpenBlock(call, BlockKind::Switch);
    SkipTo(call, FindNextCase);
    return true;
}

bool CRuntimeView::CmdCase(CCommandCall& call) {
    // Inside an entered case this does nothing, which is how cases fall through.
    CBlockStack& blocks = call.Context().blocks;
    if (!blocks.IsTopOneOf({BlockKind::Switch}))
        return true;

    int value = 0;
    int label = 0;
    if (!call.CommandAt(blocks.Top()->startPosition).Read(0, value) || !call.Read(0, label))
        return false;
    if (value == label) {
        call.LogLine(u"Входим в Равно");
        OpenBlock(call, BlockKind::Case);
    } else {
        call.LogLine(u"Не входим в Равно");
        SkipTo(call, FindNextCase);
    }
    return true;
}

bool CRuntimeView::CmdEndCase(CCommandCall& call) {
    if (call.Context().blocks.IsTopOneOf({BlockKind::Case})) {
        call.Context().blocks.Pop();
        SkipTo(call, FindEndIf);
    }
    return true;
}

} // namespace ks
