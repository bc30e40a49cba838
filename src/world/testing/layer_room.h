// For tests of the layer built-ins: layer mode on, the layer and camera groups registered once, an event world
// whose room is the current room, and the run-wide layer state put back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <span>
#include <string>

#include "core/game_data_flags.h"
#include "core/runtime_error.h"
#include "core/shared_string.h"
#include "core/testing/builtin_calls.h"
#include "shell/builtins_registration.h"
#include "world/layer.h"
#include "world/room.h"
#include "world/testing/event_world.h"

class LayerRoomTest : public ::testing::Test {
protected:
    explicit LayerRoomTest(std::span<const CompiledFunction> functions = {}) : world(functions) {}

    void SetUp() override {
        core_testing::RegisterOnce("layer_get_id", Room_Layers_Register);
        core_testing::RegisterOnce("camera_create", Camera_Register);
        LayerModeEnabled = true;
        Layer_InitPools();
        Layer_HighestDataLayerId = 0;
        Layer_LastRuntimeLayerId = 0;
        TargetRoom = -1;
        ForcedDrawDepth = ForcedDrawDepthRecord{};
        TilemapGlobalMask = 0x7FFFFFFF;
        ForgetLastError();
    }
    void TearDown() override {
        Layer_FreeAllLayers(&world.Room());
        TargetRoom = -1;
        ForcedDrawDepth = ForcedDrawDepthRecord{};
        LayerModeEnabled = false;
        ForgetLastError();
    }

    CRoom& Room() { return world.Room(); }

    static core_testing::Result Call(const char* name, std::initializer_list<core_testing::Arg> args = {},
                                     CInstance* self = nullptr) {
        return core_testing::CallByName<core_testing::Result>(name, core_testing::ValuesOf(args), self);
    }
    // The real a built-in answers (NaN, with a failure, for any other kind).
    static double Real(const char* name, std::initializer_list<core_testing::Arg> args = {}) {
        core_testing::Result r = Call(name, args);
        EXPECT_EQ(r.v.kind, VALUE_REAL) << name;
        return r.v.kind == VALUE_REAL ? r.v.real : std::numeric_limits<double>::quiet_NaN();
    }
    // The text of the last error shown, "" when none was.
    static std::string LastError() {
        return Error_LastText != nullptr && Error_LastText->text != nullptr ? Error_LastText->text : "";
    }
    static void ForgetLastError() {
        SharedString_Unref(Error_LastText);
        Error_LastText = nullptr;
    }

    EventWorld world;
};
