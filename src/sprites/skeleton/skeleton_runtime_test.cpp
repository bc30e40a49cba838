/*
 * Checks the skeleton runtime from text to drawn triangles, comparing each result with numbers
 * that can be worked out by hand. An atlas text is read first, then a skeleton text against it;
 * the data that comes out is shared, while a Skeleton made from it holds the pose. Animations,
 * applied directly or through an AnimationState, write local values into that pose, and
 * UpdateWorldTransform turns those into world values and runs the constraints. Bounds and slot
 * geometry read the world values, so the tests update the transform before they measure positions.
 * Small separate tests cover the vertex buffer, the tint cache and the text scrambling.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "sprites/skeleton/animation_state.h"
#include "sprites/skeleton/atlas.h"
#include "sprites/skeleton/black_tint.h"
#include "sprites/skeleton/clipper.h"
#include "sprites/skeleton/skeleton.h"
#include "sprites/skeleton/skeleton_data.h"
#include "sprites/skeleton/slot_geometry.h"
#include "sprites/skeleton/text_scramble.h"
#include "sprites/testing/skeleton_texts.h"

namespace skeleton_runtime_test {

using namespace skeleton;

// Reads an atlas and then a skeleton text against it. Both readers report through the one error
// string, and a refused skeleton leaves data null, so tests check data before they use it. Members
// are destroyed in reverse order, which means the data goes before the atlas it was read with.
struct Loaded {
    Atlas atlas;
    std::unique_ptr<SkeletonData> data;
    std::string error;

    // The atlas has to be read before the skeleton, because attachments look their regions up in
    // it by name and a name it lacks is an error. EXPECT is used since gtest's ASSERT macros
    // return from the function, which a constructor does not allow.
    explicit Loaded(const std::string& json, const std::string& atlasText = kArmAtlas) {
        EXPECT_TRUE(atlas.Read(atlasText.data(), atlasText.size(), nullptr, error)) << error;
        data = ReadSkeletonData(json.data(), json.size(), atlas, error);
    }
};

TEST(SkeletonAtlas, ReadsPagesAndRegionsWithTheirUVs) {
    // The second page is added with CRLF line ends, and the names expected below carry no trailing
    // carriage return, so the reader has to strip it. The region at 4 on a page 8 wide starts at u
    // = 4 / 8 = 0.5.
    const std::string text = std::string(kArmAtlas) + "\r\nsecond.png\r\nsize: 8, 8\r\ndot\r\n  xy: 4, 4\r\n  size: 4, 4\r\n";
    Atlas atlas;
    std::string error;
    std::vector<std::string> loaded;
    // The callback runs for the pages in the order of the text, which is where a caller can load
    // each page's image. Other tests pass nullptr for it and read the regions without loading
    // anything.
    ASSERT_TRUE(atlas.Read(text.data(), text.size(), [&](AtlasPage& p) { loaded.push_back(p.name); }, error)) << error;
    EXPECT_EQ(loaded, (std::vector<std::string>{"arm.png", "second.png"}));
    ASSERT_EQ(atlas.Regions().size(), 3u);
    const AtlasRegion* lower = atlas.FindRegion("lower");
    ASSERT_NE(lower, nullptr);
    EXPECT_FLOAT_EQ(lower->u, 0.5f);
    EXPECT_FLOAT_EQ(lower->u2, 1.0f);
    EXPECT_FLOAT_EQ(lower->v2, 1.0f);
    EXPECT_EQ(atlas.FindRegion("dot")->page, 1);
    EXPECT_FLOAT_EQ(atlas.FindRegion("dot")->u, 0.5f);
}

TEST(SkeletonAtlas, RefusesMalformedTexts) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"p.png\nsize: 8, 8\nr\n  xy: 0, 0\n", "atlas line 4: a region needs xy and size"},
        {"p.png\nsize: 8\n", "atlas line 2: bad page size"},
        {"p.png\nr\n  xy: 0, 0\n  size: -1, 4\n", "atlas line 4: bad size"},
        {"p.png\nr\n  xy: 0, 0\n  size: 4, 4\n  rotate: 45\n", "atlas line 5: a region turns by true, false, 0 or 90"},
        {"p.png\nr\n  xy\n", "atlas line 3: expected key: value"},
    };
    for (const auto& c : cases) {
        Atlas atlas;
        std::string error;
        EXPECT_FALSE(atlas.Read(c.text, std::strlen(c.text), nullptr, error)) << c.text;
        EXPECT_EQ(error, c.error);
        // A refused text leaves the atlas with no pages, even where the page's own lines were good
        // and the fault came later, in a region.
        EXPECT_TRUE(atlas.Pages().empty());
    }
}

// The size in the text is that of the upright image, 8 by 16, and width and height keep it. The
// place on the page has the two swapped: on a 64 by 32 page it spans u from 32 / 64 to 48 / 64 and
// v from 0 to 8 / 32. Both spellings of a quarter turn, "true" and "90", must give the same
// result.
TEST(SkeletonAtlas, ATurnedRegionCoversItsSizeSwappedAndTurnsItsUVs) {
    for (const char* turn : {"true", "90"}) {
        const std::string text = std::string("p.png\nsize: 64, 32\nr\n  rotate: ") + turn + "\n  xy: 32, 0\n  size: 8, 16\n";
        Atlas atlas;
        std::string error;
        ASSERT_TRUE(atlas.Read(text.data(), text.size(), nullptr, error)) << error;
        const AtlasRegion& r = atlas.Regions().front();
        EXPECT_TRUE(r.rotated);
        EXPECT_EQ(r.width, 8);
        EXPECT_EQ(r.height, 16);
        // 16 across the page from x 32, 8 down it.
        EXPECT_FLOAT_EQ(r.u, 0.5f);
        EXPECT_FLOAT_EQ(r.u2, 0.75f);
        EXPECT_FLOAT_EQ(r.v, 0.0f);
        EXPECT_FLOAT_EQ(r.v2, 0.25f);
    }
    // A region attachment on it: the image's top left corner lies at the bottom left of what it covers, its top
    // right at the top left; a mesh's uvs turn alike.
    Loaded l(kShapesSkeleton, kShapesAtlas);
    ASSERT_NE(l.data, nullptr) << l.error;
    const Attachment* turned = l.data->defaultSkin->Find(5, "turned");
    EXPECT_FLOAT_EQ(turned->width, 8.0f);
    EXPECT_FLOAT_EQ(turned->height, 16.0f);
    // The pairs are u, v for the image's top left, top right, bottom right and bottom left
    // corners, the same order in which RegionWorldVertices writes its positions, so that uvs and
    // positions match index by index.
    const float corners[8] = {0.5f, 0.25f, 0.5f, 0.0f, 0.75f, 0.0f, 0.75f, 0.25f};
    for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(turned->uvs[i], corners[i]) << i;
    float pu, pv;
    // With the quarter turn, the image's v runs along the page's u and the image's u runs back up
    // the page's v. For (0.5, 0.25): pu = 0.5 + 0.25 * 0.25 = 0.5625 and pv = 0.25 - 0.5 * 0.25 =
    // 0.125.
    l.atlas.FindRegion("turned")->ImageToPage(0.5f, 0.25f, pu, pv);
    EXPECT_FLOAT_EQ(pu, 0.5625f);
    EXPECT_FLOAT_EQ(pv, 0.125f);
}

TEST(SkeletonData, ReadsBonesSlotsSkinsEventsAndAnimations) {
    Loaded l(kArmSkeleton);
    ASSERT_NE(l.data, nullptr) << l.error;
    const SkeletonData& d = *l.data;
    ASSERT_EQ(d.bones.size(), 2u);
    // A bone names its parent by index into the same list, here the root at 0, and its x and y are
    // in the parent's frame.
    EXPECT_EQ(d.bones[1].parent, 0);
    EXPECT_FLOAT_EQ(d.bones[1].x, 40.0f);
    ASSERT_EQ(d.slots.size(), 3u);
    // Colours come as hexadecimal bytes and are kept as fractions of 255, so a byte of 128 becomes
    // 128 / 255, slightly above one half.
    EXPECT_FLOAT_EQ(d.slots[1].colour.g, 128.0f / 255.0f);
    ASSERT_NE(d.defaultSkin, nullptr);
    EXPECT_EQ(d.skins.size(), 2u);
    // A skin finds an attachment by slot index and name together, so one name can stand for
    // different attachments in different slots.
    EXPECT_EQ(d.defaultSkin->Find(2, "hit")->kind, AttachmentKind::BoundingBox);
    ASSERT_EQ(d.animations.size(), 3u);
    EXPECT_EQ(d.animations[0].name, "bend");
    EXPECT_FLOAT_EQ(d.animations[0].duration, 1.0f);
    EXPECT_FLOAT_EQ(d.animations[1].duration, 2.0f);
    ASSERT_EQ(d.events.size(), 1u);
    EXPECT_EQ(d.animations[0].events[0].intValue, 3);
}

TEST(SkeletonData, RefusesMalformedTextsWithAReason) {
    std::string deep;
    // Forty further opening brackets make the text both unfinished and too deep. The expected
    // error is the depth, so nesting is bounded without waiting for the end of the text.
    for (int i = 0; i < 40; ++i) deep += "[";
    // Some rows turn on counts. Six uv values mean three vertices, so a triangle naming vertex 3
    // is refused. A weighted vertex is written as a bone count, then bone, x, y and weight for
    // each: fifteen values make three vertices, of which the second names bone 1 where only bone 0
    // exists, and ten values make two vertices instead of three. The deform key starts at 5 and
    // has two values, reaching 7 in an attachment of 6.
    const struct {
        std::string text;
        const char* error;
    } cases[] = {
        {"{\"bones\": [", "skeleton text: incomplete"},
        {"{\"bones\": [" + deep, "skeleton text: nesting too deep"},
        {"[]", "the skeleton text has the wrong type"},
        {"{}", "the skeleton has no bones"},
        {R"({"bones": [{"name": "a"}, {"name": "b", "parent": "c"}]})", "bone \"b\": unknown parent \"c\""},
        {R"({"bones": [{"name": "a", "x": "1"}]})", "\"x\" is not a number"},
        {R"({"bones": [{"name": "a", "x": 1e300}]})", "\"x\" is out of range"},
        {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a", "color": "zz"}]})",
         "colour \"zz\" is not RRGGBB or RRGGBBAA"},
        {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}],
             "skins": [{"name": "default", "attachments": {"s": {"x": {}}}}]})",
         "attachment \"x\": no atlas region \"x\""},
        {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}],
             "skins": [{"name": "default", "attachments": {"s": {"upper": {"type": "mesh", "vertices": [0, 0, 1, 0, 1, 1],
             "uvs": [0, 0, 1, 0, 1, 1], "triangles": [0, 1, 3]}}}}]})",
         "mesh \"upper\": a triangle names no vertex"},
        {R"({"bones": [{"name": "a"}], "animations": {"x": {"bones": {"a": {"rotate": [{"time": 1}, {"time": 0}]}}}}})",
         "rotate keys are not in time order"},
        {R"({"bones": [{"name": "a"}], "animations": {"x": {"bones": {"a": {"rotate": [{"curve": "bouncy"}]}}}}})",
         "unknown curve \"bouncy\""},
        {R"({"bones": [{"name": "a"}], "animations": {"x": {"bones": {"a": {"scale": [{"curve": [0.5, 0]}]}}}}})",
         "a bezier curve has four control values"},
        {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}],
             "skins": [{"name": "default", "attachments": {"s": {"m": {"type": "mesh", "path": "upper",
             "uvs": [0, 0, 1, 0, 1, 1], "vertices": [1, 0, 0, 0, 1, 1, 1, 0, 0, 1, 1, 0, 0, 0, 1]}}}}]})",
         "attachment \"m\": a weighted vertex names no bone"},
        {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}],
             "skins": [{"name": "default", "attachments": {"s": {"m": {"type": "mesh", "path": "upper",
             "uvs": [0, 0, 1, 0, 1, 1], "vertices": [1, 0, 0, 0, 1, 1, 0, 0, 0, 1]}}}}]})",
         "attachment \"m\": its vertices do not make 3 vertices"},
        {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}],
             "skins": [{"name": "default", "attachments": {"s": {"c": {"type": "clipping", "end": "t",
             "vertices": [0, 0, 1, 0, 1, 1]}}}}]})",
         "clipping \"c\": unknown end slot \"t\""},
        {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}],
             "skins": [{"name": "default", "attachments": {"s": {"b": {"type": "boundingbox",
             "vertices": [0, 0, 1, 0, 1, 1]}}}}],
             "animations": {"x": {"deform": {"default": {"s": {"b": [{"offset": 5, "vertices": [1, 2]}]}}}}}})",
         "a deform key reaches past its attachment's vertices"},
        {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}],
             "skins": [{"name": "default", "attachments": {"s": {"upper": {}}}}],
             "animations": {"x": {"deform": {"default": {"s": {"upper": [{}]}}}}}})",
         "deform of \"upper\": no such vertex attachment"},
    };
    // The whole message is compared, not just the refusal, because a text could otherwise be
    // turned down for some other reason and the row would still pass.
    for (const auto& c : cases) {
        Loaded l(c.text);
        EXPECT_EQ(l.data, nullptr) << c.text;
        EXPECT_EQ(l.error, c.error) << c.text;
    }
}

TEST(SkeletonPose, ChildBonesFollowTheirParentsAndRegionsFollowTheirBones) {
    Loaded l(kArmSkeleton);
    ASSERT_NE(l.data, nullptr) << l.error;
    Skeleton s(*l.data);
    s.x = 100.0f;
    s.y = 50.0f;
    s.bones[0].rotation = 90.0f;  // from x toward y: +x turns to +y
    // Setting a local value moves nothing in the world until this call. The root stands at (100,
    // 50) turned by 90 degrees, so the child's local (40, 0) becomes (0, 40) and its origin lands
    // at (100, 90).
    s.UpdateWorldTransform();
    EXPECT_NEAR(s.bones[1].worldX, 100.0f, 1e-4f);
    EXPECT_NEAR(s.bones[1].worldY, 90.0f, 1e-4f);
    EXPECT_NEAR(s.bones[1].WorldRotationX(), 90.0f, 1e-3f);
    float corners[8];
    Skeleton::RegionWorldVertices(s.bones[1], *s.slots[1].attachment, corners);
    // The lower bar runs from the elbow 40 along +y: its top left corner is (0, 5) in the bone's frame (y up),
    // its bottom right (40, -5); the bone's y axis points along -x.
    EXPECT_NEAR(corners[0], 95.0f, 1e-3f);
    // The corner (0, 5) lies 5 along the bone's y axis, which points to -x: (100 - 5, 90). The
    // opposite corner (40, -5) goes 40 up +y and 5 to +x: (105, 130).
    EXPECT_NEAR(corners[1], 90.0f, 1e-3f);
    EXPECT_NEAR(corners[4], 105.0f, 1e-3f);
    EXPECT_NEAR(corners[5], 130.0f, 1e-3f);

    s.scaleX = -1.0f;  // a flip mirrors the whole pose about the skeleton's x
    s.bones[0].rotation = 0.0f;
    s.UpdateWorldTransform();
    // The child is 40 to the right of the root at 100; mirrored about that x it is 40 to the left,
    // at 60.
    EXPECT_NEAR(s.bones[1].worldX, 60.0f, 1e-4f);
}

// The world vertices of the slot's vertex attachment.
std::vector<float> WorldVertices(const Skeleton& s, size_t slot) {
    // The attachment tells how many floats it writes, x and y for each vertex, and the caller must
    // provide that much room. The slot is passed as well because the deform offsets are held in
    // the pose and not in the shared attachment.
    std::vector<float> out(s.slots[slot].attachment->WorldVerticesLength());
    s.VertexWorldVertices(s.slots[slot], *s.slots[slot].attachment, out.data());
    return out;
}

TEST(SkeletonPose, WeightedVerticesFollowEachOfTheirBonesAndDeformKeysMoveVertices) {
    Loaded l(kShapesSkeleton, kShapesAtlas);
    ASSERT_NE(l.data, nullptr) << l.error;
    Skeleton s(*l.data);
    // The new angle is set before the update, since a weighted vertex is the weighted sum of its
    // place under each of its bones: half of (15, 0) plus half of (10, 5) is (12.5, 2.5).
    s.bones[1].rotation = 90.0f;  // the tip at (10, 0) turns its +x to +y
    s.UpdateWorldTransform();
    // (15, 0) on the root and (5, 0) on the tip, now at (10, 5), half each.
    EXPECT_EQ(WorldVertices(s, 3), (std::vector<float>{0.0f, 0.0f, 12.5f, 2.5f, 10.0f, 5.0f}));

    // At the end of the deform animation: plain's second vertex moved by (4, 2); skin's second vertex's place on
    // the tip by (2, 0) in the tip's frame, which turned is (0, 2) and counts half.
    ApplyAnimation(*l.data->FindAnimation("deform"), s, 1.0f, false, 1.0f);
    // No new world update is needed after the animation, because deform keys change vertex offsets
    // and leave the bones alone. For the weighted mesh the offset is turned by the bone and then
    // weighted: half of (0, 2) raises y from 2.5 to 3.5.
    EXPECT_EQ(WorldVertices(s, 4), (std::vector<float>{0.0f, 0.0f, 14.0f, 2.0f, 0.0f, 10.0f}));
    EXPECT_EQ(WorldVertices(s, 3), (std::vector<float>{0.0f, 0.0f, 12.5f, 3.5f, 10.0f, 5.0f}));
    ApplyAnimation(*l.data->FindAnimation("deform"), s, 0.5f, false, 1.0f);
    // Applied at full strength, a deform key replaces the offsets left by the previous call and
    // does not add to them. Half way to (4, 2) is (2, 1), so the vertex goes to (12, 1) although
    // it was at (14, 2) before.
    EXPECT_EQ(WorldVertices(s, 4), (std::vector<float>{0.0f, 0.0f, 12.0f, 1.0f, 0.0f, 10.0f}));

    // The offsets belong to the attachment: another one shown in the slot is not moved, nor is the setup pose.
    s.slots[4].attachment = s.slots[3].attachment;
    EXPECT_EQ(WorldVertices(s, 4), (std::vector<float>{0.0f, 0.0f, 12.5f, 2.5f, 10.0f, 5.0f}));
    // This gives the slot its own attachment back and drops the offsets, so the triangle returns
    // to the places written in the skeleton text.
    s.SetSlotsToSetupPose();
    EXPECT_EQ(WorldVertices(s, 4), (std::vector<float>{0.0f, 0.0f, 10.0f, 0.0f, 0.0f, 10.0f}));
}

TEST(SkeletonAnimation, KeysMoveOnAlongTheirCurvesOnEveryKindOfTimeline) {
    // A bezier whose x is the fraction of the time: at half time t is 1/2 and y is 1/8.
    Loaded l(kShapesSkeleton, kShapesAtlas);
    ASSERT_NE(l.data, nullptr) << l.error;
    Skeleton s(*l.data);
    // With handles at x 1/3 and 2/3 the bezier's x equals t, and with both handle heights at 0 its
    // y is t cubed. Half the time therefore gives 1/8 of the change: the scale is at 1 + 1/8, and
    // the deformed vertex has gone from 10 to 11. Stepped timelines still show their first key.
    ApplyAnimation(*l.data->FindAnimation("curves"), s, 0.5f, false, 1.0f);
    const struct {
        const char* what;
        float value, expected;
    } cases[] = {
        {"rotate along [1/3, 0, 2/3, 0]", s.bones[0].rotation, 10.0f},
        {"translate stepped", s.bones[0].x, 0.0f},
        {"scale along curve, c2, c3, c4", s.bones[0].scaleX, 1.125f},
        {"colour stepped", s.slots[2].colour.r, 1.0f},
        {"deform along [1/3, 0, 2/3, 0]", WorldVertices(s, 4)[2], 11.0f},
    };
    for (const auto& c : cases) EXPECT_NEAR(c.value, c.expected, 1e-4f) << c.what;
    ApplyAnimation(*l.data->FindAnimation("curves"), s, 1.0f, false, 1.0f);
    EXPECT_FLOAT_EQ(s.bones[0].x, 80.0f);  // a stepped key gives way at the next key
    EXPECT_FLOAT_EQ(s.slots[2].colour.r, 0.0f);

    // A bezier whose x is t cubed: at x 1/8, t is 1/2 and y = 3 t^2 - 2 t^3 = 1/2.
    const Curve easing{Curve::Kind::Bezier, 0.0f, 0.0f, 0.0f, 1.0f};
    // Apply is given the fraction of time between two keys, which is the curve's x, so it has to
    // find the t belonging to that x before it can return y. The two ends must come out as 0 and
    // 1, or a value would jump where one key hands over to the next.
    EXPECT_NEAR(easing.Apply(0.125f), 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(easing.Apply(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(easing.Apply(1.0f), 1.0f);
}

TEST(SkeletonAnimation, RotateKeysAndBlendsTakeTheShorterWayRound) {
    // Each step's difference is brought into -180..180: from 170 to -170 it is -340 + 360 = 20, so half way the bone
    // is at 180 (not at 0); from -170 to 170, -20, half way -180. A blend of one half from 170 toward a key of -170
    // goes the same 20 degrees, to 180.
    Loaded l(R"({"bones": [{"name": "root"}, {"name": "bone", "parent": "root"}],
      "animations": {
        "over": {"bones": {"bone": {"rotate": [{"time": 0, "angle": 170}, {"time": 1, "angle": -170}]}}},
        "back": {"bones": {"bone": {"rotate": [{"time": 0, "angle": -170}, {"time": 1, "angle": 170}]}}},
        "hold": {"bones": {"bone": {"rotate": [{"time": 0, "angle": -170}]}}}
      }})");
    ASSERT_NE(l.data, nullptr) << l.error;
    Skeleton s(*l.data);
    // The start angle matters only in the last row. Its single key holds -170 at time 0.5, and
    // with alpha one half the bone moves from 170 by half of the wrapped difference: 170 + 20 / 2
    // = 180. The plain average of 170 and -170 would be 0.
    const struct {
        const char* animation;
        float start, alpha, expected;
    } cases[] = {{"over", 0.0f, 1.0f, 180.0f}, {"back", 0.0f, 1.0f, -180.0f}, {"hold", 170.0f, 0.5f, 180.0f}};
    for (const auto& c : cases) {
        s.bones[1].rotation = c.start;
        ApplyAnimation(*l.data->FindAnimation(c.animation), s, 0.5f, false, c.alpha);
        // The same direction whichever of 180 and -180 it is named by.
        EXPECT_NEAR(std::remainder(s.bones[1].rotation - c.expected, 360.0f), 0.0f, 1e-3f) << c.animation;
        // The remainder above also accepts a whole turn too many, such as 540, so this check pins
        // the angle itself to 180 or -180.
        EXPECT_NEAR(std::fabs(s.bones[1].rotation), 180.0f, 1e-3f) << c.animation;
    }
}

// Update moves the track's time on and Apply writes the pose and returns the events passed since
// the last Apply. The checks read local bone values, so no world update is made here.
TEST(SkeletonAnimation, TimelinesInterpolateAndTracksMixAndEventsFireOnce) {
    Loaded l(kArmSkeleton);
    ASSERT_NE(l.data, nullptr) << l.error;
    Skeleton s(*l.data);
    AnimationStateData mixes(*l.data);
    AnimationState state(mixes);
    std::vector<std::string> fired;
    // Each event is written as name, integer and string joined by colons, so that one comparison
    // covers its identity and the values it carries.
    auto apply = [&] {
        for (const Event& e : state.Apply(s)) {
            fired.push_back(e.data->name + ":" + std::to_string(e.intValue) + ":" + *e.stringValue);
        }
    };
    const Animation* bend = l.data->FindAnimation("bend");
    const Animation* lift = l.data->FindAnimation("lift");
    state.SetAnimation(0, bend, true);
    state.Update(0.25f);
    apply();
    // The rotation grows by 90 degrees a second: 22.5 at 0.25 s and 67.5 at 0.75 s. The step event
    // falls between those two times, so the second call is the one that returns it.
    EXPECT_FLOAT_EQ(s.bones[1].rotation, 22.5f);
    EXPECT_TRUE(fired.empty());
    state.Update(0.5f);
    apply();
    EXPECT_FLOAT_EQ(s.bones[1].rotation, 67.5f);
    EXPECT_EQ(fired, (std::vector<std::string>{"step:3:thud"}));
    apply();  // applying again without time passing fires nothing
    state.Update(1.0f);  // 1.75 s: wraps and passes the key once more
    apply();
    EXPECT_EQ(fired.size(), 2u);
    EXPECT_FLOAT_EQ(s.bones[1].rotation, 67.5f);

    // A mix fades the new animation in over its duration while the old keeps playing beneath it.
    mixes.SetMix(bend, lift, 0.5f);
    state.SetAnimation(0, lift, true);
    // With a mix of 0.5 s, a quarter of a second gives the new animation a weight of one half. The
    // next half second takes the mix past its end: mixingFrom is cleared, the weight is full, and
    // lift alone gives -7.5 at 0.75 s.
    state.Update(0.25f);
    state.Apply(s);
    EXPECT_NEAR(s.bones[0].y, -1.25f, 1e-5f);  // half way to lift's -2.5 at 0.25 s
    EXPECT_NE(s.slots[1].attachment, nullptr);  // attachment keys wait for the second half of the mix
    state.Update(0.5f);
    state.Apply(s);
    EXPECT_EQ(state.Track(0)->mixingFrom, nullptr);
    EXPECT_NEAR(s.bones[0].y, -7.5f, 1e-5f);
    EXPECT_EQ(s.slots[1].attachment, nullptr);

    state.ClearTrack(0);
    EXPECT_EQ(state.Track(0), nullptr);
    // A negative track index is answered with null and not used as an index.
    EXPECT_EQ(state.SetAnimation(-1, bend, true), nullptr);
}

TEST(SkeletonBounds, PolygonsAnswerPointsAndSegments) {
    Loaded l(kArmSkeleton);
    ASSERT_NE(l.data, nullptr) << l.error;
    Skeleton s(*l.data);
    s.x = 50.0f;
    s.y = 50.0f;
    s.UpdateWorldTransform();
    Bounds b;
    // Update takes the polygons from the world positions of the current pose, so it has to follow
    // UpdateWorldTransform and be called again when the pose moves. Moving the skeleton to (50,
    // 50) puts the box at 40 to 60 on both axes, and of the three slots just the one with a
    // bounding box gives a polygon.
    b.Update(s);
    ASSERT_EQ(b.Polygons().size(), 1u);
    EXPECT_FLOAT_EQ(b.minX, 40.0f);
    EXPECT_FLOAT_EQ(b.maxY, 60.0f);
    EXPECT_NE(b.ContainsPoint(55.0f, 45.0f), nullptr);
    EXPECT_EQ(b.ContainsPoint(61.0f, 45.0f), nullptr);
    EXPECT_NE(b.IntersectsSegment(0.0f, 50.0f, 100.0f, 50.0f), nullptr);
    EXPECT_EQ(b.IntersectsSegment(45.0f, 45.0f, 55.0f, 55.0f), nullptr);  // wholly inside crosses no edge
    EXPECT_EQ(b.IntersectsSegment(0.0f, 0.0f, 100.0f, 0.0f), nullptr);
}

// The sum of the areas of the triangles.
float Area(const SlotGeometry& g) {
    float area = 0.0f;
    // Indices count vertices while positions hold x and y side by side, hence the doubling. Adding
    // 2 to t, and not taking it from the count, keeps geometry without indices out of the loop.
    for (size_t t = 0; t + 2 < g.indexCount; t += 3) {
        const float* a = &g.positions[g.indices[t] * 2u];
        const float* b = &g.positions[g.indices[t + 1] * 2u];
        const float* c = &g.positions[g.indices[t + 2] * 2u];
        // Half the cross product of two edges is the triangle's area. Its sign depends on the
        // winding, and the absolute value keeps triangles of opposite winding from cancelling each
        // other in the sum.
        area += std::fabs((b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0])) / 2.0f;
    }
    return area;
}

TEST(SkeletonGeometry, AClippingAttachmentCutsTheSlotsFromItsOwnThroughItsEndSlot) {
    Loaded l(kShapesSkeleton, kShapesAtlas);
    ASSERT_NE(l.data, nullptr) << l.error;
    Skeleton s(*l.data);
    s.UpdateWorldTransform();
    Clipper clipper;
    WorldVertexBuffer buffer;
    std::vector<std::string> slots;
    std::vector<float> areas;
    // The slots come in draw order, and the one holding the clipping attachment passes on no
    // geometry of its own. The clipping state is kept in the Clipper between slots, which is why
    // one object is handed in for the whole walk and must no longer be clipping at its end.
    ForEachSlotGeometry(s, clipper, buffer, [&](const SlotGeometry& g) {
        slots.push_back(g.slot->data->name);
        areas.push_back(Area(g));
        if (g.slot->data->name != "inner") return;
        // The L's notch takes the square's quarter beyond (10, 10); the rest keeps the uvs of its place (the
        // image's top edge at y 15, y running up).
        for (size_t i = 0; i < g.indexCount; ++i) {
            const float x = g.positions[g.indices[i] * 2u], y = g.positions[g.indices[i] * 2u + 1];
            EXPECT_FALSE(x > 10.0001f && y > 10.0001f) << x << ", " << y;
            EXPECT_NEAR(g.uvs[g.indices[i] * 2u], (x - 5.0f) / 20.0f, 1e-5f);
            EXPECT_NEAR(g.uvs[g.indices[i] * 2u + 1], (15.0f - y) / 10.0f, 1e-5f);
        }
    });
    EXPECT_FALSE(clipper.IsClipping());
    EXPECT_EQ(slots, (std::vector<std::string>{"inner", "outer", "skin", "plain", "turned"}));
    ASSERT_EQ(areas.size(), 5u);
    // The inner square covers 5 to 15 on both axes, an area of 100. The notch removes the quarter
    // from (10, 10) to (15, 15), which is 25, and leaves 75. The triangle in "plain" has legs of
    // 10, so 50.
    EXPECT_NEAR(areas[0], 75.0f, 1e-3f);
    EXPECT_NEAR(areas[1], 100.0f, 1e-3f);  // after the end slot nothing is cut
    EXPECT_NEAR(areas[3], 50.0f, 1e-3f);
}

// The rig's setup pose, its world transform made.
struct Rig : Loaded {
    std::unique_ptr<Skeleton> pose;

    Rig() : Loaded(kRigSkeleton) {
        EXPECT_NE(data, nullptr) << error;
        if (data != nullptr) pose = std::make_unique<Skeleton>(*data);
    }
    // The name must be one the rig has, since the index found is used without a check.
    Bone& BoneNamed(const char* name) { return pose->bones[static_cast<size_t>(data->FindBone(name))]; }
    // Sets the pose to one moment of the named animation at full strength and then updates the
    // world transform, so constraints see the new keys and world values can be read straight away.
    // The animation must exist in the rig.
    void Play(const char* animation, float time) {
        ApplyAnimation(*data->FindAnimation(animation), *pose, time, false, 1.0f);
        pose->UpdateWorldTransform();
    }
};

// Where the tip of the bone (its length along its x axis) lies.
std::pair<float, float> Tip(const Bone& bone) {
    float x, y;
    bone.LocalToWorld(bone.data->length, 0.0f, x, y);
    return {x, y};
}

TEST(SkeletonConstraints, ATwoBoneIkArmBendsToReachItsTargetAndStretchesOnlyWhenAsked) {
    Rig r;
    ASSERT_NE(r.pose, nullptr);
    Bone& upper = r.BoneNamed("upper");
    Bone& lower = r.BoneNamed("lower");
    Bone& target = r.BoneNamed("target");
    const struct {
        const char* what;
        float targetX, targetY;
        bool bendBack, stretch;
        float upperRotation, lowerRotation, scaleX, tipX, tipY;
    } cases[] = {
        // Both 40 long reaching (40, 40): a right angle at the elbow (40, 0), turned clockwise on screen.
        {"in reach", 40.0f, 40.0f, false, false, 0.0f, 90.0f, 1.0f, 40.0f, 40.0f},
        {"bending the other way", 40.0f, 40.0f, true, false, 90.0f, -90.0f, 1.0f, 40.0f, 40.0f},
        {"out of reach", 100.0f, 0.0f, false, false, 0.0f, 0.0f, 1.0f, 80.0f, 0.0f},
        {"out of reach, stretching", 100.0f, 0.0f, false, true, 0.0f, 0.0f, 1.25f, 100.0f, 0.0f},
        {"straight down", 0.0f, 80.0f, false, false, 90.0f, 0.0f, 1.0f, 0.0f, 80.0f},
    };
    for (const auto& c : cases) {
        // The reset comes first because it would put the target bone back too. Stretch is then set
        // on each pass, true or false, so the stretching row cannot affect the one after it.
        r.pose->SetBonesToSetupPose();
        target.x = c.targetX;
        target.y = c.targetY;
        if (c.bendBack) ApplyAnimation(*r.data->FindAnimation("bendBack"), *r.pose, 0.0f, false, 1.0f);
        r.pose->ikConstraints[0].stretch = c.stretch;
        r.pose->UpdateWorldTransform();
        // Constraints write the applied values and leave the local ones untouched. Bent the other
        // way, the upper bone turns 90 to put the elbow at (0, 40), and the lower turns back 90 to
        // reach (40, 40). Stretched, the arm covers 100 with a length of 80, so the upper bone's x
        // scale is 100 / 80 = 1.25, which the lower inherits.
        EXPECT_NEAR(upper.appliedRotation, c.upperRotation, 1e-3f) << c.what;
        EXPECT_NEAR(lower.appliedRotation, c.lowerRotation, 1e-3f) << c.what;
        EXPECT_NEAR(upper.ascaleX, c.scaleX, 1e-5f) << c.what;
        EXPECT_NEAR(Tip(lower).first, c.tipX, 1e-3f) << c.what;
        EXPECT_NEAR(Tip(lower).second, c.tipY, 1e-3f) << c.what;
        EXPECT_EQ(upper.rotation, 0.0f) << c.what;  // the local values stay the animation's
    }
    // One bone, mix 0.5: from (0, -20) the target (40, 40) lies atan2(60, 40) = 56.31 degrees round.
    target.x = 40.0f;
    target.y = 40.0f;
    r.pose->UpdateWorldTransform();
    EXPECT_NEAR(r.BoneNamed("pointer").appliedRotation, 56.309932f / 2.0f, 1e-3f);
}

TEST(SkeletonConstraints, TransformConstraintsMixTheTargetsTransformInWorldAndLocalForms) {
    Rig r;
    ASSERT_NE(r.pose, nullptr);
    r.pose->UpdateWorldTransform();
    // Half of the source's 60 degrees; the source's turn on top of the adder's own 10; the source's point (10, 0).
    EXPECT_NEAR(r.BoneNamed("follower").WorldRotationX(), 30.0f, 1e-3f);
    // A constraint mixes turn and place separately: the follower takes half the source's turn and
    // still stands at its own x of 10.
    EXPECT_NEAR(r.BoneNamed("follower").worldX, 10.0f, 1e-4f);
    EXPECT_NEAR(r.BoneNamed("adder").WorldRotationX(), 70.0f, 1e-3f);
    // The source's point (10, 0) turned by 60 degrees is (10 cos 60, 10 sin 60) = (5, 8.660). The
    // pinned bone takes that place but not the turn.
    EXPECT_NEAR(r.BoneNamed("pinned").worldX, 5.0f, 1e-4f);
    EXPECT_NEAR(r.BoneNamed("pinned").worldY, 8.660254f, 1e-4f);
    EXPECT_NEAR(r.BoneNamed("pinned").WorldRotationX(), 0.0f, 1e-3f);
    // A mix key gives the whole turn.
    r.Play("loosen", 0.0f);
    EXPECT_NEAR(r.BoneNamed("follower").WorldRotationX(), 60.0f, 1e-3f);
}

TEST(SkeletonConstraints, ConstraintsApplyInTheirOrderEachSeeingWhatTheOnesBeforeMoved) {
    // "pin" moves the IK target from (40, 40) to the anchor at (80, 0): applied first, the arm reaches straight
    // for the anchor; applied after, the arm bends toward where the target was.
    const struct {
        int ikOrder, pinOrder;
        float lowerRotation, tipX, tipY;
    } cases[] = {{1, 0, 0.0f, 80.0f, 0.0f}, {0, 1, 90.0f, 40.0f, 40.0f}};
    for (const auto& c : cases) {
        // The two constraints stand in separate lists of the text, so it is the "order" value that
        // decides which runs first. "pin" leaves out its translate mix, which then counts as full,
        // and sets the others to 0, so it moves the target without turning it.
        const std::string text = R"({"bones": [{"name": "root"}, {"name": "upper", "parent": "root", "length": 40},
            {"name": "lower", "parent": "upper", "x": 40, "length": 40},
            {"name": "target", "parent": "root", "x": 40, "y": 40}, {"name": "anchor", "parent": "root", "x": 80}],
            "ik": [{"name": "arm", "order": )" + std::to_string(c.ikOrder) +
                                 R"(, "bones": ["upper", "lower"], "target": "target"}],
            "transform": [{"name": "pin", "order": )" + std::to_string(c.pinOrder) +
                                 R"(, "bones": ["target"], "target": "anchor", "rotateMix": 0, "scaleMix": 0,
            "shearMix": 0}]})";
        Loaded l(text);
        ASSERT_NE(l.data, nullptr) << l.error;
        Skeleton s(*l.data);
        s.UpdateWorldTransform();
        EXPECT_NEAR(s.bones[2].appliedRotation, c.lowerRotation, 1e-3f) << c.ikOrder;
        EXPECT_NEAR(Tip(s.bones[2]).first, c.tipX, 1e-3f) << c.ikOrder;
        EXPECT_NEAR(Tip(s.bones[2]).second, c.tipY, 1e-3f) << c.ikOrder;
        // The target ends on the anchor in both rows. What differs is whether the arm was solved
        // before or after that move, so the target's final place alone would not show the order.
        EXPECT_NEAR(s.bones[3].worldX, 80.0f, 1e-4f) << c.ikOrder;
    }
}

TEST(SkeletonConstraints, PathConstraintsPlaceBonesAlongStraightAndCurvedPaths) {
    Rig r;
    ASSERT_NE(r.pose, nullptr);
    r.pose->UpdateWorldTransform();
    const struct {
        const char* bone;
        const char* animation;
        float x, y, rotation;
    } cases[] = {
        {"walker", nullptr, 20.0f, 100.0f, 0.0f},
        {"walker2", nullptr, 35.0f, 100.0f, 0.0f},  // its length 10 and the spacing 5 after the first
        // Half way along the symmetric curve: its middle, running level.
        {"rider", nullptr, 30.0f, -22.5f, 0.0f},
        // At its start it runs up toward the first handle.
        {"rider", "rideStart", 0.0f, 0.0f, -90.0f},
    };
    // Rows without an animation read the setup pose updated above, so they must stand before the
    // row that plays "rideStart", which changes the pose for whatever follows. The second walker
    // is at 20 + 10 + 5 = 35.
    for (const auto& c : cases) {
        if (c.animation != nullptr) r.Play(c.animation, 0.0f);
        const Bone& bone = r.BoneNamed(c.bone);
        EXPECT_NEAR(bone.worldX, c.x, 1e-3f) << c.bone;
        EXPECT_NEAR(bone.worldY, c.y, 1e-3f) << c.bone;
        EXPECT_NEAR(bone.WorldRotationX(), c.rotation, 1e-3f) << c.bone;
    }
}

TEST(SkeletonConstraints, ASkinsOwnBonesAndConstraintsActOnlyWhileItIsSet) {
    Rig r;
    ASSERT_NE(r.pose, nullptr);
    Bone& extra = r.BoneNamed("extra");
    r.pose->UpdateWorldTransform();
    EXPECT_FALSE(extra.active);
    EXPECT_FALSE(r.pose->ikConstraints[2].active);
    // The skin's bone and constraint are inactive until the skin is set, and the world update then
    // solves the bone toward its target. Going back to the default skin clears the active flag at
    // once: it is read below without a further update.
    ASSERT_TRUE(r.pose->SetSkinByName("armed"));
    r.pose->UpdateWorldTransform();
    EXPECT_TRUE(extra.active);
    // From (5, 0) toward (40, 40).
    EXPECT_NEAR(extra.appliedRotation, std::atan2(40.0f, 35.0f) * 180.0f / 3.1415927f, 1e-3f);
    r.pose->SetSkin(r.data->defaultSkin);
    EXPECT_FALSE(extra.active);
}

TEST(SkeletonPose, ShearTurnsOneAxisAndTransformModesChooseWhatABoneInherits) {
    Rig r;
    ASSERT_NE(r.pose, nullptr);
    r.Play("shear", 1.0f);
    EXPECT_NEAR(r.BoneNamed("sheared").WorldRotationX(), 30.0f, 1e-3f);
    EXPECT_NEAR(r.BoneNamed("sheared").WorldRotationY(), 0.0f, 1e-3f);

    // A parent turned 90 degrees and scaled by 2 (x by -2 to reflect it), and a child of each mode.
    const struct {
        const char* mode;
        float parentScaleX;
        float a, b, c, d;  // the child's world matrix
    } cases[] = {
        {"normal", 2.0f, 0.0f, -2.0f, 2.0f, 0.0f},
        {"onlyTranslation", 2.0f, 1.0f, 0.0f, 0.0f, 1.0f},
        {"noRotationOrReflection", 2.0f, 2.0f, 0.0f, 0.0f, 2.0f},
        {"noScale", 2.0f, 0.0f, -1.0f, 1.0f, 0.0f},
        {"noScaleOrReflection", 2.0f, 0.0f, -1.0f, 1.0f, 0.0f},
        {"normal", -2.0f, 0.0f, -2.0f, -2.0f, 0.0f},
        {"noRotationOrReflection", -2.0f, 2.0f, 0.0f, 0.0f, 2.0f},
        {"noScale", -2.0f, 0.0f, -1.0f, -1.0f, 0.0f},
        {"noScaleOrReflection", -2.0f, 0.0f, 1.0f, -1.0f, 0.0f},
    };
    for (const auto& c : cases) {
        const std::string text = std::string(R"({"bones": [{"name": "root"}, {"name": "p", "parent": "root",
            "rotation": 90, "scaleY": 2, "scaleX": )") + std::to_string(c.parentScaleX) +
                                 R"(}, {"name": "c", "parent": "p", "x": 5, "transform": ")" + c.mode + R"("}]})";
        Loaded l(text);
        ASSERT_NE(l.data, nullptr) << l.error;
        Skeleton s(*l.data);
        s.UpdateWorldTransform();
        const Bone& child = s.bones[2];
        const std::string what = std::string(c.mode) + " under x scale " + std::to_string(c.parentScaleX);
        EXPECT_NEAR(child.a, c.a, 1e-5f) << what;
        EXPECT_NEAR(child.b, c.b, 1e-5f) << what;
        EXPECT_NEAR(child.c, c.c, 1e-5f) << what;
        EXPECT_NEAR(child.d, c.d, 1e-5f) << what;
        // Its place is the parent's point (5, 0) whatever the mode.
        EXPECT_NEAR(child.worldY, 5.0f * c.parentScaleX, 1e-4f) << what;
    }
}

TEST(SkeletonAnimation, DrawOrderKeysReorderTheSlotsUntilTheAnimationLeaves) {
    Rig r;
    ASSERT_NE(r.pose, nullptr);
    AnimationStateData mixes(*r.data);
    AnimationState state(mixes);
    // Collects the names of the slots that give geometry, in the order they are drawn. Positions
    // are not looked at, so the world transform need not be made. Three of the six slots appear.
    auto drawn = [&] {
        Clipper clipper;
        WorldVertexBuffer buffer;
        std::vector<std::string> names;
        ForEachSlotGeometry(*r.pose, clipper, buffer, [&](const SlotGeometry& g) { names.push_back(g.slot->data->name); });
        return names;
    };
    state.SetAnimation(0, r.data->FindAnimation("swap"), true);
    state.Apply(*r.pose);
    // drawOrder lists slot indices from the first drawn to the last, so 1 before 0 draws "front"
    // beneath "back". The slots themselves keep their indices. No mix is set between the two
    // animations, so the usual order is back with the first Apply after the change.
    EXPECT_EQ(r.pose->drawOrder, (std::vector<int32_t>{1, 0, 2, 3, 4, 5}));
    EXPECT_EQ(drawn(), (std::vector<std::string>{"front", "back", "skinned"}));
    state.SetAnimation(0, r.data->FindAnimation("shear"), true);
    state.Apply(*r.pose);
    EXPECT_EQ(drawn(), (std::vector<std::string>{"back", "front", "skinned"}));
}

TEST(SkeletonAnimation, TwoColourKeysMoveTheLightAndDarkColours) {
    Rig r;
    ASSERT_NE(r.pose, nullptr);
    // At half the time both colours of the slot are part way between their keys: one timeline
    // drives the light colour and the dark colour together.
    r.Play("tint", 0.5f);
    const Slot& front = r.pose->slots[1];
    EXPECT_NEAR(front.colour.r, 0.5f, 1e-5f);
    EXPECT_NEAR(front.colour.g, 0.0f, 1e-5f);
    EXPECT_NEAR(front.colour.b, 0.5f, 1e-5f);
    EXPECT_NEAR(front.dark.g, 0.5f, 1e-5f);
    EXPECT_NEAR(front.dark.b, 0.5f, 1e-5f);
}

TEST(SkeletonAttachments, APointLiesOnItsBoneAndLinkedMeshesShareTheirParentsDeformKeys) {
    Rig r;
    ASSERT_NE(r.pose, nullptr);
    r.pose->UpdateWorldTransform();
    // (5, 0) on the gun at (10, 0) turned 90 degrees.
    const Slot& muzzle = r.pose->slots[2];
    ASSERT_NE(muzzle.attachment, nullptr);
    EXPECT_EQ(muzzle.attachment->kind, AttachmentKind::Point);
    float x, y, rotation;
    Skeleton::PointWorld(r.BoneNamed("gun"), *muzzle.attachment, x, y, rotation);
    EXPECT_NEAR(x, 10.0f, 1e-4f);
    EXPECT_NEAR(y, 5.0f, 1e-4f);
    EXPECT_NEAR(rotation, 90.0f, 1e-3f);

    // The dent moves the mesh's second vertex (10, 0) by (4, 2), in the mesh and in the copy that takes its keys;
    // the copy shows its own region: (1, 0) of the lower image is the page's right edge.
    const struct {
        const char* attachment;
        float secondX, secondY, secondU;
    } cases[] = {
        {"mesh", 14.0f, 2.0f, 0.5f},
        {"copy", 14.0f, 2.0f, 1.0f},
        {"still", 10.0f, 0.0f, 0.5f},
    };
    for (const auto& c : cases) {
        // The order matters: the reset removes the offsets of the previous pass and restores the
        // slot's own attachment, then the attachment under test is put in, and the key is played
        // last, because a deform key acts on the attachment the slot shows at that moment. "still"
        // is a mesh that does not take the key and stays at (10, 0).
        r.pose->SetSlotsToSetupPose();
        Slot& slot = r.pose->slots[3];
        slot.attachment = r.pose->GetAttachment(3, c.attachment);
        ASSERT_NE(slot.attachment, nullptr) << c.attachment;
        r.Play("dent", 0.0f);
        const std::vector<float> world = WorldVertices(*r.pose, 3);
        EXPECT_EQ(world, (std::vector<float>{0.0f, 0.0f, c.secondX, c.secondY, 0.0f, 10.0f})) << c.attachment;
        EXPECT_FLOAT_EQ(slot.attachment->meshUVs[2], c.secondU) << c.attachment;
    }
}

TEST(SkeletonData, RefusesBadConstraintsPathsDrawOrdersAndLinks) {
    const std::string bones = R"("bones": [{"name": "a"}, {"name": "b", "parent": "a"}, {"name": "c", "parent": "a"}])";
    const std::string slots = R"("slots": [{"name": "s", "bone": "a"}, {"name": "t", "bone": "a"}])";
    auto text = [&](const std::string& rest) { return "{" + bones + ", " + slots + ", " + rest + "}"; };
    // Bones "b" and "c" are both children of "a", so they make no two-bone chain. For the draw
    // orders, "s" is slot 0 and "t" slot 1: moving "t" by 1 gives place 2 of two slots, and moving
    // "s" by 1 puts it on place 1, where "t" stays. A path of two points needs six vertices, and
    // eight values make four. A linked mesh may not name another linked one, which also rules out
    // a mesh linked to itself.
    const struct {
        std::string text;
        const char* error;
    } cases[] = {
        {text(R"("ik": [{"name": "k", "bones": ["b"], "target": "x"}])"), "constraint \"k\": unknown bone \"x\""},
        {text(R"("ik": [{"name": "k", "bones": ["z"], "target": "a"}])"), "constraint \"k\": unknown bone \"z\""},
        {text(R"("ik": [{"name": "k", "bones": ["b"], "target": "b"}])"), "constraint \"k\": its target is one of its bones"},
        {text(R"("ik": [{"name": "k", "bones": ["b", "c"], "target": "a"}])"),
         "ik constraint \"k\": its second bone is not the first one's child"},
        {text(R"("ik": [{"name": "k", "bones": [], "target": "a"}])"), "constraint \"k\" has no bones"},
        {text(R"("ik": [{"name": "k", "bones": ["b"], "target": "c", "mix": 1e9}])"), "\"mix\" is not in 0..1"},
        {text(R"("transform": [{"name": "t", "bones": ["b"], "target": "c", "rotateMix": -1}])"),
         "\"rotateMix\" is not in 0..1"},
        {text(R"("ik": [{"name": "k", "bones": ["b"], "target": "c", "softness": -1}])"),
         "ik constraint \"k\": negative softness"},
        {text(R"("path": [{"name": "p", "bones": ["b"], "target": "u"}])"), "constraint \"p\": unknown slot \"u\""},
        {text(R"("path": [{"name": "p", "bones": ["b"], "target": "t", "rotateMode": "spin"}])"),
         "unknown rotate mode \"spin\""},
        {text(R"("skins": [{"name": "default", "attachments": {"s": {"p": {"type": "path", "vertices": []}}}}])"),
         "path \"p\": a path needs two points or more, three vertices each"},
        {text(R"("skins": [{"name": "default", "attachments": {"s": {"p": {"type": "path",
             "vertices": [0, 0, 1, 1, 2, 2, 3, 3]}}}}])"),
         "path \"p\": a path needs two points or more, three vertices each"},
        {text(R"("skins": [{"name": "default", "attachments": {"s": {"m": {"type": "linkedmesh", "path": "upper",
             "parent": "none"}}}}])"),
         "linked mesh \"m\": no parent mesh \"none\""},
        {text(R"("skins": [{"name": "default", "attachments": {"s": {"m": {"type": "linkedmesh", "path": "upper",
             "parent": "m"}}}}])"),
         "linked mesh \"m\": its parent \"m\" is itself linked"},
        {text(R"("skins": [{"name": "x", "bones": ["q"]}])"), "skin \"x\": unknown bones \"q\""},
        {text(R"("animations": {"x": {"drawOrder": [{"offsets": [{"slot": "t", "offset": 1}]}]}})"),
         "a draw order key moves slot \"t\" outside the slots"},
        {text(R"("animations": {"x": {"drawOrder": [{"offsets": [{"slot": "s", "offset": 1}, {"slot": "t", "offset": 0}]}]}})"),
         "a draw order key puts two slots in one place"},
        {text(R"("animations": {"x": {"drawOrder": [{"offsets": [{"slot": "t", "offset": 0}, {"slot": "s", "offset": 0}]}]}})"),
         "draw order offsets are not in slot order"},
        {text(R"("animations": {"x": {"ik": {"none": [{}]}}})"), "animation \"x\": unknown constraint \"none\""},
        {text(R"("animations": {"x": {"path": {"p": {}}}})"), "animation \"x\": unknown constraint \"p\""},
        {R"({"bones": [{"name": "a", "transform": "sideways"}]})", "unknown transform mode \"sideways\""},
    };
    for (const auto& c : cases) {
        Loaded l(c.text);
        EXPECT_EQ(l.data, nullptr) << c.text;
        EXPECT_EQ(l.error, c.error) << c.text;
    }
}

TEST(SkeletonGeometry, TheWorldVertexBufferGrowsToPowersOfTwoAndIsKeptAcrossDraws) {
    WorldVertexBuffer buffer;
    EXPECT_EQ(buffer.Capacity(), 0u);
    // Capacity is counted in floats and rounded up to a power of two: 6 gives 8, and 9 gives 16. A
    // request that fits returns the same memory; one that grows the buffer may move it, so
    // pointers taken before the growth must not be used after it.
    const float* first = buffer.Reserve(6);
    EXPECT_EQ(buffer.Capacity(), 8u);
    EXPECT_EQ(buffer.Reserve(8), first);
    buffer.Reserve(9);
    EXPECT_EQ(buffer.Capacity(), 16u);
    const float* grown = buffer.Reserve(2);
    EXPECT_EQ(buffer.Capacity(), 16u);  // never shrunk
    // The block starts at a multiple of 128 bytes.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(grown) % 128u, 0u);

    // Each slot's world vertices are written to it, draw after draw.
    Loaded l(kShapesSkeleton, kShapesAtlas);
    ASSERT_NE(l.data, nullptr) << l.error;
    Skeleton s(*l.data);
    s.UpdateWorldTransform();
    Clipper clipper;
    // "plain" is not the first slot drawn, yet its positions begin at the start of the buffer:
    // each slot's vertices overwrite those of the slot before, so a callback has to use them
    // before it returns. The pointer also stays the same for the second draw, as nothing here
    // needs more than the 16 floats already held.
    for (int draw = 0; draw < 2; ++draw) {
        ForEachSlotGeometry(s, clipper, buffer, [&](const SlotGeometry& g) {
            if (g.slot->data->name == "plain") {
                EXPECT_EQ(g.positions, grown);
            }
        });
    }
}

TEST(SkeletonBlackTint, IsSentOnlyWhenTheShaderOrTheValuesChange) {
    // Update answers whether the values must be sent and remembers them when they are. All four
    // components count, so a change of alpha alone is sent. TakeShader names the shader and its
    // uniform's location; it forgets the values, because a uniform's value belongs to one shader
    // program. In OpenGL a location of -1 means the program has no such uniform.
    BlackTintCache cache;
    const float dark[4] = {0.5f, 0.0f, 0.0f, 1.0f}, faded[4] = {0.5f, 0.0f, 0.0f, 0.5f};
    const float other[4] = {0.0f, 0.25f, 0.0f, 1.0f};
    EXPECT_FALSE(cache.Update(dark));  // no shader seen
    cache.TakeShader(3, 7);
    const struct {
        const char* what;
        const float* values;
        bool sent;
    } slots[] = {
        {"first slot after the shader changed", dark, true},
        {"same values", dark, false},
        {"another alpha", faded, true},
        {"another dark colour", other, true},
        {"unchanged again", other, false},
    };
    for (const auto& slot : slots) EXPECT_EQ(cache.Update(slot.values), slot.sent) << slot.what;
    cache.TakeShader(4, 2);  // another shader takes the same values afresh
    EXPECT_TRUE(cache.Update(other));
    EXPECT_EQ(cache.Uniform(), 2);
    cache.TakeShader(5, -1);  // a shader without the uniform receives nothing
    EXPECT_FALSE(cache.Update(dark));
    EXPECT_EQ(cache.Shader(), 5);
}

TEST(SkeletonTextScramble, ScramblingThenUnscramblingGivesTheTextBack) {
    std::string text = kArmSkeleton;
    // Both calls work in place on the string's own bytes and keep its length, so the pointer stays
    // good from one to the other.
    auto* bytes = reinterpret_cast<uint8_t*>(text.data());
    SkeletonText_Scramble(bytes, text.size());
    EXPECT_NE(text, kArmSkeleton);
    // The first byte is the text's opening brace plus the seed, taken modulo 256. Both sides are
    // cast to uint8_t because char may be signed, and a sum above 127 would then compare unequal.
    EXPECT_EQ(static_cast<uint8_t>(text[0]), static_cast<uint8_t>('{' + kSkeletonTextSeed));
    SkeletonText_Unscramble(bytes, text.size());
    EXPECT_EQ(text, kArmSkeleton);
}

}  // namespace skeleton_runtime_test
