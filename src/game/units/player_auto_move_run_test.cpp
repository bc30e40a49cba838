// The rabbit playing by itself in the game room of the game's own data file, headless, at a level's start
// (level_start_room.h): a clover grown into a rock one cell above it, the nearest food it senses, and a fruit tree
// three cells to its right.
#include "game/units/player_auto_move.h"

#include <gtest/gtest.h>

#include "core/game_code.h"
#include "core/instance.h"
#include "game/game_variables.h"
#include "game/testing/level_start_room.h"
#include "game/units/unit_codes.h"
#include "game_asset_indices.h"

namespace player_auto_move_run_test {

using game_testing::UnitVar;

constexpr double kRabbitIndex = 0;
constexpr int kIdleAlarm = 1;
// Frames enough for the rabbit to leave the clover and eat the fruit three cells away, many times over.
constexpr int kFrameBound = 900;

class PlayerAutoMoveRun : public game_testing::LevelStartRoomTest {
protected:
    void SetUp() override {
        LevelStartRoomTest::SetUp();
        if (HasFatalFailure()) return;
        Seed(3);
        SetGlobal(var::CfgDoruzuIndex, kRabbitIndex);
        SetGlobal(var::Diagn, 0);
        // The room's edges, within which the board's decorations (the rabbit's burrow among them) stay.
        SetGlobal(var::RoomLeft, 0);
        SetGlobal(var::RoomRight, Global(var::StageRight));
        rabbit = PlaceLevelPlayer(0, 320, 320);
        ASSERT_NE(rabbit, nullptr);
    }
    static double At(CInstance* unit, const VariableRecord& v) { return kzl::Scope(unit, unit, "test").Var(v).Real(); }

    CInstance* rabbit = nullptr;
};

// Standing beside the clover it cannot reach, the rabbit never goes for it: it turns to the fruit and eats it.
TEST_F(PlayerAutoMoveRun, TheRabbitLeavesAPlantInARockForFoodItCanReach) {
    const double x = At(rabbit, builtin_var::x);
    const double y = At(rabbit, builtin_var::y);
    ASSERT_EQ(UnitVar(rabbit, var::_UnitType).Real(), unit::kPlayerKind);
    CInstance* rock = Make(objects::ObjBlock64X64, x - unit::kCell, y - 2 * unit::kCell);
    CInstance* clover = Create(objects::ObjVegi, 242, x, y - unit::kCell);
    CInstance* fruit = Create(objects::ObjFruit, 242, x + 3 * unit::kCell, y);
    ASSERT_TRUE(rock != nullptr && clover != nullptr && fruit != nullptr);
    kzl::Slot(rabbit, var::_VitalFood) = 40;
    SetGlobal(var::CfgIdlePlay, 1);
    rabbit->alarms[kIdleAlarm] = -1;

    int frames = 0;
    bool aimedAtClover = false;
    for (; frames < kFrameBound && UnitVar(rabbit, var::_VitalFood).Real() <= 40; ++frames) {
        harness->RunFrames(1);
        aimedAtClover = aimedAtClover || UnitVar(rabbit, var::_TargInst).Real() == clover->id;
    }
    EXPECT_FALSE(aimedAtClover);
    EXPECT_LT(frames, kFrameBound) << "the rabbit ate nothing; it stands at " << At(rabbit, builtin_var::x) << ", "
                                   << At(rabbit, builtin_var::y);
    EXPECT_EQ(UnitVar(clover, var::_UState).Real(), unit::kRest);
}

}  // namespace player_auto_move_run_test
