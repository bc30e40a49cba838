// For tests of the species' records in the game room of the game's own data file: a level of a chosen biome and
// percentage, units made as the level makes them (with a preset look, or as the player's animal), the lines their
// creation writes with diagnostics on, and units taken away again so that a long run of them leaves the board as
// it found it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/console.h"
#include "core/game_code.h"
#include "core/instance.h"
#include "core/instance_id_map.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/testing/game_room.h"
#include "game/testing/scripted_draws.h"
#include "game/units/unit_creation.h"

namespace game_testing {

// The biome codes of LevelBiom.
namespace biome {
constexpr double kGreenForest = 1;
constexpr double kArctic = 2;
constexpr double kFarm = 4;
constexpr double kCave = 8;
constexpr double kVolcano = 16;
constexpr double kSwamp = 32;
constexpr double kDesert = 64;
}  // namespace biome

// The colours the species wear (as 0xBBGGRR), and none.
namespace coat {
constexpr double kNoTint = 16777215;
constexpr double kRed = 255;
constexpr double kYellow = 240 + 240 * 256;
constexpr double kRust = 160 + 60 * 256;
constexpr double kSand = 220 + 190 * 256 + 165 * 65536;
constexpr double kBrown = 130 + 88 * 256 + 45 * 65536;
constexpr double kCharcoal = 64 + 64 * 256 + 64 * 65536;
constexpr double kSilver = 12632256;
constexpr double kGrey = 0x808080;
constexpr double kMint = 230 + 250 * 256 + 230 * 65536;
constexpr double kPale = 240 + 240 * 256 + 240 * 65536;
constexpr double kOrange = 0x40A0FF;
}  // namespace coat

// The begin step: the step event's subtype 1.
constexpr int kBeginStepEvent = 1;

// What the console printed since the fixture started or the test last cleared it.
inline std::vector<std::string>& SpeciesRoomLines() {
    static std::vector<std::string> lines;
    return lines;
}

// An instance variable of the unit, its sprite, one of its lists, and the unit taken away.
inline kzl::Value UnitVar(CInstance* unit, var::Slot slot) {
    kzl::Scope u(unit, unit, "test");
    return u.Self(slot);
}
inline double UnitSprite(CInstance* unit) {
    kzl::Scope u(unit, unit, "test");
    return u.Var(builtin_var::sprite_index).Real();
}
// The numbers a list of the unit holds, in order.
inline std::vector<double> UnitList(CInstance* unit, var::Slot slot) {
    kzl::Scope u(unit, unit, "test");
    const kzl::Value list = u.Self(slot);
    std::vector<double> items;
    const int64_t size = fn::ds_list_size(u, list).Int64();
    for (int64_t i = 0; i < size; ++i) items.push_back(fn::ds_list_find_value(u, list, static_cast<double>(i)).Real());
    return items;
}
inline void DestroyUnit(CInstance* unit) {
    kzl::Scope u(unit, unit, "test");
    fn::instance_destroy(u);
}

class SpeciesRoomTest : public GameRoomTest {
protected:
    void SetUp() override {
        GameRoomTest::SetUp();
        SpeciesRoomLines().clear();
        Console_SetLinkHook([](const char* text) { SpeciesRoomLines().emplace_back(text); });
        SetGlobal(var::Diagn, 1);
        SetGlobal(var::MsgLog, 0);
        SetGlobal(var::PlayerCreationFlag, 0);
        // The room's own units may have reported a wish already, which would silence the first report here.
        SetGlobal(var::SavedPresetSpec, 0);
    }
    void TearDown() override {
        Console_SetLinkHook(nullptr);
        GameRoomTest::TearDown();
    }

    static void SetLevel(double biome, double percent) {
        SetGlobal(var::LevelBiom, kzl::Value::Int64(static_cast<int64_t>(biome)));
        SetGlobal(var::LevelRandomPercent, percent);
    }
    void Seed(double seed) {
        kzl::Scope s(controller, controller, "test");
        fn::random_set_seed(s, seed);
    }
    // A unit of the kind at (x, y) asking for the preset look, as the level's unit writers make it.
    CInstance* Create(int kind, double preset, double x = 320, double y = 256) {
        kzl::Scope s(controller, controller, "test");
        const kzl::Value id = kzl::CallScript(s, kzl_Script_UnitCreate, x, y, kind, preset);
        CInstance* made = Instance_FindById(Value_GetInt32(id.Raw()));
        EXPECT_NE(made, nullptr) << kind;
        return made;
    }
    // The unit of the kind made as the player's animal is made.
    CInstance* CreatePlayers(int kind, double preset) {
        SetGlobal(var::PlayerCreationFlag, 1);
        CInstance* made = Create(kind, preset);
        SetGlobal(var::PlayerCreationFlag, 0);
        return made;
    }
    // Steps per second, by which the records turn their seconds into steps.
    double RoomSpeed() {
        kzl::Scope s(controller, controller, "test");
        return s.Var(builtin_var::room_speed).Real();
    }
    // The lines that report a preset look the unit's object could not take.
    static int SpecErrorReports() {
        int reports = 0;
        for (const std::string& line : SpeciesRoomLines()) {
            if (line.find("_Spec not found when Creating inst") != std::string::npos) ++reports;
        }
        return reports;
    }
};

// The same, with the draws answering from the test's queues (scripted_draws.h) and no per-unit variation of the
// behaviour programmes. Before a record draws, the parents' Create has chosen twice (the facing and the flip) and
// drawn irandom twice (the turn offset and the voice pause).
class ScriptedSpeciesRoomTest : public SpeciesRoomTest {
protected:
    void SetUp() override {
        SpeciesRoomTest::SetUp();
        draws.emplace();
        draws->Install();
        SetGlobal(var::AIDiversity, 0);
    }
    // The real draws come back before the game ends.
    void TearDown() override {
        draws.reset();
        SpeciesRoomTest::TearDown();
    }
    std::optional<ScriptedDraws> draws;
};

}  // namespace game_testing
