/*
 * Checks the ring, pie, line and arc helpers by the built-in calls they make, not by pixels. Each
 * fixture wraps one helper in a function that starts a BuiltinRecorder for the drawing calls of
 * interest, runs the script and turns the recorded text into numbers or returns it as it is. The
 * tests then compare these with tables worked out by hand. The dashed line and the arc are run as
 * a caller instance, because they store their working values in its slots, where the tests read
 * them back.
 */
#include "game/hud/shape_drawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "core/testing/builtin_calls.h"
#include "core/testing/instance_world.h"
#include "game/game_variables.h"
#include "game/testing/builtin_recorder.h"
#include "game/testing/game_code_fixture.h"
#include "sprites/testing/written_sprites.h"

namespace shape_drawing_test {

using game_testing::Arguments;
using game_testing::BuiltinRecorder;
using kzl::Value;

// Colours keep red in the lowest byte, so 255 is pure red; the recorded calls show it as the plain
// number 255.
constexpr double kRed = 255;

// A ring vertex read back: its angle in degrees (0 to 360) and distance from the centre, and its texture corner.
struct RingVertex {
    // The corner is 0 on the inner edge and 1 on the outer; it serves as both texture coordinates
    // of the vertex.
    double angle, distance, corner;
};

// Runs the circular bar with a fixed centre, radius and start angle, so that only the percentage
// varies between cases.
class ShapeDrawing : public game_testing::GameCodeTest {
protected:
    static constexpr double kCentreX = 200, kCentreY = 150, kRadius = 100, kStart = 30;
    // The sprite's height is the ring's thickness: with radius 100 the edges lie at 96 and 104.
    static constexpr int kRingHeight = 8;

    // The ring's vertices, each checked to lie on the inner or the outer edge with its texture corner.
    std::vector<RingVertex> Ring(double percent) {
        BuiltinRecorder recorder({"draw_primitive_begin_texture", "draw_vertex_texture", "draw_primitive_end"});
        Run(kzl_Script_DrawHealthbarCircular, kCentreX, kCentreY, kRadius, kStart, percent, 0);
        std::vector<std::string> calls = recorder.Take();
        std::vector<RingVertex> vertices;
        // A percentage that draws nothing records no calls; returning here keeps front() and
        // back() off an empty vector.
        if (calls.empty()) return vertices;
        const double texture = core_testing::Call("sprite_get_texture", {0, 0}).v.real;
        // The 5 is the triangle strip kind, in which each vertex after the second adds a triangle
        // with the two before it.
        EXPECT_EQ(calls.front(), "draw_primitive_begin_texture(5, " + std::to_string(static_cast<int>(texture)) + ")");
        EXPECT_EQ(calls.back(), "draw_primitive_end()");
        // The first and last calls begin and end the primitive, so only those between them are
        // vertices.
        for (size_t k = 1; k + 1 < calls.size(); ++k) {
            const std::vector<double> v = Arguments(calls[k]);
            // Screen y grows downwards; taking it from the centre's y makes angles grow
            // counter-clockwise, as lengthdir_x and lengthdir_y count them.
            const double dx = v[0] - kCentreX, dy = kCentreY - v[1];
            double angle = std::atan2(dy, dx) * 180 / std::numbers::pi;
            // atan2 answers from -180 to 180, so the lower half of the ring is moved to between
            // 180 and 360.
            if (angle < 0) angle += 360;
            vertices.push_back({angle, std::hypot(dx, dy), v[2]});
            EXPECT_EQ(v[2], v[3]) << calls[k];
            // Corner 0 must lie at 100 - 4 = 96 and corner 1 at 100 + 4 = 104, which ties each
            // texture edge to its side of the ring.
            EXPECT_NEAR(vertices.back().distance, kRadius + kRingHeight * (v[2] - 0.5), 1e-3) << calls[k];
        }
        return vertices;
    }

    // A 32 x 8 ring texture.
    static datafile::SpriteInfo RingSprite() {
        datafile::SpriteInfo sprite = WrittenSprites::Sheet("spr_ring", 1);
        sprite.width = 32;
        sprite.height = kRingHeight;
        return sprite;
    }

