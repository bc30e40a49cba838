// The text box backgrounds rendered in a headless run: every pixel of each new sprite read back and traced to the
// frame or slice it came from, the drawing state and the surfaces as the scripts leave them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/game_code.h"
#include "core/testing/builtin_calls.h"
#include "game/testing/coloured_sprite_game.h"
#include "game/testing/game_code_fixture.h"
#include "game/widgets/text_box_backgrounds.h"
#include "graphics/device.h"
#include "graphics/draw_state.h"
#include "graphics/surface.h"
#include "shell/testing/runner_harness.h"
#include "sprites/sprite.h"
#include "sprites/sprite_table.h"

namespace text_box_backgrounds_run_test {

using game_testing::PaintedFrame;
using kzl::Value;

constexpr int kFrameSprite = 0;  // nine 16 x 16 frames
constexpr int kSliceSprite = 1;  // one 48 x 48 image
constexpr int kPlainSprite = 2;  // one 32 x 32 frame of one colour
constexpr int kSide = 16;
constexpr uint32_t kPlain = 0xFF3366CCu;  // RGBA bytes in memory

// A pixel of the frame sprite tells where it came from: red is 16 x frame + column, green the row. One pixel of
// frame 2 is transparent.
uint32_t FramePixel(int frame, int x, int y) {
    if (frame == 2 && x == 10 && y == 2) return 0;
    return 0xFF800000u | static_cast<uint32_t>(y) << 8 | static_cast<uint32_t>(frame * kSide + x);
}
// The nine frames as one 48 x 48 image in their places of the 3 x 3 grid.
uint32_t GridPixel(int x, int y) { return FramePixel(3 * (y / kSide) + x / kSide, x % kSide, y % kSide); }
// A pixel of the slice image: red 5 x column, green 5 x row.
uint32_t SlicePixel(int x, int y) {
    return 0xFF400000u | static_cast<uint32_t>(5 * y) << 8 | static_cast<uint32_t>(5 * x);
}

std::vector<std::vector<PaintedFrame>> Sprites() {
    std::vector<PaintedFrame> frames;
    for (int f = 0; f < 9; ++f) {
        PaintedFrame& frame = frames.emplace_back();
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) frame.pixels.push_back(FramePixel(f, x, y));
        }
    }
    PaintedFrame slice{48, 48, {}};
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 48; ++x) slice.pixels.push_back(SlicePixel(x, y));
    }
    return {frames, {slice}, {{32, 32, std::vector<uint32_t>(32 * 32, kPlain)}}};
}

// Where a run of result columns (or rows) takes its pixels from: from result position `from` on, the source's
// position `source` on.
struct Band {
    int from, source;
};

struct Case {
    const char* name;
    CompiledScript script;
    std::vector<double> arguments;
    int width, height;
    uint32_t (*source)(int x, int y);  // none: every pixel is kPlain
    std::vector<Band> columns, rows;
};

const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {"nine frames once each", kzl_Script_ctb_load_subimage, {kFrameSprite, 48, 48}, 48, 48, GridPixel,
         {{0, 0}}, {{0, 0}}},
        {"an edge cut short by the corner", kzl_Script_ctb_load_subimage, {kFrameSprite, 40, 48}, 40, 48, GridPixel,
         {{0, 0}, {16, 16}, {24, 32}}, {{0, 0}}},
        {"corners overlapping", kzl_Script_ctb_load_subimage, {kFrameSprite, 24, 24}, 24, 24, GridPixel,
         {{0, 0}, {8, 32}}, {{0, 0}, {8, 32}}},
        {"edges and centre repeated", kzl_Script_ctb_load_subimage, {kFrameSprite, 70, 40}, 70, 40, GridPixel,
         {{0, 0}, {16, 16}, {32, 16}, {48, 16}, {54, 32}}, {{0, 0}, {16, 16}, {24, 32}}},
        {"nine equal slices", kzl_Script_ctb_load_slice9, {kSliceSprite, 16, 16, 16, 16, 100, 60}, 100, 60,
         SlicePixel, {{0, 0}, {16, 16}, {32, 16}, {48, 16}, {64, 16}, {80, 16}, {84, 32}},
         {{0, 0}, {16, 16}, {32, 16}, {44, 32}}},
        {"slices of unequal borders", kzl_Script_ctb_load_slice9, {kSliceSprite, 8, 20, 10, 6, 100, 60}, 100, 60,
         SlicePixel, {{0, 0}, {8, 8}, {28, 8}, {48, 8}, {68, 8}, {80, 28}},
         {{0, 0}, {10, 10}, {42, 10}, {54, 42}}},
        {"one frame stretched", kzl_Script_ctb_load_normal, {kPlainSprite, 200, 50}, 200, 50, nullptr, {}, {}},
    };
    return cases;
}

