#include "game/units/move_targets.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/testing/npc_board.h"
#include "game/testing/scripted_draws.h"

namespace move_targets_test {

using game_testing::Draws;
using Point = std::pair<double, double>;

constexpr double kNotSet = 999999999;

// The positions position_meeting finds a block at, and what it was asked.
std::set<Point> Perches;
std::vector<std::vector<double>> MeetingAsked;

void PositionMeeting(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    std::vector<double>& asked = MeetingAsked.emplace_back();
    for (int i = 0; i < argc; ++i) asked.push_back(Value_GetReal(&args[i]));
    Value_InitReal(&result, Perches.contains({asked[0], asked[1]}) && asked[2] == 46 ? 1 : 0);
}

// Every draw scripted (each Chance fails unless a test queues 0); units stand well inside view 0.
class MoveTargets : public game_testing::NpcBoardTest {
protected:
    void SetUp() override {
        NpcBoardTest::SetUp();
        draws.Install();
        Perches.clear();
        MeetingAsked.clear();
        meeting.Replace("position_meeting", PositionMeeting);
    }

    static Point Target(CInstance* unit) { return Pair(unit, var::_SignalTargX, var::_SignalTargY); }
    void Critical(CInstance* unit) { RunAs(unit, kzl_Script_UnitStepNPCMoveCritical); }
    void NonCritical(CInstance* unit) { RunAs(unit, kzl_Script_UnitStepNPCMoveNonCritical); }