    // The ring is sprite 0, the index that Ring passes to the script and to sprite_get_texture.
    WrittenSprites sprites{SpriteStrip{2, 2, {0xFFFFFFFFu}}, {RingSprite()}};
};

// Wraps an angle to below 360, as Ring reports it: the full turn from 30 ends at 390, which
// becomes 30.
double Degrees(double angle) { return std::fmod(angle + 360, 360); }

// With m slices, 150 × percent / 100 rounded up, there are m + 5 vertices: three to start, one per
// slice and two to end. For 10 percent m is 15, giving 20 vertices; the slices reach 36 degrees
// and the last pass adds 2.4 × 0.625 / 2 = 0.75. At 100 percent the sliver would pass the full
// turn and is cut to 360, and 250 is first lowered to 100.
TEST_F(ShapeDrawing, TheRingHasAVertexPerSliceAndEndsWithASliverCutBackToAFullTurn) {
    const struct {
        double percent;
        size_t vertices;
        double finalAngle;
    } cases[] = {
        {0.5, 6, 2.7},       {10, 20, 36.75},    {50, 80, 180 + 1.2 * 50 / 76}, {100, 155, 360},
        {0.0001, 6, 2.4},    {250, 155, 360},
    };
    for (const auto& c : cases) {
        const std::vector<RingVertex> ring = Ring(c.percent);
        // Stops the test on a wrong count, since the indices below are taken from the expected
        // size.
        ASSERT_EQ(ring.size(), c.vertices) << c.percent;
        // The two last vertices stand on the final angle, one on each edge.
        for (size_t k : {c.vertices - 2, c.vertices - 1}) {
            EXPECT_NEAR(ring[k].angle, Degrees(kStart + c.finalAngle), 1e-3) << c.percent << " vertex " << k;
        }
        // Opposite corners mean the strip closes with a straight edge across the whole thickness.
        EXPECT_NE(ring[c.vertices - 2].corner, ring[c.vertices - 1].corner) << c.percent;
    }
}

TEST_F(ShapeDrawing, TheRingStartsWithAFullQuadAndZigzagsASliceAtATime) {
    const std::vector<RingVertex> ring = Ring(0.5);
    // The first four vertices form the quad from 0 to 2.4 degrees. The last two add the sliver:
    // half a percent is split over two passes, leaving 0.25, and 2.4 × 0.25 / 2 = 0.3.
    const double angles[] = {0, 0, 2.4, 2.4, 2.7, 2.7};
    const double corners[] = {0, 1, 0, 1, 0, 1};
    for (size_t k = 0; k < ring.size(); ++k) {
        EXPECT_NEAR(ring[k].angle, kStart + angles[k], 1e-3) << k;
        EXPECT_EQ(ring[k].corner, corners[k]) << k;
    }
    const std::vector<RingVertex> longer = Ring(10);
    // Skips the three opening and two closing vertices. Vertex 3 stands one slice on, at 2.4
    // degrees, and vertex 17 at 36.
    for (size_t k = 3; k + 2 < longer.size(); ++k) {
        EXPECT_NEAR(longer[k].angle, kStart + 2.4 * static_cast<double>(k - 2), 1e-3) << k;
        EXPECT_EQ(longer[k].corner, static_cast<double>(k % 2)) << k;
    }
}

TEST_F(ShapeDrawing, TheRingDrawsInWhiteAndGivesTheCallersColourBack) {
    core_testing::Call("draw_set_colour", {kRed});
    {
        BuiltinRecorder recorder({"draw_set_colour", "draw_primitive_begin_texture"});
        Run(kzl_Script_DrawHealthbarCircular, kCentreX, kCentreY, kRadius, kStart, 40, 0);
        const std::vector<std::string> calls = recorder.Take();
        // The call between the two colour changes is the start of the strip, so white is set
        // before it and the old colour returns after it.
        ASSERT_EQ(calls.size(), 3u);
        EXPECT_EQ(calls[0], "draw_set_colour(16777215)");
        EXPECT_EQ(calls[2], "draw_set_colour(255)");
    }
    // Zero and -20 give slice counts below 1, and NaN fails the comparison with 1; the script
    // returns before it touches the colour, which the last check confirms.
    for (double percent : {0.0, -20.0, std::nan("")}) {
        EXPECT_TRUE(Ring(percent).empty()) << percent;
    }
    EXPECT_EQ(core_testing::Call("draw_get_colour").v.real, kRed);
}

// Runs the pie with a fixed sprite, place, start angle and colour; wedge count, maximum and value
// vary.
class PieDrawing : public game_testing::GameCodeTest {
protected:
    void SetUp() override {
        GameCodeTest::SetUp();
        // -4 is the engine's "noone", so the check for a doomed animal visits no instance unless a
        // test sets a player.
        Global(var::PlayerInst) = -4;
    }

