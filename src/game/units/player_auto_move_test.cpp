#include "game/units/player_auto_move.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "game/game_variables.h"
#include "game/testing/player_board.h"
#include "game/testing/replaced_builtins.h"
#include "game/units/board_view.h"
#include "game_asset_indices.h"

namespace player_auto_move_test {

using game_testing::Numbers;

constexpr double kNotSet = 999999999;
const std::vector<double> kNothing = {kNotSet, kNotSet, 0, 0};

// The points that lie inside a block.
std::set<std::pair<double, double>> BlockedPoints;

void PositionMeeting(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const bool blocked = Value_GetReal(&args[2]) == objects::ObjParentBlock &&
                         BlockedPoints.contains({Value_GetReal(&args[0]), Value_GetReal(&args[1])});
    Value_InitReal(&result, blocked ? 1 : 0);
}

// The animal at (480, 320) with nothing sensed; its prey and predators are deer-like units.
class PlayerAutoMove : public game_testing::PlayerBoardTest {
protected:
    CInstance* Prey(double x, double y) {
        return Creature(kObjDeer, x, y);
    }
    std::vector<double> Choose(CInstance* animal) { return Numbers(RunAs(animal, kzl_Script_UnitStepPlayerAutoMove)); }
    double Marker() { return core_testing::Call("instance_find", {objects::ObjAnimatedUnitTarget, 0}).v.real; }
};

// Whether the nearest prey is chased: the first test that applies turns it down, and nothing else is chosen.
TEST_F(PlayerAutoMove, ThePreyIsChasedUnlessATestTurnsItDown) {
    const struct {
        const char* name;
        double dx, dy, cat, state, atNest, xSpeed, ownCat, ownHealth, threatNow, score;
        bool chased;
    } cases[] = {
        {"160 px across", 160, 0, 0, 4, 0, 1, 0, 100, 0, 0, true},
        {"161 px across", 161, 0, 0, 4, 0, 1, 0, 100, 0, 0, false},
        {"160 px up", 0, -160, 0, 4, 0, 1, 0, 100, 0, 0, true},
        {"161 px down", 0, 161, 0, 4, 0, 1, 0, 100, 0, 0, false},
        {"a threat now", 64, 0, 0, 4, 0, 1, 0, 100, 1, 0, false},
        {"awake bird", 64, 0, 0x4, 4, 0, 1, 0, 100, 0, 0, false},
        {"sleeping bird", 64, 0, 0x4, 2, 0, 1, 0, 100, 0, 0, true},
        {"sleeping bird that takes off", 64, 0, 0x6, 2, 0, 1, 0, 100, 0, 0, false},
        {"awake bird, chased by a bird", 64, 0, 0x4, 4, 0, 1, 0x4, 100, 0, 0, true},
        {"at its nest", 64, 0, 0, 4, 1, 1, 0, 100, 0, 0, false},
        {"too strong for a weak animal", 64, 0, 0, 4, 0, 1, 0, 14, 0, 0, false},
        {"too strong, but immovable", 64, 0, 0, 4, 0, 0, 0, 14, 0, 0, true},
        {"exit port, closed", 64, 0, 0x4040, 4, 0, 1, 0, 100, 0, 0, false},
        {"exit port, open", 64, 0, 0x4040, 4, 0, 1, 0, 100, 0, 50, true},
    };
    Global(var::LevelExitScoreRequired) = 50;
    Global(var::LevelExitKeysRequired) = 0;
    Global(var::LevelExitKeysCount) = 0;
    for (const auto& c : cases) {
        CInstance* animal = Animal(480, 320);
        Var(animal, var::_Cat) = c.ownCat;
        Var(animal, var::_VitalHealth) = c.ownHealth;
        Var(animal, var::_SignalThreatNow) = c.threatNow;
        Var(animal, var::_PlayerScore) = c.score;
        CInstance* prey = Prey(480 + c.dx, 320 + c.dy);
        Var(prey, var::_Cat) = c.cat;
        Var(prey, var::_UState) = c.state;
        Var(prey, var::_SignalNPCAtNest) = c.atNest;
        Var(prey, var::_HPAttack) = 10;
        Var(prey, var::_XSpeed) = c.xSpeed;
        Var(prey, var::_YSpeed) = c.xSpeed;
        Var(animal, var::_SignalNearPreyInst) = prey->id;
        const std::vector<double> chase = {480 + c.dx, 320 + c.dy, 1, 0};
        EXPECT_EQ(Choose(animal), c.chased ? chase : kNothing) << c.name;
        EXPECT_EQ(Get(animal, var::_SignalChaseRecently), c.chased ? 1 : 0) << c.name;
        EXPECT_EQ(Get(animal, var::_SignalNearPreyInst), prey->id) << c.name;
    }
}

// A chased prey in view gets the marker once; one at the arena's edge past the view is chased without it.
TEST_F(PlayerAutoMove, AChasedPreyInViewIsMarkedOnce) {
    CInstance* animal = Animal(480, 320);
    CInstance* prey = Prey(544, 320);
    Var(animal, var::_SignalNearPreyInst) = prey->id;
    Choose(animal);
    const double marker = Marker();
    EXPECT_NE(marker, -4);
    EXPECT_EQ(Get(animal, var::_TargInst), prey->id);
    EXPECT_EQ(Choose(animal), (std::vector<double>{544, 320, 1, 0}));
    EXPECT_EQ(Marker(), marker);

    CInstance* edge = Animal(992, 320);
    CInstance* past = Prey(1040, 320);
    Var(edge, var::_SignalNearPreyInst) = past->id;
    EXPECT_EQ(Choose(edge), (std::vector<double>{1040, 320, 1, 0}));
    EXPECT_EQ(Get(edge, var::_TargInst), -4);
}

// With a predator near, a power-up as the nearest prey stops the threat reaction and is chased; otherwise the
// threat starts and, unless a prey is chased, the animal flees one cell toward the best escape cell (the marker on
// its targeted unit going), or, with no way out, keeps to its long target. A prey outside the arena (above the
// stage here) is given up. The animal stands at (480, 96).
TEST_F(PlayerAutoMove, APredatorNearMakesTheAnimalFlee) {
    constexpr double kMarked = 1;
    constexpr double kThePrey = 2;
    const struct {
        const char* name;
        bool predator, preyOutside;
        double preyFam, bestX, bestY, longTargetX;
        std::vector<double> chosen;
        double threatBefore, threatAfter, nearPrey, targeted;
    } cases[] = {
        {"power-up nearest", true, false, 3, 1, -1, kNotSet, {544, 96, 1, 0}, 1, 0, kThePrey, kThePrey},
        {"prey nearest, no threat now", true, false, 1, 1, -1, kNotSet, {544, 96, 1, 0}, 0, 1, kThePrey, kThePrey},
        {"prey outside the arena", true, true, 1, 1, -1, kNotSet, {512, 64, 1, 0}, 0, 1, -4, -4},
        {"no way out", true, true, 1, 0, 0, 608, {608, 96, 1, 0}, 0, 1, -4, kMarked},
        {"nothing near", false, true, 1, 1, -1, 608, {608, 96, 1, 0}, 0, 0, -4, kMarked},
        {"on its long target", false, true, 1, 1, -1, 480, kNothing, 0, 0, -4, kMarked},
    };
    for (const auto& c : cases) {
        CInstance* animal = Animal(480, 96);
        CInstance* prey = Prey(544, c.preyOutside ? 32 : 96);
        Var(prey, var::_Fam) = c.preyFam;
        CInstance* predator = Unit(kObjWolf, 640, 640);
        CInstance* marked = Prey(700, 700);
        RunAs(animal, kzl_Script_SetAnimatedUnitTarget, 1, marked->id);
        Var(animal, var::_SignalThreatRecently) = c.threatBefore;
        Var(animal, var::_SignalNearPredInst) = c.predator ? predator->id : -4;
        Var(animal, var::_SignalNearPreyInst) = prey->id;
        Var(animal, var::_SignalBestX) = c.bestX;
        Var(animal, var::_SignalBestY) = c.bestY;
        Var(animal, var::_LTargetX) = c.longTargetX;
        Var(animal, var::_LTargetY) = 96;
        EXPECT_EQ(Choose(animal), c.chosen) << c.name;
        EXPECT_EQ(Get(animal, var::_SignalThreatRecently), c.threatAfter) << c.name;
        EXPECT_EQ(Get(animal, var::_SignalNearPreyInst), c.nearPrey == kThePrey ? prey->id : -4) << c.name;
        const double targeted = c.targeted == kThePrey ? prey->id : c.targeted == kMarked ? marked->id : -4;
        EXPECT_EQ(Get(animal, var::_TargInst), targeted) << c.name;
    }
}

// A prey whose cell lies inside a block (its middle is tested) stands where no path enters: an animal on foot, small
// or not, turns it down; one that flies over blocks goes for it. A block beside the prey hinders nobody.
TEST_F(PlayerAutoMove, APreyInsideABlockIsLeftToAnimalsThatFly) {
    constexpr double kPlant = 0x40;
    constexpr double kSmall = 0x10;
    constexpr double kFlyer = 0x4;
    const struct {
        const char* name;
        double preyCat, ownCat;
        bool inBlock;
        bool chased;
    } cases[] = {
        {"plant in a rock", kPlant, 0, true, false},
        {"plant beside a rock", kPlant, 0, false, true},
        {"plant in a rock, a flyer after it", kPlant, kFlyer, true, true},
        {"small prey in a rock", kSmall, 0, true, false},
        {"small prey in a rock, a small animal after it", kSmall, kSmall, true, false},
    };
    game_testing::ReplacedBuiltins replaced;
    replaced.Replace("position_meeting", PositionMeeting);
    for (const auto& c : cases) {
        BlockedPoints = {c.inBlock ? std::pair<double, double>{496, 304} : std::pair<double, double>{528, 304}};
        CInstance* animal = Animal(480, 320);
        Var(animal, var::_Cat) = c.ownCat;
        CInstance* prey = Prey(480, 288);
        Var(prey, var::_Cat) = c.preyCat;
        Var(prey, var::_UState) = 1;
        Var(animal, var::_SignalNearPreyInst) = prey->id;
        EXPECT_EQ(Choose(animal), c.chased ? (std::vector<double>{480, 288, 1, 0}) : kNothing) << c.name;
        EXPECT_EQ(Get(animal, var::_TargInst), c.chased ? prey->id : -4) << c.name;
    }
    BlockedPoints.clear();
}

}  // namespace player_auto_move_test
