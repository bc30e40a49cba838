// The player's animal put on the board in the game room of the game's own data file, run headless, at a level's
// start (level_start_room.h) with the fox or the rabbit chosen, blocks and reserve blocks where a test puts them,
// and the lines written with diagnostics on.
#include "game/levels/player_placement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/game_code.h"
#include "core/instance.h"
#include "core/instance_id_map.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/legacy/legacy_views.h"
#include "game/testing/level_start_room.h"
#include "game/testing/species_room.h"
#include "game/units/unit_codes.h"
#include "game_asset_indices.h"

namespace player_placement_run_test {

using game_testing::SpeciesRoomLines;
using game_testing::UnitVar;
using kzl::Value;

constexpr double kRabbitIndex = 0;
constexpr double kBearIndex = 12;
constexpr double kCell = 32;
constexpr double kStageTop = 64;
constexpr double kStageBottom = 512;
constexpr double kNotSet = 999999999;
constexpr int kViewFollowed = 9;

class PlayerPlacementRun : public game_testing::LevelStartRoomTest {
protected:
    void SetUp() override {
        LevelStartRoomTest::SetUp();
        if (HasFatalFailure()) return;
        Seed(5);
    }

    static double Builtin(CInstance* unit, const VariableRecord& v) {
        return kzl::Scope(unit, unit, "test").Var(v).Real();
    }
    static std::pair<double, double> At(CInstance* unit) {
        return {Builtin(unit, builtin_var::x), Builtin(unit, builtin_var::y)};
    }
    static std::pair<double, double> Start(CInstance* unit) {
        return {Builtin(unit, builtin_var::xstart), Builtin(unit, builtin_var::ystart)};
    }
    // A point as the log writes it.
    static std::string Xy(double x, double y) {
        return " @XY[" + std::to_string(static_cast<int>(x)) + "," + std::to_string(static_cast<int>(y)) + "]";
    }
    static int LinesWith(const std::string& text) {
        const std::vector<std::string>& lines = SpeciesRoomLines();
        return static_cast<int>(
            std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != l.npos; }));
    }
    static std::vector<double> Cells(CInstance* unit, var::Slot slot) {
        return game_testing::Numbers(UnitVar(unit, slot));
    }
};

// The cell is the section's left edge plus the snapped x, at the snapped y, pulled onto the stage; only Diagn writes
// the warning.
TEST_F(PlayerPlacementRun, TheStartCellIsSnappedAndKeptOnTheStage) {
    const struct {
        double section, x, y;
        bool diagn;
        double wantX, wantY;
        const char* line;
    } cases[] = {
        {2, 100, 300, true, 2144, 288, nullptr},
        {0, 40, 0, true, 32, kStageTop, "[@AddLevelPlayer() DIAGN: Player is Above StageTop Y:] [0]"},
        {1, 70, 590, true, 1088, kStageBottom, "[@AddLevelPlayer() DIAGN: Player is Below Stage Bottom Y:] [576]"},
        {3, 0, 10, false, 3072, kStageTop, nullptr},
        {4, 0, kStageBottom, true, 4096, kStageBottom, nullptr},
    };
    for (const auto& c : cases) {
        SetGlobal(var::Diagn, c.diagn ? 1 : 0);
        SpeciesRoomLines().clear();
        CInstance* unit = PlaceLevelPlayer(c.section, c.x, c.y);
        ASSERT_NE(unit, nullptr) << c.section;
        EXPECT_EQ(unit->objectIndex, objects::ObjFox) << c.section;
        EXPECT_EQ(At(unit), std::make_pair(c.wantX, c.wantY)) << c.section;
        EXPECT_EQ(Start(unit), std::make_pair(c.wantX, c.wantY)) << c.section;
        EXPECT_EQ(LinesWith("@AddLevelPlayer()"), c.line == nullptr ? 0 : 1) << c.section;
        if (c.line != nullptr) {
            EXPECT_EQ(LinesWith(c.line), 1) << c.line;
        }
    }
}

