// Skeletons written as the exporting tool writes them (its member names, y up), posed by drawing them and read
// back through the built-ins: each answer is the tool's, worked out by hand from its documented behaviour. The
// room's y runs down, so the pose is turned over in y: a point (x, y) of the tool's world lies at (X + x, Y - y)
// for an instance at (X, Y), and world angles read negated.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/testing/builtin_calls.h"
#include "core/testing/instance_world.h"
#include "core/value_conversion.h"
#include "ds/ds_entry_points.h"
#include "ds/ds_map.h"
#include "graphics/batcher.h"
#include "graphics/draw_state.h"
#include "graphics/testing/test_device.h"
#include "sprites/skeleton_builtins.h"
#include "sprites/skeleton_instance.h"
#include "sprites/skeleton_sprite.h"
#include "sprites/sprite.h"
#include "sprites/testing/skeleton_sprites.h"

namespace exported_skeleton_pose_test {

constexpr double kX = 100.0, kY = 100.0;  // where the instance shows its skeleton

class ExportedSkeletonTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!TestDevice_Ensure()) GTEST_SKIP() << "no OpenGL device";
        core_testing::RegisterOnce("skeleton_animation_set", [] { Function_AddGroup(SkeletonBuiltins()); });
    }
};

struct BoneState {
    double worldX, worldY, worldAngleX, worldScaleX, appliedAngle, worldAngleY;
};

// The skeleton as the only sprite, shown by one instance.
class Shown {
public:
    explicit Shown(const std::string& skeleton) : file_(SkeletonSpritesFile({SkeletonSprite(skeleton)}), true) {
        self_ = world_.Create(world_.AddObject());
        self_->spriteIndex = 0;
        map_ = static_cast<int32_t>(DsMap_CreateC());
    }
    Shown(const Shown&) = delete;
    Shown& operator=(const Shown&) = delete;
    ~Shown() { DsMap_DestroyC(map_); }

    bool Loaded() const { return file_.Loaded() && Sprite_Get(0)->skeleton != nullptr; }
    CInstance* Self() { return self_; }
    // Poses the instance's skeleton at frame 0 of its first animation, with the skin (the default one when
    // empty), by drawing it at (x, y).
    void Pose(double x = kX, double y = kY, const char* skin = "") {
        core_testing::Call("draw_skeleton", {0, "", skin, 0, x, y, 1, 1, 0, 0xFFFFFF, 1}, self_);
    }
    BoneState Bone(const char* name) {
        EXPECT_EQ(core_testing::Call("skeleton_bone_state_get", {name, map_}, self_).v.real, 1.0) << name;
        return BoneState{Read("worldX"), Read("worldY"), Read("worldAngleX"), Read("worldScaleX"),
                         Read("appliedAngle"), Read("worldAngleY")};
    }

private:
    double Read(const char* key) {
        TaggedValue k;
        Value_InitUndefined(&k);
        Value_MakeString(&k, key);
        const DsMapEntry* entry = DsMap_FromIndex(map_)->Find(&k);
        Value_Release(&k);
        EXPECT_NE(entry, nullptr) << key;
        return entry != nullptr ? Value_GetReal(&entry->value) : NAN;
    }

    WrittenSprites file_;
    InstanceWorld world_;
    CInstance* self_ = nullptr;
    int32_t map_ = -1;
};

// The tool's point (x, y) in the room.
void ExpectAt(const BoneState& bone, double x, double y, const std::string& what) {
    EXPECT_NEAR(bone.worldX, kX + x, 1e-3) << what;
    EXPECT_NEAR(bone.worldY, kY - y, 1e-3) << what;
}

