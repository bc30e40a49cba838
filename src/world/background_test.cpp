/*
 * Tests the table of backgrounds and the script built-ins that work on it, from creation and
 * loading to drawing and flushing. The fixture empties the table around each of its tests, so the
 * indices they expect count up from 0. A test goes in either directly through the Background_
 * functions or by built-in name through Call and Real, then checks the stored CBackground, its
 * bitmap, the printed lines or the raised errors. Tests that change the texture limit save it and
 * put it back themselves, because the fixture does not. The last test needs no fixture, since it
 * only searches the tables of built-in specifications.
 */
#include "world/background.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/memory_manager.h"
#include "core/runner_globals.h"
#include "core/testing/builtin_calls.h"
#include "core/testing/debug_lines.h"
#include "core/testing/raised_errors.h"
#include "core/testing/temp_files.h"
#include "datafile/game_data.h"
#include "files/load_save.h"
#include "graphics/image_decode.h"
#include "graphics/render_state.h"
#include "graphics/testing/test_device.h"
#include "graphics/texture_object.h"
#include "graphics/texture_slots.h"
#include "sprites/testing/written_sprites.h"
#include "sprites/graphics_helpers.h"
#include "world/background_builtins.h"

namespace background_test {

using core_testing::Call;
using core_testing::Real;

class BackgroundTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SetUp runs for each test, so the groups go through RegisterOnce instead of being added
        // again every time. Version 800 selects the table in which background_create_color takes 3
        // arguments rather than 4.
        core_testing::RegisterOnce("background_exists", [] {
            Function_AddGroup(BackgroundBuiltins(800));
            Function_AddGroup(TileBuiltins());
        });
        Background_Free();
        gameData.header.newFormat = false;
    }
    // Runs even when an ASSERT has left the test body early, so backgrounds, textures and the
    // format flag cannot leak into the next test. The flag matters most: while it is true,
    // draw_background takes a sprite index.
    void TearDown() override {
        Background_Free();
        GR_Texture_FreeAll();
        gameData.header.newFormat = false;
    }
};

TEST_F(BackgroundTest, DeletedSlotsStayEmptyAndNamesSkipThem) {
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Background_Create(), i);
    EXPECT_TRUE(Background_Delete(2));
    EXPECT_FALSE(Background_Delete(2));
    // A freed slot is not handed out again: after 0 to 4 the next index is 5, and the count
    // becomes 6 because the empty slot 2 is still counted. Indices held by scripts therefore keep
    // their meaning after a delete.
    EXPECT_EQ(Background_Create(), 5);
    EXPECT_FALSE(Background_Exists(2));
    EXPECT_EQ(Background_Count(), 6);
    EXPECT_STREQ(Background_GetName(2), "<undefined>");
    // The default name ends in the slot's own index, so slot 3 is found under 3, while the emptied
    // slot 2 no longer answers to the name it had.
    EXPECT_EQ(Background_FindByName("__newbackground2"), -1);
    EXPECT_EQ(Background_FindByName("__newbackground3"), 3);
    EXPECT_EQ(Real("background_get_width", {2}), -1.0);
    EXPECT_EQ(core_testing::Text("background_get_name", {2}), "<undefined>");
    // Assigning into the empty slot fills it; from an empty slot or beyond the count, nothing happens.
    EXPECT_TRUE(Background_Assign(2, 0));
    EXPECT_TRUE(Background_Exists(2));
    // The first argument is the slot written and the second the slot read. With a count of 6,
    // index 9 is out of range as the source here and as the destination in the next check.
    EXPECT_FALSE(Background_Assign(1, 9));
    EXPECT_FALSE(Background_Assign(9, 1));
}

