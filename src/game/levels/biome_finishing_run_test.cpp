// The game's own data file run headless with the game's code: in the game room, scenery, decorations and animals
// put on the board by the test take the biome's look when the biome's writer runs its finishing phase as the board.
#include "game/levels/biome_finishing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "core/game_code.h"
#include "core/instance.h"
#include "core/instance_id_map.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/levels/biome_settings.h"
#include "game/levels/biome_writers.h"
#include "game/testing/game_room.h"
#include "game/testing/room_instances.h"
#include "game/utility/random_helpers.h"
#include "game_asset_indices.h"

namespace biome_finishing_run_test {

using kzl::Value;

constexpr double kWhite = 16777215;
constexpr double kTinted = 255;

constexpr double Rgb(int red, int green, int blue) { return red + 256.0 * green + 65536.0 * blue; }

constexpr double kNotSet = -123456;  // a variable the instance's events have not set

double Number(const Value& v) {
    return v.Raw()->kind == VALUE_UNSET || v.Raw()->kind == VALUE_UNDEFINED ? kNotSet : v.Real();
}

// What the pass may change on an instance.
struct Look {
    bool exists;
    double sprite, blend, alpha, shadow, layer, xscale;
    bool operator==(const Look&) const = default;
};

// In the game room with its board built and a green level set, as the level build leaves them before the pass.
class BiomeFinishingRun : public game_testing::GameRoomTest {
protected:
    void SetUp() override {
        GameRoomTest::SetUp();
        if (HasFatalFailure()) return;
        board = game_testing::GameBoard();
        ASSERT_NE(board, nullptr);
        kzl::Scope s(controller, controller, "test");
        game_testing::BuildGameRoomBoard(s);
        kzl::CallScript(s, kzl_Script_SetLevelBiom, 1, 0, kWhite);
    }
    // A new instance in a cell of its own along the stage, with the sprite given (its own for -1).
    int32_t Place(int object, double sprite = -1) {
        CInstance* made = game_testing::CreateInstance(controller, object, 64 + 160 * placed++, 256);
        if (made == nullptr) return -1;
        kzl::Scope u(made, made, "test");
        if (sprite >= 0) u.SetVar(builtin_var::sprite_index, sprite);
        return made->id;
    }
    // The writer's finishing phase as the board, in a level of the sub-biome and tint.
    void Finish(CompiledScript writer, double subBiome = 0, double blend = kWhite, double phase = 3) {
        SetGlobal(var::LevelSubBiom, subBiome);
        SetGlobal(var::LevelBlend, blend);
        kzl::Scope s(board, board, "test");
        kzl::CallScript(s, writer, phase);
    }
    static CInstance* Find(int32_t id) {
        CInstance* i = Instance_FindById(id);
        return i != nullptr && Instance_IsActive(i) ? i : nullptr;
    }
    static Look LookOf(int32_t id) {
        CInstance* i = Find(id);
        if (i == nullptr) return Look{};
        kzl::Scope u(i, i, "test");
        return {true,
                Number(u.Var(builtin_var::sprite_index)),
                Number(u.Self(var::_ImageBlend)),
                Number(u.Self(var::_ImageAlpha)),
                Number(u.Self(var::_ShadowScale)),
                Number(u.Self(var::_LayerId)),
                Number(u.Var(builtin_var::image_xscale))};
    }
    static double Sprite(int32_t id) { return LookOf(id).sprite; }
    static double Blend(int32_t id) { return LookOf(id).blend; }
    static double Member(int32_t id, var::Slot slot) { return Number(kzl::Slot(Find(id), slot)); }

