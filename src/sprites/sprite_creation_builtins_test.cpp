// Sprites made while the game runs, through their built-ins: image files cut into frames, URLs that answer an
// index at once, surfaces, duplicates and merges, and frames saved as a PNG strip.
#include "sprites/sprite_creation_builtins.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/memory_manager.h"
#include "core/testing/builtin_calls.h"
#include "core/testing/debug_lines.h"
#include "core/testing/raised_errors.h"
#include "core/testing/temp_files.h"
#include "files/load_save.h"
#include "graphics/batcher.h"
#include "graphics/draw_primitives.h"
#include "graphics/draw_state.h"
#include "graphics/image_decode.h"
#include "graphics/render_state.h"
#include "graphics/surface.h"
#include "graphics/testing/test_device.h"
#include "graphics/texture_slots.h"
#include "sprites/skeleton_sprite.h"
#include "sprites/sprite.h"
#include "sprites/sprite_builtins.h"
#include "sprites/sprite_property_builtins.h"
#include "sprites/sprite_table.h"
#include "sprites/testing/skeleton_texts.h"

namespace sprite_creation_builtins_test {

using core_testing::Call;
using core_testing::Real;

// Pixels are packed with alpha in the top byte and red in the lowest, so 0xFF0000FF is opaque red.
// A draw colour has the same order without the alpha: drawing with 0x0000FF must read back as
// kRed.
constexpr uint32_t kRed = 0xFF0000FFu, kBlack = 0xFF000000u;

// A PNG of w x h pixels in the game's save area; its name.
std::string WritePng(const char* name, int32_t w, int32_t h, uint32_t colour = kRed) {
    // The cast comes before the product, so w * h is worked out in size_t and not in 32-bit signed
    // arithmetic.
    const std::vector<uint32_t> pixels(static_cast<size_t>(w) * h, colour);
    uint32_t size = 0;
    // The encoder hands over a buffer that the caller must give back through MemoryManager, and
    // sets size to its length in bytes.
    uint8_t* png = PNG_EncodeToMemory(reinterpret_cast<const uint8_t*>(pixels.data()), w, h, size);
    // EXPECT and not ASSERT: a fatal assertion cannot stand in a function that returns a value,
    // and the buffer must still be freed when the write fails.
    EXPECT_TRUE(LoadSave_WriteFile(name, png, static_cast<int32_t>(size)));
    MemoryManager::Free(png);
    return name;
}

// Each test starts from a reset sprite table, so expected indices and counts do not depend on the
// tests that ran before.
class SpriteCreationBuiltinsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SetUp runs again for each test, so each group goes through RegisterOnce under the name
        // of one of its built-ins instead of being added directly. 800 selects the argument lists
        // that the calls below use.
        core_testing::RegisterOnce("sprite_merge", [] { Function_AddGroup(SpriteCreationBuiltins(800)); });
        core_testing::RegisterOnce("sprite_get_xoffset", [] { Function_AddGroup(SpritePropertyBuiltins(true)); });
        core_testing::RegisterOnce("sprite_get_uvs", [] { Function_AddGroup(SpriteDrawBuiltins()); });
        Sprite_ResetTable();
    }
    // The table is emptied before the textures are freed, so no sprite is left in it that could
    // still refer to one of them.
    void TearDown() override {
        Sprite_ResetTable();
        GR_Texture_FreeAll();
    }
    // Asks through the built-in and not through the struct, so the tests see the frame count a
    // game would see.
    double Number(int32_t sprite) { return Real("sprite_get_number", {sprite}); }
};

// Reading the results back through the property built-ins checks the cut and the stored origin
// together.
TEST_F(SpriteCreationBuiltinsTest, FilesAreCutIntoFramesOfEqualWidth) {
    const std::string file = WritePng("runner_sprite_strip.png", 128, 32);
    struct Case {
        int frames;
        // The picture is 128 pixels wide: 4 frames give 128 / 4 = 32 columns each, 0 counts as a
        // single frame, and a billion is cut down to 128 frames one column wide.
        double number, width;
    } cases[] = {{4, 4, 32}, {0, 1, 128}, {1, 1, 128}, {1000000000, 128, 1}};  // at most one column a frame
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        // The arguments are the file, the frame count, two flags and the origin, here x 3 and y 4.
        const auto index = static_cast<int32_t>(Real("sprite_add", {file.c_str(), c.frames, 0, 0, 3, 4}));
        // Fatal, because the index is used for the lookups that follow.
        ASSERT_GE(index, 0);
        EXPECT_EQ(Number(index), c.number);
        EXPECT_EQ(Real("sprite_get_width", {index}), c.width);
        EXPECT_EQ(Real("sprite_get_height", {index}), 32);
        EXPECT_EQ(Real("sprite_get_xoffset", {index}), 3);
        EXPECT_EQ(core_testing::Text("sprite_get_name", {index}), "__newsprite" + std::to_string(index));
        // Each frame is a whole texture of its own.
        const core_testing::Result uvs = Call("sprite_get_uvs", {index, 0});
        // The texture rectangle runs from 0 to 1 both ways in each case, also for a frame one
        // column wide. Frames sharing one strip texture would give fractions such as 0.25 here.
        const double whole[] = {0, 0, 1, 1, 0, 0, 1, 1};
        for (int32_t k = 0; k < 8; ++k) {
            const TaggedValue* cell = core_testing::Cell(uvs.v, 0, k);
            // Stops the test when the array is shorter than eight cells, before the pointer is
            // followed.
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->real, whole[k]) << k;
        }
    }
    LoadSave_DeleteFile(file.c_str());
}

