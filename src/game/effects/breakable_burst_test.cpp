#include "game/effects/breakable_burst.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "game/effects/testing/effects_world.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/testing/builtin_recorder.h"
#include "game_asset_indices.h"
#include "sprites/testing/written_sprites.h"

namespace breakable_burst_test {

using kzl::Value;

constexpr double kStageBottom = 512;

// Sprites of the sizes the burst sizes depend on, by index.
struct SpriteSize {
    int32_t width, height;
};
constexpr SpriteSize kSizes[] = {{32, 32}, {64, 64}, {1, 3}, {2, 2}, {3, 5}, {4, 4}};

std::vector<std::optional<datafile::SpriteInfo>> SizedSprites() {
    std::vector<std::optional<datafile::SpriteInfo>> table;
    for (const SpriteSize& size : kSizes) {
        datafile::SpriteInfo sprite = WrittenSprites::Sheet("spr_sized", 1);
        sprite.width = size.width;
        sprite.height = size.height;
        table.emplace_back(sprite);
    }
    return table;
}

// The effects' world reaching the two burst objects; the stage's bottom at 512.
class BreakableBurst : public game_testing::EffectsTest {
protected:
    void SetUp() override {
        EffectsTest::SetUp();
        while (world.AddObject() < objects::ObjBreakableParent) {
        }
        Global(var::StageBottom) = kStageBottom;
    }

    // A parent at (100, 200) bursting sprite `sprite` (an index of kSizes) as a unit's removal sets it up.
    CInstance* Parent(int sprite) {
        CInstance* parent = world.Create(objects::ObjBreakableParent, 0, 100, 200);
        kzl_Object_ObjBreakableParent_Create_0(parent, parent);
        Set(parent, builtin_var::sprite_index, sprite);
        Var(parent, var::_BreakBlend) = 255;
        return parent;
    }
    // The pieces made by one burst of the sprite.
    std::vector<CInstance*> Burst(int sprite) {
        CInstance* parent = Parent(sprite);
        const std::vector<CInstance*> before = Pieces();
        kzl_Object_ObjBreakableParent_Step_1(parent, parent);
        EXPECT_FALSE(Instance_IsActive(parent)) << "the parent stays";
        std::vector<CInstance*> made;
        for (CInstance* piece : Pieces()) {
            if (std::find(before.begin(), before.end(), piece) == before.end()) made.push_back(piece);
        }
        return made;
    }
    std::vector<CInstance*> Pieces() {
        std::vector<CInstance*> found;
        for (CInstance* i = world.Room().activeInstances.first; i != nullptr; i = i->next) {
            if (i->objectIndex == objects::ObjBreakableChunk && Instance_IsActive(i)) found.push_back(i);
        }
        return found;
    }
    // A piece as the burst leaves it: its own Create, then the parent's settings.
    CInstance* Piece(double x, double y, double xSpeed, double ySpeed) {
        CInstance* piece = world.Create(objects::ObjBreakableChunk, 0, static_cast<float>(x), static_cast<float>(y));
        kzl_Object_ObjBreakableChunk_Create_0(piece, piece);
        Set(piece, builtin_var::sprite_index, 0);
        Var(piece, var::_BreakBlendChunk) = 255;
        const std::pair<var::Slot, double> rest[] = {{var::_BreakLeft, 2},  {var::_BreakTop, 3},
                                                     {var::_BreakWidth, 8}, {var::_BreakHeight, 9},
                                                     {var::_BreakXspeed, xSpeed}, {var::_BreakYspeed, ySpeed}};
        for (const auto& [slot, value] : rest) Var(piece, slot) = value;
        return piece;
    }