    // The angles of the wedges drawn; each wedge is checked to be frame 0 of sprite 3 at (34, 44), unscaled, in the
    // colour, opaque.
    std::vector<double> Wedges(double wedges, double maximum, double value) {
        BuiltinRecorder recorder({"draw_sprite_ext"});
        Run(kzl_Script_DrawPie, 3, 10, 20, 5, kRed, wedges, maximum, value);
        std::vector<double> angles;
        for (const std::string& call : recorder.Take()) {
            const std::vector<double> v = Arguments(call);
            // The place is (10, 20) plus 24 each way. The angle v[6] is compared with itself here,
            // since the calling test checks the returned angles.
            EXPECT_EQ(v, (std::vector<double>{3, 0, 34, 44, 1, 1, v[6], kRed, 1})) << call;
            angles.push_back(v[6]);
        }
        return angles;
    }
    // Expected angles begin at 5, the start angle Wedges passes: Steps(4, 45) is 5, 50, 95, 140.
    static std::vector<double> Steps(int count, double step) {
        std::vector<double> angles;
        for (int k = 0; k < count; ++k) angles.push_back(5 + step * k);
        return angles;
    }

    InstanceWorld world{var::kSlotCount};
};

// With 36 wedges a step is 10 degrees, so 50 of 100 covers 180 degrees in 18 wedges. A value of 1
// gives 4 degrees, which rounds to no wedge and is raised to one. A wedge count of 0 is taken as
// 1, a single step of 360, and a value of 1000 stops at the full 36.
TEST_F(PieDrawing, WedgesFollowTheValueAndAnyPositiveValueDrawsOne) {
    const struct {
        double wedges, maximum, value;
        std::vector<double> angles;
    } cases[] = {
        {36, 100, 50, Steps(18, 10)}, {36, 100, 1, Steps(1, 10)},  {36, 100, 100, Steps(36, 10)},
        {36, 100, 0, {}},             {36, 100, -5, {}},           {8, 60, 30, Steps(4, 45)},
        {0, 100, 50, Steps(1, 360)},  {36, 100, 1000, Steps(36, 10)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Wedges(c.wedges, c.maximum, c.value), c.angles) << c.wedges << " " << c.maximum << " " << c.value;
    }
    EXPECT_TRUE(errors.All().empty());
}

TEST_F(PieDrawing, NothingIsDrawnWhileThePlayersAnimalIsDoomed) {
    CInstance* player = world.Create(world.AddObject());
    Global(var::PlayerInst) = player->id;
    kzl::Slot(player, var::_PlayerIsDoomed) = 1;
    EXPECT_TRUE(Wedges(36, 100, 50).empty());
    kzl::Slot(player, var::_PlayerIsDoomed) = 0;
    // The same arguments draw 18 wedges once the flag is cleared, so the flag alone held them
    // back.
    EXPECT_EQ(Wedges(36, 100, 50).size(), 18u);
}

// A helper drawn every frame must not end the game over a wrong argument: it draws nothing and raises no error.
TEST_F(PieDrawing, APieThatCannotBeDividedDrawsNothingAndRaisesNoError) {
    // The value passed is a positive 5, so the maximum or the step must stop the drawing. With 720
    // wedges the step is 0.5 degrees and rounds to 0.
    const struct {
        double wedges, maximum;
    } cases[] = {{36, 0}, {36, -10}, {36, std::nan("")}, {720, 100}, {1e9, 100}};
    for (const auto& c : cases) {
        EXPECT_TRUE(Wedges(c.wedges, c.maximum, 5).empty()) << c.wedges << " " << c.maximum;
    }
    EXPECT_TRUE(errors.All().empty());
    // The other side of that limit: 360 / 719 is just above 0.5 and rounds to 1, so a full pie
    // takes 360 wedges.
    EXPECT_EQ(Wedges(719, 100, 100).size(), 360u);
}

// Holds the caller instance whose slots receive the working values; the arc tests build on it too.
class LineDrawing : public game_testing::GameCodeTest {
protected:
    void SetUp() override {
        GameCodeTest::SetUp();
        caller = world.Create(world.AddObject());
    }