// An origin far outside the picture gives the largest radius there is, never one wrapped below zero that culling
// would trust.
TEST_F(SpriteCreationBuiltinsTest, AFarOriginGivesTheLargestRadius) {
    const std::string file = WritePng("runner_sprite_far.png", 4, 4);
    // From either origin the far corner of the 4 x 4 picture is at least 2147483647 away on both
    // axes, a diagonal of about 3.04 billion. That is past the largest signed 32-bit value, so the
    // radius has to stop at 0x7FFFFFFF.
    for (const double origin : {-2147483647.0, 2147483647.0}) {
        SCOPED_TRACE(origin);
        const auto index = static_cast<int32_t>(Real("sprite_add", {file.c_str(), 1, 0, 0, origin, origin}));
        ASSERT_GE(index, 0);
        EXPECT_EQ(Sprite_Get(index)->boundingRadius, 0x7FFFFFFF);
    }
    LoadSave_DeleteFile(file.c_str());
}

TEST_F(SpriteCreationBuiltinsTest, AMissingOrUndecodableFileAddsNoSlot) {
    // Taken before both failures, so the final comparison catches a slot left behind by either of
    // them.
    const int32_t before = Sprite_Count();
    EXPECT_EQ(Real("sprite_add", {"runner_no_such_sprite.png", 1, 0, 0, 0, 0}), -1);
    const char text[] = "not an image";
    // This file exists and can be read, so the failure comes from decoding and not from the search
    // for the file. sizeof counts the closing zero too, 13 bytes in all.
    ASSERT_TRUE(LoadSave_WriteFile("runner_sprite_text.png", reinterpret_cast<const uint8_t*>(text), sizeof text));
    EXPECT_EQ(Real("sprite_add", {"runner_sprite_text.png", 1, 0, 0, 0, 0}), -1);
    LoadSave_DeleteFile("runner_sprite_text.png");
    EXPECT_EQ(Sprite_Count(), before);
}

TEST_F(SpriteCreationBuiltinsTest, AUrlAnswersAnEmptySpriteAtOnce) {
    const int32_t before = Sprite_Count();
    const auto index = static_cast<int32_t>(Real("sprite_add", {"http://127.0.0.1:9/none.png", 1, 0, 0, 0, 0}));
    // The index equals the old count, which shows that a new slot was appended during the call
    // itself. The picture has not arrived, so the sprite has no frames yet.
    EXPECT_EQ(index, before);
    EXPECT_EQ(Number(index), 0);
}

// The big strip gives three frames of 96 / 3 = 32 by 32 and the small one two of 32 / 2 = 16 by
// 16. The merge changes the duplicate, and the sprite it was copied from must keep its own three
// frames.
TEST_F(SpriteCreationBuiltinsTest, MergingStretchesTheSourceFramesOntoADuplicate) {
    const std::string big = WritePng("runner_sprite_big.png", 96, 32);
    const std::string small = WritePng("runner_sprite_small.png", 32, 16);
    const auto destination = static_cast<int32_t>(Real("sprite_add", {big.c_str(), 3, 0, 0, 0, 0}));
    const auto source = static_cast<int32_t>(Real("sprite_add", {small.c_str(), 2, 0, 0, 0, 0}));
    const auto copy = static_cast<int32_t>(Real("sprite_duplicate", {destination}));
    ASSERT_GE(copy, 0);
    Call("sprite_merge", {copy, source});
    EXPECT_EQ(Number(copy), 5);
    EXPECT_EQ(Number(destination), 3);
    const CSprite* merged = Sprite_Get(copy);
    ASSERT_EQ(merged->bitmaps.size(), 5u);
    // Frame 4 is the last one taken from the source. It was 16 x 16 and must have grown to the
    // destination's 32 x 32, since the frames of a bitmap sprite share one size.
    EXPECT_EQ(merged->bitmaps[4].width, 32);
    EXPECT_EQ(merged->bitmaps[4].height, 32);
    // No slot 99 exists, and a duplicate of nothing is answered with -1.
    EXPECT_EQ(Real("sprite_duplicate", {99}), -1);
    LoadSave_DeleteFile(big.c_str());
    LoadSave_DeleteFile(small.c_str());
}

