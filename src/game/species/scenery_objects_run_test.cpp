// The scenery objects in the game's own data file, run headless in the game room: what each of the 47 hands to the
// block-making scripts, the shadow a block's height gives, the held frames, and the trees of a cave level.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/game_code.h"
#include "core/instance.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/testing/game_room.h"
#include "game_asset_indices.h"
#include "world/event_dispatch.h"
#include "world/object.h"

namespace scenery_objects_run_test {

using kzl::Value;

constexpr double kRow = 256;
constexpr double kCell = 32;
constexpr int kCaveBiome = 8;
constexpr int kForestBiome = 1;
constexpr int kParentBlock = 46;
constexpr int kParentDeco = 47;
// What the object tree gives a board object that names no kind of its own.
constexpr int kAnyLook = 242;

enum class Kind { Block, Tree, Own };

struct Scenery {
    int object;
    Kind kind;
    const char* tag;  // a block's tag
    int sprite;       // a tree's sprite
    int family;       // a tree's family
};

constexpr Scenery kScenery[] = {
    {objects::ObjBlockArctic32X32, Kind::Block, "Rock", 0, 0},
    {objects::ObjBlockArctic64X32, Kind::Block, "Rock", 0, 0},
    {objects::ObjBlockArctic64X64, Kind::Block, "Rock", 0, 0},
    {objects::ObjBlockArctic96X64, Kind::Block, "Rock", 0, 0},
    {objects::ObjTreeBotArctic32X32, Kind::Tree, "Tree", 11, 6},
    {objects::ObjTreeTop128X128Arctic, Kind::Tree, "Tree", 14, 5},
    {objects::ObjTreeTop64X96Arctic, Kind::Tree, "Tree", 15, 5},
    {objects::ObjTreeTop96X128Arctic, Kind::Tree, "Tree", 16, 5},
    {objects::ObjTreeTop96X96Arctic, Kind::Tree, "Tree", 17, 5},
    {objects::ObjTreeTrunk32X32Arctic, Kind::Tree, "Tree", 12, 7},
    {objects::ObjTreeTrunk32X64Arctic, Kind::Tree, "Tree", 13, 7},
    {objects::ObjBlockFarm32X32, Kind::Block, "Rock", 0, 0},
    {objects::ObjBlockFarm32X32Box, Kind::Block, "Box", 0, 0},
    {objects::ObjBlockFarm64X32, Kind::Block, "Container", 0, 0},
    {objects::ObjBlockFarm64X64, Kind::Block, "Barrel", 0, 0},
    {objects::ObjBlockFarm96X64, Kind::Block, "Wood", 0, 0},
    {objects::ObjBlockFarmCart64X64, Kind::Block, "Cart", 0, 0},
    {objects::ObjBlockFarmFan, Kind::Own, "GrandPar", 0, 0},
    {objects::ObjBlockFarmHay32X32, Kind::Block, "Hay", 0, 0},
    {objects::ObjBlockFarmHay64X32, Kind::Block, "Hay", 0, 0},
    {objects::ObjBlockFarmHay64X64, Kind::Block, "Hay", 0, 0},
    {objects::ObjBlockFarmHay96X64, Kind::Block, "Hay", 0, 0},
    {objects::ObjBlockFarmScare, Kind::Own, "GrandPar", 0, 0},
    {objects::ObjBlockFarmTower, Kind::Own, "GrandPar", 0, 0},
    {objects::ObjTreeBot32X32Farm, Kind::Tree, "Tree", 139, 6},
    {objects::ObjTreeTop128X128Farm, Kind::Tree, "Tree", 83, 5},
    {objects::ObjTreeTop64X96Farm, Kind::Tree, "Tree", 84, 5},
    {objects::ObjTreeTop64X96Farm2, Kind::Tree, "Tree", 84, 5},
    {objects::ObjTreeTop96X128Farm, Kind::Tree, "Tree", 85, 5},
    {objects::ObjTreeTop96X96Farm, Kind::Tree, "Tree", 86, 5},
    {objects::ObjBlock32X32, Kind::Block, "Rock", 0, 0},
    {objects::ObjBlock64X32, Kind::Block, "Rock", 0, 0},
    {objects::ObjBlock64X32Dark, Kind::Block, "Rock", 0, 0},
    {objects::ObjBlock64X32Light, Kind::Block, "Rock", 0, 0},
    {objects::ObjBlock64X64, Kind::Block, "Rock", 0, 0},
    {objects::ObjBlock64X64Dark, Kind::Block, "Rock", 0, 0},
    {objects::ObjBlock64X64Light, Kind::Block, "Rock", 0, 0},
    {objects::ObjBlock96X64, Kind::Block, "Rock", 0, 0},
    {objects::ObjBlock96X64Dark, Kind::Block, "Rock", 0, 0},
    {objects::ObjBlock96X64Light, Kind::Block, "Rock", 0, 0},
    {objects::ObjTreeBot32X32, Kind::Tree, "Tree", 82, 6},
    {objects::ObjTreeTop128X128, Kind::Tree, "Tree", 142, 5},
    {objects::ObjTreeTop64X96, Kind::Tree, "Tree", 143, 5},
    {objects::ObjTreeTop96X128, Kind::Tree, "Tree", 144, 5},
    {objects::ObjTreeTop96X96, Kind::Tree, "Tree", 145, 5},
    {objects::ObjTreeTrunk32X32, Kind::Tree, "Tree", 140, 7},
    {objects::ObjTreeTrunk64X32, Kind::Tree, "Tree", 141, 7},
};

class SceneryObjectsRun : public game_testing::GameRoomTest {
protected:
    void SetUp() override {
        GameRoomTest::SetUp();
        SetGlobal(var::LevelBiom, kForestBiome);
    }