TEST_F(ExportedSkeletonTest, ABoneAboveItsParentInTheToolIsDrawnAboveItTurnsAndClipsAsInTheTool) {
    // "up" 30 above the root with a 4 x 4 red square and a hit box of the same size on it; "turned" 30 left of the
    // root turned 90 degrees (from x toward y: pointing up in the tool) with a 40 x 4 green bar along it, clipped to
    // the window (-40, 20)..(-20, 50).
    const std::string skeleton = R"({
  "skeleton": {"spine": "3.8.99", "width": 70, "height": 70},
  "bones": [
    {"name": "root"},
    {"name": "up", "parent": "root", "y": 30},
    {"name": "turned", "parent": "root", "x": -30, "rotation": 90, "length": 40}
  ],
  "slots": [
    {"name": "square", "bone": "up", "attachment": "upper"},
    {"name": "clip", "bone": "root", "attachment": "window"},
    {"name": "bar", "bone": "turned", "attachment": "lower"},
    {"name": "hit", "bone": "up", "attachment": "hit"}
  ],
  "skins": [{"name": "default", "attachments": {
    "square": {"upper": {"width": 4, "height": 4}},
    "clip": {"window": {"type": "clipping", "end": "bar", "vertexCount": 4,
                        "vertices": [-40, 20, -20, 20, -20, 50, -40, 50]}},
    "bar": {"lower": {"x": 20, "width": 40, "height": 4}},
    "hit": {"hit": {"type": "boundingbox", "vertexCount": 4, "vertices": [-2, -2, 2, -2, 2, 2, -2, 2]}}
  }}]
})";
    Shown shown(skeleton);
    ASSERT_TRUE(shown.Loaded());
    TestDevice_BeginFrame();
    GR_D3D_ClearTarget(0xFF000000u, 1.0f, 0, 3);
    shown.Pose(64.0, 48.0);
    const std::vector<uint32_t> frame = TestDevice_ReadFrame();
    auto at = [&](int32_t x, int32_t y) { return frame[static_cast<size_t>(y) * kTestDeviceWidth + x]; };
    // The square at (64, 48 - 30); nothing where y would run down.
    EXPECT_EQ(at(64, 18), 0xFF0000FFu);
    EXPECT_EQ(at(64, 78), 0xFF000000u);
    // The bar runs from (34, 48) up to (34, 8), shown from 20 above the root: up to y 28.
    EXPECT_EQ(at(34, 18), 0xFF00FF00u);
    EXPECT_EQ(at(34, 38), 0xFF000000u);
    EXPECT_EQ(at(34, 68), 0xFF000000u);
    // What is read from the pose agrees: the bone, the bounds and the collision.
    const BoneState up = shown.Bone("up");
    EXPECT_NEAR(up.worldX, 64.0, 1e-4);
    EXPECT_NEAR(up.worldY, 18.0, 1e-4);
    EXPECT_NEAR(shown.Bone("turned").worldAngleX, -90.0, 1e-3);
    const core_testing::Result minmax = core_testing::Call("skeleton_get_minmax", {}, shown.Self());
    const double box[4] = {62.0, 16.0, 66.0, 20.0};
    for (int32_t i = 0; i < 4; ++i) {
        const TaggedValue* cell = core_testing::Cell(minmax.v, 0, i);
        ASSERT_NE(cell, nullptr) << i;
        EXPECT_NEAR(cell->real, box[i], 1e-4) << i;
    }
    CSkeletonInstance* record = CInstance_GetSkeleton(shown.Self());
    EXPECT_TRUE(record->CollidePoint(0.0f, 64.0f, 48.0f, 1.0f, 1.0f, 0.0f, 64.0f, 18.0f));
    EXPECT_FALSE(record->CollidePoint(0.0f, 64.0f, 48.0f, 1.0f, 1.0f, 0.0f, 64.0f, 78.0f));
}

