// For tests of game scripts that call stand-ins of scripts still to be written (the chunk capture):
// while a StandInCalls lives, each call of those stand-ins is written down with the real numbers of its arguments,
// oldest first. The recording doubles are defined in stand_in_calls.cpp and take the stand-ins' place in the test
// programs (the stand-ins are weak definitions); they answer as the stand-ins do.
#pragma once

#include <map>
#include <vector>

#include "core/code_link.h"

namespace game_testing {

class StandInCalls {
public:
    using Calls = std::vector<std::vector<double>>;

    StandInCalls();
    StandInCalls(const StandInCalls&) = delete;
    StandInCalls& operator=(const StandInCalls&) = delete;
    ~StandInCalls();

    // The calls of one stand-in, such as kzl_Script_RoomChunkRead.
    const Calls& Of(CompiledScript standIn) const;
    // The first argument of each of its calls.
    std::vector<double> FirstArguments(CompiledScript standIn) const;
    void Clear() { m_calls.clear(); }

    // Writes down one call, when a StandInCalls lives (the doubles call it).
    static void Keep(CompiledScript standIn, int argc, TaggedValue** args);

private:
    std::map<CompiledScript, Calls> m_calls;
};

}  // namespace game_testing