// Source and destination are the same object here, so the frames to copy come from the very list
// that is growing. The number to append has to be fixed at the start: 4 + 4 = 8, and not a count
// that moves along with the list.
TEST_F(SpriteCreationBuiltinsTest, ASpriteMergedIntoItselfDoublesItsFrames) {
    const std::string file = WritePng("runner_sprite_self.png", 64, 16);
    const auto source = static_cast<int32_t>(Real("sprite_add", {file.c_str(), 4, 0, 0, 0, 0}));
    const auto copy = static_cast<int32_t>(Real("sprite_duplicate", {source}));
    ASSERT_GE(copy, 0);
    Call("sprite_merge", {copy, copy});
    EXPECT_EQ(Number(copy), 8);
    ASSERT_EQ(Sprite_Get(copy)->bitmaps.size(), 8u);
    // The last appended frame keeps the width of 64 / 4 = 16, which shows that it was copied
    // whole.
    EXPECT_EQ(Sprite_Get(copy)->bitmaps[7].width, 16);
    LoadSave_DeleteFile(file.c_str());
}

TEST_F(SpriteCreationBuiltinsTest, RefusalsNameTheKindAndTheSide) {
    const std::string file = WritePng("runner_sprite_kinds.png", 4, 4);
    const auto a = static_cast<int32_t>(Real("sprite_add", {file.c_str(), 1, 0, 0, 0, 0}));
    const auto b = static_cast<int32_t>(Real("sprite_add", {file.c_str(), 1, 0, 0, 0, 0}));
    // The sprites hold their own pixels once loaded, so the file can go before they are used.
    LoadSave_DeleteFile(file.c_str());
    const int32_t c = Sprite_Create();  // a bitmap sprite
    // The kinds are set by hand on bitmap sprites, with no vector or skeleton data behind them.
    // Each built-in must therefore refuse on the kind alone, before it reaches for such data.
    Sprite_Get(a)->kind = eSpriteKind_Vector;
    Sprite_Get(b)->kind = eSpriteKind_Skeleton;
    // The rows also fix the order of the checks. A missing sprite is reported before any kind:
    // vector sprite a with slot 77 gives the non-existing message. Vector comes before skeleton on
    // both sides: with skeleton b as destination and vector a as source, the source is named. The
    // second number is 0 for the built-ins that take a single sprite.
    struct Case {
        const char* builtin;
        int32_t first, second;
        const char* message;
    } cases[] = {
        {"sprite_merge", a, b, "sprite_merge: not supported for vector sprites - destination sprite is a vector sprite"},
        {"sprite_merge", b, a, "sprite_merge: not supported for vector sprites - source sprite is a vector sprite"},
        {"sprite_merge", b, b,
         "sprite_merge: not supported for skeleton based sprites - destination sprite is a skeleton sprite"},
        {"sprite_merge", a, 77, "Cannot merge to or from non-existing sprite"},
        {"sprite_assign", b, a, "sprite_assign: not supported for vector sprites - source sprite is a vector sprite"},
        {"sprite_assign", c, b,
         "sprite_assign: not supported for skeleton based sprites - source sprite is a skeleton sprite"},
        {"sprite_assign", 77, a, "Cannot assign to or from non-existing sprite"},
        {"sprite_set_alpha_from_sprite", a, 0,
         "sprite_set_alpha_from_sprite: not supported with vector sprites - sprite to change is a vector sprite"},
        {"sprite_set_alpha_from_sprite", c, a,
         "sprite_set_alpha_from_sprite: not supported with vector sprites - sprite to derive transparency from is a "
         "vector sprite"},
        {"sprite_save", a, 0, "sprite_save: not supported for vector sprites"},
        {"sprite_add_from_surface", b, 0, "sprite_add_from_surface: not supported with vector sprites"},
        {"sprite_duplicate", b, 0, "sprite_duplicate: not supported for skeleton based sprites"},
        {"sprite_save_strip", a, 0, "sprite_save_strip: not supported for vector sprites"},
        {"sprite_collision_mask", a, 0, "sprite_collision_mask: not supported for vector sprites"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Collected afresh for each row, so a report left from an earlier row cannot satisfy this
        // one.
        RaisedErrors errors;
        const std::string builtin = c.builtin;
        // The built-ins take different argument lists, so the call is built by name: these three
        // take two sprites, and the branches below fill the other arguments with plain values that
        // the refusal must come before.
        if (builtin == "sprite_merge" || builtin == "sprite_assign" || builtin == "sprite_set_alpha_from_sprite") {
            Call(c.builtin, {c.first, c.second});
        } else if (builtin == "sprite_save") {
            Call(c.builtin, {c.first, 0, "runner_never_written.png"});
        } else if (builtin == "sprite_add_from_surface") {
            // No surface has been made in this test, which needs no device: the sprite's kind is
            // refused before surface 0 matters.
            Call(c.builtin, {c.first, 0, 0, 0, 4, 4, 0, 0});
        } else if (std::string(c.builtin) == "sprite_save_strip") {
            Call(c.builtin, {c.first, "runner_never_written.png"});
        } else if (std::string(c.builtin) == "sprite_collision_mask") {
            Call(c.builtin, {c.first, 1, 1, 0, 0, 1, 1, 1, 0});
        } else {
            Call(c.builtin, {c.first});
        }
        // The message is searched for inside the report, which may carry other text around it.
        EXPECT_NE(errors.LastReport().find(c.message), std::string::npos) << errors.LastReport();
    }
}

// Three frames of 48 / 3 = 16 by 8 must join again into a picture of 48 x 8.
TEST_F(SpriteCreationBuiltinsTest, SaveStripWritesTheFramesSideBySideOrNothing) {
    const std::string file = WritePng("runner_sprite_three.png", 48, 8);
    const auto index = static_cast<int32_t>(Real("sprite_add", {file.c_str(), 3, 0, 0, 0, 0}));
    LoadSave_DeleteFile(file.c_str());
    // Saved into the save area, as every file a game writes.
    const char* name = "runner_sprite_saved_strip.png";
    const std::string strip = LoadSave_WritePath(name);
    // Clears away a file left by an earlier run, so the bytes read below can only come from this
    // save.
    std::remove(strip.c_str());
    Call("sprite_save_strip", {index, name});
    const std::string bytes = core_testing::ReadFile(strip);
    int32_t w = 0, h = 0;
    ASSERT_TRUE(PNG_ReadSize(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size()), w,
                             h, false));
    EXPECT_EQ(w, 48);
    EXPECT_EQ(h, 8);
    // Removed again before the failing save, because the last check takes an empty read as proof
    // that nothing was written.
    std::remove(strip.c_str());

    // The middle frame loses its pixels while its neighbours keep theirs. A save that wrote frames
    // as it went would leave a partial strip, so the whole strip has to be refused.
    Sprite_Get(index)->bitmaps[1].pixels.clear();
    DebugLines lines;
    Call("sprite_save_strip", {index, name});
    EXPECT_EQ(lines.Take(), "sprite_save_strip() failed - Missing bitmap data\n");
    EXPECT_EQ(core_testing::ReadFile(strip), "");
}

