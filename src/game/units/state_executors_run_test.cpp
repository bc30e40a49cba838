// A bird of prey flying off with its catch, in a running room whose view 0 shows 1024 px from x 512 (its middle at
// 1024): the grabber, its catch and the player's animal are blocks.
#include "game/units/state_executors.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/instance.h"
#include "core/instance_id_map.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/testing/viewer_game.h"
#include "game/units/unit_codes.h"

namespace state_executors_run_test {

using kzl::Value;

constexpr int kBlock = 1;
// The walk speed the flight takes for both axes, so the expected speeds below are this value with
// either sign.
constexpr int kWalk = 2;

// Filled by the create callbacks while the game runs and compared after Run returns. The order of
// the pushes is therefore part of each test: a value recorded elsewhere shifts all later ones.
std::vector<double> Answers;

kzl::Slot Var(CInstance* instance, var::Slot slot) { return kzl::Slot(instance, slot); }
double Real(CInstance* instance, var::Slot slot) { return Value(Var(instance, slot)).Real(); }
// Speed is a built-in variable, not one of the game's slots, so it is read through a scope whose
// self is the instance.
double Speed(CInstance* instance) { return kzl::Scope(instance, instance, "test").Var(builtin_var::speed).Real(); }

// The three blocks in creation order: a grabber at x, its catch and the player's animal, the grabber in the first
// step of its hold on the catch, every one of them moving at speed 1 with a long target, the game running.
struct Scene {
    CInstance* grabber;
    CInstance* grabbed;
    CInstance* player;
};

// Puts the same three blocks back to one starting state, so a test can call it again for each case
// in a single run. Without the reset, the flying-off bit left in _Cat by one flight would refuse
// the next.
Scene Set(kzl::Scope& s, double x) {
    s.Global(var::GState) = 1;
    s.Global(var::SPEED_WALK) = kWalk;
    s.Global(var::Diagn) = 0;
    CInstance* blocks[3];
    for (int i = 0; i < 3; ++i) {
        // The executors link units by instance id, while the helpers here need the instance
        // itself, so each found id is turned back into a pointer.
        blocks[i] = Instance_FindById(Value_GetInt32(fn::instance_find(s, kBlock, i).Raw()));
        CInstance* b = blocks[i];
        kzl::Scope bs(b, b, "test");
        bs.SetVar(builtin_var::speed, 1);
        const struct {
            var::Slot slot;
            double value;
        } values[] = {
            {var::_Cat, 0},           {var::_UnitType, unit::kUnitKind}, {var::_UState, unit::kMove},
            {var::_PState, unit::kRest}, {var::_InactiveCount, 0},     {var::_InactiveType, 0},
            {var::_InactiveAnim, 0},  {var::_LTargetX, 320},          {var::_LTargetY, 320},
            {var::_NPCIsExiting, 0},  {var::_NPCHSpeed, 0},           {var::_NPCVSpeed, 0},
            {var::_ShadowScale, 1},   {var::_ImageSpeed, 4},          {var::_GrabbedInst, -4},
            {var::_TargInst, -4},     {var::_IsNPCGrabberFlyAway, 0}, {var::_PlayerIsDoomed, 0},
        };
        // Every block gets the neutral values first. The roles are written after this loop, as it
        // would overwrite them.
        for (const auto& v : values) Var(b, v.slot) = v.value;
    }
    const Scene scene{blocks[0], blocks[1], blocks[2]};
    kzl::Scope g(scene.grabber, scene.grabber, "test");
    g.SetVar(builtin_var::x, x);
    // The grabber's category bit, the set _IsNPCGrabberFlyAway and an existing catch are what the
    // grabber itself needs for a flight. ExecINACTIVEState also asks for a count above 0 and type
    // 1, the hold, before it tries one.
    Var(scene.grabber, var::_Cat) = 0x1;
    Var(scene.grabber, var::_IsNPCGrabberFlyAway) = 1;
    Var(scene.grabber, var::_GrabbedInst) = scene.grabbed->id;
    Var(scene.grabber, var::_UState) = unit::kInactive;
    Var(scene.grabber, var::_InactiveCount) = 20;
    Var(scene.grabber, var::_InactiveType) = 1;
    Var(scene.grabbed, var::_UState) = unit::kInactive;
    // Different from the catch's INACTIVE state and from the default REST, so a test can tell that
    // the flight leaves the previous state alone.
    Var(scene.grabbed, var::_PState) = unit::kMove;
    Var(scene.player, var::_UnitType) = unit::kPlayerKind;
    s.Global(var::PlayerInst) = scene.player->id;
    return scene;
}

// Calls the trigger directly, without the period checks of ExecINACTIVEState, and gives 1 when the
// flight started or 0 when it was refused.
double Trigger(CInstance* grabber) {
    kzl::Scope g(grabber, grabber, "test");
    return kzl::CallScript(g, kzl_Script_ExecTriggerGrabberState).Real();
}

class GrabberFlight : public testing::Test {
protected:
    void SetUp() override {
        Answers.clear();
        // Set looks up exactly three blocks, so three must be placed. The grabber's x is
        // overwritten there.
        game.blocks = {{100, 100}, {200, 100}, {300, 100}};
    }

