// The game's own data file run headless with the game's code: in the game room the test places the player's
// animal (a cat), a fruit, a prey species (two of them) and a predator species (a wild dog), and the units play
// for a minute without a runtime error: every other animal moves, every animal gets hungry and thirsty, the cat,
// while it does not eat, a step into each second, and the cells the movers reserve are given back as they cross
// them. These species keep the unit parent's step events.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/code_link.h"
#include "core/game_code.h"
#include "core/instance.h"
#include "core/instance_id_map.h"
#include "core/object_base.h"
#include "core/random.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/legacy/object_depths.h"
#include "game/testing/game_data_file.h"
#include "game/testing/game_room.h"
#include "game/testing/scoped_data_home.h"
#include "game/testing/step_clock.h"
#include "game/units/unit_codes.h"
#include "game_asset_indices.h"
#include "shell/frame_loop.h"
#include "shell/testing/runner_harness.h"
#include "world/run_state.h"

namespace unit_step_cycle_run_test {

using kzl::Value;

constexpr int kFrames = 3000;
// A reserve block lives at most 32 steps (its mover's speed is taken as at least 1 pixel a step) and a mover makes
// at most one a step: four movers never hold more than 4 x 32 cells, where blocks that never went would pile up
// past that within the minute.
constexpr int kMostReservedCells = 4 * 32;

Value Global(var::Slot slot) { return Value(ZARaziduRira_GetSlot(GlobalObject, slot)); }
void SetGlobal(var::Slot slot, const Value& v) { Value_Assign(ZARaziduRira_GetSlot(GlobalObject, slot), v.Raw()); }
kzl::Slot Var(CInstance* unit, var::Slot slot) { return kzl::Slot(unit, slot); }
double Get(CInstance* unit, var::Slot slot) { return Value(Var(unit, slot)).Real(); }

// The seeds taken from the system are fixed and the game clock counts steps (game_testing::StepClock): what the
// units choose to do in the minute is the same in every run, however loaded the machine.
uint32_t FixedSeed() { return 1; }

class UnitStepCycleRun : public testing::Test {
protected:
    // The game started and in its game room, ready, with the units placed on cells of the board. Frames run
    // unpaced: at the room's speed the minute would take a minute.
    void SetUp() override {
        frameLimitEnabled = false;
        clock.emplace();
        Random_SetClockSeedSource(FixedSeed);
        harness.emplace(game_testing::GameDataFile(), Code_GetCompiledLink);
        ASSERT_TRUE(harness->Started()) << harness->ConsoleLog();
        CInstance* controller = game_testing::EnterGameRoom(*harness);
        ASSERT_NE(controller, nullptr);
        kzl::Scope s(controller, controller, "test");
        game_testing::BuildGameRoomBoard(s);
        player = Place(s, objects::ObjCat, 512, 320);
        fruit = Place(s, objects::ObjFruit, 704, 320);
        prey = {Place(s, objects::ObjCompactPrey, 384, 448), Place(s, objects::ObjCompactPrey, 640, 512)};
        predator = Place(s, objects::ObjDogWild, 256, 256);
        game_testing::MakePlayersAnimal(player);
        // The food web: the cat eats the prey and the fruit, the dog eats the cat. The dog leaves the prey alone: a
        // compact prey that sees its hunter near holds its ground, and the minute could pass without it moving.
        Relate(player, {objects::ObjCompactPrey, objects::ObjFruit}, {objects::ObjDogWild});
        for (CInstance* animal : prey) Relate(animal, {objects::ObjFruit}, {objects::ObjCat});
        Relate(predator, {objects::ObjCat}, {});
        for (CInstance* unit : Units()) {
            game_testing::GiveSenses(unit);
            Var(unit, var::_VitalRateHealthGain) = 0.5;
            Var(unit, var::_VitalRateFoodLoss) = 1;
            Var(unit, var::_VitalRateHydrationLoss) = 1;
            Var(unit, var::_UState) = unit::kRest;
        }
        SetGlobal(var::GState, 1);
        SetGlobal(var::IsWetWeather, 0);
    }
    void TearDown() override {
        if (harness) {
            EXPECT_EQ(harness->End(), 0);
        }
        frameLimitEnabled = true;
        clock.reset();
        Random_SetClockSeedSource(nullptr);
    }