TEST_F(SpriteCreationBuiltinsTest, DeleteAnswersByWhatTheSlotHeld) {
    const auto index = Sprite_Create();
    EXPECT_EQ(Real("sprite_delete", {index}), 1);
    // The slot is already empty the second time, and -1 tells the caller so.
    EXPECT_EQ(Real("sprite_delete", {index}), -1);
    DebugLines lines;
    // This built-in is registered but does no work: it prints a line and answers -1.
    EXPECT_EQ(Real("sprite_add_sprite", {0}), -1);
    EXPECT_EQ(lines.Take(), "unsupported function\n");
}

TEST_F(SpriteCreationBuiltinsTest, AssignCopiesIntoAnyTableSlotAndSaveWritesOneFrame) {
    const std::string file = WritePng("runner_sprite_assign.png", 24, 6);
    const auto source = static_cast<int32_t>(Real("sprite_add", {file.c_str(), 3, 0, 0, 2, 1}));
    LoadSave_DeleteFile(file.c_str());
    // Made and deleted at once, so this index lies inside the table but holds no sprite.
    const auto emptied = Sprite_Create();
    Sprite_Delete(emptied);
    // Sprite_Create runs here after the deletion, and the test relies on it giving another index
    // than the emptied one. Otherwise both turns would take the branch for the deleted slot.
    for (int32_t destination : {Sprite_Create(), emptied}) {
        RaisedErrors errors;
        Call("sprite_assign", {destination, source});
        if (destination == emptied) {
            // A deleted slot is "non-existing" to the built-in, though the table itself could fill it.
            EXPECT_NE(errors.LastReport().find("Cannot assign to or from non-existing sprite"), std::string::npos);
            continue;
        }
        EXPECT_EQ(Number(destination), 3);
        // 24 / 3 = 8. The size and the origin must come over with the frames.
        EXPECT_EQ(Real("sprite_get_width", {destination}), 8);
        EXPECT_EQ(Real("sprite_get_xoffset", {destination}), 2);
    }
    // The table's own function is laxer than the built-in and fills the emptied slot. Its limit is
    // the end of the table: an index equal to the count is refused, and the table does not grow.
    EXPECT_TRUE(Sprite_Assign(emptied, source));
    EXPECT_EQ(Number(emptied), 3);
    EXPECT_FALSE(Sprite_Assign(Sprite_Count(), source));

    const char* name = "runner_sprite_saved_frame.png";
    const std::string saved = LoadSave_WritePath(name);
    std::remove(saved.c_str());
    // Frames count from 0, so 2 is the last of three, and one 8 x 6 frame is written rather than
    // the strip of 24 x 6.
    Call("sprite_save", {source, 2, name});
    const std::string bytes = core_testing::ReadFile(saved);
    int32_t w = 0, h = 0;
    ASSERT_TRUE(PNG_ReadSize(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size()), w,
                             h, false));
    EXPECT_EQ(w, 8);
    EXPECT_EQ(h, 6);
    std::remove(saved.c_str());
    DebugLines lines;
    // Frame 3 is one past the last. It is not wrapped round to frame 0 but reported as having no
    // data.
    Call("sprite_save", {source, 3, name});
    EXPECT_EQ(lines.Take(), "sprite_save() failed - no bitmap data available\n");
}

