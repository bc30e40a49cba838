// A small running game for the readers that need one (a whole-game save is refused unless its globals match the
// running game's): one object, one room holding two of its instances, two global variables. Built by the
// data-file writer and run in-process on SDL's offscreen video driver, once per process.
#pragma once

#include <cstdint>
#include <vector>

#include "core/runner_globals.h"
#include "shell/testing/runner_harness.h"
#include "shell/testing/test_game.h"

namespace fuzz {

inline void SmallGameLink(CompiledCodeLink* link) {
    static VariableRecord* noVariables[] = {nullptr};
    *link = CompiledCodeLink{nullptr, 0, 2, 1, 0, noVariables, kzl::BuiltinSlots(), nullptr, &ScriptTraceHead};
}

inline std::vector<uint8_t> SmallGame() {
    TestGame game;
    game.header.gameId = 7;
    datafile::ObjectDefinition walker;
    walker.name = "ObjWalker";
    game.objects = {walker};
    datafile::RoomInfo room = TestRoom("room0", {0, 0}, 100001);
    room.instances[1].x = 24;
    room.instances[1].y = 8;
    game.rooms = {room};
    game.header.roomOrder = {0};
    return game.Build();
}

// The game, started and one frame in; runtime errors are caught from then on.
inline RunnerHarness& SmallGameRunning() {
    static RunnerHarness harness(SmallGame(), SmallGameLink);
    static const bool stepped = [] {
        harness.RunFrames(1);
        runner::CatchingErrors = true;
        return true;
    }();
    (void)stepped;
    return harness;
}

}  // namespace fuzz
