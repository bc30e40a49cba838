// For tests of the tutorial's speech bubbles: the game room of the game's own data file, run headless with the game
// ready (GState 1), and a tutorial controller (ObjGameTrain) off the board as the instance that sets bubbles up.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_code.h"
#include "core/instance.h"
#include "core/instance_id_map.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/testing/game_room.h"
#include "game/testing/room_instances.h"
#include "game/tutorial/bubble_setup.h"
#include "game/units/unit_member.h"
#include "game_asset_indices.h"

namespace game_testing {

class BubbleRoomTest : public GameRoomTest {
protected:
    // Where the level builder puts the tutorial controller.
    static constexpr double kTrainerPosition = -100;

    void SetUp() override {
        GameRoomTest::SetUp();
        if (HasFatalFailure()) return;
        SetGlobal(var::GState, 1);
        SetGlobal(var::TrainEventIndex, 0);
        SetGlobal(var::BubbleBoxInst, -4);
        trainer = CreateInstance(controller, objects::ObjGameTrain, kTrainerPosition, kTrainerPosition);
        ASSERT_NE(trainer, nullptr);
    }

    // SetupBubbleBox called by the tutorial controller; answers the bubble it stored in BubbleBoxInst (null when
    // there is none).
    CInstance* Setup(double life, double fill, double topX, double topY, bool interruptable, const std::string& text,
                     double target = -4, double targetX = 0, double targetY = 0) {
        kzl::Scope s(trainer, trainer, "test");
        kzl::CallScript(s, kzl_Script_SetupBubbleBox, life, fill, topX, topY, interruptable, text.c_str(), target,
                        targetX, targetY);
        const double shown = Global(var::BubbleBoxInst).Real();
        return Exists(shown) ? Instance_FindById(static_cast<int32_t>(shown)) : nullptr;
    }

    static kzl::Value Of(CInstance* instance, var::Slot slot) { return kzl::Value(kzl::Slot(instance, slot)); }
    static double Number(CInstance* instance, var::Slot slot) { return Of(instance, slot).Real(); }
    static double Number(CInstance* instance, const VariableRecord& variable, int32_t index = ARRAY_INDEX_NONE) {
        kzl::Scope s(instance, instance, "test");
        return s.Var(variable, index).Real();
    }
    static void Set(CInstance* instance, const VariableRecord& variable, double value) {
        kzl::Scope s(instance, instance, "test");
        s.SetVar(variable, value);
    }
    // The one live close button, or null when there is none (with a failure when there are more).
    CInstance* CloseButton() {
        EXPECT_LE(Count(objects::ObjBubbleClose), 1);
        kzl::Scope s(controller, controller, "test");
        const double id = fn::instance_find(s, objects::ObjBubbleClose, 0).Real();
        return Exists(id) ? Instance_FindById(static_cast<int32_t>(id)) : nullptr;
    }
    bool Exists(double id) {
        kzl::Scope s(controller, controller, "test");
        return static_cast<bool>(fn::instance_exists(s, id));
    }
    // The live instances of the object (not those destroyed in this step).
    double Count(int object) {
        kzl::Scope s(controller, controller, "test");
        return fn::instance_number(s, object).Real();
    }

    CInstance* trainer = nullptr;
};

}  // namespace game_testing