TEST_F(SpriteCreationBuiltinsTest, AlphaComesFromTheSourceFramesBrightnessWrapped) {
    // A grey of 0x40 in all three colour channels, so its brightness is 0x40 whatever weight each
    // channel has.
    const std::string dark = WritePng("runner_sprite_dark.png", 4, 2, 0xFF404040u);
    const std::string white = WritePng("runner_sprite_white.png", 4, 2, 0xFFFFFFFFu);
    // Two frames here against one in the source, so frame 1 has to go back to source frame 0.
    const auto destination = static_cast<int32_t>(Real("sprite_add", {white.c_str(), 2, 0, 0, 0, 0}));
    const auto source = static_cast<int32_t>(Real("sprite_add", {dark.c_str(), 1, 0, 0, 0, 0}));
    LoadSave_DeleteFile(dark.c_str());
    LoadSave_DeleteFile(white.c_str());
    Call("sprite_set_alpha_from_sprite", {destination, source});
    for (int32_t frame : {0, 1}) {
        // The colour stays white and only the top byte changes, from 0xFF to the source's
        // brightness of 0x40.
        EXPECT_EQ(Sprite_Get(destination)->FrameBitmap(frame)->pixels[0], 0x40FFFFFFu) << frame;
    }
}

TEST_F(SpriteCreationBuiltinsTest, ReplaceReloadsTheSlotAndKeepsItsName) {
    const std::string first = WritePng("runner_sprite_first.png", 8, 8);
    const std::string strip = WritePng("runner_sprite_replacement.png", 24, 4);
    const auto index = static_cast<int32_t>(Real("sprite_add", {first.c_str(), 1, 0, 0, 0, 0}));
    const std::string name = core_testing::Text("sprite_get_name", {index});
    // The strip gives 24 / 3 = 8 columns a frame, the old width, so the new height of 4 and the
    // three frames are what show the reload. The last two arguments are the new origin.
    EXPECT_EQ(Real("sprite_replace", {index, strip.c_str(), 3, 0, 0, 1, 2}), 1);
    EXPECT_EQ(Number(index), 3);
    EXPECT_EQ(Real("sprite_get_width", {index}), 8);
    EXPECT_EQ(Real("sprite_get_height", {index}), 4);
    EXPECT_EQ(Real("sprite_get_yoffset", {index}), 2);
    EXPECT_EQ(Real("sprite_get_precise", {index}), 1);
    EXPECT_EQ(core_testing::Text("sprite_get_name", {index}), name);
    // Two failures with different answers: 0 when the slot is there but the file is not, -1 when
    // the slot itself does not exist, as with the index after the single sprite made here.
    EXPECT_EQ(Real("sprite_replace", {index, "runner_never_written.png", 1, 0, 0, 0, 0}), 0);
    EXPECT_EQ(Number(index), 3);  // a file found nowhere changes nothing
    EXPECT_EQ(Real("sprite_replace", {index + 1, strip.c_str(), 1, 0, 0, 0, 0}), -1);
    LoadSave_DeleteFile(first.c_str());
    LoadSave_DeleteFile(strip.c_str());
}

// These functions are called directly and not through a built-in. Pixels of 0x800000FF, a
// half-transparent red, must come through with their alpha of 0x80 unchanged.
TEST_F(SpriteCreationBuiltinsTest, AlphaFormsKeepTheImagesOwnAlpha) {
    const std::string file = WritePng("runner_sprite_half.png", 4, 4, 0x800000FFu);
    const int32_t count = Sprite_Count();
    EXPECT_EQ(Sprite_AddAlpha("runner_never_written.png", 1, false, false, 0, 0), -1);
    EXPECT_EQ(Sprite_Count(), count);
    const int32_t index = Sprite_AddAlpha(file.c_str(), 1, false, false, 0, 0);
    ASSERT_GE(index, 0);
    // Pixel 5 of a picture 4 wide is row 1, column 1, so the check looks beyond the first row.
    EXPECT_EQ(Sprite_Get(index)->FrameBitmap(0)->pixels[5], 0x800000FFu);

    // The string that WritePng returns lives until the end of this whole statement, so the pointer
    // from c_str holds for the length of the call.
    const int32_t opaque = static_cast<int32_t>(Real("sprite_add", {WritePng("runner_sprite_solid.png", 2, 2).c_str(),
                                                                    1, 0, 0, 0, 0}));
    // The slot held an opaque 2 x 2 sprite, so the alpha found in frame 1 afterwards must come
    // from the new file.
    EXPECT_TRUE(Sprite_ReplaceAlpha(opaque, file.c_str(), 2, false, false, 0, 0));
    EXPECT_EQ(Number(opaque), 2);
    EXPECT_EQ(Sprite_Get(opaque)->FrameBitmap(1)->pixels[0], 0x800000FFu);
    EXPECT_FALSE(Sprite_ReplaceAlpha(Sprite_Count(), file.c_str(), 1, false, false, 0, 0));
    LoadSave_DeleteFile(file.c_str());
    LoadSave_DeleteFile("runner_sprite_solid.png");
}

