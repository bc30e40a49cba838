// Collision masks: the stored masks unpack bit for bit, frames pick their mask, world points map into the mask as
// the placement says, and masks made from a box shape fill the pixels they should.
#include <gtest/gtest.h>

#include <cstdint>

#include "sprites/sprite.h"
#include "sprites/sprite_table.h"
#include "sprites/testing/written_sprites.h"

namespace sprite_mask_test {

using datafile::SpriteInfo;

const SpriteStrip kStrip = {1, 1, {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu}};

// A sprite of the size with the given frames and stored masks (width x height bytes each).
SpriteInfo MaskedSprite(int32_t width, int32_t height, uint32_t frames, std::vector<std::vector<uint8_t>> masks) {
    SpriteInfo info;
    info.name = "masked";
    info.width = width;
    info.height = height;
    for (uint32_t f = 0; f < frames; ++f) info.frames.push_back(WrittenSprites::Frame(f));
    info.masks = std::move(masks);
    return info;
}

std::vector<uint8_t> MaskWith(int32_t width, int32_t height, std::vector<std::pair<int32_t, int32_t>> solid) {
    std::vector<uint8_t> mask(static_cast<size_t>(width) * height, 0);
    for (auto [x, y] : solid) mask[static_cast<size_t>(y) * width + x] = 1;
    return mask;
}

TEST(SpriteMask, StoredMasksUnpackBitForBit) {
    // Nine pixels a row: two bytes per row, pixel 8 in the top bit of the second byte.
    WrittenSprites file(kStrip, {MaskedSprite(9, 2, 1, {MaskWith(9, 2, {{8, 0}, {0, 1}, {7, 1}})})});
    ASSERT_TRUE(file.Loaded());
    CSprite* s = Sprite_Get(0);
    EXPECT_FALSE(s->masksBuilt);
    s->UnpackMasks();
    ASSERT_TRUE(s->masksBuilt);
    ASSERT_EQ(s->masks.size(), 1u);
    EXPECT_EQ(s->masks[0], MaskWith(9, 2, {{8, 0}, {0, 1}, {7, 1}}));
}

TEST(SpriteMask, OneStoredMaskServesEveryFrame) {
    WrittenSprites file(kStrip, {MaskedSprite(2, 2, 3, {MaskWith(2, 2, {{1, 1}})})});
    CSprite* s = Sprite_Get(0);
    s->UnpackMasks();
    EXPECT_FALSE(s->separateMasks);
    for (int32_t frame : {0, 1, 2, -1}) {
        EXPECT_EQ(s->MaskForFrame(frame), &s->masks[0]) << frame;
        EXPECT_EQ(s->CollidePoint(frame, 0, 0, 1, 1, 0, 1, 1), 1) << frame;
        EXPECT_EQ(s->CollidePoint(frame, 0, 0, 1, 1, 0, 0, 0), 0) << frame;
    }
}

TEST(SpriteMask, AMirroredSpriteMapsTheColumnLeftOfItsPositionToMaskColumnZero) {
    // Solid only in mask column 0; origin 0, at x 100 with xscale -1.
    WrittenSprites file(kStrip, {MaskedSprite(4, 1, 1, {MaskWith(4, 1, {{0, 0}})})});
    CSprite* s = Sprite_Get(0);
    EXPECT_EQ(s->CollidePoint(0, 100, 0, -1, 1, 0, 99, 0), 1);
    EXPECT_EQ(s->CollidePoint(0, 100, 0, -1, 1, 0, 98, 0), 0);
    EXPECT_EQ(s->CollidePoint(0, 100, 0, -1, 1, 0, 100, 0), 0);
    EXPECT_TRUE(s->CollideRectangle(0, {96, 0, 99, 0}, 100, 0, -1, 1, 0, {99, 0, 99, 0}));
    EXPECT_FALSE(s->CollideRectangle(0, {96, 0, 99, 0}, 100, 0, -1, 1, 0, {96, 0, 98, 0}));
    // Sprite against sprite: a plain one-pixel sprite over column 99 touches it.
    CSprite* other = Sprite_Get(0);
    EXPECT_TRUE(s->CollideSprite(0, {96, 0, 99, 0}, 100, 0, -1, 1, 0, other, 0, {99, 0, 102, 0}, 99, 0, 1, 1, 0));
    EXPECT_FALSE(s->CollideSprite(0, {96, 0, 99, 0}, 100, 0, -1, 1, 0, other, 0, {97, 0, 98, 0}, 97, 0, 1, 1, 90));
}

TEST(SpriteMask, LinesFindTheSamePixelsInEitherDirection) {
    WrittenSprites file(kStrip, {MaskedSprite(8, 8, 1, {MaskWith(8, 8, {{5, 3}})})});
    CSprite* s = Sprite_Get(0);
    const SpriteRect box = {0, 0, 7, 7};
    EXPECT_TRUE(s->CollideLine(0, box, 0, 0, 1, 1, 0, 0, 3, 7, 3));
    EXPECT_TRUE(s->CollideLine(0, box, 0, 0, 1, 1, 0, 7, 3, 0, 3));
    EXPECT_FALSE(s->CollideLine(0, box, 0, 0, 1, 1, 0, 7, 4, 0, 4));
    // A slanted line through (5, 3) from either end.
    EXPECT_TRUE(s->CollideLine(0, box, 0, 0, 1, 1, 0, 1, 1, 9, 5));
    EXPECT_TRUE(s->CollideLine(0, box, 0, 0, 1, 1, 0, 9, 5, 1, 1));
    EXPECT_TRUE(s->CollideEllipse(0, box, 0, 0, 1, 1, 0, {3, 1, 7, 5}));
    EXPECT_FALSE(s->CollideEllipse(0, box, 0, 0, 1, 1, 0, {0, 4, 4, 7}));
}

TEST(SpriteMask, ShapeMasksFillTheirBox) {
    CSprite s;
    s.width = s.height = 32;
    s.frameCount = 1;
    s.CreateCollisionMask(true, eSpriteBBox_Manual, {-5, -5, 1000, 1000}, 1, 0);
    EXPECT_EQ((std::vector<int32_t>{s.bboxLeft, s.bboxTop, s.bboxRight, s.bboxBottom}),
              (std::vector<int32_t>{0, 0, 31, 31}));
    ASSERT_TRUE(s.masksBuilt);
    EXPECT_EQ(s.masks[0][31 * 32 + 31], 1);

    CSprite e;
    e.width = e.height = 5;
    e.frameCount = 1;
    e.CreateCollisionMask(true, eSpriteBBox_Manual, {0, 0, 4, 4}, 2, 0);
    EXPECT_EQ(e.masks[0][0], 0);  // corner (0, 0)
    EXPECT_EQ(e.masks[0][2], 1);  // (2, 0)
    e.CreateCollisionMask(true, eSpriteBBox_Manual, {0, 0, 4, 4}, 3, 0);
    EXPECT_EQ(e.masks[0][1], 0);  // (1, 0) lies on the diamond's edge
    EXPECT_EQ(e.masks[0][2 * 5 + 2], 1);
}

// A placement at the ends of 32 bits (where a position beyond them lands) lies far from every pixel near the
// origin: it is not wrapped round onto them.
TEST(SpriteMask, APlacementAtTheEndsOf32BitsCoversNoPixelNearTheOrigin) {
    WrittenSprites file(kStrip, {MaskedSprite(4, 4, 1, {MaskWith(4, 4, {{0, 0}, {1, 1}, {2, 2}, {3, 3}})})});
    CSprite* s = Sprite_Get(0);
    for (const int32_t far : {INT32_MIN, INT32_MAX}) {
        EXPECT_FALSE(s->CollideRectangle(0, {0, 0, 3, 3}, far, 0, 1, 1, 0, {0, 0, 3, 3})) << far;
        EXPECT_FALSE(s->CollideRectangle(0, {0, 0, 3, 3}, 0, far, 1, 1, 0, {0, 0, 3, 3})) << far;
        EXPECT_FALSE(s->CollideSprite(0, {0, 0, 3, 3}, far, 0, 1, 1, 0, s, 0, {0, 0, 3, 3}, 0, 0, 1, 1, 0)) << far;
        // Mirrored, the placement steps a pixel back from the end without wrapping round.
        EXPECT_FALSE(s->CollideSprite(0, {0, 0, 3, 3}, far, far, -1, -1, 0, s, 0, {0, 0, 3, 3}, 0, 0, 1, 1, 0))
            << far;
        EXPECT_FALSE(s->CollideSprite(0, {0, 0, 3, 3}, 0, 0, 1, 1, 0, s, 0, {0, 0, 3, 3}, far, far, -2, -1, 0))
            << far;
    }
    EXPECT_TRUE(s->CollideRectangle(0, {0, 0, 3, 3}, 0, 0, 1, 1, 0, {0, 0, 3, 3}));
}

TEST(SpriteMask, ASpriteWithoutMasksCollidesByItsBox) {
    WrittenSprites file(kStrip, {MaskedSprite(4, 4, 1, {})});
    CSprite* s = Sprite_Get(0);
    EXPECT_TRUE(s->CollideRectangle(0, {0, 0, 3, 3}, 0, 0, 1, 1, 0, {2, 2, 9, 9}));
    EXPECT_EQ(s->CollidePoint(0, 0, 0, 1, 1, 0, 3, 3), 1);
}

// Overlaps reaching the ends of 32 bits, with the sprite placed far from them: each walk crosses the whole overlap
// and ends there instead of stepping past the end.
TEST(SpriteMask, WalksEndAtTheEndsOf32Bits) {
    WrittenSprites file(kStrip, {MaskedSprite(4, 4, 1, {MaskWith(4, 4, {{0, 0}})})});
    CSprite* s = Sprite_Get(0);
    const SpriteRect edge{INT32_MAX - 3, INT32_MAX - 3, INT32_MAX, INT32_MAX};
    const int32_t far = INT32_MIN, at = INT32_MAX - 3;
    for (const float scale : {1.0f, 2.0f}) {
        EXPECT_FALSE(s->CollideRectangle(0, edge, far, far, scale, scale, 0, edge)) << scale;
        EXPECT_FALSE(s->CollideEllipse(0, edge, far, far, scale, scale, 0, edge)) << scale;
        EXPECT_FALSE(s->CollideLine(0, edge, far, far, scale, scale, 0, at, at, INT32_MAX, INT32_MAX - 1)) << scale;
        EXPECT_FALSE(s->CollideLine(0, edge, far, far, scale, scale, 0, at, at, INT32_MAX - 1, INT32_MAX)) << scale;
        EXPECT_FALSE(s->CollideSprite(0, edge, far, far, scale, scale, 0, s, 0, edge, at, at, 1, 1, 0)) << scale;
    }
}

// A sprite scaled by 1e8 spans boxes of 4e8 pixels a side: the walks over them end after a bounded number of steps
// and still find the one solid mask pixel, which covers 1e8 x 1e8 of them.
TEST(SpriteMask, WalksOverBoxesScaledPastAnyRoomEndAndFindTheMaskPixels) {
    WrittenSprites file(kStrip, {MaskedSprite(4, 4, 1, {MaskWith(4, 4, {{3, 3}})})});
    CSprite* s = Sprite_Get(0);
    const float scale = 1e8f;
    const SpriteRect box{0, 0, 399'999'999, 399'999'999};
    const SpriteRect corner{300'000'000, 300'000'000, 399'999'999, 399'999'999};
    const SpriteRect elsewhere{0, 0, 299'999'999, 299'999'999};
    const struct {
        SpriteRect other;
        bool expected;
    } cases[] = {{box, true}, {corner, true}, {elsewhere, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(s->CollideRectangle(0, box, 0, 0, scale, scale, 0, c.other), c.expected) << c.other.left;
        EXPECT_EQ(s->CollideEllipse(0, box, 0, 0, scale, scale, 0, c.other), c.expected) << c.other.left;
        // The other sprite at the same place: the two solid pixels cover the same corner.
        EXPECT_EQ(s->CollideSprite(0, box, 0, 0, scale, scale, 0, s, 0, c.other, 0, 0, scale, scale, 0), c.expected)
            << c.other.left;
        EXPECT_EQ(s->CollideSprite(0, box, 0, 0, scale, scale, 0.001f, s, 0, c.other, 0, 0, scale, scale, 0),
                  c.expected)
            << c.other.left;
    }
    EXPECT_TRUE(s->CollideLine(0, box, 0, 0, scale, scale, 0, 0, 0, 399'999'999, 399'999'998));
    EXPECT_FALSE(s->CollideLine(0, box, 0, 0, scale, scale, 0, 0, 0, 399'999'999, 1));
}

}  // namespace sprite_mask_test