    CInstance* board = nullptr;
    int placed = 0;
};

TEST_F(BiomeFinishingRun, TheArcticPassAndOtherPhasesLeaveTheBoardAsItIs) {
    const std::vector<int32_t> ids = {
        Place(objects::ObjBlock32X32, 139), Place(objects::ObjTreeTrunk32X32), Place(objects::ObjTreeTop128X128Farm),
        Place(objects::ObjTreeTop128X128),  Place(objects::ObjPond),           Place(objects::ObjDecoButterfly),
        Place(objects::ObjDecoInsects),     Place(objects::ObjVegiFlower),     Place(objects::ObjGrizzly),
    };
    std::vector<Look> before;
    for (int32_t id : ids) before.push_back(LookOf(id));
    Finish(kzl_Script_Lev_ForestArctic_Tiles);
    Finish(kzl_Script_Lev_Swamp_Tiles, 0, kWhite, 2);
    Finish(kzl_Script_Lev_Cave_Tiles, 0, kWhite, 0);
    Finish(kzl_Script_Lev_Desert_Tiles, 0, kWhite, 4);
    for (size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(LookOf(ids[i]), before[i]) << i;
}

// The rocks and the farm's tree bottoms take the green forest's and the farm's colours only on a level with no tint
// of its own, the snowy farm's whatever the tint; other blocks keep theirs.
TEST_F(BiomeFinishingRun, GreenAndFarmLevelsRecolourRocksAndTreesByTint) {
    const int32_t rock = Place(objects::ObjBlock32X32);
    const int32_t tree = Place(objects::ObjTreeBot32X32Farm);
    const int32_t box = Place(objects::ObjBlockFarm32X32Box);
    ASSERT_EQ(std::string(Value(kzl::Slot(Find(tree), var::_Tag)).Text()), "Tree");
    const double own = Blend(rock);
    ASSERT_EQ(Blend(tree), own);
    const struct {
        const char* name;
        CompiledScript writer;
        double subBiome, blend;
        double rock, tree;
    } kCases[] = {
        {"green 0", kzl_Script_Lev_ForestGreen_Tiles, 0, kWhite, Rgb(157, 130, 121), own},
        {"green 1", kzl_Script_Lev_ForestGreen_Tiles, 1, kWhite, Rgb(148, 162, 136), own},
        {"green 1 tinted", kzl_Script_Lev_ForestGreen_Tiles, 1, kTinted, own, own},
        {"green 2", kzl_Script_Lev_ForestGreen_Tiles, 2, kWhite, own, own},
        {"farm 4", kzl_Script_Lev_ForestFarm_Tiles, 4, kWhite, Rgb(242, 182, 130), Rgb(242, 242, 85)},
        {"farm 5", kzl_Script_Lev_ForestFarm_Tiles, 5, kWhite, Rgb(242, 182, 130), Rgb(242, 242, 85)},
        {"farm 4 tinted", kzl_Script_Lev_ForestFarm_Tiles, 4, kTinted, own, own},
        {"farm 5 untinted", kzl_Script_Lev_ForestFarm_Tiles, 5, -4, own, own},
        {"farm 6 tinted", kzl_Script_Lev_ForestFarm_Tiles, 6, kTinted, Rgb(135, 206, 250), Rgb(135, 206, 250)},
    };
    for (const auto& c : kCases) {
        for (int32_t id : {rock, tree, box}) kzl::Slot(Find(id), var::_ImageBlend) = own;
        Finish(c.writer, c.subBiome, c.blend);
        EXPECT_EQ(Blend(rock), c.rock) << c.name;
        EXPECT_EQ(Blend(tree), c.tree) << c.name;
        EXPECT_EQ(Blend(box), own) << c.name;
    }
}

// The farm's tree bottom stays as a block, unseen and shadowless; tree tops of the tree-top family go to layer 0.
TEST_F(BiomeFinishingRun, TheCaveReskinsBlocksTreeTopsAndPonds) {
    const int32_t rockBottom = Place(objects::ObjBlock32X32, 139);
    const int32_t treeBottom = Place(objects::ObjTreeBot32X32Farm);
    const int32_t trunk = Place(objects::ObjTreeTrunk32X32);
    const int32_t trunk141 = Place(objects::ObjTreeTrunk32X32, 141);
    const int32_t box = Place(objects::ObjBlockFarm32X32Box);
    const int32_t pond = Place(objects::ObjPond);
    const int32_t farmTop = Place(objects::ObjTreeTop128X128Farm);
    const int32_t greenTop = Place(objects::ObjTreeTop128X128, 145);
    const int32_t butterfly = Place(objects::ObjDecoButterfly);
    const Look treeBefore = LookOf(treeBottom);
    const Look boxBefore = LookOf(box);
    const double butterflyLayer = LookOf(butterfly).layer;
    ASSERT_NE(LookOf(farmTop).layer, 0);
    ASSERT_NE(butterflyLayer, 0);
    Finish(kzl_Script_Lev_Cave_Tiles);

    EXPECT_EQ(LookOf(rockBottom), (Look{true, 303, Rgb(128, 32, 128), 0, 0, LookOf(rockBottom).layer, 1}));
    Look treeAfter = treeBefore;
    treeAfter.sprite = 303;
    treeAfter.alpha = 0;
    treeAfter.shadow = 0;
    EXPECT_EQ(LookOf(treeBottom), treeAfter);
    EXPECT_EQ(Sprite(trunk), 22);
    EXPECT_EQ(Sprite(trunk141), 23);
    EXPECT_EQ(LookOf(box), boxBefore);
    EXPECT_EQ(Blend(pond), 16711935);
    EXPECT_EQ(Sprite(farmTop), 24);
    EXPECT_EQ(LookOf(farmTop).layer, 0);
    EXPECT_EQ(Sprite(greenTop), 27);
    EXPECT_EQ(LookOf(greenTop).layer, 0);
    EXPECT_EQ(LookOf(butterfly).layer, butterflyLayer);
}

// One draw of 35 in 100 decides for all grizzlies of the cave: the pass makes no other draw before it.
TEST_F(BiomeFinishingRun, CaveGrizzliesAreDarkenedTogetherOnAThirtyFivePercentDraw) {
    const int32_t grizzlies[] = {Place(objects::ObjGrizzly), Place(objects::ObjGrizzly)};
    const double own = Blend(grizzlies[0]);
    const double dark = Rgb(32, 8, 32);
    std::set<bool> seen;
    for (int seed = 1; seed <= 40 && seen.size() < 2; ++seed) {
        for (int32_t g : grizzlies) kzl::Slot(Find(g), var::_ImageBlend) = own;
        bool expected = false;
        {
            kzl::Scope s(board, board, "test");
            fn::random_set_seed(s, seed);
            expected = Chance(s, 35);
            fn::random_set_seed(s, seed);
        }
        Finish(kzl_Script_Lev_Cave_Tiles);
        seen.insert(expected);
        for (int32_t g : grizzlies) EXPECT_EQ(Blend(g), expected ? dark : own) << seed;
    }
    EXPECT_EQ(seen.size(), 2u);
}

// Only the last level has dark pumas; the farm's tree tops are not the volcano's to swap.
TEST_F(BiomeFinishingRun, TheVolcanoReskinsItsSceneryAndDarkensPumasOnlyOnTheLastLevel) {
    const int32_t rockBottom = Place(objects::ObjBlock32X32, 139);
    const int32_t trunk = Place(objects::ObjTreeTrunk32X32);
    const int32_t pond = Place(objects::ObjPond);
    const int32_t greenTop = Place(objects::ObjTreeTop128X128);
    const int32_t farmTop = Place(objects::ObjTreeTop128X128Farm);
    const int32_t puma = Place(objects::ObjPuma);
    const double alpha = LookOf(rockBottom).alpha;
    const double pumaOwn = Blend(puma);
    SetGlobal(var::CfgLevel, 48);
    Finish(kzl_Script_Lev_Volcano_Tiles);
    EXPECT_EQ(Sprite(rockBottom), 303);
    EXPECT_EQ(Blend(rockBottom), Rgb(210, 98, 90));
    EXPECT_EQ(LookOf(rockBottom).alpha, alpha);
    EXPECT_EQ(Sprite(trunk), 120);
    EXPECT_EQ(Blend(pond), Rgb(220, 132, 120));
    EXPECT_EQ(Sprite(greenTop), 304);
    EXPECT_EQ(Sprite(farmTop), 83);
    EXPECT_EQ(Blend(puma), pumaOwn);
    SetGlobal(var::CfgLevel, 49);
    Finish(kzl_Script_Lev_Volcano_Tiles);
    EXPECT_EQ(Blend(puma), 4210752);
}

// Insects and butterflies leave with their Destroy events run (which free their lists); the flowers rest on one
// frame among the first three of the swamp flower's five.
TEST_F(BiomeFinishingRun, TheSwampRemovesInsectsAndButterfliesAndReskinsTheRest) {
    const int32_t gone[] = {Place(objects::ObjDecoInsects), Place(objects::ObjDecoButterfly),
                            Place(objects::ObjDecoButterfly)};
    std::vector<Value> lists;
    for (int32_t id : gone) {
        kzl::Scope u(Find(id), Find(id), "test");
        lists.push_back(fn::ds_list_create(u));
        u.Self(var::_SpecList) = lists.back();
    }
    const int32_t rockBottom = Place(objects::ObjBlock32X32, 139);
    const int32_t gnats = Place(objects::ObjDecoGnats);
    const int32_t miniPrey = Place(objects::ObjMiniPrey);
    const int32_t egg167 = Place(objects::ObjEgg, 167);
    const int32_t egg168 = Place(objects::ObjEgg, 168);
    const int32_t pond = Place(objects::ObjPond);
    const int32_t flower = Place(objects::ObjVegiFlower);
    const int32_t trunk = Place(objects::ObjTreeTrunk32X32);
    const int32_t greenTop = Place(objects::ObjTreeTop128X128, 143);
    const int32_t farmTop = Place(objects::ObjTreeTop128X128Farm);
    SetGlobal(var::HeartBeat, 7);
    SetGlobal(var::FrameRandomPercent, 8);
    Finish(kzl_Script_Lev_Swamp_Tiles);

    for (int32_t id : gone) EXPECT_EQ(Find(id), nullptr);
    {
        kzl::Scope s(board, board, "test");
        for (const Value& list : lists) EXPECT_FALSE(static_cast<bool>(fn::ds_exists(s, list, 2)));
    }
    EXPECT_TRUE(game_testing::InstancesOf(objects::ObjDecoInsects).empty());
    EXPECT_TRUE(game_testing::InstancesOf(objects::ObjDecoButterfly).empty());
    EXPECT_EQ(Sprite(rockBottom), 283);
    EXPECT_EQ(Blend(rockBottom), Rgb(210, 98, 90));
    EXPECT_EQ(Sprite(gnats), 280);
    EXPECT_EQ(Sprite(miniPrey), 282);
    EXPECT_EQ(Sprite(egg167), 166);
    EXPECT_EQ(Sprite(egg168), 168);
    EXPECT_EQ(Blend(pond), Rgb(123, 220, 120));
    EXPECT_EQ(Sprite(trunk), 120);
    EXPECT_EQ(Sprite(greenTop), 285);
    EXPECT_EQ(Sprite(farmTop), 83);

    // 7 mod 3 and 8 mod 3.
    EXPECT_EQ(Sprite(flower), 288);
    const double rest = Member(flower, var::_ImageRestStart);
    EXPECT_TRUE(rest == 1 || rest == 2) << rest;
    EXPECT_EQ(Member(flower, var::_ImageRestEnd), rest);
    EXPECT_EQ(Member(flower, var::_ImageMoveStart), 3);
    EXPECT_EQ(Member(flower, var::_ImageMoveEnd), 3);
    EXPECT_EQ(Member(flower, var::_ImageSleepStart), 4);
    EXPECT_EQ(Member(flower, var::_ImageAttackStart), -1);
    EXPECT_EQ(Member(flower, var::_ImageUpStart), 0);
    EXPECT_EQ(Member(flower, var::_ImageSpeed), 0);
    EXPECT_EQ(Member(flower, var::_ShadowScale), 0.1);
}

// The level's one percentage decides every butterfly's band: black, a bright colour of each one's own, or its own.
TEST_F(BiomeFinishingRun, DesertButterfliesFollowTheLevelsPercentage) {
    const std::set<double> bright = {4235519, 65535, 255};
    const struct {
        double percent;
        const char* band;
    } kCases[] = {{1, "black"}, {49, "black"}, {50, "bright"}, {74, "bright"}, {75, "own"}, {100, "own"}};
    const int32_t butterflies[] = {Place(objects::ObjDecoButterfly), Place(objects::ObjDecoButterfly),
                                   Place(objects::ObjDecoButterfly)};
    const double own = 12345;
    for (const auto& c : kCases) {
        for (int32_t b : butterflies) kzl::Slot(Find(b), var::_ImageBlend) = own;
        SetGlobal(var::LevelRandomPercent, c.percent);
        Finish(kzl_Script_Lev_Desert_Tiles);
        const std::string band = c.band;
        for (int32_t b : butterflies) {
            const double blend = Blend(b);
            const bool fits = band == "black" ? blend == 0 : band == "bright" ? bright.count(blend) == 1 : blend == own;
            EXPECT_TRUE(fits) << c.percent << ": " << blend;
        }
    }
}

// Tree tops, the farm's too, become the desert's at full size on layer -32; a sprite the table does not list stays.
TEST_F(BiomeFinishingRun, TheDesertReskinsTreeTopsBlocksFlowersAndPonds) {
    const int32_t farmTop = Place(objects::ObjTreeTop128X128Farm);
    const int32_t greenTop = Place(objects::ObjTreeTop128X128, 144);
    const int32_t otherTop = Place(objects::ObjTreeTop128X128, 120);
    for (int32_t id : {farmTop, greenTop, otherTop}) {
        kzl::Scope u(Find(id), Find(id), "test");
        u.SetVar(builtin_var::image_xscale, 2);
        u.SetVar(builtin_var::image_yscale, 3);
    }
    const double otherLayer = LookOf(otherTop).layer;
    const int32_t rockBottom = Place(objects::ObjBlock32X32, 139);
    const int32_t flower = Place(objects::ObjVegiFlower);
    const int32_t pond = Place(objects::ObjPond);
    Finish(kzl_Script_Lev_Desert_Tiles);

    const struct {
        int32_t id;
        double sprite;
    } kTops[] = {{farmTop, 62}, {greenTop, 64}};
    for (const auto& t : kTops) {
        kzl::Scope u(Find(t.id), Find(t.id), "test");
        EXPECT_EQ(Sprite(t.id), t.sprite);
        EXPECT_EQ(LookOf(t.id).layer, -32);
        EXPECT_EQ(u.Var(builtin_var::image_xscale).Real(), 1);
        EXPECT_EQ(u.Var(builtin_var::image_yscale).Real(), 1);
    }
    EXPECT_EQ(Sprite(otherTop), 120);
    EXPECT_EQ(LookOf(otherTop).layer, otherLayer);
    EXPECT_EQ(LookOf(otherTop).xscale, 2);
    EXPECT_EQ(Sprite(rockBottom), 61);
    EXPECT_EQ(Blend(rockBottom), Rgb(240, 240, 0));
    EXPECT_TRUE(Sprite(flower) == 66 || Sprite(flower) == 67) << Sprite(flower);
    EXPECT_EQ(Blend(pond), Rgb(220, 180, 10));
}

}  // namespace biome_finishing_run_test
