// The predator and prey signals in a running room of units made by the board objects' tree (16 x 16 blocks): the
// searching unit stands at (1000, 600) and the others at offsets from it. The draws are scripted where a test
// says so: random(n) answers Draw, so Chance(p) passes exactly when Draw <= p, and choose answers its argument
// number Pick.
#include "game/units/predator_prey_signals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "core/instance.h"
#include "core/instance_id_map.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/testing/board_object_game.h"
#include "game/testing/replaced_builtins.h"
#include "game/units/unit_codes.h"

namespace predator_prey_signals_run_test {

using kzl::Value;

constexpr int kPlayerKind = 5, kHunterKind = 6, kMeKind = 7, kPreyKind = 8, kFoodKind = 9;
constexpr int kExitPort = 12, kPond = 23, kPowerup = 24;
const std::vector<std::pair<int, const char*>> kKinds = {
    {kPlayerKind, "ObjTestPlayer"}, {kHunterKind, "ObjTestHunter"}, {kMeKind, "ObjTestMe"},
    {kPreyKind, "ObjTestPrey"},     {kFoodKind, "ObjTestFood"},     {kExitPort, "ObjExitPort"},
    {kPond, "ObjPond"},             {kPowerup, "ObjPowerup"},
};
constexpr double kX = 1000, kY = 600;

std::vector<double> Answers;
double Draw = 0;
int Pick = 0;

void ScriptedRandom(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) { Value_InitReal(&result, Draw); }
void ScriptedChoose(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    Value_Copy(&result, &args[std::min(Pick, argc - 1)]);
}

kzl::Slot Var(CInstance* instance, var::Slot slot) { return kzl::Slot(instance, slot); }
double Real(CInstance* instance, var::Slot slot) { return Value(Var(instance, slot)).Real(); }

void MoveTo(CInstance* unit, double dx, double dy) {
    kzl::Scope u(unit, unit, "test");
    u.SetVar(builtin_var::x, kX + dx);
    u.SetVar(builtin_var::y, kY + dy);
}

// An awake unit of the kind at the offset, neither flying nor nesting nor aggressive, healthy, weak in a fight,
// seeing 100 px, with no signals; the game's state of a level whose exit is closed.
CInstance* Unit(kzl::Scope& s, int kind, double dx, double dy) {
    s.Global(var::HeartBeat) = 1;
    s.Global(var::RoomViewWidth) = 1024;
    s.Global(var::LevelExitScoreRequired) = 1e9;
    s.Global(var::LevelExitKeysCount) = 0;
    s.Global(var::LevelExitKeysRequired) = 0;
    const Value id = fn::instance_create_depth(s, kX + dx, kY + dy, 0, kind);
    CInstance* unit = Instance_FindById(Value_GetInt32(id.Raw()));
    const struct {
        var::Slot slot;
        double value;
    } values[] = {
        {var::_UState, unit::kRest},     {var::_Cat, 0},           {var::_SignalNPCAtNest, 0},
        {var::_Fam, 0},                  {var::_AggressivePerc, 0}, {var::_VitalHealth, 100},
        {var::_VitalFood, 100},          {var::_VitalHydration, 100}, {var::_ThePlayerIsMy, 0},
        {var::_Vision, 100},             {var::_HPAttack, 1},       {var::_HPXpFactor, 1},
        {var::_PlayerPredCount, 0},      {var::_PlayerEnemyCount, 0}, {var::_PlayerScore, 0},
        {var::_SignalNearPredInst, -4},  {var::_SignalNearPreyInst, -4}, {var::_PlayerExitX, unit::kNotSet},
    };
    for (const auto& v : values) Var(unit, v.slot) = v.value;
    return unit;
}

int Kind(CInstance* unit) {
    return static_cast<int>(kzl::Scope(unit, unit, "test").Var(builtin_var::object_index).Int64());
}

// The hunter preys on the prey: each names the other's kind in its list.
void Eats(kzl::Scope& s, CInstance* hunter, CInstance* prey) {
    fn::ds_list_add(s, Value(Var(hunter, var::_PreyList)), Kind(prey));
    fn::ds_list_add(s, Value(Var(prey, var::_PredList)), Kind(hunter));
}

double Signal(CInstance* unit, CompiledScript script) {
    kzl::Scope u(unit, unit, "test");
    return kzl::CallScript(u, script).Real();
}

// The unit a signal names, as its number in the list (1 for the first), 0 for none and -1 for anything else.
double Named(CInstance* unit, var::Slot signal, const std::vector<CInstance*>& units) {
    const double id = Real(unit, signal);
    if (id == -4) return 0;
    for (size_t i = 0; i < units.size(); ++i) {
        if (units[i]->id == id) return static_cast<double>(i + 1);
    }
    return -1;
}

class PredatorPreySignals : public testing::Test {
protected:
    void SetUp() override {
        Answers.clear();
        Draw = 0;
        Pick = 0;
    }