// Bones for the IK cases: "upper" on the root (length 40) with "lower" 40 along it, and "hand" at the lower bone's
// tip, its length along its x axis (against it where its x scale is negative).
std::string Arm(const std::string& upperScale, const std::string& lowerScale, const std::string& ik,
                const std::string& target, const std::string& lowerLength = "40",
                const std::string& animations = "{}") {
    return R"({"bones": [
    {"name": "root"},
    {"name": "upper", "parent": "root", "length": 40, "scaleX": )" + upperScale + R"(},
    {"name": "lower", "parent": "upper", "x": 40, "length": )" + lowerLength + R"(, "scaleX": )" + lowerScale + R"(},
    {"name": "hand", "parent": "lower", "x": )" + lowerLength + R"(},
    {"name": "target", "parent": "root", )" + target + R"(}
  ],
  "ik": [)" + ik + R"(],
  "animations": )" + animations + "}";
}

TEST_F(ExportedSkeletonTest, IkReachesTheTargetWithBonesOfNegativeXScale) {
    // One bone: "upper" (x scale -1) points its tip, which lies against its x axis, at the target (0, 40): its x
    // axis turns to atan2(40, 0) = 90 degrees plus half a turn, 270, that is -90; the tip is then (0, 40).
    {
        Shown shown(Arm("-1", "1", R"({"name": "aim", "bones": ["upper"], "target": "target"})", R"("y": 40)"));
        ASSERT_TRUE(shown.Loaded());
        shown.Pose();
        EXPECT_NEAR(shown.Bone("upper").appliedAngle, -90.0, 1e-3);
        ExpectAt(shown.Bone("lower"), 0.0, 40.0, "one bone");
    }
    // Two bones reaching (50, 20): d^2 = 2900, cos of the bend = (2900 - 40^2 - 40^2) / (2 40 40) = -0.09375, a2 =
    // acos(-0.09375) = 95.3794; with a = 40 + 40 cos = 36.25 and b = 40 sin(a2) = 39.8238 the upper bone's direction
    // is atan2(20 a - 50 b, 50 a + 20 b) = -25.8883, the elbow (35.9859, -17.4647). A negative x scale adds half a
    // turn to the bone's own turn; under a reflected upper bone the lower one turns by -a2.
    const struct {
        const char *upper, *lower;
        double upperAngle, lowerAngle;
    } cases[] = {
        {"1", "-1", -25.8883, 95.3794 - 180.0},
        {"-1", "1", -25.8883 + 180.0, -95.3794},
        {"-1", "-1", -25.8883 + 180.0, -95.3794 + 180.0},
    };
    for (const auto& c : cases) {
        const std::string what = std::string("x scales ") + c.upper + ", " + c.lower;
        Shown shown(Arm(c.upper, c.lower, R"({"name": "arm", "bones": ["upper", "lower"], "target": "target"})",
                        R"("x": 50, "y": 20)"));
        ASSERT_TRUE(shown.Loaded()) << what;
        shown.Pose();
        EXPECT_NEAR(shown.Bone("upper").appliedAngle, c.upperAngle, 1e-3) << what;
        EXPECT_NEAR(shown.Bone("lower").appliedAngle, c.lowerAngle, 1e-3) << what;
        ExpectAt(shown.Bone("lower"), 35.9859, -17.4647, what);
        ExpectAt(shown.Bone("hand"), 50.0, 20.0, what);
    }
}

