// The helpers the graphics built-ins share.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "core/testing/builtin_calls.h"
#include "core/testing/instance_world.h"
#include "core/testing/raised_errors.h"
#include "core/value_array.h"
#include "sprites/graphics_helpers.h"
#include "sprites/sprite_builtins.h"
#include "sprites/sprite_table.h"
#include "sprites/testing/written_sprites.h"

namespace graphics_helpers_test {

using core_testing::Arg;
using core_testing::Result;

TEST(GraphicsHelpers, ArrayResultsHoldTheirElementsInOrder) {
    Result mixed;
    // Both elements carry the number 0, so only the text pointer tells them apart: null makes a
    // real, while an empty text still makes a string.
    const MixedElement elements[] = {{0, nullptr}, {0, ""}};
    ReturnMixedArray(mixed.v, elements);
    ASSERT_EQ(mixed.v.kind, VALUE_ARRAY);
    ASSERT_EQ(mixed.v.arr->rowCount, 1);
    ASSERT_EQ(mixed.v.arr->rows[0].length, 2);
    EXPECT_EQ(mixed.v.arr->rows[0].cells[0].kind, VALUE_REAL);
    EXPECT_EQ(mixed.v.arr->rows[0].cells[0].real, 0.0);
    EXPECT_EQ(mixed.v.arr->rows[0].cells[1].kind, VALUE_STRING);

    Result empty;
    // An empty list still has to give an array of one row with length 0, not an undefined value or
    // an array without rows.
    ReturnRealArray(empty.v, {});
    ASSERT_EQ(empty.v.kind, VALUE_ARRAY);
    EXPECT_EQ(empty.v.arr->rowCount, 1);
    EXPECT_EQ(empty.v.arr->rows[0].length, 0);

    Result reals;
    const double values[] = {1.5, -2, 3};
    ReturnRealArray(reals.v, values);
    ASSERT_EQ(reals.v.arr->rows[0].length, 3);
    EXPECT_EQ(reals.v.arr->rows[0].cells[1].real, -2.0);
}

TEST(GraphicsHelpers, ANegativeSubimageTakesTheFloorOfTheImageIndex) {
    datafile::SpriteInfo info;
    info.name = "s";
    for (uint32_t f = 0; f < 3; ++f) info.frames.push_back(WrittenSprites::Frame(f));
    WrittenSprites file({1, 1, {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu}}, {info});
    InstanceWorld world;
    CInstance* self = world.Create(world.AddObject());
    // Rounding to nearest would give 3 here, so the expected 2 shows that the index is floored.
    self->imageIndex = 2.7f;
    CSprite* sprite = nullptr;
    int32_t subimage = 0;
    Arg args[] = {0, -1};
    TaggedValue values[] = {args[0].v, args[1].v};
    EXPECT_TRUE(Sprite_ReadDrawArgs(self, values, sprite, subimage));
    EXPECT_EQ(sprite, Sprite_Get(0));
    EXPECT_EQ(subimage, 2);
    // Below zero, floor and truncation part: -0.5 floors to -1, where a bare cast to an integer
    // would give 0.
    self->imageIndex = -0.5f;
    Sprite_ReadDrawArgs(self, values, sprite, subimage);
    EXPECT_EQ(subimage, -1);
    // An index no int32 holds reads as the processor's indefinite integer, which frames wrap like any other.
    for (const float index : {std::nanf(""), 1e30f, -1e30f}) {
        self->imageIndex = index;
        Sprite_ReadDrawArgs(self, values, sprite, subimage);
        EXPECT_EQ(subimage, INT32_MIN) << index;
    }

    RaisedErrors errors;
    // The file holds one sprite, at index 0, so index 7 names none and the reader must answer
    // false.
    Arg missing[] = {7, 0};
    TaggedValue missingValues[] = {missing[0].v, missing[1].v};
    EXPECT_FALSE(Sprite_ReadDrawArgs(self, missingValues, sprite, subimage));
}

TEST(GraphicsHelpers, ChannelsAndDirectColours) {
    // Red sits in the low byte and green in the next: 255 + 128 * 256 = 33023.
    EXPECT_EQ(MakeColourRGB_Direct(255, 128, 0), 33023);
    // Channels are neither clamped nor masked when packed: a red of 300 stays 300 (0x12C) and so
    // runs over into the green byte.
    EXPECT_EQ(MakeColourRGB_Direct(300, 0, 0), 300);
    EXPECT_EQ(ColourGetRed_Direct(0x123456), 0x56);
    EXPECT_EQ(ColourGetGreen_Direct(0x123456), 0x34);
    EXPECT_EQ(ColourGetBlue_Direct(0x123456), 0x12);
    // Two pixels of four bytes each. The swap exchanges bytes 0 and 2 of each pixel, then the
    // opaque pass sets byte 3 to 255, leaving green as it was.
    uint8_t pixels[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    Pixels_SwapRedBlue(pixels, 2, 1);
    Pixels_SetOpaque(pixels, 2, 1);
    EXPECT_EQ((std::vector<uint8_t>(pixels, pixels + 8)), (std::vector<uint8_t>{3, 2, 1, 255, 7, 6, 5, 255}));
}

}  // namespace graphics_helpers_test