// Tests that draw and read pixels back, which need a real OpenGL device. Each begins a frame
// cleared to opaque black, so a pixel that differs was drawn by the test.
class SurfaceSpriteTest : public SpriteCreationBuiltinsTest {
protected:
    void SetUp() override {
        // The skip leaves SetUp here, before the base class has set anything up. TearDown still
        // runs after a skip, so its calls must cope with that state.
        if (!TestDevice_Ensure()) GTEST_SKIP() << "no OpenGL device";
        SpriteCreationBuiltinsTest::SetUp();
        TestDevice_BeginFrame();
        GR_D3D_ClearTarget(kBlack, 1.0f, 0, 3);
    }
    void TearDown() override {
        // Surfaces go first, while the textures that the base class frees still exist.
        Surface_FreeAll();
        SpriteCreationBuiltinsTest::TearDown();
    }
};

TEST_F(SurfaceSpriteTest, ACircleDrawnIntoASurfaceBecomesASpriteThatDrawsWhereAsked) {
    const int32_t surface = Surface_Create(32, 32, -1);
    ASSERT_TRUE(Surface_SetTarget(0, surface));
    // Cleared to transparent and not to black: the alpha of 0 around the circle is what later
    // gives empty mask cells and lets the background show through.
    GR_D3D_ClearTarget(0x00000000u, 1.0f, 0, 3);
    GR_SetDrawColour(0x0000FF);
    GR_Draw_Circle(16, 16, 10, false);
    // Drawing is batched, so it must be sent before the target changes. Without the flush the
    // circle could end up on the screen instead of in the surface.
    GR_Batch_Flush();
    Surface_ResetTarget();

    // Partly outside the surface: reported, and the outside part of the frame is left clear.
    DebugLines lines;
    // Starting at x = -10 shifts the picture right: frame column c shows surface column c - 10.
    // Column 9 would be surface column -1 and stays clear, and column 26 is surface column 16, the
    // circle's centre.
    const auto outside = static_cast<int32_t>(Real("sprite_create_from_surface", {surface, -10, 0, 32, 32, 0, 0, 0, 0}));
    EXPECT_EQ(lines.Take(), "Trying to grab data from outside surface bounds: x = -10, y = 0, w = 32, h = 32\n");
    ASSERT_EQ(Number(outside), 1);
    const SpriteBitmap* grabbed = Sprite_Get(outside)->FrameBitmap(0);
    EXPECT_EQ(grabbed->pixels[16 * 32 + 9], 0u);            // column 9 lies left of the surface
    EXPECT_EQ(grabbed->pixels[16 * 32 + 26], kRed);         // the circle's centre, moved right by 10
    // A missing surface gives no image: the new sprite stays empty.
    EXPECT_EQ(Number(static_cast<int32_t>(Real("sprite_create_from_surface", {surface + 9, 0, 0, 4, 4, 0, 0, 0, 0}))),
              0);

    // The last two arguments put the origin at 16, 16, the centre of the circle, which the
    // position drawn at below depends on.
    const auto index =
        static_cast<int32_t>(Real("sprite_create_from_surface", {surface, 0, 0, 32, 32, 0, 0, 16, 16}));
    ASSERT_EQ(Number(index), 1);
    EXPECT_EQ(Real("sprite_get_preload", {index}), 0);
    EXPECT_EQ(Real("sprite_get_precise", {index}), 1);
    const CSprite* sprite = Sprite_Get(index);
    ASSERT_FALSE(sprite->masks.empty());
    EXPECT_EQ(sprite->masks[0][16 * 32 + 16], 1);  // the centre is solid, the corner is not
    EXPECT_EQ(sprite->masks[0][0], 0);

    // With the origin in the middle, the circle's centre lands on 60, 40 and the sprite covers
    // columns 44 to 75.
    Sprite_Get(index)->Draw(0, 60, 40);
    GR_Batch_Flush();
    const std::vector<uint32_t> frame = TestDevice_ReadFrame();
    EXPECT_EQ(frame[40 * kTestDeviceWidth + 60], kRed);
    // Column 75 is 15 from the centre, outside the radius of 10 but still inside the sprite. It
    // shows that the transparent part of the frame leaves the background alone.
    EXPECT_EQ(frame[40 * kTestDeviceWidth + 75], kBlack);  // beyond the radius
}