TEST_F(ExportedSkeletonTest, TwoBoneIkWithAMixBelowOneTurnsEachBoneByItsShareOfItsOwnSolvedTurn) {
    // The full solution for (50, 20) turns the upper bone by -25.8883 and the lower by 95.3794 (see above); half
    // of each: -12.9441 and 47.6897. The elbow is then 40 (cos, sin)(-12.9441) = (38.9836, -8.9600), the lower
    // bone's world direction -12.9441 + 47.6897 = 34.7455, its tip (38.9836 + 40 cos 34.7455, -8.9600 + 40 sin
    // 34.7455) = (71.8512, 13.8373). Set by the constraint's mix or by a mix key, alike.
    const std::string key = R"({"mixed": {"ik": {"arm": [{"time": 0, "mix": 0.5}]}}})";
    const struct {
        const char* what;
        std::string skeleton;
    } cases[] = {
        {"the constraint's mix",
         Arm("1", "1", R"({"name": "arm", "bones": ["upper", "lower"], "target": "target", "mix": 0.5})",
             R"("x": 50, "y": 20)")},
        {"a mix key",
         Arm("1", "1", R"({"name": "arm", "bones": ["upper", "lower"], "target": "target"})", R"("x": 50, "y": 20)",
             "40", key)},
    };
    for (const auto& c : cases) {
        Shown shown(c.skeleton);
        ASSERT_TRUE(shown.Loaded()) << c.what;
        shown.Pose();
        EXPECT_NEAR(shown.Bone("upper").appliedAngle, -12.9441, 1e-3) << c.what;
        EXPECT_NEAR(shown.Bone("lower").appliedAngle, 47.6897, 1e-3) << c.what;
        EXPECT_NEAR(shown.Bone("lower").worldAngleX, -34.7455, 1e-3) << c.what;
        ExpectAt(shown.Bone("hand"), 71.8512, 13.8373, c.what);
    }
}

TEST_F(ExportedSkeletonTest, IkSoftnessPullsTheTargetInAsTheToolDoes) {
    // Bones 40 and 30 long (full reach 70), softness 10, the target on the x axis at d. With o = d - 70 + 10 > 0
    // and q = min(1, o / 20) - 1 the target is pulled in by o - 10 (1 - q^2): at d = 70, o = 10, q = -0.5, the pull
    // is 10 - 7.5 = 2.5 and the tip reaches 67.5; at d = 90, o = 30, q = 0, the pull is 20 and the arm is straight.
    const struct {
        const char* target;
        double tip;
    } cases[] = {{R"("x": 70)", 67.5}, {R"("x": 90)", 70.0}};
    for (const auto& c : cases) {
        Shown shown(Arm("1", "1",
                        R"({"name": "arm", "bones": ["upper", "lower"], "target": "target", "softness": 10})",
                        c.target, "30"));
        ASSERT_TRUE(shown.Loaded()) << c.target;
        shown.Pose();
        ExpectAt(shown.Bone("hand"), c.tip, 0.0, c.target);
    }
}

TEST_F(ExportedSkeletonTest, InheritModesUnderAParentOfUnevenOrReflectedScaleAreTheTools) {
    // The parent turned 30 degrees and scaled (2, sy), the child turned 20.
    // noRotationOrReflection: in the parent's place its rotation 30 with the scales |x axis| = 2 and |det| / 2 =
    // |2 sy| / 2 = 1.5; the child turns by 20 - 30. Its x axis: R(30) diag(2, 1.5) (cos -10, sin -10) = R(30)
    // (1.9696, -0.2605): length 1.9868, direction 30 + atan2(-0.2605, 1.9696) = 30 - 7.5334 = 22.4666.
    // noScale, noScaleOrReflection: the parent's matrix applied to the child's direction 20: diag(2, sy) (cos 20,
    // sin 20) = (1.8794, 0.3420 sy) turned by 30: for sy = -1.5, 30 + atan2(-0.5130, 1.8794) = 14.7315; for sy = 1.5,
    // 30 + 15.2685 = 45.2685; unit length.
    // The y axis: noRotationOrReflection's is R(30) diag(2, 1.5) (-sin -10, cos -10) = R(30) (0.3473, 1.4772),
    // direction 30 + 76.7699 = 106.7699. noScale's and noScaleOrReflection's lies a quarter turn on from the x axis,
    // except noScale's under a reflecting parent (det = 2 sy below 0), which is turned over, a quarter turn back:
    // 14.7315 - 90 = -75.2685, where noScaleOrReflection's is 104.7315. The world angle about y is the y axis's
    // direction less the quarter turn at which it lies in the setup pose.
    const struct {
        const char* mode;
        const char* parentScaleY;
        double angle, scale, angleY;
    } cases[] = {
        {"noRotationOrReflection", "-1.5", 22.4666, 1.9868, 106.7699},
        {"noRotationOrReflection", "1.5", 22.4666, 1.9868, 106.7699},
        {"noScale", "-1.5", 14.7315, 1.0, -75.2685},
        {"noScale", "1.5", 45.2685, 1.0, 135.2685},
        {"noScaleOrReflection", "-1.5", 14.7315, 1.0, 104.7315},
        {"noScaleOrReflection", "1.5", 45.2685, 1.0, 135.2685},
    };
    for (const auto& c : cases) {
        const std::string what = std::string(c.mode) + " under y scale " + c.parentScaleY;
        Shown shown(R"({"bones": [{"name": "root"},
            {"name": "parent", "parent": "root", "rotation": 30, "scaleX": 2, "scaleY": )" +
                    std::string(c.parentScaleY) + R"(},
            {"name": "child", "parent": "parent", "rotation": 20, "transform": ")" + c.mode + R"("}]})");
        ASSERT_TRUE(shown.Loaded()) << what;
        shown.Pose();
        const BoneState child = shown.Bone("child");
        EXPECT_NEAR(child.worldAngleX, -c.angle, 1e-3) << what;
        EXPECT_NEAR(child.worldScaleX, c.scale, 1e-4) << what;
        EXPECT_NEAR(std::remainder(child.worldAngleY - (-c.angleY - 90.0), 360.0), 0.0, 1e-3) << what;
    }
}