int SourceOf(const std::vector<Band>& bands, int at) {
    const Band* band = &bands.front();
    for (const Band& b : bands) {
        if (b.from <= at) band = &b;
    }
    return band->source + at - band->from;
}

// What each call made and left behind.
struct Made {
    double sprite = -1;
    float alpha = 0;
    uint32_t colour = 0;
    double blendMode = -1;
    int surfacesBefore = 0, surfacesAfter = 0;
    int targetsBefore = 0, targetsAfter = 0;
};
std::vector<Made> Results;

int LiveSurfaces() {
    int live = 0;
    for (int id = 0; id < 100; ++id) live += Surface_Exists(id) ? 1 : 0;
    return live;
}

// Each call starts from a half-transparent grey drawing state and the normal blend mode.
void BackgroundsCreate(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjTest_Create_0");
    Results.clear();
    for (const Case& c : Cases()) {
        Made made;
        GR_SetDrawAlpha(0.5f);
        GR_SetDrawColour(0x808080);
        made.surfacesBefore = LiveSurfaces();
        made.targetsBefore = Surface_StackDepth();
        Value answer;
        if (c.arguments.size() == 3) {
            answer = kzl::CallScript(s, c.script, c.arguments[0], c.arguments[1], c.arguments[2]);
        } else {
            answer = kzl::CallScript(s, c.script, c.arguments[0], c.arguments[1], c.arguments[2], c.arguments[3],
                                     c.arguments[4], c.arguments[5], c.arguments[6]);
        }
        made.sprite = answer.Real();
        made.alpha = GR_GetDrawAlpha();
        made.colour = GR_GetDrawColour() & 0xFFFFFFu;
        made.blendMode = core_testing::Call("gpu_get_blendmode", {}).v.real;
        made.surfacesAfter = LiveSurfaces();
        made.targetsAfter = Surface_StackDepth();
        Results.push_back(made);
    }
}

constexpr CompiledFunction kFunctions[] = {{"kzl_Object_ObjTest_Create_0", BackgroundsCreate, nullptr}};

TEST(TextBoxBackgroundsRun, EachPixelComesFromItsPieceAndTheStateIsLeftAsPromised) {
    game_testing::RunFunctions = kFunctions;
    RunnerHarness harness(game_testing::PaintedSpriteGame(Sprites(), {game_testing::TestObject(-1)}, 0, 0),
                          game_testing::RunLink, {"-headless"});
    ASSERT_TRUE(harness.Started()) << harness.ConsoleLog();
    harness.RunFrames(1);
    if (!GR_DeviceExists()) GTEST_SKIP() << "no OpenGL device";
    ASSERT_EQ(Results.size(), Cases().size());
    for (size_t i = 0; i < Results.size(); ++i) {
        const Case& c = Cases()[i];
        const Made& made = Results[i];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(made.alpha, 1.0f);
        EXPECT_EQ(made.colour, 0xFFFFFFu);
        EXPECT_EQ(made.blendMode, 0);
        EXPECT_EQ(made.surfacesAfter, made.surfacesBefore);
        EXPECT_EQ(made.targetsAfter, made.targetsBefore);
        const auto index = static_cast<int32_t>(made.sprite);
        const CSprite* sprite = Sprite_Get(index);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->frameCount, 1);
        EXPECT_EQ(Sprite_GetXOffset(index), 0);
        EXPECT_EQ(Sprite_GetYOffset(index), 0);
        const SpriteBitmap* bitmap = sprite->FrameBitmap(0);
        ASSERT_NE(bitmap, nullptr);
        ASSERT_EQ(bitmap->width, c.width);
        ASSERT_EQ(bitmap->height, c.height);
        int wrong = 0;
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                const uint32_t expected =
                    c.source == nullptr ? kPlain : c.source(SourceOf(c.columns, x), SourceOf(c.rows, y));
                const uint32_t pixel = bitmap->pixels[static_cast<size_t>(y * c.width + x)];
                // A transparent pixel's colour does not matter.
                const bool same = (expected >> 24) == 0 ? (pixel >> 24) == 0 : pixel == expected;
                if (!same && ++wrong <= 5) {
                    ADD_FAILURE() << "pixel " << x << ", " << y << ": " << std::hex << pixel << " not " << expected;
                }
            }
        }
        EXPECT_EQ(wrong, 0);
    }
    harness.End();
}

}  // namespace text_box_backgrounds_run_test