// A blocked start gives way one cell right, else up, else down, never left; with all three taken the unit stays.
// A reserve block alone does not block the cell.
TEST_F(PlayerPlacementRun, ABlockedStartMovesRightThenUpThenDown) {
    const struct {
        const char* what;
        std::vector<std::pair<double, double>> blocks;  // cell offsets of blocks around the start
        bool reserved;                                  // a reserve block on the start cell
        double moveX, moveY;
    } cases[] = {
        {"right free", {{0, 0}}, false, kCell, 0},
        {"up free", {{0, 0}, {kCell, 0}}, false, 0, -kCell},
        {"down free", {{0, 0}, {kCell, 0}, {0, -kCell}}, false, 0, kCell},
        {"none free", {{0, 0}, {kCell, 0}, {0, -kCell}, {0, kCell}}, false, 0, 0},
        {"left free only", {{0, 0}, {kCell, 0}, {0, -kCell}, {0, kCell}, {-2 * kCell, 0}}, false, 0, 0},
        {"reserved", {}, true, 0, 0},
    };
    double x = 8 * kCell;
    const double y = 8 * kCell;
    for (const auto& c : cases) {
        for (const auto& [dx, dy] : c.blocks) Make(objects::ObjInvisibleBlock, x + dx, y + dy);
        if (c.reserved) Make(objects::ObjInvisibleBlockReserve, x, y);
        SpeciesRoomLines().clear();
        CInstance* unit = PlaceLevelPlayer(0, x, y);
        ASSERT_NE(unit, nullptr) << c.what;
        EXPECT_EQ(At(unit), std::make_pair(x + c.moveX, y + c.moveY)) << c.what;
        EXPECT_EQ(Start(unit), At(unit)) << c.what;
        const bool blocked = !c.reserved;
        EXPECT_EQ(LinesWith("[@AddLevelPlayer() DIAGN: Player is blocked at" + Xy(x, y) + "]"), blocked ? 1 : 0)
            << c.what;
        EXPECT_EQ(LinesWith("[@AddLevelPlayer() DIAGN: Blocked Player Moved to " + Xy(x + c.moveX, y + c.moveY) + "]"),
                  blocked ? 1 : 0)
            << c.what;
        x += 8 * kCell;
    }
}

// A species with a nest leaves the chosen cell to it: the unit stands one free cell aside, and its start names the
// chosen cell.
TEST_F(PlayerPlacementRun, AnAnimalWithANestStandsOneFreeCellAside) {
    SetGlobal(var::CfgDoruzuIndex, kRabbitIndex);
    const struct {
        const char* what;
        std::vector<std::pair<double, double>> blocks;
        double moveX, moveY;
    } cases[] = {
        {"right free", {}, kCell, 0},
        {"up free", {{kCell, 0}}, 0, -kCell},
        {"down free", {{kCell, 0}, {0, -kCell}}, 0, kCell},
    };
    double x = 8 * kCell;
    const double y = 8 * kCell;
    for (const auto& c : cases) {
        for (const auto& [dx, dy] : c.blocks) Make(objects::ObjInvisibleBlock, x + dx, y + dy);
        CInstance* unit = PlaceLevelPlayer(0, x, y);
        ASSERT_NE(unit, nullptr) << c.what;
        EXPECT_EQ(unit->objectIndex, objects::ObjRabbit) << c.what;
        EXPECT_NE(UnitVar(unit, var::_NestObjectType).Real(), kNoone) << c.what;
        EXPECT_EQ(At(unit), std::make_pair(x + c.moveX, y + c.moveY)) << c.what;
        EXPECT_EQ(Start(unit), std::make_pair(x, y)) << c.what;
        x += 8 * kCell;
    }
}