TEST_F(ExportedSkeletonTest, ATransformConstraintsOffsetsTurnAndMoveAsInTheTool) {
    // The follower takes the source's turn of 60 degrees plus the offset 30, 90, and the source's point (10, 0):
    // 10 (cos 60, sin 60) = (5, 8.6603).
    Shown shown(R"({"bones": [{"name": "root"}, {"name": "source", "parent": "root", "rotation": 60},
        {"name": "follower", "parent": "root", "x": 40}],
      "transform": [{"name": "copy", "bones": ["follower"], "target": "source", "rotation": 30, "x": 10,
                     "scaleMix": 0, "shearMix": 0}]})");
    ASSERT_TRUE(shown.Loaded());
    shown.Pose();
    const BoneState follower = shown.Bone("follower");
    ExpectAt(follower, 5.0, 8.6603, "follower");
    EXPECT_NEAR(follower.worldAngleX, -90.0, 1e-3);
}

// A path through the points along straight pieces: each curve's handles a third of the way along it, so lengths
// and places along it are exact.
std::string StraightPath(const std::vector<std::pair<double, double>>& points) {
    std::string vertices;
    auto add = [&](double x, double y) {
        vertices += (vertices.empty() ? "" : ", ") + std::to_string(x) + ", " + std::to_string(y);
    };
    for (size_t i = 0; i < points.size(); ++i) {
        const auto [x, y] = points[i];
        const auto [px, py] = points[i > 0 ? i - 1 : i];
        const auto [nx, ny] = points[i + 1 < points.size() ? i + 1 : i];
        add(x + (px - x) / 3.0, y + (py - y) / 3.0);
        add(x, y);
        add(x + (nx - x) / 3.0, y + (ny - y) / 3.0);
    }
    return R"({"type": "path", "vertexCount": )" + std::to_string(points.size() * 3) + R"(, "vertices": [)" +
           vertices + "]}";
}

