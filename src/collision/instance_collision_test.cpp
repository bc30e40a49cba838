// Collision geometry: bounding boxes under both rounding modes, and the point, line, rectangle, ellipse and
// instance tests, with rotated-rectangle and precise masks.
#include "collision/instance_collision.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "collision/bounding_box.h"
#include "collision/oriented_box.h"
#include "collision/testing/collision_world.h"
#include "core/testing/wait_until.h"
#include "motion/instance_motion.h"
#include "world/instance_lifecycle.h"

namespace instance_collision_test {

struct Box {
    int32_t left, top, right, bottom;
    bool operator==(const Box&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << b.left << ".." << b.right << " x " << b.top << ".." << b.bottom;
}

Box BoxOf(CInstance* instance) {
    CInstance_FreshBox(instance);
    return {instance->bboxLeft, instance->bboxTop, instance->bboxRight, instance->bboxBottom};
}

class CollisionGeometry : public testing::Test {
protected:
    // An instance at (x, y) with that sprite and no object.
    CInstance* Make(float x, float y, int32_t sprite) {
        auto* instance = new CInstance(x, y, m_nextId++, -1, false);
        instance->spriteIndex = sprite;
        instance->flags |= INSTANCE_BBOX_STALE;
        InstanceIdMap_Insert(Instance_IdMap(), instance->id, instance);
        return instance;
    }

