// For tests of the still units of the board (fruit, ponds, eggs, the exit port) in the game's own data file: the
// game room with a level's biome and random percentage set, units made as the level makes them, the reports of a
// species sprite an object does not accept, and a machine on which no sprite exists, so that a creator's wish
// that is on the species' list still yields the generic sprite.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/console.h"
#include "core/game_code.h"
#include "core/instance.h"
#include "core/instance_id_map.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/testing/game_room.h"
#include "game/testing/replaced_builtins.h"
#include "game/units/unit_creation.h"
#include "shell/frame_loop.h"

namespace game_testing {

class FoodSourceRoomTest : public GameRoomTest {
protected:
    // Frames run unpaced: the fading of an egg takes half a minute at the room's speed.
    void SetUp() override {
        frameLimitEnabled = false;
        GameRoomTest::SetUp();
    }
    void TearDown() override {
        Console_SetLinkHook(nullptr);
        GameRoomTest::TearDown();
        frameLimitEnabled = true;
    }

    static void SetLevel(int biome, int percent = 50) {
        SetGlobal(var::LevelBiom, biome);
        SetGlobal(var::LevelRandomPercent, percent);
    }
    // A unit of the object made by UnitCreate with the creator's wish for a sprite.
    CInstance* Make(int object, int wish) {
        kzl::Scope s(controller, controller, "test");
        const kzl::Value id = kzl::CallScript(s, kzl_Script_UnitCreate, 320, 256, object, wish);
        CInstance* made = Instance_FindById(Value_GetInt32(id.Raw()));
        EXPECT_NE(made, nullptr) << object;
        return made;
    }

    // From here on, diagnostics are on and every report of an unaccepted sprite is counted.
    static void CountSpecReports() {
        SetGlobal(var::Diagn, 1);
        SetGlobal(var::MsgLog, 0);
        SpecReports() = 0;
        Console_SetLinkHook([](const char* text) {
            if (std::string(text).find("Diagn: _Spec not found") != std::string::npos) ++SpecReports();
        });
    }
    static int& SpecReports() {
        static int count = 0;
        return count;
    }

    void RemoveEverySprite() {
        replaced.Replace("sprite_exists", [](TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
            Value_InitReal(&result, 0);
        });
    }

    static double Real(CInstance* unit, var::Slot slot) { return kzl::Value(kzl::Slot(unit, slot)).Real(); }
    static std::string Text(CInstance* unit, var::Slot slot) { return game_testing::Text(kzl::Slot(unit, slot)); }
    static double BuiltinValue(CInstance* unit, const VariableRecord& variable) {
        return kzl::Scope(unit, unit, "test").Var(variable).Real();
    }
    static std::vector<double> ListNumbers(CInstance* unit, var::Slot slot) {
        std::vector<double> numbers;
        for (const kzl::Value& item : Items(kzl::Slot(unit, slot))) numbers.push_back(item.Real());
        return numbers;
    }

    ReplacedBuiltins replaced;
};

}  // namespace game_testing