TEST_F(BackgroundTest, AnImageOverTheTextureLimitBecomesOneColourAtTheLimit) {
    const int32_t saved = GR_Texture_GetMaxSize();
    GR_Texture_SetMaxSize(4096);
    // Only the width of 5000 passes the limit of 4096; the height of 10 is within it and has to
    // survive unchanged.
    const std::vector<uint32_t> pixels(5000 * 10, 0xFF00FF00u);
    CBackground b;
    DebugLines lines;
    b.CreateFromPixels(reinterpret_cast<const uint8_t*>(pixels.data()), 5000, 10, false, false, false, true);
    EXPECT_EQ(lines.Take(), "Error creating background: image width or height exceeds maximum texture size of 4096\n");
    // The limit is put back before the ASSERT lines, which would leave the function on failure and
    // skip it.
    GR_Texture_SetMaxSize(saved);
    EXPECT_EQ(b.width, 4096);
    EXPECT_EQ(b.height, 10);
    ASSERT_NE(b.bitmap, nullptr);
    ASSERT_EQ(b.bitmap->pixels.size(), 4096u * 10u);
    // Each of the 4096 x 10 = 40960 pixels holds the replacement colour, none the 0xFF00FF00 that
    // was passed in.
    for (uint32_t p : b.bitmap->pixels) ASSERT_EQ(p, 0xFF0000FFu);
}

TEST_F(BackgroundTest, AnOversizedPngIsNeverDecoded) {
    const int32_t saved = GR_Texture_GetMaxSize();
    GR_Texture_SetMaxSize(4096);
    const std::vector<uint32_t> pixels(5000 * 10, 0xFF00FF00u);
    uint32_t size = 0;
    uint8_t* png = PNG_EncodeToMemory(reinterpret_cast<const uint8_t*>(pixels.data()), 5000, 10, size);
    CBackground b;
    DebugLines lines;
    // An image over the limit still counts as loaded: the answer is true and the background holds
    // the one-colour replacement, as with raw pixels.
    EXPECT_TRUE(b.LoadFromData("wide.png", png, size, false, false, false, true));
    // The encoded buffer belongs to the caller. It is freed before the checks, so what they read
    // from b must not depend on it.
    MemoryManager::Free(png);
    GR_Texture_SetMaxSize(saved);
    EXPECT_NE(lines.Take().find("maximum texture size of 4096\n"), std::string::npos);
    EXPECT_EQ(b.width, 4096);
    EXPECT_EQ(b.height, 10);
    EXPECT_EQ(b.bitmap->pixels[0], 0xFF0000FFu);
}

TEST_F(BackgroundTest, ColourBackgroundsDrawThroughAnOwnedEntryOverTheirPixels) {
    const int32_t index = static_cast<int32_t>(Real("background_create_colour", {4, 3, 0x00FF00}));
    const CBackground* b = Background_Get(index);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->width, 4);
    EXPECT_EQ(b->height, 3);
    ASSERT_NE(b->entry, nullptr);
    EXPECT_TRUE(b->ownsEntry);
    // The entry made for the background refers to the background's own texture and gives the full
    // width of 4, so nothing counts as trimmed.
    EXPECT_EQ(b->entry->texture, b->texture);
    EXPECT_EQ(b->entry->untrimmedWidth, 4);
    // The script colour 0x00FF00 has no alpha; the stored pixel gets 0xFF in the top byte and
    // becomes 0xFF00FF00.
    EXPECT_EQ(b->bitmap->pixels[0], 0xFF00FF00u);
    const core_testing::Result uvs = Call("background_get_uvs", {index, 0});
    const TaggedValue* third = core_testing::Cell(uvs.v, 0, 2);
    ASSERT_NE(third, nullptr);
    EXPECT_GT(third->real, 0.0);
    EXPECT_LE(third->real, 1.0);
    // A duplicate copies the pixels; deleting the original leaves the copy whole.
    const int32_t copy = static_cast<int32_t>(Real("background_duplicate", {index}));
    EXPECT_EQ(Real("background_delete", {index}), 1.0);
    ASSERT_NE(Background_Get(copy), nullptr);
    EXPECT_EQ(Background_Get(copy)->bitmap->pixels[0], 0xFF00FF00u);
    // The deleted original still counts as a slot, so one delete after two creations leaves the
    // count at 2.
    EXPECT_EQ(Background_Count(), 2);
}

