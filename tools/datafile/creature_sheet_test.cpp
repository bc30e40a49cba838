/*
 * Checks posed frames by measuring them instead of comparing them with stored pictures. Creature
 * draws a small two-coloured figure, Frame fits and poses it, and LookAt reduces the resulting
 * pixels to a Look: a box, averages and maxima. The tests then mostly compare one Look with
 * another, often a pose against standing still, so they state directions such as lower, further
 * right or greyer and leave the exact amounts open.
 */
#include "creature_sheet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace datafile {
namespace creature_sheet_test {

// Side of the square test frames in pixels. The bottom row is 31, so a Look whose bottom is 31
// stands on the ground.
constexpr int32_t kSide = 32;

// A creature of 20 x 10 facing right: a blue body low down and a red head up on the right.
RgbaPicture Creature() {
    RgbaPicture p{20, 10, std::vector<uint8_t>(20 * 10 * 4)};
    for (int32_t y = 0; y < 10; ++y) {
        for (int32_t x = 0; x < 20; ++x) {
            // The head covers columns 14 to 19 of rows 0 to 5, the body columns 0 to 15 of rows 4
            // to 9. Together they touch all four edges, so the picture counts as trimmed. Where
            // they overlap, the head's colour wins.
            const bool head = x >= 14 && y < 6, body = x < 16 && y >= 4;
            if (!head && !body) continue;
            uint8_t* o = &p.pixels[(y * 20 + x) * 4];
            // Red, green and blue add up to 290 for the head and 270 for the body; the tint test
            // relies on the head being the lighter one.
            o[0] = head ? 220 : 30;
            o[1] = 40;
            o[2] = head ? 30 : 200;
            o[3] = 255;
        }
    }
    return p;
}

// What a frame shows: the box of its visible pixels, where its red head and all of it sit, and how light and
// opaque it is at most.
struct Look {
    // The box starts inside out, so the first visible pixel sets all four sides.
    int32_t left = kSide, top = kSide, right = -1, bottom = -1;
    float headX = 0, headY = 0, middleX = 0, lightness = 0;
    int32_t strongestAlpha = 0, strongestTint = 0;  // the largest alpha, and difference of red and blue
    int32_t Height() const { return bottom - top + 1; }
    int32_t Width() const { return right - left + 1; }
};

Look LookAt(const RgbaPicture& frame) {
    Look look;
    float headWeight = 0, weight = 0;
    for (int32_t y = 0; y < frame.height; ++y) {
        for (int32_t x = 0; x < frame.width; ++x) {
            const uint8_t* p = &frame.pixels[(y * frame.width + x) * 4];
            // Pixels under a quarter of full alpha are left out, so a soft edge does not widen the
            // box or pull the averages.
            if (p[3] < 64) continue;
            look.left = std::min(look.left, x);
            look.right = std::max(look.right, x);
            look.top = std::min(look.top, y);
            look.bottom = std::max(look.bottom, y);
            look.middleX += static_cast<float>(x);
            look.lightness += static_cast<float>(p[0] + p[1] + p[2]);
            weight += 1;
            // Red more than twice blue marks the head: 220 against 2 * 30 passes, the body's 30
            // against 2 * 200 does not. An even grey fails too, so a greyed frame may show no
            // head.
            if (p[0] > 2 * p[2]) {
                look.headX += static_cast<float>(x);
                look.headY += static_cast<float>(y);
                headWeight += 1;
            }
            look.strongestAlpha = std::max<int32_t>(look.strongestAlpha, p[3]);
            look.strongestTint = std::max(look.strongestTint, std::abs(p[0] - p[2]));
        }
    }
    look.middleX /= weight;
    look.lightness /= weight;
    // Without head pixels the place is -1, outside the frame, instead of a division by zero.
    look.headX = headWeight > 0 ? look.headX / headWeight : -1;
    look.headY = headWeight > 0 ? look.headY / headWeight : -1;
    return look;
}

RgbaPicture Frame(const RgbaPicture& picture, const std::vector<std::string>& poses, int32_t frame) {
    return Creature_Frame(Creature_Body(picture, kSide, kSide), poses, frame, kSide, kSide);
}

Look Posed(const std::vector<std::string>& poses, int32_t frame) { return LookAt(Frame(Creature(), poses, frame)); }

TEST(CreatureSheet, EachPoseMovesTheCreatureTheWayItsNameSays) {
    const Look rest = Posed({"rest", "rest"}, 0);
    // Standing: on the bottom edge, inside the frame with room across, and as wide as the frame allows.
    EXPECT_EQ(rest.bottom, kSide - 1);
    EXPECT_GT(rest.left, 0);
    EXPECT_LT(rest.right, kSide - 1);
    // The figure is twice as wide as high, so its width limits its size: it must take more than 24
    // of the 32 columns.
    EXPECT_GT(rest.Width(), kSide * 3 / 4);
    EXPECT_EQ(rest.strongestAlpha, 255);

    struct Case {
        std::vector<std::string> poses;
        int32_t frame;
        const char* what;
        // A plain function pointer, so the lambdas below capture nothing; one that needs another
        // frame of its own run calls Posed again.
        bool (*holds)(const Look& posed, const Look& rest);
    };
    // Some comparisons ask for a clear margin instead of any difference: sleeping must be under 70
    // percent of the standing height, so 14 rows at rest would allow 9 at most.
    const Case cases[] = {
        {{"rest", "rest"}, 1, "breathing in: lower, still standing",
         [](const Look& l, const Look& r) { return l.Height() < r.Height() && l.bottom == kSide - 1; }},
        {{"move", "move"}, 0, "a step on the ground", [](const Look& l, const Look&) { return l.bottom == kSide - 1; }},
        {{"move", "move"}, 1, "a step off the ground", [](const Look& l, const Look&) { return l.bottom < kSide - 1; }},
        {{"sleep", "sleep"}, 0, "lying down: low and in shade",
         [](const Look& l, const Look& r) { return l.Height() * 10 < r.Height() * 7 && l.lightness < r.lightness; }},
        {{"attack", "attack"}, 0, "a lunge forward", [](const Look& l, const Look& r) { return l.middleX > r.middleX + 1; }},
        {{"attack", "attack"}, 1, "further forward",
         [](const Look& l, const Look&) { return l.middleX > Posed({"attack", "attack"}, 0).middleX; }},
        {{"up"}, 0, "the head lifted", [](const Look& l, const Look& r) { return l.headY < r.headY - 1; }},
        {{"down"}, 0, "the head lowered", [](const Look& l, const Look& r) { return l.headY > r.headY + 1; }},
        {{"fly", "fly", "fly", "fly"}, 2, "wings folded and lifted",
         [](const Look& l, const Look& r) { return l.Height() < r.Height() && l.bottom < kSide - 1; }},
        {{"sway", "sway"}, 0, "tilted one way",
         [](const Look& l, const Look&) { return l.headY != Posed({"sway", "sway"}, 1).headY; }},
        {{"grow", "grow", "grow"}, 0, "a small shoot",
         [](const Look& l, const Look&) { return l.Width() < Posed({"grow", "grow", "grow"}, 1).Width(); }},
        {{"grow", "grow", "grow"}, 2, "full grown", [](const Look& l, const Look& r) { return l.Width() == r.Width(); }},
        {{"eaten"}, 0, "a small grey faint rest",
         [](const Look& l, const Look& r) { return l.Width() < r.Width() * 2 / 3 && l.strongestTint * 3 < r.strongestTint &&
                    l.strongestAlpha < 200;
         }},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(c.holds(Posed(c.poses, c.frame), rest)) << c.what;
    }
    // A run's place counts within the run only: a sheet of rest then move starts its move run on the ground.
    EXPECT_EQ(Posed({"rest", "move", "move"}, 1).bottom, kSide - 1);
}

TEST(CreatureSheet, RefusesAnUnknownPoseAFrameWithoutOneAndABodyOfAnotherSize) {
    EXPECT_THROW(Frame(Creature(), {"rest", "dance"}, 1), std::invalid_argument);
    EXPECT_THROW(Frame(Creature(), {"rest"}, 1), std::invalid_argument);
    EXPECT_THROW(Frame(Creature(), {}, 0), std::invalid_argument);
    // Called directly, because Frame uses one size for both steps: the body is made for 32 x 32
    // and the frame asked for is 32 x 64.
    EXPECT_THROW(Creature_Frame(Creature_Body(Creature(), kSide, kSide), {"rest"}, 0, kSide, 2 * kSide),
                 std::invalid_argument);
}

TEST(CreatureSheet, MirrorTurnsThePictureRoundAndTintKeepsItsShapeAndShading) {
    const RgbaPicture mirrored = Creature_Mirror(Creature());
    // The head sits at the right end of the drawing, so its average column tells which way the
    // figure faces: below 16 after mirroring, above 16 without.
    EXPECT_LT(LookAt(Frame(mirrored, {"rest"}, 0)).headX, kSide / 2);
    EXPECT_GT(LookAt(Frame(Creature(), {"rest"}, 0)).headX, kSide / 2);
    EXPECT_EQ(mirrored.pixels[0], 220);  // the red head now at the top left
    EXPECT_EQ(mirrored.pixels[3], 255);
    const RgbaPicture white = Creature_Tint(Creature(), 0xFFFFFF);
    for (size_t i = 0; i < white.pixels.size(); i += 4) {
        ASSERT_EQ(white.pixels[i + 3], Creature().pixels[i + 3]);
        if (white.pixels[i + 3] == 0) continue;
        EXPECT_EQ(white.pixels[i], white.pixels[i + 2]);  // one colour
        EXPECT_GE(white.pixels[i], 128);                  // a dark picture comes out light
    }
    // The head (lighter than the body) stays lighter.
    EXPECT_GT(white.pixels[(0 * 20 + 19) * 4], white.pixels[(9 * 20 + 0) * 4]);
}

}  // namespace creature_sheet_test
}  // namespace datafile
