// Paths: the computed polyline and its lengths, position lookups, settings and transforms, and the path table.
#include "motion/path.h"

#include <gtest/gtest.h>

#include "core/testing/raised_errors.h"
#include "motion/path_table.h"

namespace path_test {

// SetClosed comes first because a new path starts out closed, which would add a return leg to the
// length. The kind stays at the default 0, so smooth cases call SetKind(1) on the result.
CPath Straight(std::vector<PathPoint> points, bool closed) {
    CPath path;
    path.SetClosed(closed);
    for (const PathPoint& p : points) path.AddPoint(p.x, p.y, p.speed);
    return path;
}

TEST(Path, LengthsAndPositions) {
    struct Case {
        const char* what;
        int32_t kind;
        bool closed;
        std::vector<PathPoint> points;
        float length, t, x, y;
    };
    // Worked through for the closed case: out and back is 200 long, 0.75 of it is 150, so the
    // lookup is 50 into the way back from x 100 and lands on x 50.
    const Case cases[] = {
        {"open straight", 0, false, {{0, 0, 100}, {100, 0, 100}}, 100, 0.25f, 25, 0},
        {"closed straight runs back", 0, true, {{0, 0, 100}, {100, 0, 100}}, 200, 0.75f, 50, 0},
        {"past the end is the last point", 0, false, {{0, 0, 100}, {100, 0, 100}}, 100, 3.0f, 100, 0},
        {"open smooth of two points is straight", 1, false, {{0, 0, 100}, {100, 0, 100}}, 100, 0.5f, 50, 0},
        {"one smooth point: length 0, the point", 1, false, {{7, 9, 100}}, 0, 0.5f, 7, 9},
        {"coinciding points answer the first", 0, false, {{3, 4, 100}, {3, 4, 100}, {3, 4, 100}}, 0, 0.6f, 3, 4},
        {"no points answer the origin", 0, false, {}, 0, 0.5f, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CPath path = Straight(c.points, c.closed);
        path.SetKind(c.kind);
        EXPECT_EQ(path.GetLength(), c.length);
        const PathPoint at = path.GetPosition(c.t);
        EXPECT_EQ(at.x, c.x);
        EXPECT_EQ(at.y, c.y);
    }
}

TEST(Path, SmoothClosedSquareAvoidsCornersAndMidpoints) {
    CPath path = Straight({{0, 0, 100}, {100, 0, 100}, {100, 100, 100}, {0, 100, 100}}, true);
    path.SetKind(1);
    ASSERT_GT(path.ComputedCount(), 8);
    for (int32_t i = 0; i <= 64; ++i) {
        const PathPoint p = path.GetPosition(static_cast<float>(i) / 64.0f);
        // A corner has both coordinates at 0 or 100; a point on an edge between corners has just
        // one there and passes.
        EXPECT_FALSE((p.x == 0 || p.x == 100) && (p.y == 0 || p.y == 100)) << "corner at " << i;
    }
    EXPECT_GT(path.GetLength(), 0.0f);
    EXPECT_LT(path.GetLength(), 400.0f);  // the corners are cut
}

TEST(Path, SmoothClosedPathWithoutArcPointsIsEmpty) {
    CPath path = Straight({{0, 0, 100}, {100, 0, 100}, {100, 100, 100}}, true);
    // With precision 0 a closed smooth path gets no computed points at all, so its length is 0
    // although three control points are present.
    path.SetPrecision(0);
    path.SetKind(1);
    EXPECT_EQ(path.ComputedCount(), 0);
    EXPECT_EQ(path.GetLength(), 0.0f);
}

TEST(Path, TimeIsLengthOverMeanSpeed) {
    CPath path = Straight({{0, 0, 50}, {30, 40, 150}}, false);
    EXPECT_EQ(path.GetLength(), 50.0f);
    // The step (30, 40) is 50 long and the mean speed is (50 + 150) / 2 = 100. A time equal to the
    // length means that speed 100 covers one unit of length per unit of time.
    EXPECT_EQ(path.GetTime(), 50.0f);
    EXPECT_EQ(path.GetPosition(0.5f).speed, 100.0f);
}

TEST(Path, SettingsAreClampedAsStored) {
    CPath path;
    EXPECT_EQ(path.GetKind(), 0);
    EXPECT_TRUE(path.GetClosed());
    EXPECT_EQ(path.GetPrecision(), 4);
    path.SetPrecision(12);
    EXPECT_EQ(path.GetPrecision(), 8);
    path.SetPrecision(-3);
    EXPECT_EQ(path.GetPrecision(), 0);
    // A kind out of range reads back as 0, not as the nearest valid kind: 5 does not become 1 the
    // way a precision of 12 becomes 8.
    path.SetKind(5);
    EXPECT_EQ(path.GetKind(), 0);
    path.SetKind(-1);
    EXPECT_EQ(path.GetKind(), 0);
    path.SetKind(1);
    EXPECT_EQ(path.GetKind(), 1);
}

TEST(Path, PointEditsIgnoreIndicesOutOfRange) {
    CPath path = Straight({{0, 0, 100}, {10, 0, 100}}, false);
    path.InsertPoint(3, 99, 99, 100);  // one past the count: nothing
    EXPECT_EQ(path.GetNumber(), 2);
    path.InsertPoint(2, 20, 0, 100);  // the count: appends
    path.InsertPoint(-1, 5, 5, 100);
    path.ChangePoint(7, 1, 1, 1);
    path.DeletePoint(-2);
    ASSERT_EQ(path.GetNumber(), 3);
    PathPoint p;
    ASSERT_TRUE(path.GetPoint(2, p));
    EXPECT_EQ(p.x, 20.0f);
    EXPECT_FALSE(path.GetPoint(3, p));
    // 10 + 10: the length follows the insertion without a separate call to recompute it.
    EXPECT_EQ(path.GetLength(), 20.0f);
    // Source and destination are the same path, so the number of points to copy must be fixed
    // before the first is added; a loop that reads the growing count would not end.
    path.Append(path);
    EXPECT_EQ(path.GetNumber(), 6);
    path.Clear();
    EXPECT_EQ(path.GetNumber(), 0);
    EXPECT_EQ(path.GetLength(), 0.0f);
}

TEST(Path, TransformsWorkAboutTheCentreOfThePoints) {
    struct Case {
        const char* what;
        void (*transform)(CPath&);
        PathPoint first, second;
    };
    // The centre is (5, 0). Rotating (0, 0) by 90 turns its offset (-5, 0) into (0, 5),
    // counterclockwise on a screen where y grows downwards; rescaling by 2 takes the offset to
    // -10, hence x -5.
    const Case cases[] = {
        {"rotate 90", [](CPath& p) { p.Rotate(90); }, {5, 5, 100}, {5, -5, 100}},
        {"rescale", [](CPath& p) { p.Rescale(2, 3); }, {-5, 0, 100}, {15, 0, 100}},
        {"mirror", [](CPath& p) { p.Mirror(); }, {10, 0, 100}, {0, 0, 100}},
        {"flip", [](CPath& p) { p.Flip(); }, {0, 0, 100}, {10, 0, 100}},
        {"shift", [](CPath& p) { p.Shift(1, 2); }, {1, 2, 100}, {11, 2, 100}},
        {"reverse", [](CPath& p) { p.Reverse(); }, {10, 0, 100}, {0, 0, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CPath path = Straight({{0, 0, 100}, {10, 0, 100}}, false);
        c.transform(path);
        PathPoint a, b;
        ASSERT_TRUE(path.GetPoint(0, a));
        ASSERT_TRUE(path.GetPoint(1, b));
        // Compared exactly, so Rotate(90) may not leave a rounding remainder.
        EXPECT_EQ(a.x, c.first.x);
        EXPECT_EQ(a.y, c.first.y);
        EXPECT_EQ(b.x, c.second.x);
        EXPECT_EQ(b.y, c.second.y);
    }
}

// The table is shared by the whole process. Emptying it on both sides of a test makes indices
// start at 0 and leaves no paths behind for other tests.
class PathTable : public testing::Test {
protected:
    void SetUp() override { Path_FreeAll(); }
    void TearDown() override { Path_FreeAll(); }
};

TEST_F(PathTable, NewPathsAreNamedByIndexAndDeletedSlotsStayEmpty) {
    EXPECT_EQ(Path_Add(), 0);
    EXPECT_EQ(Path_Add(), 1);
    EXPECT_STREQ(Path_GetName(0), "__newpath0");
    EXPECT_STREQ(Path_GetName(1), "__newpath1");
    EXPECT_EQ(Path_Find("__newpath1"), 1);
    Path_Delete(0);
    EXPECT_FALSE(Path_Exists(0));
    EXPECT_STREQ(Path_GetName(0), "<undefined>");
    EXPECT_EQ(Path_Count(), 2);
    EXPECT_EQ(Path_CountUsed(), 1);
    EXPECT_EQ(Path_Find("__newpath0"), -1);
    EXPECT_EQ(Path_Get(-1), nullptr);
    EXPECT_EQ(Path_Get(2), nullptr);
}

TEST_F(PathTable, DuplicateAndAssignCopyPointsAndSettings) {
    const int32_t source = Path_Add();
    Path_Get(source)->AddPoint(0, 0, 100);
    Path_Get(source)->AddPoint(0, 40, 100);
    // Lets the length of the copy tell whether the setting came along: a closed copy would measure
    // 80, there and back, instead of 40.
    Path_Get(source)->SetClosed(false);
    const int32_t copy = Path_Duplicate(source);
    ASSERT_EQ(copy, 1);
    EXPECT_STREQ(Path_GetName(copy), "__newpath1");
    EXPECT_EQ(Path_Get(copy)->GetLength(), 40.0f);
    EXPECT_EQ(Path_Duplicate(9), -1);

    Path_Delete(copy);
    EXPECT_TRUE(Path_Assign(copy, source));  // an empty slot gets a new path
    EXPECT_EQ(Path_Get(copy)->GetLength(), 40.0f);
    // Slot 5 lies beyond the two slots, and assigning does not grow the table.
    EXPECT_FALSE(Path_Assign(5, source));
    EXPECT_FALSE(Path_Assign(copy, 5));
    RaisedErrors errors;
    EXPECT_FALSE(Path_Assign(source, source));
    EXPECT_NE(errors.LastReport().find("ERROR: Can not assign a path to itself!"), std::string::npos);
}

}  // namespace path_test