// A script size past the largest texture is cut to it, as a loaded image is, rather than asking for its pixels.
TEST_F(BackgroundTest, MadeBackgroundsOfAHugeSizeAreCutToTheLargestTexture) {
    const int32_t saved = GR_Texture_GetMaxSize();
    GR_Texture_SetMaxSize(2048);
    for (const char* name : {"background_create_colour", "background_create_gradient"}) {
        SCOPED_TRACE(name);
        DebugLines lines;
        // One argument list serves both built-ins: the colour one needs the first three, the
        // gradient one all five. The width 2e9 still fits a signed 32-bit integer, so it is the
        // texture limit that cuts it to 2048.
        const core_testing::Result r = Call(name, {2e9, 3, 0xFF, 0xFF00, 1});
        ASSERT_EQ(r.v.kind, VALUE_REAL);
        const CBackground* b = Background_Get(static_cast<int32_t>(r.v.real));
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->width, 2048);
        EXPECT_EQ(b->height, 3);
        EXPECT_EQ(b->bitmap->pixels.size(), 2048u * 3u);
        EXPECT_NE(lines.Take().find("maximum texture size of 2048\n"), std::string::npos);
    }
    GR_Texture_SetMaxSize(saved);
}

// A size within the largest texture whose pixels would still pass the memory bound of an image made at run time
// (256 MiB) is refused before anything is allocated: the new background stays empty. The cut to the texture limit
// comes first, so a huge size cut to a small texture is made.
TEST_F(BackgroundTest, MadeBackgroundsPastTheMemoryBoundStayEmpty) {
    const int32_t saved = GR_Texture_GetMaxSize();
    GR_Texture_SetMaxSize(16384);
    for (const char* name : {"background_create_colour", "background_create_gradient"}) {
        // At 4 bytes a pixel, 8193 x 8192 is 268468224 bytes, 32768 more than 256 MiB, so the
        // first width is one column too many. The second is cut to 16384, which gives 512 MiB and
        // is refused as well.
        for (const double side : {8193.0, 1e9}) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(side));
            DebugLines lines;
            const core_testing::Result r = Call(name, {side, 8192, 0xFF, 0xFF00, 1});
            ASSERT_EQ(r.v.kind, VALUE_REAL);
            const CBackground* b = Background_Get(static_cast<int32_t>(r.v.real));
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->width, 0);
            EXPECT_EQ(b->bitmap, nullptr);
            EXPECT_EQ(b->texture, -1);
            // The message names the width after the cut to the texture limit: 16384 for 1e9, but
            // 8193 as given.
            const int32_t cut = side > 16384 ? 16384 : 8193;
            EXPECT_NE(lines.Take().find("Error creating background: an image of " + std::to_string(cut) +
                                        " x 8192 pixels is larger than the largest of 256 MiB\n"),
                      std::string::npos);
        }
    }
    GR_Texture_SetMaxSize(saved);
}

TEST_F(BackgroundTest, GradientsMakeOneBackgroundFromTheFirstColourToTheSecond) {
    const double index = Real("background_create_gradient", {5, 2, 0x000000, 0x0000FF, 0});
    EXPECT_EQ(Background_Count(), 1);
    const BackgroundBitmap& b = *Background_Get(static_cast<int32_t>(index))->bitmap;
    // With 0 as the last argument the colours run from left to right: in a row of 5, pixel 0 has
    // the first colour and pixel 4 the second, both opaque.
    EXPECT_EQ(b.pixels[0], 0xFF000000u);
    EXPECT_EQ(b.pixels[4], 0xFF0000FFu);
}

// A file that exists but is not an image still gives a background, empty and without a texture; replacing with
// it answers false (the loader says whether anything was decoded).
TEST_F(BackgroundTest, FilesThatAreNotImagesLeaveAnEmptyBackgroundAndFailTheReplace) {
    const std::string name = "runner_background_not_an_image.txt";
    ASSERT_TRUE(LoadSave_WriteFile(name.c_str(), "plain text", 10));
    DebugLines lines;
    const int32_t added = Background_AddFromFile(name.c_str(), false, false, true);
    ASSERT_GE(added, 0);
    EXPECT_EQ(Background_Get(added)->width, 0);
    EXPECT_EQ(Background_Get(added)->texture, -1);
    // A missing file differs from an unreadable one: the answer is -1 and no slot is used, so the
    // count stays at 1.
    EXPECT_EQ(Background_AddFromFile("runner_background_missing.png", false, false, true), -1);
    EXPECT_EQ(Background_Count(), 1);
    const int32_t colour = Background_Create();
    // The target gets an image first, so the texture of -1 checked below is what the failed
    // replace leaves behind, not the state of a slot that never had one.
    Background_Get(colour)->CreateColour(2, 2, 0xFFFFFF, false);
    EXPECT_FALSE(Background_Replace(colour, name.c_str(), false, false, true));
    EXPECT_EQ(Background_Get(colour)->texture, -1);
    EXPECT_NE(lines.Take().find("Failed to decode background data in"), std::string::npos);
    LoadSave_DeleteFile(name.c_str());
}