    game_testing::ViewerGame game;
};

TEST_F(GrabberFlight, TheGrabberAndItsCatchLeaveTogetherOnce) {
    game_testing::ViewerCreate = [](kzl::Scope& s) {
        // 1000 is left of the middle at 1024, so the horizontal speed comes out positive.
        const Scene scene = Set(s, 1000);
        kzl::Scope g(scene.grabber, scene.grabber, "test");
        // Goes through the inactive state, as a step would. The answer FLY is only returned: the
        // grabber's own _UState is not written by this call, which is why the values below include
        // the state of the catch alone.
        Answers.push_back(kzl::CallScript(g, kzl_Script_ExecINACTIVEState).Real());
        for (CInstance* u : {scene.grabber, scene.grabbed}) {
            for (var::Slot slot : {var::_Cat, var::_InactiveCount, var::_InactiveType, var::_InactiveAnim,
                                   var::_LTargetX, var::_LTargetY, var::_NPCIsExiting}) {
                Answers.push_back(Real(u, slot));
            }
            Answers.push_back(Speed(u));
        }
        Answers.push_back(Real(scene.grabber, var::_NPCHSpeed));
        Answers.push_back(Real(scene.grabber, var::_NPCVSpeed));
        for (var::Slot slot : {var::_ShadowScale, var::_ImageSpeed, var::_UState, var::_PState}) {
            Answers.push_back(Real(scene.grabbed, slot));
        }
        // The flight starts once.
        Answers.push_back(Trigger(scene.grabber));
    };
    game.Run(1);
    constexpr double kNone = unit::kNotSet;
    // After the answer come one row for the grabber and one for the catch. The flying-off bit 0x2
    // is added to what _Cat held: 0x1 becomes 0x3 and 0 becomes 0x2. The period ends as count 0,
    // type 0, animation 3, and the speed falls from 1 to 0. The catch turns to FLY with its
    // previous state still MOVE. The last 0 is the second trigger, refused because 0x2 is already
    // set.
    EXPECT_EQ(Answers, (std::vector<double>{unit::kFly,
                                            0x3, 0, 0, 3, kNone, kNone, 1, 0,
                                            0x2, 0, 0, 3, kNone, kNone, 1, 0,
                                            kWalk, -kWalk,
                                            0, 0, unit::kFly, unit::kMove,
                                            0}));
}

TEST_F(GrabberFlight, TheGrabberFliesTowardsTheNearerSideOfTheView) {
    game_testing::ViewerCreate = [](kzl::Scope& s) {
        // Half of the 1024 px width is 512, which lies at x 1024 in the room. 1023.5 is below that
        // and gives a speed to the right; 1024.0 is not below it and gives one to the left. 0.0
        // lies outside the view altogether and still counts as left of the middle.
        for (double x : {1023.5, 1024.0, 1500.0, 0.0}) {
            const Scene scene = Set(s, x);
            Answers.push_back(Trigger(scene.grabber));
            Answers.push_back(Real(scene.grabber, var::_NPCHSpeed));
            Answers.push_back(Real(scene.grabber, var::_NPCVSpeed));
        }
    };
    game.Run(1);
    // Three values per x: started, horizontal speed, vertical speed. The vertical one is negative
    // in all four cases, which is upwards.
    EXPECT_EQ(Answers, (std::vector<double>{1, kWalk, -kWalk, 1, -kWalk, -kWalk, 1, -kWalk, -kWalk, 1, kWalk, -kWalk}));
}

TEST_F(GrabberFlight, NoFlightWithThePlayersAnimalOrWithoutTheSpeciesFlag) {
    game_testing::ViewerCreate = [](kzl::Scope& s) {
        // Each change breaks one condition of a scene that would otherwise fly: the catch is the
        // player's animal, the grabber is of the player's kind, the flag is off, there is no
        // catch, or the flight has already begun.
        void (*changes[])(const Scene&) = {
            [](const Scene& c) { Var(c.grabber, var::_GrabbedInst) = c.player->id; },
            [](const Scene& c) { Var(c.grabber, var::_UnitType) = unit::kPlayerKind; },
            [](const Scene& c) { Var(c.grabber, var::_IsNPCGrabberFlyAway) = 0; },
            [](const Scene& c) { Var(c.grabber, var::_GrabbedInst) = -4; },
            [](const Scene& c) { Var(c.grabber, var::_Cat) = 0x3; },
        };
        for (auto change : changes) {
            const Scene scene = Set(s, 1000);
            change(scene);
            kzl::Scope g(scene.grabber, scene.grabber, "test");
            // A refused trigger does not end the hold: the count is still 20, so the answer stays
            // INACTIVE.
            Answers.push_back(kzl::CallScript(g, kzl_Script_ExecINACTIVEState).Real());
            Answers.push_back(Real(scene.grabbed, var::_UState));
            Answers.push_back(Real(scene.grabber, var::_NPCIsExiting));
        }
    };
    game.Run(1);
    const std::vector<double> stays = {unit::kInactive, unit::kInactive, 0};
    std::vector<double> expected;
    // The same three values are expected once for each of the five changes; a sixth change needs
    // this bound raised too.
    for (int i = 0; i < 5; ++i) expected.insert(expected.end(), stays.begin(), stays.end());
    EXPECT_EQ(Answers, expected);
}

// With no player's animal in the room the catch cannot be it, and the flight starts.
TEST_F(GrabberFlight, WithoutThePlayersAnimalTheGrabberStillFliesOff) {
    game_testing::ViewerCreate = [](kzl::Scope& s) {
        const Scene scene = Set(s, 1000);
        // The third block stays in the room with the player's kind, but the executor finds the
        // player's animal only through this global. With -4 the id comparison is skipped and there
        // is no marker to remove.
        s.Global(var::PlayerInst) = -4;
        Answers.push_back(Trigger(scene.grabber));
        Answers.push_back(Real(scene.grabbed, var::_UState));
    };
    game.Run(1);
    EXPECT_EQ(Answers, (std::vector<double>{1, unit::kFly}));
}

// The player's marker on the grabber goes unless the grabber sleeps; so does one on the player's own catch.
TEST_F(GrabberFlight, ThePlayersMarkerOnTheLeavingGrabberIsRemoved) {
    game_testing::ViewerCreate = [](kzl::Scope& s) {
        // The cases are a marker on an awake grabber, on a sleeping one, on the player's catch,
        // and on neither.
        const struct {
            bool onGrabber;
            int grabberState;
            bool onPlayersCatch;
        } cases[] = {{true, unit::kInactive, false}, {true, unit::kSleep, false}, {false, unit::kInactive, true},
                     {false, unit::kInactive, false}};
        for (const auto& c : cases) {
            const Scene scene = Set(s, 1000);
            // The trigger does not require INACTIVE, so a sleeping grabber can start off as well;
            // its state matters only for the marker.
            Var(scene.grabber, var::_UState) = c.grabberState;
            // The player holds the catch too; its marker is on the grabber, on that catch, or on itself.
            Var(scene.player, var::_GrabbedInst) = scene.grabbed->id;
            // The last choice is the player itself, an existing instance, so the marker passes the
            // existence check and is kept only because it matches neither the grabber nor the
            // catch.
            const double target = c.onGrabber        ? scene.grabber->id
                                  : c.onPlayersCatch ? scene.grabbed->id
                                                     : scene.player->id;
            Var(scene.player, var::_TargInst) = target;
            Answers.push_back(Trigger(scene.grabber));
            Answers.push_back(Real(scene.player, var::_TargInst) == target);
        }
    };
    game.Run(1);
    // Pairs of started and marker kept. The flight starts in all four cases; only the awake
    // grabber and the player's catch lose the marker.
    EXPECT_EQ(Answers, (std::vector<double>{1, 0, 1, 1, 1, 0, 1, 1}));
}

}  // namespace state_executors_run_test
