// For tests of the screens' controllers outside a run: the game-code fixture with its stood-in clock, a world of
// every object up to the title screen's in a 1024 x 600 room at speed 50, every room there (room_exists answers 1,
// so the navigation requests the room), the first audio group's load progress set by the test, and sprites 400
// pixels wide and 100 high.
#pragma once

#include "core/game_code.h"
#include "core/tagged_value.h"
#include "core/testing/instance_world.h"
#include "game/game_variables.h"
#include "game/testing/game_code_fixture.h"
#include "game/testing/replaced_builtins.h"
#include "game/testing/room_builtin_variables.h"
#include "game_asset_indices.h"

namespace game_testing {

class ScreenControllerTest : public GameCodeTest {
protected:
    static constexpr double kSpriteWidth = 400;
    static constexpr double kSpriteHeight = 100;

    void SetUp() override {
        GameCodeTest::SetUp();
        while (world.AddObject() < objects::ObjRoomTitle) {
        }
        world.Room().speed = 50;
        world.Room().width = 1024;
        world.Room().height = 600;
        GroupProgress() = 0;
        machine.Replace("room_exists", [](TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
            Value_InitReal(&result, 1);
        });
        machine.Replace("audio_group_load_progress", [](TaggedValue& result, CInstance*, CInstance*, int,
                                                        TaggedValue*) { Value_InitReal(&result, GroupProgress()); });
        machine.Replace("sprite_get_width", [](TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
            Value_InitReal(&result, kSpriteWidth);
        });
        machine.Replace("sprite_get_height", [](TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
            Value_InitReal(&result, kSpriteHeight);
        });
    }

    // What audio_group_load_progress answers, for any group.
    static double& GroupProgress() {
        static double progress = 0;
        return progress;
    }
    static double Get(CInstance* instance, var::Slot slot) { return kzl::Value(kzl::Slot(instance, slot)).Real(); }
    static double Get(CInstance* instance, const VariableRecord& variable) {
        kzl::Scope s(instance, instance, "test");
        return s.Var(variable).Real();
    }
    static void Set(CInstance* instance, const VariableRecord& variable, double value) {
        kzl::Scope s(instance, instance, "test");
        s.SetVar(variable, value);
    }

    RoomBuiltinVariables roomVariables;
    InstanceWorld world{var::kSlotCount};
    ReplacedBuiltins machine;
};

}  // namespace game_testing
