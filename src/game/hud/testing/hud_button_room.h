// For tests of the game room's HUD buttons run headless on the game's own data file: the room's one instance of a
// button object, scripts called as the main controller, view 0's properties, and scripted input (Escape tapped, a
// press of the left button at a window point, with Escape going down in the same frame when asked).
#pragma once

#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "core/game_code.h"
#include "core/instance.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/legacy/legacy_views.h"
#include "game/testing/game_room.h"
#include "game/testing/pushed_input.h"
#include "game/testing/room_instances.h"

namespace game_testing {

class HudButtonRoomTest : public GameRoomTest {
protected:
    static constexpr int kReady = 1;
    static constexpr int kPaused = 2;
    // The older interface's view properties.
    static constexpr int kViewX = 0;
    static constexpr int kViewY = 1;
    static constexpr int kViewFollowed = 9;
    // A window point away from both HUD buttons.
    static constexpr int kAwayX = 400;
    static constexpr int kAwayY = 300;

    // The room's one instance of the button object becomes button.
    void SetUpButton(int object) {
        const std::vector<CInstance*> found = InstancesOf(object);
        ASSERT_EQ(found.size(), 1u);
        button = found[0];
    }

    template <typename... A>
    kzl::Value Call(CompiledScript script, const A&... args) {
        kzl::Scope s(controller, controller, "test");
        return kzl::CallScript(s, script, args...);
    }
    bool Exists(double target) {
        kzl::Scope s(controller, controller, "test");
        return static_cast<bool>(fn::instance_exists(s, target));
    }
    kzl::Value Of(var::Slot slot) const { return kzl::Value(kzl::Slot(button, slot)); }
    double View(int code) { return Call(kzl_Script___view_get, code, 0).Real(); }

    // Escape goes down, and comes up two frames later. The run takes pushed input in a coming frame, not always the
    // next one: two frames make sure each change has been seen, in a step of its own.
    void TapEscape() {
        PushKey(true, SDLK_ESCAPE);
        harness->RunFrames(2);
        PushKey(false, SDLK_ESCAPE);
        harness->RunFrames(2);
    }
    // The pointer moves to the window point, then the left button goes down and comes up, two frames apart; with
    // escape, Escape goes down and up with the button.
    void PressAt(int x, int y, bool escape = false) {
        PushPointerTo(x, y);
        harness->RunFrames(2);
        PushButton(true, x, y);
        if (escape) PushKey(true, SDLK_ESCAPE);
        harness->RunFrames(2);
        PushButton(false, x, y);
        if (escape) PushKey(false, SDLK_ESCAPE);
        harness->RunFrames(2);
    }

    CInstance* button = nullptr;
};

}  // namespace game_testing
