// For headless games whose controller starts work on a worker in its Create event (code record 0) and logs the
// asynchronous event that reports it (code record 1); a Step event (code record 2) where the test asks for one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "shell/testing/frames_until.h"
#include "shell/testing/runner_harness.h"
#include "shell/testing/test_game.h"
#include "world/object.h"
#include "world/run_state.h"

// One room holding one controller with a Create event and the asynchronous event of the subtype, and a Step event
// when withStep is set.
inline std::vector<uint8_t> TestGame_AsyncControllerGame(int32_t asyncSubtype, bool withStep = false) {
    TestGame game;
    game.header.roomOrder = {0};
    datafile::ObjectDefinition controller;
    controller.name = "ObjController";
    controller.events = {{EVENT_CREATE, 0, 0}, {EVENT_OTHER, asyncSubtype, 1}};
    if (withStep) controller.events.push_back({EVENT_STEP, 0, 2});
    game.objects = {controller};
    game.rooms = {TestRoom("room0", {0}, 100001)};
    return game.Build();
}

// Runs frames until the log holds the lines. The worker answers whenever its thread gets a turn, however many frames
// that takes, so only the guard against a hang bounds the wait; false when it ran out, or the game ended, first.
inline bool TestGame_RunUntilLogged(RunnerHarness& harness, size_t lines) {
    return RunFramesUntil(harness, [&] { return EventLog.size() >= lines; });
}