    CollisionWorld world{{}, false};
    int32_t m_nextId = 1;
};

TEST_F(CollisionGeometry, BoundingBoxes) {
    struct Case {
        const char* what;
        int32_t sprite;
        float x, y, xscale, yscale;
        bool index, rounded;
        Box box;
    };
    const Case cases[] = {
        {"32 x 32 mask", kBox32, 100, 50, 1, 1, false, false, {100, 50, 131, 81}},
        {"mirrored: the sides swap before the last pixel goes", kBox32, 100, 50, -1, 1, false, false, {68, 50, 99, 81}},
        {"half scale truncated with the index", kBox32, 10.7f, 0, 0.5f, 0.5f, true, false, {10, 0, 25, 15}},
        {"half scale rounded with rounded coordinates", kBox32, 10.7f, 0, 0.5f, 0.5f, true, true, {11, 0, 26, 15}},
        {"half scale rounded without the index", kBox32, 10.7f, 0, 0.5f, 0.5f, false, false, {11, 0, 26, 15}},
        {"no sprite: the position truncated", -1, 12.9f, 7.2f, 1, 1, false, true, {12, 7, 12, 7}},
        {"origin at the centre", kRotated16, 50, 50, 1, 1, false, false, {42, 42, 57, 57}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gameOptions.CollisionIndexEnabled = c.index;
        gameOptions.preciseBoundingBoxes = c.rounded;
        CInstance* instance = Make(c.x, c.y, c.sprite);
        CInstance_SetImageXScale(instance, c.xscale);
        CInstance_SetImageYScale(instance, c.yscale);
        EXPECT_EQ(BoxOf(instance), c.box);
    }
}

TEST_F(CollisionGeometry, RotatedBoxCoversTheTurnedMask) {
    CInstance* instance = Make(100, 100, kRotated16);
    CInstance_SetImageAngle(instance, 45);
    // Half the diagonal of a 16-pixel square is 11.3 pixels; the sides round to nearest.
    EXPECT_EQ(BoxOf(instance), (Box{89, 89, 110, 110}));
    CInstance_SetPosition(instance, 200, 100);
    EXPECT_EQ(BoxOf(instance).left, 189) << "the box follows the position";
}

TEST_F(CollisionGeometry, PointsLinesRectanglesAndEllipses) {
    CInstance* box = Make(100, 50, kBox32);  // 100..131 x 50..81
    struct Case {
        const char* what;
        bool (*test)(CInstance*);
        bool hit;
    };
    const Case cases[] = {
        {"point on bbox_right", [](CInstance* i) { return CInstance_CollidePoint(i, 131, 60, false); }, true},
        {"point at bbox_right + 1", [](CInstance* i) { return CInstance_CollidePoint(i, 132, 60, false); }, false},
        {"point inside the last pixel", [](CInstance* i) { return CInstance_CollidePoint(i, 131.9f, 81.9f, false); },
         true},
        {"rectangle with its corners swapped",
         [](CInstance* i) { return CInstance_CollideRectangle(i, 140, 60, 120, 70, false); }, true},
        {"rectangle beside", [](CInstance* i) { return CInstance_CollideRectangle(i, 132, 50, 150, 81, false); },
         false},
        {"line across", [](CInstance* i) { return CInstance_CollideLine(i, 0, 60, 300, 60, false); }, true},
        {"line above", [](CInstance* i) { return CInstance_CollideLine(i, 0, 40, 300, 45, false); }, false},
        {"line crossing a corner", [](CInstance* i) { return CInstance_CollideLine(i, 90, 40, 140, 90, false); },
         true},
        {"flat ellipse acts as the rectangle",
         [](CInstance* i) { return CInstance_CollideEllipse(i, 90, 60, 100, 60, false); }, true},
        {"ellipse whose curve misses the corner",
         [](CInstance* i) { return CInstance_CollideEllipse(i, 60, 10, 102, 52, false); }, false},
        {"ellipse reaching over the corner",
         [](CInstance* i) { return CInstance_CollideEllipse(i, 80, 30, 120, 70, false); }, true},
    };
    for (const Case& c : cases) EXPECT_EQ(c.test(box), c.hit) << c.what;
    box->flags |= INSTANCE_MARKED;
    EXPECT_FALSE(CInstance_CollidePoint(box, 110, 60, false)) << "a marked instance is never hit";
}

TEST_F(CollisionGeometry, InstancesAgainstEachOther) {
    CInstance* a = Make(0, 0, kBox32);
    CInstance* b = Make(31, 31, kBox32);
    CInstance* c = Make(32, 0, kBox32);
    EXPECT_TRUE(CInstance_CollideInstance(a, b, true)) << "boxes sharing one pixel collide";
    EXPECT_FALSE(CInstance_CollideInstance(a, c, true)) << "boxes side by side do not";
    EXPECT_FALSE(CInstance_CollideInstance(a, a, true)) << "never with itself";
    b->flags |= INSTANCE_MARKED;
    EXPECT_FALSE(CInstance_CollideInstance(a, b, true)) << "never with a marked instance";
    CInstance* none = Make(10, 10, -1);
    EXPECT_FALSE(CInstance_CollideInstance(a, none, true)) << "an instance without a mask collides with nothing";
}

TEST_F(CollisionGeometry, RotatedRectanglesCollideByTheirTurnedShape) {
    CInstance* a = Make(100, 100, kRotated16);
    CInstance* near = Make(116, 116, kRotated16);
    CInstance* overlapping = Make(110, 110, kRotated16);
    for (CInstance* i : {a, near, overlapping}) CInstance_SetImageAngle(i, 45);
    EXPECT_TRUE(CInstance_CollideInstance(a, overlapping, false));
    // The boxes overlap, but the turned squares face each other 6 pixels apart.
    EXPECT_EQ(BoxOf(near).left, 105);
    EXPECT_FALSE(CInstance_CollideInstance(a, near, false));
    EXPECT_FALSE(CInstance_CollidePoint(a, 89, 89, false)) << "inside the box, outside the diamond";
    EXPECT_TRUE(CInstance_CollidePoint(a, 100, 100, false));
}

TEST_F(CollisionGeometry, TouchingShapesAreSeparate) {
    // Unturned, the oriented box of a mask covers its pixels shifted half a pixel: 100..116 becomes 99.5..115.5.
    CInstance* a = Make(108, 108, kRotated16);
    EXPECT_FALSE(Instance_OrientedBoxCollideRect(a, 115.5f, 100, 120, 110));
    EXPECT_TRUE(Instance_OrientedBoxCollideRect(a, 115.4f, 100, 120, 110));
    EXPECT_FALSE(CInstance_CollideRectangle(a, 115.5f, 100, 120, 110, false)) << "the box meets it, the shape only touches";
    EXPECT_FALSE(Instance_OrientedBoxCollideLine(a, 115.5f, 90, 115.5f, 130));
    EXPECT_TRUE(Instance_OrientedBoxCollideLine(a, 115, 90, 115, 130));
}

TEST_F(CollisionGeometry, PreciseMasksComparePixels) {
    CInstance* a = Make(0, 0, kPrecise4);  // solid in columns 0 and 1
    CInstance* rightHalf = Make(2, 0, kPrecise4);
    CInstance* leftHalf = Make(-1, 0, kPrecise4);
    EXPECT_TRUE(CInstance_CollideInstance(a, rightHalf, false)) << "boxes only";
    EXPECT_FALSE(CInstance_CollideInstance(a, rightHalf, true)) << "a's solid columns meet b's empty ones";
    EXPECT_TRUE(CInstance_CollideInstance(a, leftHalf, true));
    EXPECT_TRUE(CInstance_CollidePoint(a, 1, 1, true));
    EXPECT_FALSE(CInstance_CollidePoint(a, 3, 1, true));
    EXPECT_TRUE(CInstance_CollidePoint(a, 3, 1, false));
    EXPECT_NE(a->flags & INSTANCE_PRECISE_MASK, 0u);
}

TEST_F(CollisionGeometry, SkeletonInstancesCollideByTheirBoundingPolygons) {
    CInstance* arm = Make(50, 50, kSkeletonArm);
    EXPECT_EQ(BoxOf(arm), (Box{40, 40, 60, 60}));
    EXPECT_TRUE(CInstance_CollidePoint(arm, 55, 45, true));
    EXPECT_FALSE(CInstance_CollidePoint(arm, 65, 45, true));
    // A rectangle wholly inside the polygon crosses none of its edges; without precision the boxes decide.
    EXPECT_FALSE(CInstance_CollideRectangle(arm, 45, 45, 55, 55, true));
    EXPECT_TRUE(CInstance_CollideRectangle(arm, 45, 45, 55, 55, false));
    EXPECT_TRUE(CInstance_CollideLine(arm, 0, 50, 100, 50, true));
    // A sprite without masks is tested by its frame rectangle, from either side.
    CInstance* box = Make(55, 55, kBox32);
    EXPECT_TRUE(CInstance_CollideInstance(arm, box, true));
    EXPECT_TRUE(CInstance_CollideInstance(box, arm, true));
    CInstance* far = Make(70, 70, kBox32);
    EXPECT_FALSE(CInstance_CollideInstance(arm, far, true));
    CInstance* other = Make(65, 50, kSkeletonArm);
    EXPECT_TRUE(CInstance_CollideInstance(arm, other, true));
}

TEST_F(CollisionGeometry, AFarOffSkeletonAndASpriteScaledToNotANumberMeetNothing) {
    // Beyond the 32-bit range the skeleton's sides arrive as the lowest value, as a sprite's do.
    CInstance* far = Make(3e9f, 50, kSkeletonArm);
    EXPECT_EQ(BoxOf(far), (Box{INT32_MIN, 40, INT32_MIN, 60}));
    far->imageXscale = 3e9f;
    far->x = 50;
    far->flags |= INSTANCE_BBOX_STALE;
    EXPECT_EQ(BoxOf(far).left, INT32_MIN);
    // A box whose scale is not a number spans every column; none of its points lies on its mask.
    CInstance* arm = Make(50, 50, kSkeletonArm);
    CInstance* box = Make(45, 45, kBox32);
    box->imageXscale = std::nanf("");
    EXPECT_FALSE(CInstance_CollideInstance(arm, box, true));
}

TEST_F(CollisionGeometry, ASkeletonAndASpriteSharingAPlaceBeyondEveryWholePointMeetNothingAtOnce) {
    // Both boxes fold onto the lowest whole number there, so they meet; the precise test then scans only whole
    // points of the sprite's box, and the skeleton's polygon lies beyond (or, not a number, nowhere near) all of
    // them: a miss, as two placed together at 3e9 already miss.
    const float inf = std::numeric_limits<float>::infinity(), nan = std::nanf("");
    const struct {
        float x, y;
    } places[] = {{1e30f, 50}, {-1e30f, 50}, {inf, 50}, {-inf, 50}, {nan, 50},
                  {50, 1e30f}, {50, -1e30f}, {50, inf}, {50, -inf}, {50, nan}};
    for (const auto& p : places) {
        CInstance* arm = Make(p.x, p.y, kSkeletonArm);
        CInstance* box = Make(p.x, p.y, kBox32);
        // An ellipse out to (100, 100) over the skeleton's box, reaching its folded side from -1e30.
        const float ex = p.x == 50 ? 0 : -1e30f, ey = p.y == 50 ? 0 : -1e30f;
        core_testing::RunUnderHangGuard("a far skeleton against a sprite", [&] {
            EXPECT_FALSE(CInstance_CollideEllipse(arm, ex, ey, 100, 100, true)) << p.x << ", " << p.y;
            EXPECT_FALSE(CInstance_CollideInstance(arm, box, true)) << p.x << ", " << p.y;
            EXPECT_FALSE(CInstance_CollideInstance(box, arm, true)) << p.x << ", " << p.y;
        });
    }
}

// A skeleton's test against another instance refreshes both boxes, the other's first, and then poses the skeleton at
// its instance's frame; the animation events of that pose go to it. The handlers may take either instance's
// skeleton away (a new sprite), and the test then meets nothing, though the polygons it had posed meet. The arm's
// animation update, raised by the box refreshes' poses at frame 0, moves the frame past the key of the bend at
// 0.5 s, so that only the test's own pose passes it.
enum class Takes { Nothing, OwnInTheOthersRefresh, OwnInTheTest, OthersInTheTest };
Takes g_takes = Takes::Nothing;
CInstance* g_tester = nullptr;
CInstance* g_other = nullptr;

void Take(CInstance* instance) { CInstance_SetSpriteIndex(instance, kBox32); }

void PassTheKey(CInstance* self, CInstance*) { self->imageIndex = 20; }

void OtherUpdate(CInstance* self, CInstance* other) {
    PassTheKey(self, other);
    if (g_takes == Takes::OwnInTheOthersRefresh) Take(g_tester);
}

void TesterEvent(CInstance*, CInstance*) {
    if (g_takes == Takes::OwnInTheTest) Take(g_tester);
    if (g_takes == Takes::OthersInTheTest) Take(g_other);
}

const CompiledFunction kSkeletonFunctions[] = {{"pass_the_key", PassTheKey, nullptr},
                                               {"other_update", OtherUpdate, nullptr},
                                               {"tester_event", TesterEvent, nullptr}};

TEST(SkeletonCollision, ASkeletonTakenAwayDuringItsTestMeetsNothing) {
    const struct {
        const char* what;
        int32_t otherSprite;
        float otherX;
        Takes takes;
        bool meets;
    } cases[] = {
        {"a sprite, nothing taken", kPrecise4, 50, Takes::Nothing, true},
        {"a sprite, the tester's own taken in its test", kPrecise4, 50, Takes::OwnInTheTest, false},
        {"a skeleton, nothing taken", kSkeletonArm, 65, Takes::Nothing, true},
        {"a skeleton, the tester's own taken in the other's refresh", kSkeletonArm, 65, Takes::OwnInTheOthersRefresh,
         false},
        {"a skeleton, the tester's own taken in its test", kSkeletonArm, 65, Takes::OwnInTheTest, false},
        {"a skeleton, the other's taken in the tester's test", kSkeletonArm, 65, Takes::OthersInTheTest, false},
    };
    for (const auto& c : cases) {
        CollisionWorld world{kSkeletonFunctions, false};
        const int32_t tester = world.AddObject(kSkeletonArm, false);
        world.World().AddEvent(tester, EVENT_OTHER, 58, 0);
        world.World().AddEvent(tester, EVENT_OTHER, 59, 2);
        const int32_t other = world.AddObject(c.otherSprite, false);
        world.World().AddEvent(other, EVENT_OTHER, 58, 1);
        world.World().Link();
        g_tester = Command_CreateInstance(tester, 50, 50);
        g_other = Command_CreateInstance(other, c.otherX, 50);
        g_takes = c.takes;
        EXPECT_EQ(CInstance_CollideInstance(g_tester, g_other, true), c.meets) << c.what;
        const CInstance* taken = c.takes == Takes::OthersInTheTest ? g_other : g_tester;
        EXPECT_EQ(taken->skeleton == nullptr, c.takes != Takes::Nothing) << c.what << ": the handler ran";
    }
    g_takes = Takes::Nothing;
}

}  // namespace instance_collision_test