    game_testing::ScriptedDraws draws;
    game_testing::ReplacedBuiltins meeting;
};

// A threatened bird on a snapped cell under a block stays, whatever its best step; each missing condition lets it
// fall through to the best step.
TEST_F(MoveTargets, AThreatenedBirdOnABlockKeepsItsPlace) {
    const struct {
        const char* name;
        double cat, snapped;
        bool perch;
        Point target;
    } cases[] = {
        {"perched", 0x4, 1, true, {320, 256}},
        {"not snapped", 0x4, 0, true, {352, 224}},
        {"no block", 0x4, 1, false, {352, 224}},
        {"no bird", 0x200, 1, true, {352, 224}},
    };
    for (const auto& c : cases) {
        if (c.perch) Perches.insert({320, 256});
        MeetingAsked.clear();
        CInstance* bird = Unit(kObjDeer, 320, 256);
        const std::pair<var::Slot, double> values[] = {{var::_Cat, c.cat},          {var::_SignalSnapped, c.snapped},
                                                       {var::_SignalThreatRecently, 1}, {var::_SignalBestX, 1},
                                                       {var::_SignalBestY, -1}};
        for (const auto& [slot, value] : values) Var(bird, slot) = value;
        Critical(bird);
        EXPECT_EQ(Target(bird), c.target) << c.name;
        const bool perched = c.target == Point(320, 256);
        EXPECT_EQ(Pair(bird, var::_LTargetX, var::_LTargetY), perched ? Point(320, 256) : Point(kNotSet, kNotSet))
            << c.name;
        if (c.cat == 0x4 && c.snapped == 1) {
            EXPECT_EQ(MeetingAsked, (std::vector<std::vector<double>>{{320, 256, 46}})) << c.name;
        } else {
            EXPECT_TRUE(MeetingAsked.empty()) << c.name;
        }
        Perches.clear();
    }
    EXPECT_EQ(Draws().randomCalls, 0);
}

// Under threat a unit away from its nest runs home without a draw; only chasing, it does so when Chance(4) passes.
TEST_F(MoveTargets, AUnitAwayFromItsNestMayRunHome) {
    const struct {
        const char* name;
        double threatened, atNest;
        std::vector<double> randoms;
        Point target;
        int draws;
    } cases[] = {
        {"threatened", 1, 0, {}, {96, 128}, 0},
        {"threatened at the nest", 1, 1, {}, {288, 256}, 0},
        {"chasing, lucky", 0, 0, {3.9}, {96, 128}, 1},
        {"chasing, unlucky", 0, 0, {4.1}, {288, 256}, 1},
    };
    for (const auto& c : cases) {
        Draws().randoms.assign(c.randoms.begin(), c.randoms.end());
        Draws().randomCalls = 0;
        CInstance* unit = Unit(kObjDeer, 320, 256);
        unit->xstart = 96;
        unit->ystart = 128;
        Var(unit, var::_NestInst) = 100500;
        Var(unit, var::_SignalNPCAtNest) = c.atNest;
        Var(unit, var::_SignalThreatRecently) = c.threatened;
        Var(unit, var::_SignalBestX) = -1;
        Critical(unit);
        EXPECT_EQ(Target(unit), c.target) << c.name;
        EXPECT_EQ(Draws().randomCalls, c.draws) << c.name;
    }
}

TEST_F(MoveTargets, TheBestStepIsOneCellAwayAndStandingStillCountsAsIdle) {
    const struct {
        double bx, by;
        Point target;
        double idle;
    } cases[] = {{0, 0, {320, 256}, 6}, {1, -1, {352, 224}, 5}, {-1, 1, {288, 288}, 5}};
    for (const auto& c : cases) {
        CInstance* unit = Unit(kObjDeer, 320, 256);
        Var(unit, var::_NPCIdleCount) = 5;
        Var(unit, var::_SignalBestX) = c.bx;
        Var(unit, var::_SignalBestY) = c.by;
        Critical(unit);
        EXPECT_EQ(Target(unit), c.target) << c.bx << "," << c.by;
        EXPECT_EQ(Get(unit, var::_NPCIdleCount), c.idle) << c.bx << "," << c.by;
    }
}

TEST_F(MoveTargets, ASetTargetIsKeptWithoutADraw) {
    CInstance* unit = Unit(kObjDeer, 320, 256);
    Var(unit, var::_SignalTargX) = 7;
    Var(unit, var::_SignalTargY) = 9;
    NonCritical(unit);
    EXPECT_EQ(Target(unit), Point(7, 9));
    EXPECT_EQ(Draws().randomCalls, 0);
}

// The flight is always up and to the left, by the whole vision for the player's animal and half of it for any other
// predator, held in the room and the stage; a unit with a long target neither flees nor draws for it.
TEST_F(MoveTargets, AUnitFleesUpAndLeftFromAPredatorCloseEnough) {
    const struct {
        const char* name;
        double x, y;
        bool playerHunts;
        double longTarget;
        Point target;
    } cases[] = {
        {"player far right", 320, 300, true, kNotSet, {0, 64}},
        {"player inside", 800, 600, true, kNotSet, {448, 248}},
        {"other hunter", 800, 600, false, kNotSet, {kNotSet, kNotSet}},
        {"long target", 800, 600, true, 5000, {kNotSet, kNotSet}},
    };
    for (const auto& c : cases) {
        Draws().randoms = {0, 99, 99};
        Draws().randomCalls = 0;
        CInstance* unit = Unit(kObjDeer, c.x, c.y);
        Var(unit, var::_Vision) = 352;
        Var(unit, var::_LTargetX) = c.longTarget;
        CInstance* hunter = c.playerHunts ? player : Unit(kObjWolf, 0, 0);
        hunter->x = static_cast<float>(c.x + 300);
        hunter->y = static_cast<float>(c.y);
        Var(unit, var::_SignalNearPredInst) = hunter->id;
        NonCritical(unit);
        EXPECT_EQ(Target(unit), c.target) << c.name;
        if (c.longTarget != kNotSet) {
            EXPECT_EQ(Draws().randomCalls, 0) << c.name;
        }
    }
}

TEST_F(MoveTargets, AUnitClosesOnPreyInSight) {
    CInstance* unit = Unit(kObjWolf, 640, 320);
    CInstance* prey = Unit(kObjDeer, 700, 250);
    Var(unit, var::_SignalNearPreyInst) = prey->id;
    Draws().randoms = {99, 0};
    NonCritical(unit);
    EXPECT_EQ(Target(unit), Point(700, 250));

    CInstance* far = Unit(kObjWolf, 640, 320);
    prey->x = 640 + 129;
    Var(far, var::_SignalNearPreyInst) = prey->id;
    Draws().randoms = {99, 0};
    NonCritical(far);
    EXPECT_EQ(Target(far), Point(kNotSet, kNotSet));
}

// The first other member of the unit's object and look that is neither threatened nor chasing is the companion.
// A pack member moves apart within 96 px, closes up from 192 px, and moves on one axis at most (two or three cells,
// the first of choose's answers here); a herd member moves toward a companion more than 128 px across or 96 px down,
// else away.
TEST_F(MoveTargets, PackAndHerdMembersKeepStationOnTheirCompanion) {
    const struct {
        const char* name;
        double cat, ddx, ddy;
        Point target;
        std::vector<double> lastChoice;
    } cases[] = {
        {"pack in the band, level", 0x200, 100, 0, {640, 320}, {2, 3}},
        {"pack too close", 0x200, 50, 0, {576, 320}, {2, 3}},
        {"pack too far", 0x200, -200, 40, {576, 320}, {2, 3}},
        {"pack in the band across, close below", 0x200, 150, 40, {640, 256}, {2, 3}},
        {"herd close at 128", 0x1000, 128, 0, {608, 320}, {1, 3, 5}},
        {"herd far at 129", 0x1000, 129, 0, {672, 320}, {1, 2, 3}},
        {"herd far below", 0x1000, -20, 97, {608, 352}, {1, 2, 3}},
    };
    for (const auto& c : cases) {
        CInstance* skippedLook = Unit(kObjWolf, 0, 0);
        Var(skippedLook, var::_Spec) = 8;
        CInstance* skippedBusy = Unit(kObjWolf, 0, 0);
        Var(skippedBusy, var::_SignalChaseRecently) = 1;
        CInstance* unit = Unit(kObjWolf, 640, 320);
        Var(unit, var::_Cat) = c.cat;
        CInstance* companion = Unit(kObjWolf, 640 + c.ddx, 320 + c.ddy);
        Var(companion, var::_Cat) = c.cat;
        Draws().randoms = {99, 99, 0};
        Draws().chooseCalls.clear();
        NonCritical(unit);
        EXPECT_EQ(Target(unit), c.target) << c.name;
        ASSERT_FALSE(Draws().chooseCalls.empty()) << c.name;
        EXPECT_EQ(Draws().chooseCalls.back(), c.lastChoice) << c.name;
        for (CInstance* instance : {skippedLook, skippedBusy, unit, companion}) {
            kzl::Scope s(instance, instance, "test");
            fn::instance_destroy(s);
        }
    }
}

// A lone member of its object draws nothing for station keeping: only the flight's and the chase's chances.
TEST_F(MoveTargets, ALoneHerdMemberSkipsStationKeeping) {
    CInstance* unit = Unit(kObjDeer, 640, 320);
    Var(unit, var::_Cat) = 0x1000;
    NonCritical(unit);
    EXPECT_EQ(Target(unit), Point(kNotSet, kNotSet));
    EXPECT_EQ(Draws().randomCalls, 2);
}

// A young unit adopts the nearest adult of its follow object farther than 64 px and keeps it while it exists; its
// target is two cells off the mother on one axis at least.
TEST_F(MoveTargets, AYoungUnitFollowsTheNearestAdultFartherThan64Pixels) {
    CInstance* young = Unit(kObjDeer, 640, 320);
    Var(young, var::_Cat) = 0x100;
    Var(young, var::_FollowObj) = kObjWolf;
    Unit(kObjWolf, 680, 320);  // too close
    CInstance* otherYoung = Unit(kObjWolf, 560, 320);
    Var(otherYoung, var::_Cat) = 0x100;
    Draws().randoms = {99, 99, 0};
    NonCritical(young);
    EXPECT_EQ(Get(young, var::_MyMomyInst), -4);
    EXPECT_EQ(Target(young), Point(kNotSet, kNotSet));

    Unit(kObjWolf, 640, 520);
    CInstance* near = Unit(kObjWolf, 740, 320);
    Draws().randoms = {99, 99, 0};
    Draws().picks = {2, 2, 1};  // ox 0, oy 0, then oy 2
    NonCritical(young);
    EXPECT_EQ(Get(young, var::_MyMomyInst), near->id);
    EXPECT_EQ(Target(young), Point(740, 384));

    // A nearer adult later changes nothing while the mother exists.
    Unit(kObjWolf, 720, 320);
    Var(young, var::_SignalTargX) = kNotSet;
    Draws().randoms = {99, 99, 0};
    Draws().picks = {0, 4};
    NonCritical(young);
    EXPECT_EQ(Get(young, var::_MyMomyInst), near->id);
    EXPECT_EQ(Target(young), Point(740 - 64, 320 + 64));
}

// A unit held near its start column heads home when it strayed more than half its vision: at once when
// threatened, else when Chance(2) passes, to a cell around home.
TEST_F(MoveTargets, AHomeColumnUnitDriftsBack) {
    const struct {
        const char* name;
        double away, threatened;
        std::vector<double> randoms;
        Point target;
    } cases[] = {
        {"at half the vision", 128, 1, {99, 99}, {kNotSet, kNotSet}},
        {"threatened", 129, 1, {99, 99}, {300, 200}},
        {"lucky", -129, 0, {99, 99, 0}, {268, 232}},
        {"unlucky", 129, 0, {99, 99, 99}, {kNotSet, kNotSet}},
    };
    for (const auto& c : cases) {
        CInstance* unit = Unit(kObjDeer, 300 + c.away, 320);
        unit->xstart = 300;
        unit->ystart = 200;
        Var(unit, var::_Cat) = 0x8;
        Var(unit, var::_SignalThreatRecently) = c.threatened;
        Draws().randoms.assign(c.randoms.begin(), c.randoms.end());
        Draws().picks = {0, 3};
        NonCritical(unit);
        EXPECT_EQ(Target(unit), c.target) << c.name;
    }
}

// The long target is taken when its x lies within the view widened by one cell each side.
TEST_F(MoveTargets, ALongTargetIsHeldWhileNearTheView) {
    game_testing::NpcViewX = 320;
    const struct {
        double x;
        bool taken;
    } cases[] = {{280, false}, {289, true}, {320, true}, {1375, true}, {1376, false}};
    for (const auto& c : cases) {
        CInstance* unit = Unit(kObjDeer, 640, 320);
        Var(unit, var::_LTargetX) = c.x;
        Var(unit, var::_LTargetY) = 96;
        NonCritical(unit);
        EXPECT_EQ(Target(unit), c.taken ? Point(c.x, 96) : Point(kNotSet, kNotSet)) << c.x;
    }
}

}  // namespace move_targets_test
