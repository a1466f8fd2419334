#include "script/model/block_matcher.h"

#include <algorithm>
#include <initializer_list>

namespace ks {
namespace {

using CommandIds = std::initializer_list<CommandId>;

bool Contains(CommandIds ids, CommandId id) {
    return std::ranges::find(ids, id) != ids.end();
}

/// The first of the block's own middles, or its closer.
std::optional<int> FindInBlock(const CEventHandler& list, int position, CommandIds openers,
                               CommandIds middles, CommandId closer) {
    int nesting = 0;
    while (const CCommand* command = list.GetCommand(++position)) {
        const CommandId id = command->GetId();
        if (nesting == 0 && (id == closer || Contains(middles, id)))
            return position;
        if (id == closer)
            --nesting;
        else if (Contains(openers, id))
            ++nesting;
    }
    return std::nullopt;
}

std::optional<int> FindInCondition(const CEventHandler& list, int position, CommandIds middles) {
    return FindInBlock(list, position, {COMMAND_IF, COMMAND_SWITCH}, middles, COMMAND_END_IF);
}

} // namespace

std::optional<int> FindLoopEnd(const CEventHandler& list, int position) {
    return FindInBlock(list, position, {COMMAND_LOOP}, {}, COMMAND_END_LOOP);
}

std::optional<int> FindEndIf(const CEventHandler& list, int position) {
    return FindInCondition(list, position, {});
}

std::optional<int> FindElse(const CEventHandler& list, int position) {
    return FindInCondition(list, position, {COMMAND_ELSE});
}

std::optional<int> FindNextCase(const CEventHandler& list, int position) {
    return FindInCondition(list, position, {COMMAND_CASE, COMMAND_ELSE});
}

} // namespace ks