TEST_F(BackgroundTest, PngFilesLoadWithTheirPixels) {
    const std::vector<uint32_t> pixels(6, 0xFF123456u);
    uint32_t size = 0;
    uint8_t* png = PNG_EncodeToMemory(reinterpret_cast<const uint8_t*>(pixels.data()), 3, 2, size);
    const std::string name = "runner_background_image.png";
    ASSERT_TRUE(LoadSave_WriteFile(name.c_str(), png, static_cast<int32_t>(size)));
    MemoryManager::Free(png);
    const double index = Real("background_add", {name.c_str(), 0, 0});
    const CBackground* b = Background_Get(static_cast<int32_t>(index));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->width, 3);
    EXPECT_EQ(b->height, 2);
    // Pixel 5 is the last of the 3 x 2 image, so the whole bitmap has to be there.
    EXPECT_EQ(b->bitmap->pixels[5], 0xFF123456u);
    EXPECT_EQ(Real("background_replace", {static_cast<int32_t>(index), name.c_str(), 0, 0}), 1.0);
    LoadSave_DeleteFile(name.c_str());
}

TEST_F(BackgroundTest, MissingBackgroundsAreReportedByTheirBuiltins) {
    RaisedErrors errors;
    // The table is empty, so index 3 names nothing. Replace and delete then answer 0, while
    // duplicate answers -1, because 0 would be a valid index for a new background.
    const struct {
        const char* name;
        std::vector<core_testing::Arg> args;
        double result;
        const char* report;
    } cases[] = {
        {"background_replace", {3, "x.png", 0, 0}, 0, "Trying to replace non-existing background."},
        {"background_delete", {3}, 0, "Trying to delete non-existing background."},
        {"background_duplicate", {3}, -1, "Trying to duplicate non-existing background."},
    };
    for (const auto& c : cases) {
        std::vector<TaggedValue*> args;
        for (const auto& a : c.args) args.push_back(const_cast<TaggedValue*>(&a.v));
        EXPECT_EQ(core_testing::CallValues(c.name, args).v.real, c.result) << c.name;
        EXPECT_NE(errors.LastReport().find(c.report), std::string::npos) << errors.LastReport();
    }
    Call("draw_background", {3, 10, 20});
    EXPECT_NE(errors.LastReport().find("Trying to draw non-existing background."), std::string::npos);
}

TEST_F(BackgroundTest, VersionTwoDrawsTakeASpriteIndexAndReportAMissingOne) {
    gameData.header.newFormat = true;
    // Background 3 now exists, yet the draw below must still report it missing, because in the new
    // format the number is looked up among the sprites.
    for (int i = 0; i < 4; ++i) Background_Create();  // backgrounds do not make sprites
    {
        RaisedErrors errors;
        Call("draw_background", {3, 10, 20});
        EXPECT_NE(errors.LastReport().find("Trying to draw non-existing background."), std::string::npos);
    }
    datafile::SpriteInfo sprite;
    sprite.name = "spr";
    sprite.frames = {WrittenSprites::Frame(0)};
    // Three empty entries put the sprite at index 3, the same number that failed above, so only
    // the sprite's presence can explain why both draws now pass without a report.
    WrittenSprites sprites({1, 1, {0xFF0000FFu}}, {std::nullopt, std::nullopt, std::nullopt, sprite});
    ASSERT_TRUE(sprites.Loaded());
    RaisedErrors errors;
    Call("draw_background", {3, 10, 20});
    Call("draw_background_ext", {3, 10, 20, 1, 1, 0, 0xFFFFFF, 1});
    EXPECT_EQ(errors.LastReport(), "");
}

