// For run tests of species records: the game room of the game's own data file, where units are made as the level
// makes them (UnitCreate with a wished-for sprite) in a chosen biome, as the player's animal or not; the lists and
// variables the record leaves read back; the spec-error reports counted; the tints that the records and User Event 0
// draw gathered.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/console.h"
#include "core/game_code.h"
#include "core/instance.h"
#include "core/instance_id_map.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/species/level_biomes.h"
#include "game/species/testing/species_record_readout.h"
#include "game/testing/game_code_fixture.h"
#include "game/testing/game_room.h"
#include "game/units/unit_codes.h"
#include "game/units/unit_creation.h"
#include "world/event_dispatch.h"
#include "world/object.h"

namespace species_testing {

using level_biome::kArctic;
using level_biome::kFarm;
using level_biome::kGreenForest;
// Coats, as 0xBBGGRR.
constexpr double kNoTint = 16777215;
constexpr double kSandy = 220 + 190 * 256 + 165 * 65536;
constexpr double kNearWhite = 240 + 240 * 256 + 240 * 65536;
constexpr double kSilver = 0xC0C0C0;
constexpr double kGrey = 0x808080;
constexpr double kDarkGrey = 0x404040;

class SpeciesCreationRoom : public game_testing::GameRoomTest {
protected:
    void SetUp() override {
        GameRoomTest::SetUp();
        if (controller == nullptr) return;
        Reports().clear();
        Console_SetLinkHook([](const char* text) {
            if (std::string(text).find("_Spec not found when Creating inst:") != std::string::npos) {
                Reports().emplace_back(text);
            }
        });
        kzl::Scope s(controller, controller, "test");
        s.Global(var::Diagn) = 1;
        s.Global(var::MsgLog) = 0;
        // The room's own units may have reported a wish already, which would silence the first report here.
        s.Global(var::SavedPresetSpec) = 0;
        fn::random_set_seed(s, 7);
    }
    void TearDown() override {
        Console_SetLinkHook(nullptr);
        GameRoomTest::TearDown();
    }

    // The spec-error reports written since the test began.
    static std::vector<std::string>& Reports() {
        static std::vector<std::string> lines;
        return lines;
    }

    // A unit of the kind made at a free spot in the biome, wishing for the sprite; as the player's animal the
    // level's creation flag is up while it is made.
    CInstance* Make(int kind, int biome = kGreenForest, double wish = unit::kAnyLook, bool asPlayer = false) {
        kzl::Scope s(controller, controller, "test");
        s.Global(var::LevelBiom) = biome;
        s.Global(var::PlayerCreationFlag) = asPlayer ? 1 : 0;
        const kzl::Value id = kzl::CallScript(s, kzl_Script_UnitCreate, 320, 256, kind, wish);
        s.Global(var::PlayerCreationFlag) = 0;
        CInstance* made = Instance_FindById(Value_GetInt32(id.Raw()));
        EXPECT_NE(made, nullptr) << kind;
        return made;
    }
    static void Remove(CInstance* unit) {
        kzl::Scope u(unit, unit, "test");
        fn::instance_destroy(u);
    }

    static kzl::Value Get(CInstance* unit, var::Slot slot) { return kzl::Value(kzl::Slot(unit, slot)); }
    static double Real(CInstance* unit, var::Slot slot) { return Get(unit, slot).Real(); }
    static std::string Tag(CInstance* unit) { return game_testing::Text(Get(unit, var::_Tag)); }
    static double Sprite(CInstance* unit) {
        return kzl::Scope(unit, unit, "test").Var(builtin_var::sprite_index).Real();
    }
    // The entries of one of the unit's lists, in order.
    static std::vector<double> List(CInstance* unit, var::Slot slot) { return ListEntries(unit, slot); }

    // How often each tint comes out of the unit's User Event 0, run the given number of times.
    static std::map<double, int> TintsOfUserEvent(CInstance* unit, int runs) {
        std::map<double, int> seen;
        for (int i = 0; i < runs; ++i) {
            Perform_Event(unit, unit, EVENT_OTHER, 10);
            ++seen[Real(unit, var::_ImageBlend)];
        }
        return seen;
    }
    // The tints the kind's Create gives, over that many units made one after another.
    std::set<double> TintsOfCreate(int kind, int biome, double wish, int units) {
        std::set<double> seen;
        for (int i = 0; i < units; ++i) {
            CInstance* made = Make(kind, biome, wish);
            if (made == nullptr) break;
            seen.insert(Real(made, var::_ImageBlend));
            Remove(made);
        }
        return seen;
    }
};

}  // namespace species_testing