    // The points plotted, as (x, y) pairs.
    std::vector<std::vector<double>> Points(double x1, double y1, double x2, double y2, double dash) {
        BuiltinRecorder recorder({"draw_point"});
        Run(kzl_Script_DrawLineDashed, x1, y1, x2, y2, dash);
        std::vector<std::vector<double>> points;
        for (const std::string& call : recorder.Take()) points.push_back(Arguments(call));
        return points;
    }
    static std::vector<std::vector<double>> Row(std::vector<double> xs) {
        std::vector<std::vector<double>> points;
        for (double x : xs) points.push_back({x, 0});
        return points;
    }
    // Lines start at (0, 0) with a half length of 5, so each dash is 10 pixels long.
    std::vector<std::string> Dashes(double x2, double y2, double spacing) {
        BuiltinRecorder recorder({"draw_line_color"});
        RunAs(caller, kzl_Script_DrawDashedLine, 0, 0, x2, y2, spacing, 5, kRed);
        return recorder.Take();
    }
    double Caller(var::Slot slot) { return Value(kzl::Slot(caller, slot)).Real(); }

    InstanceWorld world{var::kSlotCount};
    CInstance* caller = nullptr;
};

// A dash of 2 plots two points and skips two, while one below 1 plots them all. A line of no
// length still plots its one point. Coordinates start at the middle of a pixel and round down:
// from (-2, 0) to (0, -1), y runs 0.5, 0, -0.5 and so falls in pixels 0, 0 and -1.
TEST_F(LineDrawing, PointsStepAlongTheLongerAxisInRunsAndGapsOfTheDash) {
    const struct {
        double x1, y1, x2, y2, dash;
        std::vector<std::vector<double>> points;
    } cases[] = {
        {0, 0, 10, 0, 0, Row({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10})},
        {0, 0, 10, 0, 2, Row({0, 1, 4, 5, 8, 9})},
        {0, 0, 10, 0, 0.5, Row({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10})},
        {10, 0, 0, 0, 3, Row({10, 9, 8, 4, 3, 2})},
        {4, 7, 4, 7, 2, {{4, 7}}},
        {0, 0, 3, 10, 0, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {1, 4}, {2, 5}, {2, 6}, {2, 7}, {2, 8}, {3, 9}, {3, 10}}},
        {-2, 0, 0, -1, 0, {{-2, 0}, {-1, 0}, {0, -1}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Points(c.x1, c.y1, c.x2, c.y2, c.dash), c.points)
            << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2 << " dash " << c.dash;
    }
}

TEST_F(LineDrawing, DashesAreCentredEverySpacingAndLeaveTheirWorkWithTheCaller) {
    EXPECT_EQ(Dashes(100, 0, 20), (std::vector<std::string>{
                                      "draw_line_color(-5, 0, 5, 0, 255, 255)",
                                      "draw_line_color(15, 0, 25, 0, 255, 255)",
                                      "draw_line_color(35, 0, 45, 0, 255, 255)",
                                      "draw_line_color(55, 0, 65, 0, 255, 255)",
                                      "draw_line_color(75, 0, 85, 0, 255, 255)",
                                  }));
    // Centres may go up to 100 - 5 = 95, so the last dash is at 80. j has already moved on to 100,
    // while the end points keep the last dash's 75 and 85.
    EXPECT_EQ(Caller(var::j), 100);
    EXPECT_EQ(Caller(var::xer1), 75);
    EXPECT_EQ(Caller(var::xer2), 85);
    // Straight down: y grows along the line.
    EXPECT_EQ(Dashes(0, 30, 20), (std::vector<std::string>{"draw_line_color(0, -5, 0, 5, 255, 255)",
                                                           "draw_line_color(0, 15, 0, 25, 255, 255)"}));
    EXPECT_EQ(Caller(var::yer2), 25);
}

// Ten million points, or a billion dashes, exceed the limit of a million marks; a spacing of 0,
// -20 or NaN fails the test for being positive.
TEST_F(LineDrawing, ALineTooLongOrASpacingThatNeverMovesDrawsNothingAndRaisesNoError) {
    EXPECT_TRUE(Points(0, 0, 1e7, 0, 0).empty());
    EXPECT_TRUE(Dashes(100, 0, 0).empty());
    EXPECT_TRUE(Dashes(100, 0, -20).empty());
    EXPECT_TRUE(Dashes(100, 0, std::nan("")).empty());
    EXPECT_TRUE(Dashes(1e9, 0, 1).empty());
    EXPECT_TRUE(errors.All().empty());
}

// Reuses the line fixture's caller, since the arc writes its angles and edge points to the
// instance it runs as.
class ArcDrawing : public LineDrawing {
protected:
    // A ring round (100, 100) from radius 10 to 15 in four slices of 90 degrees, from the top.
    std::vector<std::string> Arc(double count, double direction, double slices = 4) {
        BuiltinRecorder recorder({"draw_triangle_colour"});
        RunAs(caller, kzl_Script_DrawArcProgress, 100, 100, 10, 5, slices, count, 90, 360, direction, kRed);
        return recorder.Take();
    }
};

TEST_F(ArcDrawing, EachSliceIsTwoTrianglesFromThePreviousEdgeToTheNext) {
    // The count 2.9 is cut to 2 whole slices: from the top to the left, then on to the bottom. The
    // edges lie at radius 10 and 10 + 5 = 15.
    EXPECT_EQ(Arc(2.9, 1), (std::vector<std::string>{
                               "draw_triangle_colour(100, 90, 100, 85, 85, 100, 255, 255, 255, 0)",
                               "draw_triangle_colour(100, 90, 90, 100, 85, 100, 255, 255, 255, 0)",
                               "draw_triangle_colour(90, 100, 85, 100, 100, 115, 255, 255, 255, 0)",
                               "draw_triangle_colour(90, 100, 100, 110, 100, 115, 255, 255, 255, 0)",
                           }));
    // Two slices of 90 degrees from a start of 90 end at 270, or 1.5 pi in the radians the caller
    // holds.
    EXPECT_NEAR(Caller(var::i), 1.5 * std::numbers::pi, 1e-12);
    const double left[] = {Caller(var::cx), Caller(var::cy), Caller(var::dx), Caller(var::dy)};
    EXPECT_EQ(std::vector<double>(std::begin(left), std::end(left)), (std::vector<double>{100, 110, 100, 115}));
    // Clockwise from the top: the right-hand side.
    EXPECT_EQ(Arc(1, -1), (std::vector<std::string>{
                              "draw_triangle_colour(100, 90, 100, 85, 115, 100, 255, 255, 255, 0)",
                              "draw_triangle_colour(100, 90, 110, 100, 115, 100, 255, 255, 255, 0)",
                          }));
}

TEST_F(ArcDrawing, NoSliceDrawsNothingButStillSetsTheAngles) {
    // The -1 marks show that both slots are written even when the count is 0: 360 / 8 is 45
    // degrees, pi / 4, and the start of 90 is pi / 2.
    kzl::Slot(caller, var::anglechange) = -1;
    kzl::Slot(caller, var::i) = -1;
    EXPECT_TRUE(Arc(0, 1, 8).empty());
    EXPECT_NEAR(Caller(var::anglechange), std::numbers::pi / 4, 1e-12);
    EXPECT_NEAR(Caller(var::i), std::numbers::pi / 2, 1e-12);
    // A negative count passes the limit check, but the loop never begins.
    EXPECT_TRUE(Arc(-3, 1).empty());
    EXPECT_TRUE(errors.All().empty());
    // No slice count, or slices beyond counting: nothing drawn, and the game goes on.
    EXPECT_TRUE(Arc(2, 1, 0).empty());
    EXPECT_TRUE(Arc(1e9, 1).empty());
    EXPECT_TRUE(errors.All().empty());
}

}  // namespace shape_drawing_test