// Nothing a unit's Create leaves, nor a previous level, reaches the new player: it is the player's animal, followed
// by view 0, in full health, with every counter, power-up, exit, ghost and target cleared.
TEST_F(PlayerPlacementRun, TheNewPlayerStartsTheLevelAfresh) {
    SetGlobal(var::PlayerCreationFlag, 0);
    CInstance* unit = PlaceLevelPlayer(1, 200, 300);
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(Global(var::PlayerCreationFlag).Real(), 0);
    EXPECT_EQ(Global(var::PlayerInst).Real(), unit->id);
    {
        kzl::Scope s(controller, controller, "test");
        EXPECT_EQ(kzl::CallScript(s, kzl_Script___view_get, kViewFollowed, 0).Real(), unit->id);
    }
    const double slowest = Global(var::SPEED_RUN).Real();
    const double fastest = Global(var::SPEED_FAST).Real();
    ASSERT_GT(slowest, 0);
    for (var::Slot speed : {var::_XSpeed, var::_YSpeed}) {
        EXPECT_GE(UnitVar(unit, speed).Real(), slowest);
        EXPECT_LE(UnitVar(unit, speed).Real(), fastest);
    }
    EXPECT_LE(UnitVar(unit, var::_PredInactiveMax).Real(), Builtin(unit, builtin_var::room_speed) * 1.3);
    EXPECT_GE(UnitVar(unit, var::_PredInactiveMax).Real(), 0);
    const std::pair<var::Slot, double> values[] = {
        {var::_UnitType, unit::kPlayerKind}, {var::_NPCRadius, 1024},       {var::_Vision, 576},
        {var::_SynchCountMax, 8},            {var::_SynchCount, 1},         {var::_ImageBlend, 16777215},
        {var::_VitalHealth, 100},            {var::_VitalFood, 100},        {var::_VitalHydration, 100},
        {var::_HPXpFactor, 1.1},             {var::_PlayerDriftCountdown, 0}, {var::_PlayerScore, 0},
        {var::_PlayerPreyCount, 0},          {var::_PlayerPredCount, 0},    {var::_PlayerEnemyCount, 0},
        {var::_PlayerPowerupColor, -4},      {var::_PlayerPowerupColorMutex, -1}, {var::_PlayerMouseOverInst, -4},
        {var::_PlayerMouseOverSpr, -4},      {var::_PlayerBlockedBailoutCount, 0}, {var::_PlayerExitX, kNotSet},
        {var::_PlayerExitY, kNotSet},        {var::_PlayerExitDir, 0},      {var::_PlayerTransition, 0},
        {var::_PlayerIsDoomed, 0},           {var::_ImageXFlip, 1},         {var::_LTargetX, kNotSet},
        {var::_LTargetY, kNotSet},           {var::_STargetX, kNotSet},     {var::_STargetY, kNotSet},
    };
    for (const auto& [slot, want] : values) EXPECT_EQ(UnitVar(unit, slot).Real(), want) << "slot " << slot;
    EXPECT_EQ(Cells(unit, var::_PlayerPowerupCountArr), std::vector<double>(8, 0));
    EXPECT_EQ(Cells(unit, var::_GhostX), std::vector<double>(4, kNotSet));
    EXPECT_EQ(Cells(unit, var::_GhostY), std::vector<double>(4, kNotSet));
    for (var::Slot input : {var::_PlayerMouseArr, var::_PlayerKbArr}) {
        const std::vector<double> cells = Cells(unit, input);
        ASSERT_GE(cells.size(), 3u);
        EXPECT_EQ(std::vector<double>(cells.begin(), cells.begin() + 3), std::vector<double>(3, 0));
    }
}

// The player's looks are picked only while the player's animal is made: a rabbit made afterwards may be any rabbit,
// the young one too.
TEST_F(PlayerPlacementRun, UnitsMadeAfterThePlayerAreOrdinaryUnits) {
    ASSERT_NE(PlaceLevelPlayer(0, 320, 256), nullptr);
    CInstance* rabbit = Create(objects::ObjRabbit, unit::kAnyLook, 640, 256);
    ASSERT_NE(rabbit, nullptr);
    const std::vector<double> looks = game_testing::UnitList(rabbit, var::_SpecList);
    EXPECT_NE(std::find(looks.begin(), looks.end(), sprites::spr_191_young_rabbit), looks.end());
}

// An animal index outside the table is brought back into it: the last animal is made.
TEST_F(PlayerPlacementRun, AnAnimalIndexOutsideTheTableIsClamped) {
    SetGlobal(var::CfgDoruzuIndex, 40);
    CInstance* unit = PlaceLevelPlayer(0, 320, 256);
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(Global(var::CfgDoruzuIndex).Real(), kBearIndex);
    EXPECT_EQ(unit->objectIndex, objects::ObjBear);
}

}  // namespace player_placement_run_test
