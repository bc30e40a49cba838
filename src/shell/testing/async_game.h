// For headless games whose controller starts work on a worker in its Create event (code record 0) and logs the
// asynchronous event that reports it (code record 1).
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <vector>

#include "shell/testing/runner_harness.h"
#include "shell/testing/test_game.h"
#include "world/object.h"

// One room holding one controller with a Create event and the asynchronous event of the subtype.
inline std::vector<uint8_t> TestGame_AsyncControllerGame(int32_t asyncSubtype) {
    TestGame game;
    game.header.roomOrder = {0};
    datafile::ObjectDefinition controller;
    controller.name = "ObjController";
    controller.events = {{EVENT_CREATE, 0, 0}, {EVENT_OTHER, asyncSubtype, 1}};
    game.objects = {controller};
    game.rooms = {TestRoom("room0", {0}, 100001)};
    return game.Build();
}

// Runs frames, a few milliseconds apart, until the log holds the lines or about 500 frames have passed: the worker's
// answer takes a few seconds at most.
inline void TestGame_RunUntilLogged(RunnerHarness& harness, size_t lines) {
    for (int frame = 0; frame < 500 && EventLog.size() < lines; ++frame) {
        harness.RunFrames(1);
        timespec delay{0, 5000000};
        nanosleep(&delay, nullptr);
    }
}