    CInstance* Create(int object, double x) { return game_testing::CreateInstance(controller, object, x, kRow); }
    // Runs the instance's Create again, as a placement with that look and height would have run it.
    static void Recreate(CInstance* unit, double sprite, double yscale) {
        kzl::Scope u(unit, unit, "test");
        fn::ds_list_destroy(u, u.Self(var::_SpecList));
        u.SetVar(builtin_var::sprite_index, sprite);
        u.SetVar(builtin_var::image_yscale, yscale);
        Perform_Event(unit, unit, EVENT_CREATE, 0);
    }
    // The looks the unit's list holds, in order.
    static std::vector<double> Looks(CInstance* unit) {
        std::vector<double> looks;
        for (const Value& v : game_testing::Items(Value(kzl::Scope(unit, unit, "test").Self(var::_SpecList)))) {
            looks.push_back(v.Real());
        }
        return looks;
    }
};

// Blocks take their object's tag and record their own sprite; trees record the sprite their object names, which is
// their own; tops are decorations, everything else obstacles. The fan, the scarecrow and the tower keep the object
// tree's tag, look and empty list.
TEST_F(SceneryObjectsRun, EachObjectHandsItsOwnKindToTheSetUp) {
    ASSERT_EQ(std::size(kScenery), 47u);
    double x = 0;
    for (const Scenery& row : kScenery) {
        x += 4 * kCell;
        CInstance* unit = Create(row.object, x);
        ASSERT_NE(unit, nullptr) << row.object;
        kzl::Scope u(unit, unit, "test");
        const bool top = row.kind == Kind::Tree && row.family == 5;
        const double own = u.Var(builtin_var::sprite_index).Real();
        EXPECT_EQ(fn::object_get_parent(u, row.object).Real(), top ? kParentDeco : kParentBlock) << row.object;
        EXPECT_EQ(Value(u.Self(var::_UnitType)).Real(), top ? 32 : 64) << row.object;
        EXPECT_EQ(Value(u.Self(var::_Tag)), Value(row.tag)) << row.object;
        EXPECT_EQ(Value(u.Self(var::_Fam)).Real(), row.family) << row.object;
        EXPECT_EQ(Value(u.Self(var::_Cat)).Real(), 0) << row.object;
        switch (row.kind) {
            case Kind::Block:
                EXPECT_EQ(Value(u.Self(var::_Spec)).Real(), own) << row.object;
                EXPECT_EQ(Looks(unit), std::vector<double>{own}) << row.object;
                break;
            case Kind::Tree:
                EXPECT_EQ(own, row.sprite) << row.object;
                EXPECT_EQ(Value(u.Self(var::_Spec)).Real(), own) << row.object;
                EXPECT_EQ(Looks(unit), std::vector<double>{static_cast<double>(row.sprite)}) << row.object;
                break;
            case Kind::Own:
                EXPECT_EQ(Value(u.Self(var::_Spec)).Real(), kAnyLook) << row.object;
                EXPECT_EQ(Looks(unit), std::vector<double>{}) << row.object;
                break;
        }
    }
}

// The fan and the scarecrow stand on layer 0 with a light forward shadow and a still frame; the tower on layer 0
// with none.
TEST_F(SceneryObjectsRun, TheFarmMachinesSetTheirOwnLayerAndShadow) {
    const struct {
        int object;
        double shadow;
    } cases[] = {{objects::ObjBlockFarmFan, -0.35}, {objects::ObjBlockFarmScare, -0.35},
                 {objects::ObjBlockFarmTower, 0}};
    double x = kCell;
    for (const auto& c : cases) {
        CInstance* unit = Create(c.object, x += 4 * kCell);
        ASSERT_NE(unit, nullptr);
        kzl::Scope u(unit, unit, "test");
        EXPECT_EQ(Value(u.Self(var::_LayerId)).Real(), 0) << c.object;
        EXPECT_EQ(Value(u.Self(var::_ShadowScale)).Real(), c.shadow) << c.object;
        if (c.shadow != 0) {
            EXPECT_FALSE(Value(u.Self(var::_ImageAnimated))) << c.object;
        }
    }
}

// A block up to 32 pixels high, counting a hair's breadth above as 32, casts the larger shadow.
TEST_F(SceneryObjectsRun, ABlocksShadowFollowsItsHeight) {
    const struct {
        double height, shadow;
    } cases[] = {{32, 0.42}, {32.000005, 0.42}, {33, 0.28}, {64, 0.28}, {16, 0.42}};
    double x = kCell;
    for (const auto& c : cases) {
        CInstance* block = Create(objects::ObjBlockArctic32X32, x += 4 * kCell);
        ASSERT_NE(block, nullptr);
        kzl::Scope b(block, block, "test");
        Recreate(block, b.Var(builtin_var::sprite_index).Real(), c.height / 32);
        EXPECT_EQ(Value(b.Self(var::_ShadowScale)).Real(), c.shadow) << c.height;
    }
}

// A block of one frame shows frame 0; the fan, the scarecrow, a block of several frames and the trees' bottoms and
// trunks (three frames each) each hold a frame drawn for the instance, still through the steps that follow.
TEST_F(SceneryObjectsRun, EachInstanceHoldsAFrameOfItsOwn) {
    constexpr int kOneFrameSprite = 237;
    constexpr int kEach = 12;
    struct Held {
        int object;
        std::vector<CInstance*> units;
    };
    std::vector<Held> held = {{objects::ObjBlock64X64, {}},    {objects::ObjBlockFarmFan, {}},
                              {objects::ObjBlockFarmScare, {}}, {objects::ObjTreeBot32X32, {}},
                              {objects::ObjTreeTrunk32X32, {}}, {objects::ObjBlock32X32, {}}};
    double x = 0;
    for (Held& h : held) {
        for (int i = 0; i < kEach; ++i) {
            h.units.push_back(Create(h.object, x += 3 * kCell));
            ASSERT_NE(h.units.back(), nullptr);
        }
    }
    for (CInstance* unit : held.back().units) Recreate(unit, kOneFrameSprite, 1);
    std::vector<std::vector<double>> first;
    for (const Held& h : held) {
        first.emplace_back();
        for (CInstance* unit : h.units) {
            first.back().push_back(kzl::Scope(unit, unit, "test").Var(builtin_var::image_index).Real());
        }
    }
    harness->RunFrames(3);
    for (size_t k = 0; k < held.size(); ++k) {
        const std::set<double> frames(first[k].begin(), first[k].end());
        if (held[k].object == objects::ObjBlock32X32) {
            EXPECT_EQ(frames, std::set<double>{0});
        } else {
            EXPECT_GT(frames.size(), 1u) << held[k].object;
            EXPECT_GE(*frames.begin(), 0) << held[k].object;
            EXPECT_LE(*frames.rbegin(), 3) << held[k].object;
        }
        for (size_t i = 0; i < held[k].units.size(); ++i) {
            kzl::Scope u(held[k].units[i], held[k].units[i], "test");
            EXPECT_EQ(u.Var(builtin_var::image_index).Real(), first[k][i]) << held[k].object << " #" << i;
        }
    }
}

// In a cave, tree bottoms stand 32 pixels higher than placed, unseen and without shadow, and tree tops cast the
// cave's shadow; elsewhere and for trunks the tree keeps its place and its kind's shadow.
TEST_F(SceneryObjectsRun, CaveTreeBottomsRiseOutOfSightAndCaveTopsCastTheCavesShadow) {
    for (int biome : {kForestBiome, kCaveBiome}) {
        SetGlobal(var::LevelBiom, biome);
        const bool cave = biome == kCaveBiome;
        double x = 0;
        for (const Scenery& row : kScenery) {
            if (row.kind != Kind::Tree) continue;
            CInstance* tree = Create(row.object, x += 4 * kCell);
            ASSERT_NE(tree, nullptr);
            kzl::Scope t(tree, tree, "test");
            double y = kRow, alpha = 1, shadow = 0.3;
            if (row.family == 5) shadow = cave ? -1.2 : 0;
            if (row.family == 6) {
                shadow = cave ? 0 : -1.25;
                if (cave) y -= 32, alpha = 0;
            }
            const std::string what = std::to_string(row.object) + (cave ? " in a cave" : "");
            EXPECT_EQ(t.Var(builtin_var::y).Real(), y) << what;
            EXPECT_EQ(Value(t.Self(var::_ImageAlpha)).Real(), alpha) << what;
            EXPECT_EQ(Value(t.Self(var::_ShadowScale)).Real(), shadow) << what;
        }
    }
}

}  // namespace scenery_objects_run_test
