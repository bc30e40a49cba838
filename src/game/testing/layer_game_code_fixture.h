// For tests of game scripts that work on the current room's layers: the game-code fixture with layer mode on and
// a running room (its instances made as the room makes them), emptied of its layers afterwards.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>

#include "core/game_data_flags.h"
#include "core/testing/builtin_calls.h"
#include "core/testing/instance_world.h"
#include "game/game_variables.h"
#include "game/testing/game_code_fixture.h"
#include "world/layer.h"
#include "world/room.h"

namespace game_testing {

class LayerGameCodeTest : public GameCodeTest {
protected:
    void SetUp() override {
        GameCodeTest::SetUp();
        LayerModeEnabled = true;
        Layer_InitPools();
        Layer_HighestDataLayerId = 0;
        Layer_LastRuntimeLayerId = 0;
    }
    void TearDown() override {
        Layer_FreeAllLayers(&world.Room());
        LayerModeEnabled = false;
        GameCodeTest::TearDown();
    }

    CRoom& Room() { return world.Room(); }

    // A built-in's answer, called as game code calls it.
    static kzl::Value Builtin(const char* name, std::initializer_list<core_testing::Arg> args = {}) {
        const core_testing::Result r = core_testing::Call(name, args);
        return kzl::Value(&r.v);
    }

    InstanceWorld world{var::kSlotCount};
};

}  // namespace game_testing