TEST_F(SurfaceSpriteTest, ScreenGrabsAreClampedAndAddedFramesTakeTheSpritesSize) {
    GR_SetDrawColour(0x0000FF);
    GR_Draw_Rectangle(kTestDeviceWidth - 10, 0, kTestDeviceWidth, 20, false);
    GR_Batch_Flush();
    // Half of the rectangle lies past the right edge: the sprite is as wide as what is on screen.
    const auto index =
        static_cast<int32_t>(Real("sprite_create_from_screen", {kTestDeviceWidth - 10, 0, 20, 10, 0, 0, 0, 0}));
    ASSERT_EQ(Number(index), 1);
    EXPECT_EQ(Real("sprite_get_width", {index}), 10);
    EXPECT_EQ(Real("sprite_get_preload", {index}), 1);
    EXPECT_EQ(Sprite_Get(index)->FrameBitmap(0)->pixels[0], kRed);
    // The area runs from column -30 to -10, wholly left of the screen, so the sprite is made but
    // has no frame.
    EXPECT_EQ(Number(static_cast<int32_t>(Real("sprite_create_from_screen", {-30, 0, 20, 10, 0, 0, 0, 0}))), 0);

    // A larger grab becomes a second frame of the first frame's size.
    Call("sprite_add_from_screen", {index, 0, 0, 40, 30, 0, 0});
    ASSERT_EQ(Number(index), 2);
    EXPECT_EQ(Sprite_Get(index)->FrameBitmap(1)->width, 10);
    EXPECT_EQ(Sprite_Get(index)->FrameBitmap(1)->height, 10);

    const int32_t surface = Surface_Create(8, 8, -1);
    Call("sprite_add_from_surface", {index, surface, 0, 0, 8, 8, 0, 0});
    EXPECT_EQ(Number(index), 3);
    Call("sprite_add_from_surface", {index, surface + 1, 0, 0, 8, 8, 0, 0});  // no such surface: nothing added
    EXPECT_EQ(Number(index), 3);
    // Frames that only the pages hold cannot take another.
    Sprite_Get(index)->bitmaps.clear();
    RaisedErrors errors;
    Call("sprite_add_from_surface", {index, surface, 0, 0, 8, 8, 0, 0});
    EXPECT_NE(errors.LastReport().find("sprite_add_from_surface() requires the destination sprite to have been duplicated"),
              std::string::npos);
}

// A grab whose image would pass the memory bound of an image made at run time (256 MiB of pixels) is refused
// before anything is allocated for it, however little of it lies on the surface: a new sprite stays empty and an
// existing one takes no frame.
TEST_F(SurfaceSpriteTest, SurfaceGrabsPastTheMemoryBoundAreRefused) {
    const int32_t surface = Surface_Create(16, 16, -1);
    {
        DebugLines lines;
        // 8193 x 8192 pixels of 4 bytes are 268,468,224 bytes, 32,768 more than 256 MiB. The size
        // asked for is what counts, though the surface is just 16 x 16.
        const auto index =
            static_cast<int32_t>(Real("sprite_create_from_surface", {surface, 0, 0, 8193, 8192, 0, 0, 0, 0}));
        EXPECT_EQ(Number(index), 0);
        EXPECT_EQ(lines.Take(),
                  "sprite_create_from_surface: an image of 8193 x 8192 pixels is larger than the largest of 256 MiB\n");
    }
    const auto framed = static_cast<int32_t>(Real("sprite_create_from_surface", {surface, 0, 0, 4, 4, 0, 0, 0, 0}));
    ASSERT_EQ(Number(framed), 1);
    DebugLines lines;
    // The sides are swapped here, so the bound is on the product and not on one side. The frame
    // would end up at 4 x 4, yet the size of the grab itself is what gets refused.
    Call("sprite_add_from_surface", {framed, surface, 0, 0, 8192, 8193, 0, 0});
    EXPECT_EQ(Number(framed), 1);
    EXPECT_EQ(lines.Take(),
              "sprite_add_from_surface: an image of 8192 x 8193 pixels is larger than the largest of 256 MiB\n");
}

// A corner and a size that each fit 32 bits but whose sum does not are clamped to the screen like any other:
// the grab keeps what lies on the screen, or makes no frame when nothing does.
TEST_F(SurfaceSpriteTest, ScreenGrabsReachingPastTheLargestIntegerAreClampedToTheScreen) {
    constexpr double kMax = 2147483647.0, kMin = -2147483648.0;
    // In the first row x + w is far past 2147483647, and wrapped round it would turn negative and
    // lose the 10 columns that are on the screen. The two rows with kMin pair a negative corner
    // with a negative size, whose sum of -4294967296 would wrap to exactly 0.
    const struct {
        double x, y, w, h;
        int32_t width, height;  // of the frame grabbed; 0: none
    } cases[] = {
        {kTestDeviceWidth - 10, 0, kMax, 10, 10, 10},
        {0, kTestDeviceHeight - 4, 8, kMax, 8, 4},
        {kMax, 0, kMax, 10, 0, 0},
        {0, kMax, 10, kMax, 0, 0},
        {kMin, 0, kMin, 10, 0, 0},
        {0, kMin, 10, kMin, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << ", " << c.w << ", " << c.h);
        const auto created = static_cast<int32_t>(Real("sprite_create_from_screen", {c.x, c.y, c.w, c.h, 0, 0, 0, 0}));
        // Starts with one frame of its own, so after the add the count is 2 when something was on
        // the screen and 1 when nothing was.
        const auto added = static_cast<int32_t>(Real("sprite_create_from_screen", {0, 0, 4, 4, 0, 0, 0, 0}));
        Call("sprite_add_from_screen", {added, c.x, c.y, c.w, c.h, 0, 0});
        EXPECT_EQ(Number(added), c.width > 0 ? 2 : 1);
        ASSERT_EQ(Number(created), c.width > 0 ? 1 : 0);
        // With no frame grabbed there is no size to compare.
        if (c.width == 0) continue;
        EXPECT_EQ(Real("sprite_get_width", {created}), c.width);
        EXPECT_EQ(Real("sprite_get_height", {created}), c.height);
    }
}

