#pragma once

#include "script/model/event.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace ks {

enum class BlockKind {
    Loop = 1,
    Case = 2,       ///< an entered Равно
    IfTaken = 3,    ///< an Если whose condition held
    IfNotTaken = 4, ///< an Если on its way to Иначе, or past it
    Switch = 5,     ///< ЕслиЗначение
};

/// One open block of a running action list.
struct CBlockFrame {
    BlockKind kind;
    /// Of the command that opened the block.
    int startPosition;

    // Loops only. 64 bits, so that a loop may end at the limit of its 32-bit bounds.
    int64_t counter = 0;
    /// The last value of a counted loop; the number of records of a dictionary loop.
    int64_t limit = 0;
    int step = 1;
    /// The record that a dictionary loop goes back to, -1 for none.
    int savedRecord = -1;
    /// The nesting level of the user log outside the loop.
    int logIndent = 0;
};

/// The open blocks, innermost on top. A pointer to a frame lasts until the next Push or Pop.
class CBlockStack {
public:
    void Push(const CBlockFrame& frame) { m_frames.push_back(frame); }
    /// Nothing on an empty stack.
    void Pop();

    /// Null on an empty stack.
    [[nodiscard]] CBlockFrame* Top() { return m_frames.empty() ? nullptr : &m_frames.back(); }
    [[nodiscard]] bool IsTopOneOf(std::initializer_list<BlockKind> kinds) const;

    /// Drops the frames above the innermost one of these kinds and returns it; null, dropping
    /// nothing, when there is none.
    CBlockFrame* UnwindTo(std::initializer_list<BlockKind> kinds);

private:
    std::vector<CBlockFrame> m_frames;
};

/// One run of an action list, as its commands see it.
struct CExecContext {
    const CEventHandler& handler;
    /// The running command. The interpreter goes on with the one after it, so a jump sets the
    /// target less one.
    int programCounter = 0;
    CBlockStack blocks;
    /// Set by НачатьОбработкуОшибок: one later failure passes.
    bool errorToleranceArmed = false;
    /// Set by СобытиеОбработано: the event's default handling is left out.
    bool handled = false;
};

} // namespace ks
