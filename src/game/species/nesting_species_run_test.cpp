// The rabbit with its young and the snake made headless in the game's own data file as the level makes them: each
// record field by field, the lists in order and the looks each may wear by biome and for the player's animal, the
// coats by the level's percentage, and the nest and shadow of the begin steps.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/game_code.h"
#include "core/instance.h"
#include "game/game_variables.h"
#include "game/species/testing/missing_sprite.h"
#include "game/species/testing/species_record_readout.h"
#include "game/species/testing/species_record_room.h"
#include "game/testing/room_instances.h"
#include "game/testing/species_room.h"
#include "game/units/unit_codes.h"
#include "game/units/unit_resurrection.h"
#include "game_asset_indices.h"
#include "world/event_dispatch.h"

namespace nesting_species_run_test {

using game_testing::DestroyUnit;
using game_testing::UnitSprite;
using game_testing::UnitVar;
using species_testing::BoxHeightShare;
using species_testing::Frames;
using species_testing::MissingSprite;
using species_testing::Programme;
using species_testing::ProgrammeSteps;
using namespace game_testing::biome;
using namespace game_testing::coat;

constexpr double kRest = unit::kRest;
constexpr double kMove = unit::kMove;
constexpr double kSleep = unit::kSleep;
constexpr double kBlack = 0;
constexpr double kGold = 220 + 180 * 256 + 10 * 65536;
constexpr double kNoNest = unit::kNoone;

class NestingSpeciesRun : public species_testing::SpeciesRecordRoom {
protected:
    static void BeginStep(CInstance* unit) { Perform_Event(unit, unit, EVENT_STEP, game_testing::kBeginStepEvent); }
};

// The adult rabbit, its second look, the young rabbit and the snake against their records. The young rabbit
// replaces the adult's senses, counters, programme and vitals but keeps its name, frames and food-web sprite; the
// snake stands one layer above the others.
TEST_F(NestingSpeciesRun, EachNestingSpeciesAndVariantTakesItsRecord) {
    SetGlobal(var::ViewWidth, 1001);
    const struct {
        int kind;
        double wish;
        const char* tag;
        double sprite, foodWebSprite, family, category;
        var::Slot speed;
        double reaction, endurance, diagonal, scorePart, scoreMax, fewest, most;
        ProgrammeSteps programmeBeforeSleep;
        double shortestSleep, longestSleep;
        std::vector<double> vitals;  // health gain, food loss, hydration loss, attack, defence, xp, aggressive
        std::vector<double> frames;
        double imageSpeed, shadow, voice, follows, grabShare, nest;
    } cases[] = {
        {objects::ObjRabbit, 189, "Rabbit", 189, 189, 14, 0x22018, var::SPEED_RUN, 2, 6, 1, 5, 20, 8, 8,
         {{kRest, 6}, {kMove, 4}, {kRest, 8}, {kMove, 7}}, 5, 25,
         {1, 0.75, 0.75, 5, 10, 1, 10}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 25, 0.25, 70, kNoNest, 3, 99},
        {objects::ObjRabbit, 190, "Rabbit", 190, 189, 14, 0x22018, var::SPEED_RUN, 2, 6, 1, 5, 20, 8, 8,
         {{kRest, 6}, {kMove, 4}, {kRest, 8}, {kMove, 7}}, 5, 25,
         {1, 0.75, 0.75, 5, 10, 1, 10}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 25, 0.25, 70, kNoNest, 3, 99},
        {objects::ObjRabbit, 191, "Rabbit", 191, 189, 14, 0x22018, var::SPEED_WALK, 1, 4, 0, 5, 10, 6, 6,
         {{kRest, 1}, {kMove, 5}, {kRest, 2}}, 4, 24,
         {1, 0.75, 0.75, 2, 4, 1, 10}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 25, 0.2, 70, objects::ObjRabbit, 3, 99},
        {objects::ObjSnake, 204, "Snake", 204, 204, 16, 0x30098, var::SPEED_WALK, 6, 8, 1, 10, 15, 4, 5,
         {{kRest, 5}, {kMove, 10}, {kRest, 4}}, 0, 0,
         {1, 1, 0.25, 18, 8, 1, 20}, {0, 0, 0, 2, 3, 3, 4, 5, 0, 2, 0, 2}, 16, 0.2, 78, kNoNest, 4, 101},
    };
    SetLevel(kGreenForest, 90);
    CInstance* puma = Create(objects::ObjPuma, unit::kAnyLook);
    ASSERT_NE(puma, nullptr);
    const double baseLayer = Real(puma, var::_LayerId);
    for (const auto& c : cases) {
        CInstance* unit = Create(c.kind, c.wish);
        ASSERT_NE(unit, nullptr) << c.wish;
        EXPECT_EQ(game_testing::Text(UnitVar(unit, var::_Tag)), c.tag) << c.wish;
        EXPECT_EQ(Real(unit, var::_Spec), c.sprite) << c.wish;
        EXPECT_EQ(UnitSprite(unit), c.sprite) << c.wish;
        EXPECT_EQ(Real(unit, var::_FoodWebSprite), c.foodWebSprite) << c.wish;
        EXPECT_EQ(Real(unit, var::_Fam), c.family) << c.wish;
        EXPECT_EQ(Real(unit, var::_Cat), c.category) << c.wish;
        EXPECT_EQ(Real(unit, var::_Vision), 352) << c.wish;
        EXPECT_EQ(Real(unit, var::_XSpeed), Global(c.speed).Real()) << c.wish;
        EXPECT_EQ(Real(unit, var::_YSpeed), Global(c.speed).Real()) << c.wish;
        EXPECT_EQ(Real(unit, var::_NPCReaction), c.reaction) << c.wish;
        EXPECT_EQ(Real(unit, var::_NPCEndurance), c.endurance) << c.wish;
        EXPECT_EQ(Real(unit, var::_NPCEnableDiag), c.diagonal) << c.wish;
        EXPECT_EQ(Real(unit, var::_ScorePart), c.scorePart) << c.wish;
        EXPECT_EQ(Real(unit, var::_ScoreMax), c.scoreMax) << c.wish;
        const double perSection = Real(unit, var::_UnitPerSectionMax);
        EXPECT_TRUE(perSection >= c.fewest && perSection <= c.most) << c.wish << " " << perSection;
        EXPECT_EQ(Real(unit, var::_PredInactiveMax), 55) << c.wish;
        EXPECT_EQ(Real(unit, var::_PreyInactiveMax), 25) << c.wish;
        ProgrammeSteps programme = Programme(unit);
        ASSERT_EQ(programme.size(), c.programmeBeforeSleep.size() + 1) << c.wish;
        const auto [lastState, sleep] = programme.back();
        programme.pop_back();
        EXPECT_EQ(programme, c.programmeBeforeSleep) << c.wish;
        EXPECT_EQ(lastState, kSleep) << c.wish;
        EXPECT_TRUE(sleep >= c.shortestSleep && sleep <= c.longestSleep && sleep == static_cast<int>(sleep))
            << c.wish << " sleeps " << sleep;
        const std::vector<double> vitals = {
            Real(unit, var::_VitalRateHealthGain), Real(unit, var::_VitalRateFoodLoss),
            Real(unit, var::_VitalRateHydrationLoss), Real(unit, var::_HPAttack), Real(unit, var::_HPDefense),
            Real(unit, var::_HPXpFactor), Real(unit, var::_AggressivePerc)};
        EXPECT_EQ(vitals, c.vitals) << c.wish;
        EXPECT_EQ(Real(unit, var::_ImageStyle), 0) << c.wish;
        EXPECT_EQ(Frames(unit), c.frames) << c.wish;
        EXPECT_EQ(Real(unit, var::_ImageSpeed), c.imageSpeed) << c.wish;
        EXPECT_EQ(Real(unit, var::_ShadowScale), c.shadow) << c.wish;
        EXPECT_EQ(Real(unit, var::_VoiceSound), c.voice) << c.wish;
        EXPECT_EQ(Real(unit, var::_FollowObj), c.follows) << c.wish;
        EXPECT_EQ(Real(unit, var::_NPCRadius), 500) << c.wish;
        EXPECT_EQ(Real(unit, var::_NPCGrabOffsetX), 0) << c.wish;
        EXPECT_EQ(Real(unit, var::_NPCGrabOffsetY), BoxHeightShare(unit, static_cast<int>(c.grabShare))) << c.wish;
        EXPECT_EQ(Real(unit, var::_NestObjectType), c.nest) << c.wish;
        EXPECT_EQ(Real(unit, var::_PostInit), 0) << c.wish;
        EXPECT_EQ(Real(unit, var::_LayerId), baseLayer + (c.kind == objects::ObjSnake ? 1 : 0)) << c.wish;
        DestroyUnit(unit);
    }
    EXPECT_EQ(SpecErrorReports(), 0);
}

TEST_F(NestingSpeciesRun, PreyAndEnemyListsHoldTheRecordsEntriesInOrder) {
    using namespace objects;
    const struct {
        int kind;
        std::vector<double> prey, enemies;
    } cases[] = {
        {ObjRabbit,
         {ObjPond, ObjVegi, ObjVegiFlower, ObjVegiCrop, ObjFruit},
         {ObjRabbit, ObjCompactPrey, ObjSmallPrey, ObjFowl, ObjDeer, ObjLargedeer, ObjGoat, ObjHog}},
        {ObjSnake,
         {ObjPond, ObjEgg, ObjMiniPrey, ObjSmallPrey, ObjRabbit, ObjFowl},
         {ObjSnake, ObjGoat, ObjHog, ObjBovini, ObjDeer, ObjLargedeer}},
    };
    for (const auto& c : cases) {
        for (double biome : {kGreenForest, kArctic, kFarm}) {
            SetLevel(biome, 90);
            CInstance* unit = Create(c.kind, unit::kAnyLook);
            ASSERT_NE(unit, nullptr) << c.kind;
            EXPECT_EQ(List(unit, var::_PreyList), c.prey) << c.kind << " biome " << biome;
            EXPECT_EQ(List(unit, var::_EnemyList), c.enemies) << c.kind << " biome " << biome;
            DestroyUnit(unit);
        }
    }
}

// The looks each may wear: the player's rabbit only the adult one, other rabbits any of three; the snake its own
// everywhere but the arctic, where only the player's snake keeps it. A wish the list does not hold gives the list's
// entry without a report; the nest is the rabbit's everywhere but on the farm. The player's list does not stay for
// the next rabbit.
TEST_F(NestingSpeciesRun, TheLooksEachMayWearByBiomeAndForThePlayer) {
    const struct {
        const char* what;
        int kind;
        double biome;
        bool asPlayer;
        double wish;
        std::vector<double> looks;
        double sprite, foodWebSprite, attack, nest;
    } cases[] = {
        {"player's rabbit wished young", objects::ObjRabbit, kGreenForest, true, 191, {189}, 189, 189, 5, 99},
        {"young rabbit after the player's", objects::ObjRabbit, kGreenForest, false, 191, {189, 190, 191}, 191, 189,
         2, 99},
        {"second look after the player's", objects::ObjRabbit, kGreenForest, false, 190, {189, 190, 191}, 190, 189,
         5, 99},
        {"farm rabbit", objects::ObjRabbit, kFarm, false, 189, {189, 190, 191}, 189, 189, 5, kNoNest},
        {"farm young rabbit", objects::ObjRabbit, kFarm, false, 191, {189, 190, 191}, 191, 189, 2, kNoNest},
        {"arctic rabbit", objects::ObjRabbit, kArctic, false, 191, {189, 190, 191}, 191, 189, 2, 99},
        {"arctic snake wished its own", objects::ObjSnake, kArctic, false, 204, {10}, 10, 10, 18, 101},
        {"player's arctic snake", objects::ObjSnake, kArctic, true, 204, {204}, 204, 204, 18, 101},
        {"player's arctic snake wished arctic", objects::ObjSnake, kArctic, true, 10, {204}, 204, 204, 18, 101},
        {"forest snake wished arctic", objects::ObjSnake, kGreenForest, false, 10, {204}, 204, 204, 18, 101},
        {"desert snake", objects::ObjSnake, kDesert, false, unit::kAnyLook, {204}, 204, 204, 18, 101},
    };
    for (const auto& c : cases) {
        SetGlobal(var::SavedPresetSpec, -1);
        SetLevel(c.biome, 90);
        CInstance* unit = c.asPlayer ? CreatePlayers(c.kind, c.wish) : Create(c.kind, c.wish);
        ASSERT_NE(unit, nullptr) << c.what;
        EXPECT_EQ(List(unit, var::_SpecList), c.looks) << c.what;
        EXPECT_EQ(Real(unit, var::_Spec), c.sprite) << c.what;
        EXPECT_EQ(UnitSprite(unit), c.sprite) << c.what;
        EXPECT_EQ(Real(unit, var::_FoodWebSprite), c.foodWebSprite) << c.what;
        EXPECT_EQ(Real(unit, var::_HPAttack), c.attack) << c.what;
        EXPECT_EQ(Real(unit, var::_NestObjectType), c.nest) << c.what;
        EXPECT_EQ(SpecErrorReports(), 0) << c.what;
        DestroyUnit(unit);
    }
}

// A look the data file lacks gives no particular look: it is reported and the species' own sprite taken. The
// snake's food web still shows what the list gave.
TEST_F(NestingSpeciesRun, AMissingLookIsReportedAndReplaced) {
    const struct {
        int kind;
        double missing, sprite, foodWebSprite;
    } cases[] = {
        {objects::ObjRabbit, 189, 189, 189},
        {objects::ObjRabbit, 191, 189, 189},
        {objects::ObjSnake, 204, 204, unit::kAnyLook},
    };
    SetLevel(kGreenForest, 90);
    for (const auto& c : cases) {
        SetGlobal(var::SavedPresetSpec, -1);
        game_testing::SpeciesRoomLines().clear();
        CInstance* unit = nullptr;
        {
            MissingSprite missing(c.missing);
            unit = Create(c.kind, c.missing);
        }
        ASSERT_NE(unit, nullptr) << c.missing;
        EXPECT_EQ(SpecErrorReports(), 1) << c.missing;
        EXPECT_EQ(Real(unit, var::_Spec), c.sprite) << c.missing;
        EXPECT_EQ(UnitSprite(unit), c.sprite) << c.missing;
        EXPECT_EQ(Real(unit, var::_FoodWebSprite), c.foodWebSprite) << c.missing;
        EXPECT_EQ(Real(unit, var::_HPAttack), 5 + (c.kind == objects::ObjSnake ? 13 : 0)) << c.missing;
        DestroyUnit(unit);
    }
}

// The level's percentage picks the rabbits' coat in four bands below 60, one colour of each band drawn per rabbit;
// the second look and arctic rabbits stay untinted. A farm rabbit brought back draws its coat again.
TEST_F(NestingSpeciesRun, TheRabbitsCoatFollowsTheLevelsPercentage) {
    const struct {
        double biome, percent, wish;
        std::set<double> coats;
    } cases[] = {
        {kGreenForest, 15, 189, {kBrown, kSand, kRust}},
        {kGreenForest, 15, 191, {kBrown, kSand, kRust}},
        {kFarm, 16, 189, {kSilver, kGrey}},
        {kDesert, 45, 191, {kGold, kOrange}},
        {kGreenForest, 46, 189, {kCharcoal, kBlack}},
        {kGreenForest, 59, 191, {kCharcoal, kBlack}},
        {kGreenForest, 60, 189, {kNoTint}},
        {kGreenForest, 60, 191, {kNoTint}},
        {kGreenForest, 15, 190, {kNoTint}},
        {kArctic, 15, 189, {kNoTint}},
    };
    for (const auto& c : cases) {
        SetLevel(c.biome, c.percent);
        EXPECT_EQ(Keys(CoatsOfCreate(objects::ObjRabbit, c.wish, 60)), c.coats)
            << "biome " << c.biome << " percent " << c.percent << " look " << c.wish;
    }
    {
        kzl::Scope s(controller, controller, "test");
        game_testing::BuildGameRoomBoard(s);
    }
    // Only a unit without a nest comes back: the farm's rabbits.
    SetLevel(kFarm, 15);
    CInstance* rabbit = Create(objects::ObjRabbit, 189);
    ASSERT_NE(rabbit, nullptr);
    kzl::Scope u(rabbit, rabbit, "test");
    u.Self(var::_ImageBlend) = kRed;
    kzl::CallScript(u, kzl_Script_SetUnitResurrection, 0);
    EXPECT_EQ((std::set<double>{kBrown, kSand, kRust}).count(Real(rabbit, var::_ImageBlend)), 1u);
}

// Half the snakes take the level's colour by its band; in the lowest band each tinted snake draws its own earth
// colour.
TEST_F(NestingSpeciesRun, HalfTheSnakesTakeTheLevelsColour) {
    constexpr int kUnits = 400;
    const struct {
        double percent;
        std::set<double> colours;
    } cases[] = {
        {9, {kBrown, kSand, kRust}}, {10, {0x00FFFF}}, {24, {0x00FFFF}}, {25, {kOrange}}, {54, {0xFF00FF}},
        {69, {0x00FF00}},            {84, {kRed}},     {85, {kCharcoal}}, {100, {kCharcoal}},
    };
    for (const auto& c : cases) {
        SetLevel(kGreenForest, c.percent);
        std::map<double, int> seen = CoatsOfCreate(objects::ObjSnake, 204, kUnits);
        EXPECT_NEAR(static_cast<double>(seen[kNoTint]) / kUnits, 0.5, 0.07) << "percent " << c.percent;
        seen.erase(kNoTint);
        EXPECT_EQ(Keys(seen), c.colours) << "percent " << c.percent;
    }
}

// The snake's shadow is the Create's until its first begin step makes its nest where it was made; from then on it
// vanishes while the snake sits on the nest and takes the nesting scale elsewhere. A farm rabbit makes no nest and
// keeps the Create's shadow.
TEST_F(NestingSpeciesRun, TheBeginStepMakesTheNestAndHidesTheShadowThere) {
    {
        kzl::Scope s(controller, controller, "test");
        game_testing::BuildGameRoomBoard(s);
    }
    SetLevel(kGreenForest, 90);
    CInstance* snake = Create(objects::ObjSnake, 204);
    ASSERT_NE(snake, nullptr);
    EXPECT_EQ(Real(snake, var::_ShadowScale), 0.2);
    EXPECT_TRUE(game_testing::InstancesOf(objects::ObjDecoNestSnake).empty());
    BeginStep(snake);
    EXPECT_EQ(Real(snake, var::_PostInit), 1);
    EXPECT_EQ(Real(snake, var::_ShadowScale), 0.35);
    const std::vector<CInstance*> nests = game_testing::InstancesOf(objects::ObjDecoNestSnake);
    ASSERT_EQ(nests.size(), 1u);
    kzl::Scope u(snake, snake, "test");
    kzl::Scope n(nests[0], nests[0], "test");
    EXPECT_EQ(n.Var(builtin_var::x).Real(), 320);
    EXPECT_EQ(n.Var(builtin_var::y).Real(), 256);
    BeginStep(snake);
    EXPECT_EQ(Real(snake, var::_ShadowScale), 0);
    u.SetVar(builtin_var::x, 352);
    BeginStep(snake);
    EXPECT_EQ(Real(snake, var::_ShadowScale), 0.35);
    EXPECT_EQ(game_testing::InstancesOf(objects::ObjDecoNestSnake).size(), 1u);

    SetLevel(kFarm, 90);
    for (double wish : {189.0, 191.0}) {
        CInstance* rabbit = Create(objects::ObjRabbit, wish);
        ASSERT_NE(rabbit, nullptr);
        const double shadow = Real(rabbit, var::_ShadowScale);
        for (int step = 0; step < 3; ++step) {
            BeginStep(rabbit);
            EXPECT_EQ(Real(rabbit, var::_ShadowScale), shadow) << wish;
        }
        EXPECT_TRUE(game_testing::InstancesOf(objects::ObjDecoNestRabbit).empty()) << wish;
    }
    SetLevel(kGreenForest, 90);
    CInstance* young = Create(objects::ObjRabbit, 191);
    ASSERT_NE(young, nullptr);
    EXPECT_EQ(Real(young, var::_ShadowScale), 0.2);
    BeginStep(young);
    EXPECT_EQ(Real(young, var::_ShadowScale), 0.25);
    EXPECT_EQ(game_testing::InstancesOf(objects::ObjDecoNestRabbit).size(), 1u);
}

}  // namespace nesting_species_run_test