    // The body runs in the controller's Create; the units then take no step, as without the player's animal.
    static void Run(std::function<void(kzl::Scope&)> body) {
        game_testing::ControllerCreate = [body = std::move(body)](kzl::Scope& s) {
            body(s);
            s.Global(var::PlayerInst) = -4;
        };
        game_testing::RunBoardObjectGame(1, kKinds);
    }
};

// The player (1) 95 px off and another predator (2) 70 px off: the player is taken first exactly when the unit
// singles it out. Threat T = predators + enemies (truncated) / 2.
TEST_F(PredatorPreySignals, TheGameModeDecidesWhenAUnitSinglesOutThePlayer) {
    Run([](kzl::Scope& s) {
        CInstance* player = Unit(s, kPlayerKind, 95, 0);
        CInstance* hunter = Unit(s, kHunterKind, 70, 0);
        CInstance* me[2] = {Unit(s, kMeKind, 0, 0), Unit(s, kMeKind, 0, 0)};
        if (me[0]->id % 2 != 0) std::swap(me[0], me[1]);  // even id first
        for (CInstance* m : me) {
            Eats(s, player, m);
            Eats(s, hunter, m);
        }
        s.Global(var::PlayerInst) = player->id;
        game_testing::ReplacedBuiltins scripted;
        scripted.Replace("random", ScriptedRandom);
        const struct {
            double mode, predators, enemies;
            bool even;
            double draw;
        } cases[] = {
            {0, 3, 3, false, 50}, {0, 4, 3, false, 0},   {0, 4, 3, true, 50},   {0, 3, 3, false, 51},
            {0, 3.5, 3, false, 0},
            {1, 5, 1, false, 75}, {1, 5, 2, false, 0},   {1, 5, 2, true, 75},   {1, 5, 1, false, 76},
            {2, 7, 1, false, 90}, {2, 8, 0, false, 0},   {2, 8, 0, true, 90},   {2, 7, 1, false, 91},
            {3, 0, 0, true, 0},   {-1, 0, 0, true, 0},
        };
        for (const auto& c : cases) {
            s.Global(var::CfgMode) = c.mode;
            Var(player, var::_PlayerPredCount) = c.predators;
            Var(player, var::_PlayerEnemyCount) = c.enemies;
            Draw = c.draw;
            CInstance* m = me[c.even ? 0 : 1];
            Var(m, var::_SignalNearPredInst) = -4;
            Answers.push_back(Signal(m, kzl_Script_GetSignalNPCPredPrey));
            Answers.push_back(Named(m, var::_SignalNearPredInst, {player, hunter}));
        }
    });
    EXPECT_EQ(Answers, (std::vector<double>{1, 1, 1, 2, 1, 1, 1, 2, 1, 1,  //
                                            1, 1, 1, 2, 1, 1, 1, 2,        //
                                            1, 1, 1, 2, 1, 1, 1, 2,        //
                                            1, 2, 1, 2}));
}

// Alone, 130, 180 or 230 px off (its box 114, 164 or 214 px away): within the player range of the mode only.
TEST_F(PredatorPreySignals, ThePlayerRangeGrowsWithTheGameMode) {
    Run([](kzl::Scope& s) {
        CInstance* player = Unit(s, kPlayerKind, 0, 0);
        CInstance* me = Unit(s, kMeKind, 0, 0);
        Eats(s, player, me);
        s.Global(var::PlayerInst) = player->id;
        game_testing::ReplacedBuiltins scripted;
        scripted.Replace("random", ScriptedRandom);
        for (double mode : {0.0, 1.0, 2.0}) {
            s.Global(var::CfgMode) = mode;
            for (double offset : {130.0, 180.0, 230.0}) {
                MoveTo(player, offset, 0);
                Var(me, var::_SignalNearPredInst) = -4;
                Signal(me, kzl_Script_GetSignalNPCPredPrey);
                Answers.push_back(Named(me, var::_SignalNearPredInst, {player}));
            }
        }
    });
    EXPECT_EQ(Answers, (std::vector<double>{0, 0, 0, 1, 0, 0, 1, 1, 0}));
}

// A flyer seeing 300 px looks for predators within 256 px and leaves the player to others three times in four.
TEST_F(PredatorPreySignals, AFlyerLooksForPredatorsCloseByAndMostlyIgnoresThePlayer) {
    Run([](kzl::Scope& s) {
        CInstance* player = Unit(s, kPlayerKind, 400, 0);
        CInstance* hunter = Unit(s, kHunterKind, 250, 0);
        CInstance* me = Unit(s, kMeKind, 0, 0);
        for (CInstance* flyer : {player, hunter, me}) Var(flyer, var::_Cat) = Value::Int64(unit::kFlyer);
        Var(me, var::_Vision) = 300;
        Eats(s, hunter, me);
        s.Global(var::PlayerInst) = player->id;
        s.Global(var::CfgMode) = 2;
        game_testing::ReplacedBuiltins scripted;
        scripted.Replace("random", ScriptedRandom);
        auto search = [&] {
            Var(me, var::_SignalNearPredInst) = -4;
            Signal(me, kzl_Script_GetSignalNPCPredPrey);
            Answers.push_back(Named(me, var::_SignalNearPredInst, {player, hunter}));
        };
        // Double vision would reach 600 px.
        Draw = 90;
        search();
        MoveTo(hunter, 280, 0);
        search();
        // Now the player hunts it too, beyond 256 px.
        Eats(s, player, me);
        Draw = 75;
        search();
        Draw = 76;
        search();
    });
    EXPECT_EQ(Answers, (std::vector<double>{2, 0, 0, 1}));
}

TEST_F(PredatorPreySignals, AUnitGoesForPreyOnlyWithoutAPredatorAndWhenStrongEnough) {
    Run([](kzl::Scope& s) {
        CInstance* player = Unit(s, kPlayerKind, -900, 0);
        CInstance* prey = Unit(s, kPreyKind, 70, 0);
        CInstance* hunter = Unit(s, kHunterKind, 0, 80);
        CInstance* me = Unit(s, kMeKind, 0, 0);
        Eats(s, me, prey);
        Eats(s, hunter, me);
        s.Global(var::PlayerInst) = player->id;
        s.Global(var::CfgMode) = 0;
        game_testing::ReplacedBuiltins scripted;
        scripted.Replace("random", ScriptedRandom);
        auto search = [&] {
            Var(me, var::_SignalNearPredInst) = -4;
            Var(me, var::_SignalNearPreyInst) = -4;
            Answers.push_back(Signal(me, kzl_Script_GetSignalNPCPredPrey));
            Answers.push_back(Named(me, var::_SignalNearPredInst, {prey, hunter}));
            Answers.push_back(Named(me, var::_SignalNearPreyInst, {prey, hunter}));
        };
        search();
        MoveTo(hunter, 0, 400);
        search();
        // Too weak to fight a prey that hits hard.
        Var(me, var::_VitalHealth) = 14.9;
        Var(prey, var::_HPAttack) = 10;
        search();
        Var(prey, var::_HPAttack) = 9.9;
        search();
    });
    EXPECT_EQ(Answers, (std::vector<double>{1, 2, 0, 1, 0, 1, 1, 0, 0, 1, 0, 1}));
}

// The player's prey, all in view: ordinary prey 100 px off, a power-up 300, its own prey species 400, a pond 500,
// the exit 600. Without a preference it sees 150 px.
TEST_F(PredatorPreySignals, ThePlayersNeedsChooseItsPreferredPrey) {
    Run([](kzl::Scope& s) {
        CInstance* player = Unit(s, kPlayerKind, 0, 0);
        Var(player, var::_Vision) = 150;
        const std::vector<CInstance*> preys = {Unit(s, kPreyKind, 100, 0), Unit(s, kPowerup, 300, 0),
                                               Unit(s, kFoodKind, 400, 0), Unit(s, kPond, 500, 0),
                                               Unit(s, kExitPort, 600, 0)};
        for (CInstance* prey : preys) Eats(s, player, prey);
        s.Global(var::PlayerInst) = player->id;
        Var(player, var::_PlayerScore) = 10;
        const struct {
            double food, hydration, foodRelation, exitX;
            bool open;
        } cases[] = {
            {50, 50, 4, unit::kNotSet, false}, {15.5, 50, 4, unit::kNotSet, false}, {15, 50, 4, unit::kNotSet, false},
            {15, 50, 6, unit::kNotSet, false}, {50, 15, 4, unit::kNotSet, false},   {15, 15, 4, kX + 600, true},
            {15, 15, 4, kX + 1024, true},      {50, 50, 4, kX - 600, true},          {50, 50, 4, kX + 600, false},
        };
        for (const auto& c : cases) {
            Var(player, var::_VitalFood) = c.food;
            Var(player, var::_VitalHydration) = c.hydration;
            Var(preys[2], var::_ThePlayerIsMy) = c.foodRelation;
            Var(player, var::_PlayerExitX) = c.exitX;
            s.Global(var::LevelExitScoreRequired) = c.open ? 10 : 1e9;
            Answers.push_back(Signal(player, kzl_Script_GetSignalPlayerPredPrey));
            Answers.push_back(Named(player, var::_SignalNearPreyInst, preys));
        }
    });
    EXPECT_EQ(Answers, (std::vector<double>{1, 2, 1, 2, 1, 3, 1, 1, 1, 4, 1, 5, 1, 4, 1, 5, 1, 2}));
}

// A predator 100 px off on both axes is found within 128 px and close within 128 px (the second choice of each
// draw), not close within 96 (the first); one 90 px off is close either way. Ordinary prey 116 px off and a pond
// 300 px off.
TEST_F(PredatorPreySignals, APredatorCloseByStopsThePlayerLookingForOrdinaryPrey) {
    Run([](kzl::Scope& s) {
        CInstance* player = Unit(s, kPlayerKind, 0, 0);
        Var(player, var::_Vision) = 150;
        CInstance* hunter = Unit(s, kHunterKind, 100, 100);
        CInstance* prey = Unit(s, kPreyKind, 116, 0);
        CInstance* pond = Unit(s, kPond, 300, 0);
        Eats(s, hunter, player);
        Eats(s, player, prey);
        Eats(s, player, pond);
        s.Global(var::PlayerInst) = player->id;
        game_testing::ReplacedBuiltins scripted;
        scripted.Replace("choose", ScriptedChoose);
        const struct {
            int pick;
            double hydration, hunterOffset, preyOffset;
        } cases[] = {
            {0, 50, 100, 116}, {1, 50, 100, 116}, {1, 15, 100, 116}, {0, 50, 90, 116}, {0, 50, 900, 900},
        };
        for (const auto& c : cases) {
            Pick = c.pick;
            Var(player, var::_VitalHydration) = c.hydration;
            MoveTo(hunter, c.hunterOffset, c.hunterOffset);
            MoveTo(prey, c.preyOffset, 0);
            // Stale signals from an earlier step.
            Var(player, var::_SignalNearPredInst) = prey->id;
            Var(player, var::_SignalNearPreyInst) = hunter->id;
            Answers.push_back(Signal(player, kzl_Script_GetSignalPlayerPredPrey));
            Answers.push_back(Named(player, var::_SignalNearPredInst, {hunter, prey, pond}));
            Answers.push_back(Named(player, var::_SignalNearPreyInst, {hunter, prey, pond}));
        }
    });
    EXPECT_EQ(Answers, (std::vector<double>{1, 0, 2, 1, 1, 0, 1, 0, 3, 1, 1, 0, 0, 0, 0}));
}

// With the game's own draws: a predator 64 px off on both axes is always within reach and close.
TEST_F(PredatorPreySignals, ThePlayerFacingOnePredatorNearbySignalsIt) {
    Run([](kzl::Scope& s) {
        CInstance* player = Unit(s, kPlayerKind, 0, 0);
        CInstance* hunter = Unit(s, kHunterKind, 64, 64);
        Eats(s, hunter, player);
        s.Global(var::PlayerInst) = player->id;
        for (int i = 0; i < 20; ++i) {
            Answers.push_back(Signal(player, kzl_Script_GetSignalPlayerPredPrey));
            Answers.push_back(Named(player, var::_SignalNearPredInst, {hunter}));
            Answers.push_back(Real(player, var::_SignalNearPreyInst));
        }
    });
    std::vector<double> expected;
    for (int i = 0; i < 20; ++i) expected.insert(expected.end(), {1, 1, -4});
    EXPECT_EQ(Answers, expected);
}

TEST_F(PredatorPreySignals, TheTwoEmptyScriptsAnswerZero) {
    Run([](kzl::Scope& s) {
        Answers.push_back(kzl::CallScript(s, kzl_Script_script513).Real());
        Answers.push_back(kzl::CallScript(s, kzl_Script_script517).Real());
    });
    EXPECT_EQ(Answers, (std::vector<double>{0, 0}));
}

}  // namespace predator_prey_signals_run_test