TEST_F(BackgroundTest, FlushMultiNamesEachBadEntryAndAnswersZero) {
    for (int i = 0; i < 3; ++i) Background_Create();
    TaggedValue array;
    Value_InitUndefined(&array);
    const double entries[] = {2, 0, 99};
    ReturnRealArray(array, entries);
    // Entry 1 turns from a number into a string, so the array holds one good id, one entry of the
    // wrong type and one id past the three backgrounds.
    Value_MakeString(&array.arr->rows[0].cells[1], "x");
    DebugLines lines;
    const core_testing::Arg arg(array);
    // The local reference goes before the call, so the test relies on arg holding one of its own.
    Value_Release(&array);
    EXPECT_EQ(core_testing::CallValues("background_flush_multi", {const_cast<TaggedValue*>(&arg.v)}).v.real, 0.0);
    // An argument that is no array at all gives -1, unlike an array with bad entries, which gives
    // 0.
    EXPECT_EQ(Real("background_flush_multi", {2}), -1.0);
    const std::string printed = lines.Take();
    EXPECT_NE(printed.find("background_flush_multi: array entry 1 has wrong type\n"), std::string::npos) << printed;
    EXPECT_NE(printed.find("background_flush_multi: Background id 99 not found\n"), std::string::npos) << printed;
}

// The general draw takes nine numbers (part, place, scales, rotation), the colours of the four corners from the top
// left clockwise, then the alpha: each corner shows its own colour at that alpha.
TEST_F(BackgroundTest, GeneralDrawsShowEachCornersColourAtTheGivenAlpha) {
    if (!TestDevice_Ensure()) GTEST_SKIP() << "no OpenGL device";
    TestDevice_BeginFrame();
    // The target starts as opaque black, so a corner drawn at alpha 0.5 shows half its colour and
    // nothing from behind.
    GR_D3D_ClearTarget(0xFF000000u, 1.0f, 0, 3);
    const double index = Real("background_create_colour", {8, 8, 0xFFFFFF});
    const double red = 0x0000FF, green = 0x00FF00, blue = 0xFF0000, yellow = 0x00FFFF;
    // The 8 x 8 part is scaled by 4 and placed at 16,16, so it covers pixels 16 to 47 both ways.
    // These are the coordinates checked below.
    Call("draw_background_general", {index, 0, 0, 8, 8, 16, 16, 4, 4, 0, red, green, blue, yellow, 0.5});
    const std::vector<uint32_t> frame = TestDevice_ReadFrame();
    const struct {
        int32_t x, y;
        uint32_t colour;  // as the frame holds it, red in the low byte
    } corners[] = {{16, 16, 0x0000FFu}, {47, 16, 0x00FF00u}, {47, 47, 0xFF0000u}, {16, 47, 0x00FFFFu}};
    for (const auto& c : corners) {
        const uint32_t seen = frame[static_cast<size_t>(c.y) * kTestDeviceWidth + c.x];
        for (int shift = 0; shift < 24; shift += 8) {
            // A full channel at alpha 0.5 over black gives 255 x 0.5, about 128, and an unset one
            // 0. The tolerance of 12 leaves room for rounding and for the little that the other
            // corners add at a corner pixel.
            const int32_t wanted = ((c.colour >> shift) & 0xFF) == 0xFF ? 128 : 0;
            EXPECT_NEAR(static_cast<int32_t>((seen >> shift) & 0xFF), wanted, 12)
                << "corner " << c.x << "," << c.y << " channel " << shift / 8;
        }
    }
}

TEST(BackgroundBuiltinsTable, DataVersionsChooseMembersAndCounts) {
    const auto count = [](std::span<const BuiltinSpec> group, const char* name) {
        for (const BuiltinSpec& spec : group) {
            if (std::string(spec.name) == name) return spec.argumentCount;
        }
        // Stands for a name that is not in the table, so one comparison can check both absence and
        // argument count.
        return -99;
    };
    // Begin and end come from two separate calls, which works only while both calls for one
    // version refer to the same storage.
    const std::vector<BuiltinSpec> newer(BackgroundBuiltins(800).begin(), BackgroundBuiltins(800).end());
    const std::vector<BuiltinSpec> older(BackgroundBuiltins(700).begin(), BackgroundBuiltins(700).end());
    EXPECT_EQ(count(newer, "background_create_color"), 3);
    EXPECT_EQ(count(older, "background_create_color"), 4);
    EXPECT_EQ(count(newer, "background_add_alpha"), -99);
    EXPECT_EQ(count(older, "background_add_alpha"), 2);
    EXPECT_EQ(count(newer, "background_replace_background"), 2);
    EXPECT_EQ(count(older, "background_replace_background"), -99);
    EXPECT_EQ(count(newer, "draw_background_general"), 15);
}

}  // namespace background_test