TEST_F(ExportedSkeletonTest, APathConstraintMovesEachBoneFromItsOwnPoseAndChainsFromEachTip) {
    const auto skeleton = [](const std::string& bones, const std::string& path, const std::string& constraint) {
        return R"({"bones": [{"name": "root"}, )" + bones + R"(],
  "slots": [{"name": "path", "bone": "root", "attachment": "path"}],
  "path": [{"name": "follow", "bones": ["first", "second"], "target": "path", )" + constraint + R"(}],
  "skins": [{"name": "default", "attachments": {"path": {"path": )" + path + "}}}]}";
    };
    const struct {
        const char* what;
        std::string bones, path, constraint;
        double firstX, firstY, firstAngle, secondX, secondY, secondAngle;
    } cases[] = {
        // Mixes of 0.5 on a chain turned up (90 degrees), the second bone 10 along the first, along the path from
        // (20, 0) to (60, 0) with the places 0 and 10 along it. Each bone from where the pose put it: the first from
        // (0, 0) toward (20, 0) is (10, 0), from 90 toward 0 degrees is 45; the second from (0, 10) toward (30, 0) is
        // (15, 5), also turned to 45.
        {"mixed",
         R"({"name": "first", "parent": "root", "rotation": 90, "length": 10},
            {"name": "second", "parent": "first", "x": 10, "length": 10})",
         StraightPath({{20, 0}, {60, 0}}), R"("rotateMix": 0.5, "translateMix": 0.5)", 10.0, 0.0, 45.0, 15.0, 5.0,
         45.0},
        // The whole way with an offset of 45 degrees: at the places (20, 0) and (30, 0), along the path plus 45.
        {"turned by an offset",
         R"({"name": "first", "parent": "root", "rotation": 90, "length": 10},
            {"name": "second", "parent": "first", "x": 10, "length": 10})",
         StraightPath({{20, 0}, {60, 0}}), R"("rotation": 45)", 20.0, 0.0, 45.0, 30.0, 0.0, 45.0},
        // The chain mode on the path (0, 0) (10, 0) (10, 30), 40 long, bones 20 long: the places 0, 20 and 40 along
        // it are (0, 0), (10, 10) and (10, 30). The first bone points from (0, 0) to (10, 10), 45 degrees, its tip
        // at 20 (cos 45, sin 45) = (14.1421, 14.1421); the second starts there and points to (10, 30): (-4.1421,
        // 15.8579), atan2(15.8579, -4.1421) = 104.6388 degrees.
        {"chained",
         R"({"name": "first", "parent": "root", "length": 20},
            {"name": "second", "parent": "first", "x": 20, "length": 20})",
         StraightPath({{0, 0}, {10, 0}, {10, 30}}), R"("rotateMode": "chain")", 0.0, 0.0, 45.0, 14.1421, 14.1421,
         104.6388},
    };
    for (const auto& c : cases) {
        Shown shown(skeleton(c.bones, c.path, c.constraint));
        ASSERT_TRUE(shown.Loaded()) << c.what;
        shown.Pose();
        const BoneState first = shown.Bone("first"), second = shown.Bone("second");
        ExpectAt(first, c.firstX, c.firstY, std::string("first, ") + c.what);
        EXPECT_NEAR(first.worldAngleX, -c.firstAngle, 1e-3) << c.what;
        ExpectAt(second, c.secondX, c.secondY, std::string("second, ") + c.what);
        EXPECT_NEAR(second.worldAngleX, -c.secondAngle, 1e-3) << c.what;
    }
}

TEST_F(ExportedSkeletonTest, ASkinListingASkinBoneUnderAnotherPosesBoth) {
    // "outer" and "inner" (10 along it) both need a skin; the skin lists only "inner", which brings its parent.
    Shown shown(R"({"bones": [{"name": "root"},
        {"name": "outer", "parent": "root", "x": 10, "skin": true},
        {"name": "inner", "parent": "outer", "x": 10, "skin": true}],
      "skins": [{"name": "default", "attachments": {}}, {"name": "dressed", "bones": ["inner"], "attachments": {}}]})");
    ASSERT_TRUE(shown.Loaded());
    shown.Pose(kX, kY, "dressed");
    ExpectAt(shown.Bone("outer"), 10.0, 0.0, "outer");
    ExpectAt(shown.Bone("inner"), 20.0, 0.0, "inner");
}

}  // namespace exported_skeleton_pose_test