void WriteText(const char* name, const std::string& text) {
    // The length is passed on its own, so the file ends with the last character and has no closing
    // zero.
    EXPECT_TRUE(LoadSave_WriteFile(name, reinterpret_cast<const uint8_t*>(text.data()), static_cast<int32_t>(text.size())));
}

// The skeleton needs three files: the JSON, an atlas with the same name beside it, and the page
// image under the name that the atlas gives, arm.png.
TEST_F(SpriteCreationBuiltinsTest, AJsonFileBesideItsAtlasAddsASkeletonSprite) {
    WriteText("runner_arm.atlas", kArmAtlas);
    WriteText("runner_arm.json", kArmSkeleton);
    WritePng("arm.png", 32, 16);
    DebugLines lines;
    const auto index = static_cast<int32_t>(Real("sprite_add", {"runner_arm.json", 1, 0, 0, 0, 0}));
    // The output is taken once, and the checks below search that copy for the lines printed while
    // loading.
    const std::string output = lines.Take();
    ASSERT_GE(index, 0);
    const CSprite* sprite = Sprite_Get(index);
    EXPECT_EQ(sprite->kind, eSpriteKind_Skeleton);
    // A skeleton sprite has a fixed frame count, whatever number of frames the call asked for.
    EXPECT_EQ(sprite->frameCount, kSkeletonFrameCount);
    ASSERT_NE(sprite->skeleton, nullptr);
    ASSERT_NE(sprite->skeleton->Data(), nullptr);
    EXPECT_GE(sprite->skeleton->PageTexture(0), 0);  // the page image beside the atlas
    EXPECT_EQ(core_testing::Text("sprite_get_name", {index}), "__newsprite" + std::to_string(index));
    EXPECT_NE(output.find("First region name: upper, x: 0, y: 0\n"), std::string::npos) << output;
    EXPECT_NE(output.find("First page name: arm.png, size: 32, 16\n"), std::string::npos) << output;
    EXPECT_NE(output.find("Default skin name: default\n"), std::string::npos) << output;
    for (const char* file : {"runner_arm.atlas", "runner_arm.json", "arm.png"}) LoadSave_DeleteFile(file);
}

TEST_F(SpriteCreationBuiltinsTest, AJsonFileWhoseSkeletonDoesNotLoadIsReadAsAnImage) {
    WriteText("runner_pic.atlas", kArmAtlas);
    // The atlas beside it makes this a candidate for a skeleton, but the content is a PNG, so
    // loading must fall back to reading an image.
    WritePng("runner_pic.JSON", 8, 4);  // an image under a skeleton's name, in capitals
    WriteText("runner_broken.atlas", kArmAtlas);
    // The JSON breaks off inside an array. It reads neither as a skeleton nor as an image, so
    // sprite_add answers -1.
    WriteText("runner_broken.json", "{\"bones\": [");
    const int32_t before = Sprite_Count();
    DebugLines lines;
    const auto image = static_cast<int32_t>(Real("sprite_add", {"runner_pic.JSON", 1, 0, 0, 0, 0}));
    EXPECT_EQ(Real("sprite_add", {"runner_broken.json", 1, 0, 0, 0, 0}), -1);
    EXPECT_EQ(Real("sprite_add", {"runner_lonely.json", 1, 0, 0, 0, 0}), -1);  // found nowhere
    const std::string output = lines.Take();
    ASSERT_EQ(image, before);
    EXPECT_EQ(Sprite_Get(image)->kind, eSpriteKind_Bitmap);
    EXPECT_EQ(Number(image), 1);
    EXPECT_EQ(Real("sprite_get_width", {image}), 8);
    // Three calls and one new slot: the image took it, and the two failed calls left nothing
    // behind.
    EXPECT_EQ(Sprite_Count(), before + 1);
    // The skeleton text that did not read says why; files that are not there are only not found.
    const size_t error = output.find("Error: ");
    ASSERT_NE(error, std::string::npos) << output;
    // The search goes on after the first match to make sure that the three calls together printed
    // just one error.
    EXPECT_EQ(output.find("Error: ", error + 1), std::string::npos) << output;
    for (const char* file : {"runner_pic.atlas", "runner_pic.JSON", "runner_broken.atlas", "runner_broken.json"}) {
        LoadSave_DeleteFile(file);
    }
}

}  // namespace sprite_creation_builtins_test