    WrittenSprites sized{SpriteStrip{2, 2, {0xFFFFFFFFu}}, SizedSprites()};
};

// Each size over twenty bursts: the count always within its range, and the parent gone every time.
TEST_F(BreakableBurst, ThePieceCountFollowsTheSpritesAreaAndHalvesInACrowd) {
    const struct {
        int sprite;
        bool crowded;
        size_t least, most;
    } cases[] = {
        {0, false, 10, 16}, {0, true, 5, 8}, {1, false, 21, 32}, {1, true, 10, 16},
        {2, false, 0, 0},   {3, false, 0, 1}, {4, false, 0, 1},  {5, false, 1, 2},
    };
    for (const auto& c : cases) {
        for (CInstance* piece : Pieces()) Destroy(piece);
        if (c.crowded) {
            for (int i = 0; i < 51; ++i) world.Create(objects::ObjBreakableChunk);
        }
        size_t fewest = 1000, most = 0;
        for (int burst = 0; burst < 20; ++burst) {
            const std::vector<CInstance*> made = Burst(c.sprite);
            fewest = std::min(fewest, made.size());
            most = std::max(most, made.size());
            for (CInstance* piece : made) Destroy(piece);
        }
        EXPECT_GE(fewest, c.least) << kSizes[c.sprite].width << " x " << kSizes[c.sprite].height;
        EXPECT_LE(most, c.most) << kSizes[c.sprite].width << " x " << kSizes[c.sprite].height;
    }
}

// The same seed makes the same pieces: rectangles, angles and speeds, each within its range.
TEST_F(BreakableBurst, ASeededBurstRepeatsItsPiecesWithinTheirRanges) {
    const auto record = [this] {
        kzl::Scope s(Self(), Self(), "test");
        fn::random_set_seed(s, 42);
        std::vector<std::vector<double>> pieces;
        for (CInstance* piece : Burst(0)) {
            pieces.push_back({Get(piece, var::_BreakLeft), Get(piece, var::_BreakTop), Get(piece, var::_BreakWidth),
                              Get(piece, var::_BreakHeight), Get(piece, builtin_var::image_angle),
                              Get(piece, var::_BreakXspeed), Get(piece, var::_BreakYspeed),
                              Get(piece, builtin_var::x), Get(piece, builtin_var::y),
                              Get(piece, var::_BreakBlendChunk)});
            Destroy(piece);
        }
        return pieces;
    };
    const std::vector<std::vector<double>> first = record();
    EXPECT_EQ(record(), first);
    ASSERT_FALSE(first.empty());
    for (const std::vector<double>& p : first) {
        for (int i = 0; i < 4; ++i) {
            EXPECT_GE(p[i], 0);
            EXPECT_LE(p[i], 16);
            EXPECT_EQ(p[i], std::floor(p[i]));
        }
        EXPECT_TRUE((p[4] >= 10 && p[4] <= 80) || (p[4] >= 100 && p[4] <= 170)) << p[4];
        EXPECT_GE(p[5], -1.8);
        EXPECT_LE(p[5], 1.8);
        EXPECT_GE(p[6], -3.5);
        EXPECT_LE(p[6], -1.5);
        EXPECT_EQ(p[7], 116) << "the sprite's centre";
        EXPECT_EQ(p[8], 216);
        EXPECT_EQ(p[9], 255);
    }
}

// Stepped and drawn once a frame, a piece slows sideways by 0.98 a step and falls by 0.06 more each step; it shows
// its tinted pass in draws 1 to 49 and goes at its 57th, drawn or not. Its alpha is kept in single precision.
TEST_F(BreakableBurst, APieceFallsFadesAndGoesAtItsFiftySeventhDraw) {
    const struct {
        const char* what;
        double x, y;
        bool drawn;
    } cases[] = {
        {"on the stage", 300, 300, true},
        {"at the room's left edge", 0, 300, false},
        {"below the stage", 300, kStageBottom + 16, false},
    };
    for (const auto& c : cases) {
        CInstance* piece = Piece(c.x, c.y, 1.5, -3);
        int draw = 0;
        for (; draw < 60 && Instance_IsActive(piece); ++draw) {
            EXPECT_NEAR(Get(piece, var::_BreakXspeed), 1.5 * std::pow(0.98, draw), 1e-9) << c.what << draw;
            EXPECT_NEAR(Get(piece, var::_BreakYspeed), -3 + 0.06 * draw, 1e-9) << c.what << draw;
            kzl_Object_ObjBreakableChunk_Step_0(piece, piece);
            // Off the stage it is held where it is: only where it is drawn matters there, not how it moves.
            if (!c.drawn) {
                Set(piece, builtin_var::x, c.x);
                Set(piece, builtin_var::y, c.y);
            }
            game_testing::BuiltinRecorder recorder({"draw_sprite_general"});
            kzl_Object_ObjBreakableChunk_Draw_0(piece, piece);
            const std::vector<std::string> calls = recorder.Take();
            const int k = draw + 1;
            const size_t passes = !c.drawn ? 0 : k <= 49 ? 2 : 1;
            ASSERT_EQ(calls.size(), passes) << c.what << " draw " << k;
            if (passes > 0) {
                EXPECT_NE(calls[0].find(", 16777215, 16777215, 16777215, 16777215, "), std::string::npos) << calls[0];
            }
            if (passes > 1) {
                EXPECT_NE(calls[1].find(", 255, 255, 255, 255, "), std::string::npos) << calls[1];
            }
            if (Instance_IsActive(piece)) {
                EXPECT_NEAR(Get(piece, builtin_var::image_alpha), 0.9 - 0.0008 * k - 0.0002 * k * (k + 1), 1e-5);
            }
        }
        EXPECT_EQ(draw, 57) << c.what;
    }
}

}  // namespace breakable_burst_test