    CInstance* Place(kzl::Scope& s, int object, double x, double y) {
        const Value id = kzl::CallScript(s, kzl_Script_instance_create, x, y, object);
        CInstance* unit = Instance_FindById(Value_GetInt32(id.Raw()));
        EXPECT_NE(unit, nullptr) << object;
        return unit;
    }
    // The unit's prey and predators become exactly these, whatever its species' record gave it.
    static void Relate(CInstance* unit, std::vector<int> preyObjects, std::vector<int> predatorObjects) {
        kzl::Scope u(unit, unit, "test");
        fn::ds_list_clear(u, u.Self(var::_PreyList));
        fn::ds_list_clear(u, u.Self(var::_PredList));
        for (int object : preyObjects) fn::ds_list_add(u, u.Self(var::_PreyList), object);
        for (int object : predatorObjects) fn::ds_list_add(u, u.Self(var::_PredList), object);
    }
    std::vector<CInstance*> Units() const { return {player, fruit, prey[0], prey[1], predator}; }

    game_testing::ScopedDataHome home;
    std::optional<game_testing::StepClock> clock;
    std::optional<RunnerHarness> harness;
    CInstance* player = nullptr;
    CInstance* fruit = nullptr;
    std::vector<CInstance*> prey;
    CInstance* predator = nullptr;
};

// The once-a-second flag is raised by the main controller's begin step at RoomHeartBeat mod rs = rs div 3; the
// units' begin steps run before it in the room's order, so the cat gets hungry in the step after.
TEST_F(UnitStepCycleRun, TheUnitsPlayAMinuteAndThePlayersAnimalGetsHungryOnceASecond) {
    const double rs = kzl::Scope(player, player, "test").Var(builtin_var::room_speed).Real();
    const double flagPhase = std::floor(rs / 3);
    struct Start {
        int32_t id;
        float x, y;
    };
    std::vector<Start> starts;
    for (CInstance* unit : {prey[0], prey[1], predator}) starts.push_back({unit->id, unit->x, unit->y});
    // Each animal's food and water at the start, and whether each fell below it.
    struct Vitals {
        int32_t id;
        double food, water;
        bool hungry = false, thirsty = false;
    };
    std::vector<Vitals> vitals;
    for (CInstance* unit : {player, prey[0], prey[1], predator}) {
        vitals.push_back({unit->id, Get(unit, var::_VitalFood), Get(unit, var::_VitalHydration)});
    }
    int hungrySeconds = 0;
    int otherFalls = 0;
    double mostReserved = 0;
    for (int frame = 0; frame < kFrames; ++frame) {
        const double food = Get(player, var::_VitalFood);
        const double phase = std::fmod(Global(var::RoomHeartBeat).Real(), rs);
        harness->RunFrames(1);
        for (Vitals& v : vitals) {
            if (CInstance* unit = Instance_FindById(v.id)) {
                v.hungry = v.hungry || Get(unit, var::_VitalFood) < v.food;
                v.thirsty = v.thirsty || Get(unit, var::_VitalHydration) < v.water;
            }
        }
        kzl::Scope s(player, player, "test");
        mostReserved = std::max(mostReserved, fn::instance_number(s, objects::ObjInvisibleBlockReserve).Real());
        if (!(Get(player, var::_VitalFood) < food)) continue;
        if (phase == flagPhase) {
            ++hungrySeconds;
        } else {
            ++otherFalls;
        }
    }
    const std::string log = harness->ConsoleLog();
    EXPECT_EQ(log.find("ERROR"), std::string::npos) << log.substr(0, 4000);
    EXPECT_EQ(hungrySeconds, kFrames / rs);
    EXPECT_EQ(otherFalls, 0);
    for (const Start& start : starts) {
        const CInstance* unit = Instance_FindById(start.id);
        EXPECT_TRUE(unit != nullptr && (unit->x != start.x || unit->y != start.y)) << "unit " << start.id;
    }
    for (const Vitals& v : vitals) {
        EXPECT_TRUE(v.hungry) << "unit " << v.id;
        EXPECT_TRUE(v.thirsty) << "unit " << v.id;
    }
    EXPECT_GT(mostReserved, 0);
    EXPECT_LE(mostReserved, kMostReservedCells);
}

}  // namespace unit_step_cycle_run_test
