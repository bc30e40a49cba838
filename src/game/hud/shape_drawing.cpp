#include "game/hud/shape_drawing.h"

#include <cstdint>
#include <numbers>

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_constants.h"
#include "game/game_variables.h"
#include "game/utility/with_each.h"

using kzl::Argument;
using kzl::Return;
using kzl::Value;

namespace {

constexpr int kTriangleStrip = 5;

// The ring: 150 slices of 2.4 degrees make the full circle.
constexpr int kRingSlices = 150;
constexpr double kSliceDegrees = 2.4;

// The pie's centre lies this far right of and below the position given.
constexpr int kPieCentre = 24;
constexpr double kMostWedges = 2147000000;

// The points of a dashed line are stepped in fixed point with 12 fraction bits, each end at the middle of its pixel.
constexpr int kFractionBits = 12;
constexpr uint64_t kHalfPixel = 0x800;

// More points, dashes or slices than this in one call come only from a wrong argument, and drawing them would hold
// the frame for good. A drawing helper runs every frame, so a wrong argument draws nothing rather than ending the game.
constexpr double kMostMarks = 1000000;

bool TooMany(const Value& count) { return count.Real() > kMostMarks; }

// A coordinate in fixed point: its whole part shifted up, plus a half (the shift wraps as 64-bit integers do).
int64_t FixedPoint(const Value& c) {
    return static_cast<int64_t>((static_cast<uint64_t>(c.Int64()) << kFractionBits) | kHalfPixel);
}

// How far one fixed-point coordinate lies from another.
double FixedSpan(int64_t from, int64_t to) {
    return static_cast<double>(static_cast<int64_t>(static_cast<uint64_t>(to) - static_cast<uint64_t>(from)));
}

// The pixel a fixed-point coordinate falls in.
double Pixel(double fixed) { return static_cast<double>(Value(fixed).Int64() >> kFractionBits); }

}  // namespace

// One textured strip: a full quad from the start angle, then a zigzag in which each vertex lies a slice further on,
// alternately on the outer and the inner edge, ending with both edges at the final angle. The last pass adds a
// sliver for the part of the percentage the whole slices left over, cut back to a full turn. A percentage above 100
// fills the ring once (the strip never has more than 155 vertices).
TaggedValue& kzl_Script_DrawHealthbarCircular(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                              TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_DrawHealthbarCircular");
    Return(result, 0);
    const Value x = Argument(argc, args, 0);
    const Value y = Argument(argc, args, 1);
    const Value radius = Argument(argc, args, 2);
    const Value start = Argument(argc, args, 3);
    const Value percent = fn::min(s, Argument(argc, args, 4), 100);
    const Value sprite = Argument(argc, args, 5);
    const Value texture = fn::sprite_get_texture(s, sprite, 0);
    const Value h = fn::sprite_get_height(s, sprite);
    const Value m = fn::ceil(s, Value(kRingSlices) * percent / 100);
    if (!(m.Real() >= 1)) return result;
    const Value colour = fn::draw_get_colour(s);
    fn::draw_set_colour(s, kWhite);
    Value angle = start;
    Value v = 0;
    Value done = 0;
    Value k = 0;
    const auto vertex = [&](const Value& a) {
        const Value r = radius - h / 2 + h * v;
        fn::draw_vertex_texture(s, x + fn::lengthdir_x(s, r, a), y + fn::lengthdir_y(s, r, a), v, v);
        v = 1 - v;
    };
    fn::draw_primitive_begin_texture(s, kTriangleStrip, texture);
    vertex(angle);
    vertex(angle);
    vertex(angle + kSliceDegrees);
    const Value n = m + 1;
    const Value share = percent / n;
    for (Value pass = 0; pass < n; pass += 1) {
        k += 1;
        if (k == n) {
            angle += Value(kSliceDegrees) * (percent - done) / 2;
            if (angle > start + 360) angle = start + 360;
            vertex(angle);
            vertex(angle);
        } else {
            angle += kSliceDegrees;
            vertex(angle);
        }
        done += share;
    }
    fn::draw_primitive_end(s);
    fn::draw_set_colour(s, Value::Int64(colour.Int64()));
    return result;
}

// Any positive value draws at least one wedge. A maximum that is not positive, or wedges so many that a step rounds
// to nothing, cannot be drawn and draws nothing; a value above the maximum fills the circle once.
TaggedValue& kzl_Script_DrawPie(CInstance* self, CInstance* other, TaggedValue& result, int argc, TaggedValue** args) {
    static constexpr const char* kName = "kzl_Script_DrawPie";
    kzl::Scope s(self, other, kName);
    Return(result, 0);
    const Value sprite = Argument(argc, args, 0);
    const Value x = Argument(argc, args, 1);
    const Value y = Argument(argc, args, 2);
    Value angle = Argument(argc, args, 3);
    const Value colour = Argument(argc, args, 4);
    const Value wedges = Argument(argc, args, 5);
    const Value maximum = Argument(argc, args, 6);
    const Value value = Argument(argc, args, 7);
    const Value step = fn::round(s, Value(360) / fn::clamp(s, wedges, 1, kMostWedges));
    bool doomed = false;
    WithEach(s, Value(s.Global(var::PlayerInst)), kName, [&](kzl::Scope& p) {
        if (Value(p.Self(var::_PlayerIsDoomed))) doomed = true;
    });
    if (doomed || !(value > 0)) return result;
    if (!(maximum.Real() > 0) || !(step.Real() >= 1)) return result;
    const Value degrees = fn::round(s, Value(360) * value / maximum);
    const Value count = fn::clamp(s, fn::round(s, degrees / step), 1, fn::round(s, Value(360) / step));
    for (Value wedge = 0; wedge < count; wedge += 1) {
        fn::draw_sprite_ext(s, sprite, 0, x + kPieCentre, y + kPieCentre, 1, 1, angle, colour, 1);
        angle += step;
    }
    return result;
}

