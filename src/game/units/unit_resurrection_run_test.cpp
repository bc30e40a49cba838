// Resurrection of units made by the board objects' tree, in a headless run: the unit is put back at its start and
// taken out of play until its time comes, or destroyed.
#include "game/units/unit_resurrection.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/instance.h"
#include "core/instance_id_map.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/legacy/object_depths.h"
#include "game/testing/board_object_game.h"
#include "game/units/unit_codes.h"
#include "game_asset_indices.h"

namespace unit_resurrection_run_test {

using game_testing::kObjTestUnit;
using kzl::Value;

constexpr int kWhite = 0xFFFFFF;

kzl::Builtin random_set_seed("random_set_seed");

std::map<std::string, double> Seen;
std::vector<double> Waits;

// A new unit of the object at (96, 160), moved to (300, 200) and running at speed 3, on a stage from the top of the
// room.
CInstance* MovedUnit(kzl::Scope& s, int object) {
    s.Global(var::StageTop) = 0;
    const Value id = kzl::CallScript(s, kzl_Script_instance_create, 96, 160, object);
    CInstance* unit = Instance_FindById(Value_GetInt32(id.Raw()));
    kzl::Scope u(unit, unit, "test");
    u.SetVar(builtin_var::x, 300);
    u.SetVar(builtin_var::y, 200);
    u.SetVar(builtin_var::speed, 3);
    return unit;
}

void Resurrect(CInstance* unit, bool destroy) {
    kzl::Scope u(unit, unit, "test");
    kzl::CallScript(u, kzl_Script_SetUnitResurrection, destroy);
}

double Real(CInstance* unit, var::Slot slot) { return Value(kzl::Slot(unit, slot)).Real(); }

double RoomSpeed(kzl::Scope& s) { return s.Var(builtin_var::room_speed).Real(); }

class UnitResurrectionRun : public testing::Test {
protected:
    void SetUp() override {
        Seen.clear();
        Waits.clear();
    }
};

// A unit hurt, tinted and moving, resurrected at HeartBeat 5000 with seed 11: it is out of play at once, at its
// start, still, healed and untinted, and comes back after the same wait on every run.
TEST_F(UnitResurrectionRun, TheUnitLeavesPlayAtItsStartAndComesBackAfterAFixedWait) {
    std::vector<double> times;
    for (int run = 0; run < 2; ++run) {
        game_testing::ControllerCreate = [](kzl::Scope& s) {
            s.Global(var::HeartBeat) = 5000;
            random_set_seed(s, 11);
            CInstance* unit = MovedUnit(s, kObjTestUnit);
            kzl::Slot(unit, var::_VitalHealth) = 10;
            kzl::Slot(unit, var::_ImageBlend) = 0;
            kzl::Slot(unit, var::_CollisionInst) = 123;
            Resurrect(unit, false);
            Seen["deactivated"] = (unit->flags & INSTANCE_DEACTIVATED) != 0;
            Seen["exists"] = fn::instance_exists(s, unit->id).Real();
            Seen["x"] = unit->x;
            Seen["y"] = unit->y;
            Seen["speed"] = unit->speed;
            Seen["health"] = Real(unit, var::_VitalHealth);
            Seen["blend"] = Real(unit, var::_ImageBlend);
            Seen["collision"] = Real(unit, var::_CollisionInst);
            Seen["turn"] = Real(unit, var::_ResurrectionTurn);
            Seen["pathIndex"] = Real(unit, var::_PathIndex);
            Seen["time"] = Real(unit, var::_TimeToResurrection);
            Seen["rs"] = RoomSpeed(s);
        };
        game_testing::RunBoardObjectGame(1);
        EXPECT_EQ(Seen["deactivated"], 1);
        EXPECT_EQ(Seen["exists"], 0);
        EXPECT_EQ(Seen["x"], 96);
        EXPECT_EQ(Seen["y"], 160);
        EXPECT_EQ(Seen["speed"], 0);
        EXPECT_EQ(Seen["health"], 100);
        EXPECT_EQ(Seen["blend"], kWhite);
        EXPECT_EQ(Seen["collision"], -4);
        EXPECT_EQ(Seen["turn"], 1);
        EXPECT_EQ(Seen["pathIndex"], 0);
        EXPECT_GE(Seen["time"], 5000 + 90 * Seen["rs"]);
        EXPECT_LE(Seen["time"], 5000 + 180 * Seen["rs"]);
        times.push_back(Seen["time"]);
    }
    EXPECT_EQ(times[0], times[1]);
}

// Each return waits a minute longer than the one before; the 31st makes the turn 10000, so that every later
// return adds 10000 minutes and leaves the turn at 10000.
TEST_F(UnitResurrectionRun, TheWaitGrowsAMinuteAReturnAndJumpsAfterTheThirtieth) {
    game_testing::ControllerCreate = [](kzl::Scope& s) {
        s.Global(var::HeartBeat) = 0;
        CInstance* unit = MovedUnit(s, kObjTestUnit);
        const double rs = RoomSpeed(s);
        for (int n = 0; n < 33; ++n) {
            const double turn = Real(unit, var::_ResurrectionTurn);
            Resurrect(unit, false);
            // The wait beyond the turn's minutes, in seconds; then the turn that follows.
            Waits.push_back((Real(unit, var::_TimeToResurrection) - turn * 60 * rs) / rs);
            Waits.push_back(Real(unit, var::_ResurrectionTurn));
        }
    };
    game_testing::RunBoardObjectGame(1);
    ASSERT_EQ(Waits.size(), 66u);
    for (size_t n = 0; n < 33; ++n) {
        EXPECT_GE(Waits[2 * n], 90) << n;
        EXPECT_LE(Waits[2 * n], 180) << n;
        EXPECT_EQ(Waits[2 * n + 1], n < 30 ? n + 1.0 : 10000) << n;
    }
}

// With the exit open, and for an egg, the wait is doubled but not the step count it starts from.
TEST_F(UnitResurrectionRun, AnOpenExitOrAnEggDoublesOnlyTheWait) {
    game_testing::ControllerCreate = [](kzl::Scope& s) {
        const double rs = RoomSpeed(s);
        s.Global(var::HeartBeat) = 100000;
        CInstance* egg = MovedUnit(s, objects::ObjEgg);
        Resurrect(egg, false);
        Waits.push_back((Real(egg, var::_TimeToResurrection) - 100000) / rs);
        CInstance* player = MovedUnit(s, kObjTestUnit);
        kzl::Slot(player, var::_PlayerScore) = 10;
        s.Global(var::PlayerInst) = player->id;
        s.Global(var::LevelExitScoreRequired) = 10;
        s.Global(var::LevelExitKeysCount) = 0;
        s.Global(var::LevelExitKeysRequired) = 0;
        CInstance* unit = MovedUnit(s, kObjTestUnit);
        kzl::Slot(unit, var::_ResurrectionTurn) = 2;
        Resurrect(unit, false);
        Waits.push_back((Real(unit, var::_TimeToResurrection) - 100000) / rs);
    };
    game_testing::RunBoardObjectGame(1, {{objects::ObjEgg, "ObjEgg"}});
    ASSERT_EQ(Waits.size(), 2u);
    EXPECT_GE(Waits[0], 180);
    EXPECT_LE(Waits[0], 360);
    EXPECT_GE(Waits[1], 2 * (90 + 120));
    EXPECT_LE(Waits[1], 2 * (180 + 120));
}

// A unit born from a nest never comes back, and neither does one told to go for good.
TEST_F(UnitResurrectionRun, NestBornUnitsAndUnitsToldToGoAreDestroyed) {
    game_testing::ControllerCreate = [](kzl::Scope& s) {
        CInstance* nestBorn = MovedUnit(s, kObjTestUnit);
        kzl::Slot(nestBorn, var::_NestObjectType) = 99;
        Resurrect(nestBorn, false);
        CInstance* told = MovedUnit(s, kObjTestUnit);
        Resurrect(told, true);
        for (CInstance* unit : {nestBorn, told}) {
            Waits.push_back((unit->flags & INSTANCE_MARKED) != 0);
            Waits.push_back((unit->flags & INSTANCE_DEACTIVATED) != 0);
            Waits.push_back(unit->x);
        }
    };
    game_testing::RunBoardObjectGame(1);
    EXPECT_EQ(Waits, (std::vector<double>{1, 0, 300, 1, 0, 300}));
}

// The player's animal goes to its start at rest, but keeps its vitals, its targets and its place in its programme.
TEST_F(UnitResurrectionRun, ThePlayersAnimalOnlyGoesBackToRest) {
    game_testing::ControllerCreate = [](kzl::Scope& s) {
        s.Global(var::HeartBeat) = 0;
        CInstance* player = MovedUnit(s, kObjTestUnit);
        const struct {
            var::Slot slot;
            double value;
        } kept[] = {{var::_UnitType, unit::kPlayerKind}, {var::_VitalHealth, 40}, {var::_LTargetX, 320},
                    {var::_STargetY, 64}, {var::_BhvPos, 2}, {var::_InjuredAlpha, 0.5}};
        for (const auto& k : kept) kzl::Slot(player, k.slot) = k.value;
        Resurrect(player, false);
        for (const auto& k : kept) Waits.push_back(Real(player, k.slot));
        Waits.push_back(Real(player, var::_UState));
        Waits.push_back(player->x);
        Waits.push_back((player->flags & INSTANCE_DEACTIVATED) != 0);
    };
    game_testing::RunBoardObjectGame(1);
    EXPECT_EQ(Waits, (std::vector<double>{1, 40, 320, 64, 2, 0.5, unit::kRest, 96, 1}));
}

}  // namespace unit_resurrection_run_test
