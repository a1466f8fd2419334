// The commands that copy, cut and search texts, and those that reach a variable by its id.

#include "shell/runtime_view.h"

#include "script/handlers/command_call.h"

#include <algorithm>

namespace ks {
namespace {

enum class Direction { FromStart, FromEnd };

struct SplitText {
    QString block;
    QString rest;
};

/// From the end, `start` is the number of characters after the block.
SplitText CutBlock(const QString& text, Direction direction, qsizetype start, qsizetype length) {
    // What a negative start asks for before the text counts against the length.
    length = std::max<qsizetype>(length + std::min<qsizetype>(start, 0), 0);
    start = std::max<qsizetype>(start, 0);
    if (direction == Direction::FromStart || direction == Direction::FromEnd)
        length = std::clamp<qsizetype>(text.size() - start, 0, length);
    if (length == 0)
        return {.rest = text};
    if (start >= text.size())
        return {};
    if (direction == Direction::FromEnd)
        start = text.size() - start - length;
    return {text.mid(start, length), text.first(start) + text.mid(start + length)};
}

/// Passes over `offset` characters at the end that the search starts from. -1 when not found.
qsizetype FindText(QStringView text, QStringView wanted, Direction direction, qsizetype offset) {
    if (wanted.isEmpty())
        return -1;
    offset = std::clamp<qsizetype>(offset, 0, text.size());
    if (direction == Direction::FromStart)
        return text.indexOf(wanted, offset);
    const qsizetype latest = text.size() - offset - wanted.size();
    return latest < 0 ? -1 : text.lastIndexOf(wanted, latest);
}

} // namespace

bool CRuntimeView::CmdStringCopy(CCommandCall& call) {
    enum { kResult, kValue };
    QString text;
    return call.Read(kValue, text) && call.Write(kResult, text);
}

bool CRuntimeView::CmdStringSet(CCommandCall& call) {
    enum { kResult, kValue };
    return call.Write(kResult, call.Literal(kValue));
}

bool CRuntimeView::CmdStringLength(CCommandCall& call) {
    enum { kValue, kResult };
    QString text;
    return call.Read(kValue, text) && call.Write(kResult, text.size());
}

bool CRuntimeView::CmdStringSplit(CCommandCall& call) {
    enum { kValue, kDirection, kStart, kLength, kBlock, kRest };
    if (call.IsOmitted(kBlock) && call.IsOmitted(kRest))
        return call.Fail(RESULT_NO_TARGET_OBJECT);
    int start = 0;
    int length = 0;
    QString text;
    if (!call.Read(kStart, start) || !call.Read(kLength, length) || !call.Read(kValue, text))
        return false;

    const auto [block, rest] = CutBlock(text, call.Choice<Direction>(kDirection), start, length);
    call.LogValue(u"РезультатБлок", block);
    call.LogValue(u"РезультатОстальное", rest);
    return call.WriteOptional(kBlock, block) && call.WriteOptional(kRest, rest);
}

bool CRuntimeView::CmdStringFind(CCommandCall& call) {
    enum { kValue, kWanted, kDirection, kOffset, kResult };
    int offset = 0;
    QString text;
    QString wanted;
    if (!call.Read(kOffset, offset) || !call.Read(kValue, text) || !call.Read(kWanted, wanted))
        return false;

    const qsizetype position = FindText(text, wanted, call.Choice<Direction>(kDirection), offset);
    call.LogNumber(u"Индекс начала подстроки", position);
    return call.Write(kResult, position);
}

bool CRuntimeView::CmdMemoryGet(CCommandCall& call) {
    enum { kVariable, kResult };
    return call.Write(kResult, m_configuration.GetVariables().Get(call.Int(kVariable)).value);
}

bool CRuntimeView::CmdMemorySet(CCommandCall& call) {
    enum { kVariable, kValue };
    QString value;
    if (!call.Read(kValue, value))
        return false;
    m_configuration.GetVariables().Get(call.Int(kVariable)).value = value;
    return true;
}

} // namespace ks