// Steps along the longer axis, the end point included; the other axis advances by its share of a step.
TaggedValue& kzl_Script_DrawLineDashed(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                       TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_DrawLineDashed");
    Return(result, 0);
    const Value x1 = Argument(argc, args, 0);
    const Value y1 = Argument(argc, args, 1);
    const Value x2 = Argument(argc, args, 2);
    const Value y2 = Argument(argc, args, 3);
    const Value dash = Argument(argc, args, 4);
    const Value across = fn::abs(s, x2 - x1);
    const Value down = fn::abs(s, y2 - y1);
    const Value steps = across > down ? across : down;
    if (TooMany(steps)) return result;
    const int64_t fromX = FixedPoint(x1), fromY = FixedPoint(y1);
    double px = static_cast<double>(fromX), py = static_cast<double>(fromY);
    double stepX = 0, stepY = 0;
    if (steps != 0) {
        stepX = FixedSpan(fromX, FixedPoint(x2)) / steps.Real();
        stepY = FixedSpan(fromY, FixedPoint(y2)) / steps.Real();
    }
    const bool solid = dash < 1;
    Value c = 0;
    for (Value i = 0; i <= steps; i += 1) {
        if (solid || c < dash) fn::draw_point(s, Pixel(px), Pixel(py));
        if (!solid) c = (c + 1) % (dash * 2);
        px += stepX;
        py += stepY;
    }
    return result;
}

// Each slice is two flat triangles between the previous edge of the ring and the next. A slice count of 0 has no
// angle and draws nothing.
TaggedValue& kzl_Script_DrawArcProgress(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                        TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_DrawArcProgress");
    Return(result, 0);
    const Value x = Argument(argc, args, 0);
    const Value y = Argument(argc, args, 1);
    const Value inner = Argument(argc, args, 2);
    const Value thickness = Argument(argc, args, 3);
    const Value slices = Argument(argc, args, 4);
    const Value count = Value::Int64(Argument(argc, args, 5).Int64());
    const Value start = Argument(argc, args, 6);
    const Value sweep = Argument(argc, args, 7);
    const Value direction = Argument(argc, args, 8);
    const Value colour = Argument(argc, args, 9);
    if (slices.Real() == 0 || TooMany(count)) return result;
    const Value outer = inner + thickness;
    s.Self(var::anglechange) = sweep / slices * std::numbers::pi / 180;
    s.Self(var::i) = start * std::numbers::pi / 180;
    Value angle = s.Self(var::i);
    Value innerX = x + fn::cos(s, angle) * inner, innerY = y - fn::sin(s, angle) * inner;
    Value outerX = x + fn::cos(s, angle) * outer, outerY = y - fn::sin(s, angle) * outer;
    for (Value slice = 0; slice < count; slice += 1) {
        s.Self(var::i) = Value(s.Self(var::i)) + direction * s.Self(var::anglechange);
        angle = s.Self(var::i);
        s.Self(var::cx) = x + fn::cos(s, angle) * inner;
        s.Self(var::cy) = y - fn::sin(s, angle) * inner;
        s.Self(var::dx) = x + fn::cos(s, angle) * outer;
        s.Self(var::dy) = y - fn::sin(s, angle) * outer;
        const Value cx = s.Self(var::cx), cy = s.Self(var::cy), dx = s.Self(var::dx), dy = s.Self(var::dy);
        fn::draw_triangle_colour(s, innerX, innerY, outerX, outerY, dx, dy, colour, colour, colour, false);
        fn::draw_triangle_colour(s, innerX, innerY, cx, cy, dx, dy, colour, colour, colour, false);
        innerX = cx;
        innerY = cy;
        outerX = dx;
        outerY = dy;
    }
    return result;
}

// Dashes are centred at 0, spacing, 2 × spacing, ... from the start, the first reaching half behind it, and none
// ends beyond the end point. A spacing that is not positive would never get along the line and draws nothing.
TaggedValue& kzl_Script_DrawDashedLine(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                       TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_DrawDashedLine");
    Return(result, 0);
    const Value x1 = Argument(argc, args, 0);
    const Value y1 = Argument(argc, args, 1);
    const Value x2 = Argument(argc, args, 2);
    const Value y2 = Argument(argc, args, 3);
    const Value spacing = Argument(argc, args, 4);
    const Value half = Argument(argc, args, 5);
    const Value colour = Argument(argc, args, 6);
    const Value length = fn::point_distance(s, x1, y1, x2, y2) - half;
    const Value direction = fn::point_direction(s, x1, y1, x2, y2);
    if (!(spacing.Real() > 0) || TooMany(length / spacing)) return result;
    s.Self(var::j) = 0;
    while (Value(s.Self(var::j)) <= length) {
        const Value j = s.Self(var::j);
        s.Self(var::xer1) = fn::lengthdir_x(s, j - half, direction);
        s.Self(var::yer1) = fn::lengthdir_y(s, j - half, direction);
        s.Self(var::xer2) = fn::lengthdir_x(s, j + half, direction);
        s.Self(var::yer2) = fn::lengthdir_y(s, j + half, direction);
        fn::draw_line_color(s, x1 + s.Self(var::xer1), y1 + s.Self(var::yer1), x1 + s.Self(var::xer2),
                            y1 + s.Self(var::yer2), colour, colour);
        s.Self(var::j) = j + spacing;
    }
    return result;
}
