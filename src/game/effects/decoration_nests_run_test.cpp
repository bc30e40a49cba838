// The decoration nests in the game room of the game's own data file, run headless: each nest's record and breeding
// values by biome, and its begin step breeding within the limit on live offspring, idle for the player's own kind,
// and showing its first frame once its stock is spent.
#include "game/effects/decoration_nests.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <vector>

#include "core/game_code.h"
#include "core/instance.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/testing/room_instances.h"
#include "game/testing/species_room.h"
#include "game_asset_indices.h"
#include "world/event_dispatch.h"
#include "world/object.h"

namespace decoration_nests_run_test {

using game_testing::DestroyUnit;
using game_testing::Draws;
using game_testing::InstancesOf;
using game_testing::UnitVar;

constexpr int kBeginStep = 1;
constexpr double kNestCategory = 32768;

double Frame(CInstance* nest) { return kzl::Scope(nest, nest, "test").Var(builtin_var::image_index).Real(); }

class DecorationNests : public game_testing::SpeciesRoomTest {};

// Every nest's tag, look, category, layer and frame range, and its offspring: object, look by biome, stock, chance
// per second and limit, each within its table's range.
TEST_F(DecorationNests, EachNestTakesItsBreedingValues) {
    const struct {
        int nest;
        double biome;
        const char* tag;
        int look;
        int offspring;
        std::vector<double> young;
        double fewestStock, mostStock, lowestFrequency, highestFrequency, limit;
    } cases[] = {
        {objects::ObjDecoNestMiniPrey, 1, "Insect nest", 134, objects::ObjMiniPrey, {184}, 50, 65, 15, 15, 3},
        {objects::ObjDecoNestRabbit, 2, "Rabbit burrow", 135, objects::ObjRabbit, {189, 190}, 35, 45, 4, 4, 2},
        {objects::ObjDecoNestSmallPrey, 1, "Nest of small animal", 136, objects::ObjSmallPrey, {202, 198, 199}, 30,
         45, 7, 9, 2},
        {objects::ObjDecoNestSmallPrey, 2, "Nest of small animal", 136, objects::ObjSmallPrey, {200}, 30, 45, 7, 9,
         2},
        {objects::ObjDecoNestSnake, 1, "Nest of reptiles", 137, objects::ObjSnake, {204}, 20, 35, 4, 4, 2},
        {objects::ObjDecoNestSnake, 2, "Nest of reptiles", 137, objects::ObjSnake, {10}, 20, 35, 4, 4, 2},
    };
    ASSERT_EQ(objects::ObjMiniPrey, 21);
    ASSERT_EQ(objects::ObjRabbit, 26);
    ASSERT_EQ(objects::ObjSmallPrey, 28);
    ASSERT_EQ(objects::ObjSnake, 29);
    for (const auto& c : cases) {
        const size_t index = &c - cases;
        SetLevel(c.biome, 50);
        Seed(static_cast<double>(index) + 1);
        // Nests until every look a nest may give its young has come up: a dozen at least, and so many at most that a
        // look never drawn is a fault, not bad luck.
        std::vector<double> youngSeen;
        for (int made = 0; made < 12 || (youngSeen.size() < c.young.size() && made < 100); ++made) {
            CInstance* nest = Create(c.nest, 242);
            ASSERT_NE(nest, nullptr) << index;
            EXPECT_STREQ(UnitVar(nest, var::_Tag).Text(), c.tag) << index;
            EXPECT_EQ(UnitVar(nest, var::_Spec).Real(), c.look) << index;
            EXPECT_EQ(game_testing::UnitSprite(nest), c.look) << index;
            EXPECT_EQ(UnitVar(nest, var::_Cat).Real(), kNestCategory) << index;
            EXPECT_EQ(UnitVar(nest, var::_ShadowScale).Real(), 0) << index;
            EXPECT_EQ(UnitVar(nest, var::_LayerId).Real(), 1000000) << index;
            EXPECT_EQ(UnitVar(nest, var::_ImageIndexStart).Real(), 0) << index;
            EXPECT_EQ(UnitVar(nest, var::_ImageIndexEnd).Real(),
                      kzl::Scope(nest, nest, "test").Var(builtin_var::image_number).Real() - 1)
                << index;
            EXPECT_EQ(UnitVar(nest, var::_SpecialNestSiblingObj).Real(), c.offspring) << index;
            const double young = UnitVar(nest, var::_SpecialNestSiblingSpec).Real();
            EXPECT_NE(std::find(c.young.begin(), c.young.end(), young), c.young.end()) << index << ": " << young;
            if (std::find(youngSeen.begin(), youngSeen.end(), young) == youngSeen.end()) youngSeen.push_back(young);
            const double stock = UnitVar(nest, var::_SpecialNestSiblingsCount).Real();
            EXPECT_GE(stock, c.fewestStock) << index;
            EXPECT_LE(stock, c.mostStock) << index;
            const double frequency = UnitVar(nest, var::_SpecialNestFreq).Real();
            EXPECT_GE(frequency, c.lowestFrequency) << index;
            EXPECT_LE(frequency, c.highestFrequency) << index;
            EXPECT_EQ(UnitVar(nest, var::_SpecialNestMinConcurrentSiblings).Real(), c.limit) << index;
            EXPECT_EQ(UnitVar(nest, var::_SpecialNestConcurrentSiblings).Real(), c.limit) << index;
            DestroyUnit(nest);
        }
        EXPECT_EQ(youngSeen.size(), c.young.size()) << index;
    }
}

// The nest's begin step with the draws scripted: every chance holds while the test queues low draws.
class DecorationNestSteps : public game_testing::ScriptedSpeciesRoomTest {
protected:
    void SetUp() override {
        ScriptedSpeciesRoomTest::SetUp();
        if (HasFatalFailure()) return;
        SetLevel(1, 50);
        SetGlobal(var::OneSecondTask1, 1);
    }
    void MakePlayer(int kind) {
        CInstance* player = CreatePlayers(kind, 242);
        ASSERT_NE(player, nullptr);
        game_testing::MakePlayersAnimal(player);
    }
    // A nest that breeds at every try of a second, with the stock given. The nests' pictures have one frame: it
    // shows four, so that its frame steps can be seen.
    CInstance* Nest(int object, double stock) {
        CInstance* nest = Create(object, 242, 400, 300);
        if (nest == nullptr) return nullptr;
        kzl::Scope n(nest, nest, "test");
        n.Self(var::_SpecialNestFreq) = 100;
        n.Self(var::_SpecialNestSiblingsCount) = stock;
        n.SetVar(builtin_var::sprite_index, sprites::spr_131_elevation);
        n.Self(var::_ImageIndexEnd) = 3;
        return nest;
    }
    static void Step(CInstance* nest) {
        Draws().randoms = {0, 0};  // the birth's and the frame's chances
        Perform_Event(nest, nest, EVENT_STEP, kBeginStep);
    }
    static double Stock(CInstance* nest) { return UnitVar(nest, var::_SpecialNestSiblingsCount).Real(); }
};

// Three live insects anywhere in the room stop the insect nest; with one gone it breeds again, up to three.
TEST_F(DecorationNestSteps, TheLimitCountsEveryLiveOffspring) {
    MakePlayer(objects::ObjFox);
    CInstance* nest = Nest(objects::ObjDecoNestMiniPrey, 10);
    ASSERT_NE(nest, nullptr);
    for (int i = 0; i < 3; ++i) ASSERT_NE(Create(objects::ObjMiniPrey, 242, 100 + 64 * i, 200), nullptr);
    Step(nest);
    EXPECT_EQ(InstancesOf(objects::ObjMiniPrey).size(), 3u);
    EXPECT_EQ(Stock(nest), 10);
    DestroyUnit(InstancesOf(objects::ObjMiniPrey)[0]);
    Step(nest);
    EXPECT_EQ(InstancesOf(objects::ObjMiniPrey).size(), 3u);
    EXPECT_EQ(Stock(nest), 9);
    Step(nest);
    EXPECT_EQ(Stock(nest), 9);
}

// A burrow breeds and steps its frame for a fox, and neither for a rabbit, whose own kind it would breed.
TEST_F(DecorationNestSteps, TheNestOfThePlayersOwnKindStaysIdle) {
    const struct {
        int player;
        double stockAfter;
        double frameAfter;
    } cases[] = {{objects::ObjFox, 9, 1}, {objects::ObjRabbit, 10, 0}};
    for (const auto& c : cases) {
        MakePlayer(c.player);
        CInstance* nest = Nest(objects::ObjDecoNestRabbit, 10);
        ASSERT_NE(nest, nullptr);
        Step(nest);
        EXPECT_EQ(Stock(nest), c.stockAfter) << c.player;
        EXPECT_EQ(Frame(nest), c.frameAfter) << c.player;
        for (CInstance* rabbit : InstancesOf(objects::ObjRabbit)) DestroyUnit(rabbit);
        for (CInstance* fox : InstancesOf(objects::ObjFox)) DestroyUnit(fox);
        DestroyUnit(nest);
    }
}

// The last birth spends the stock: from the next step on the nest shows its first frame, and breeds no more.
TEST_F(DecorationNestSteps, ASpentNestShowsItsFirstFrame) {
    MakePlayer(objects::ObjFox);
    CInstance* nest = Nest(objects::ObjDecoNestSnake, 1);
    ASSERT_NE(nest, nullptr);
    Step(nest);
    EXPECT_EQ(Stock(nest), 0);
    EXPECT_EQ(InstancesOf(objects::ObjSnake).size(), 1u);
    kzl::Scope(nest, nest, "test").SetVar(builtin_var::image_index, 1);
    SetGlobal(var::OneSecondTask1, 0);
    Step(nest);
    EXPECT_EQ(Frame(nest), 0);
    SetGlobal(var::OneSecondTask1, 1);
    Step(nest);
    EXPECT_EQ(Frame(nest), 0);
    EXPECT_EQ(InstancesOf(objects::ObjSnake).size(), 1u);
}

}  // namespace decoration_nests_run_test
