/*
 * Runs on-screen sticks that a finger or the mouse can push, and keeps each one as a row of a
 * single global array. Init fills a row and has to come before any other use of it. The step then
 * clears the one-step flags, lets a new press take the stick and turns the holder's position into
 * axes, which the getters return and the draw shows. Positions are in GUI coordinates and become
 * room coordinates only for drawing. The axes may be mapped onto a square, while the deviation
 * beside them stays circular.
 */
#include "game/widgets/virtual_joystick.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_constants.h"
#include "game/game_variables.h"
#include "game/utility/view_geometry.h"

using kzl::Argument;
using kzl::Return;
using kzl::Value;

namespace {

// The columns of a stick's row (9 is written by nothing).
constexpr int kColXAxis = 0;
constexpr int kColYAxis = 1;
// In GUI pixels; it is both the area that can be grabbed and the distance of a full push.
constexpr int kColRadius = 2;
constexpr int kColX = 3;
// The centre, in the same GUI coordinates as the device positions it is compared with.
constexpr int kColY = 4;
constexpr int kColActive = 5;
constexpr int kColHeld = 6;
constexpr int kColDevice = 7;
// In radians; only the getter turns it into degrees.
constexpr int kColDirection = 8;
constexpr int kColSquare = 10;
// The push as a fraction of the radius before any square mapping. The knob and the deviation
// getter use it, so they stay circular whatever the gate.
constexpr int kColDeviationX = 11;
constexpr int kColDeviationY = 12;
// Both sprite columns hold a sprite index, or kNoone for a plain circle.
constexpr int kBackSpriteColumn = 13;
constexpr int kFrontSpriteColumn = 14;
// This flag and the next last from the step that raises them until the following step starts.
constexpr int kColPressed = 15;
constexpr int kColReleased = 16;

// Outside 0 to kLastStickDevice, so it cannot be mistaken for a real device.
constexpr int kNoStickDevice = -1;
constexpr int kLastStickDevice = 4;  // devices 0 to 4 grab
constexpr int kLeftButton = 1;
constexpr int kRightButton = 2;

// The sector bounds of the square gate: pi/4, 3pi/4, 5pi/4 and 7pi/4 as the game writes them.
constexpr double kEighth = 0.785398163397448;
constexpr double kThreeEighths = 2.35619449019234;
constexpr double kFiveEighths = 3.92699081698724;
constexpr double kSevenEighths = 5.49778714378214;

// Applies to the plain circles only; sprites are drawn at alpha 1.
constexpr double kStickAlpha = 0.4;
constexpr int kKnobIdleColour = 0xC0C0C0;
constexpr int kKnobHeldColour = 0x808080;
constexpr double kKnobShare = 0.3333;  // of the radius
// The marker square: its corner in view coordinates, each moved by the knob's offset times itself, and its side.
constexpr int kMarkerX = 262;
constexpr int kMarkerY = 300;
constexpr int kMarkerSide = 10;

// Cell [stick, column]: the stick number truncated toward zero.
int32_t Cell(const Value& stick, int column) {
    // Rows and columns share one flat index: stick 2, column 5 is 2 * ARRAY_INDEX_STRIDE + 5.
    return static_cast<int32_t>(stick.Int64() * ARRAY_INDEX_STRIDE + column);
}

Value Get(kzl::Scope& s, const Value& stick, int column) {
    return kzl::Element(s.Global(var::VJArr), Cell(stick, column));
}

// Writes straight into the global array, so a Get later in the same step already sees the new
// value.
void Set(kzl::Scope& s, const Value& stick, int column, const Value& v) {
    s.Global(var::VJArr).SetElement(Cell(stick, column), v);
}

// Not held: no axes, no deviation, no device. The direction stays.
void LetGo(kzl::Scope& s, const Value& stick) {
    // The pressed and released flags are left alone, since a release raises its own flag and a
    // switched-off stick raises none.
    Set(s, stick, kColXAxis, 0);
    Set(s, stick, kColYAxis, 0);
    Set(s, stick, kColHeld, 0);
    Set(s, stick, kColDevice, kNoStickDevice);
    Set(s, stick, kColDeviationX, 0);
    Set(s, stick, kColDeviationY, 0);
}

// The check is passed in, so presses and releases follow the same rule: the left or the right
// button will do.
bool EitherButton(kzl::Scope& s, const kzl::Builtin& check, const Value& device) {
    return static_cast<bool>(check(s, device, kLeftButton)) || static_cast<bool>(check(s, device, kRightButton));
}

// The lowest device whose button went down inside the circle takes the stick, held or not.
void Grab(kzl::Scope& s, const Value& stick) {
    for (int d = 0; d <= kLastStickDevice; ++d) {
        // The distance must be strictly less than the radius: a press exactly on the rim does not
        // count, and a stick of radius 0 can never be grabbed.
        if (EitherButton(s, fn::device_mouse_check_button_pressed, d) &&
            fn::point_distance(s, Get(s, stick, kColX), Get(s, stick, kColY), fn::device_mouse_x_to_gui(s, d),
                               fn::device_mouse_y_to_gui(s, d)) < Get(s, stick, kColRadius)) {
            Set(s, stick, kColHeld, 1);
            // Overwrites an earlier holder, so a second finger pressed inside the circle takes
            // over and the first is no longer followed.
            Set(s, stick, kColDevice, d);
            Set(s, stick, kColPressed, 1);
            break;
        }
    }
}

// The axes put on the square of half-side the circular deflection: a full diagonal push reads (1, -1), not
// (0.7071, -0.7071). The sectors are tested in order, a later one replacing an earlier on their shared bounds.
void MapOntoSquare(kzl::Scope& s, const Value& stick) {
    // Radians from 0 up to a full turn, growing anticlockwise from the right, as Follow has just
    // stored them.
    const Value theta = Get(s, stick, kColDirection);
    Value xa = 0;
    Value ya = 0;
    // The right-hand sector spans the jump from a full turn back to 0, hence "or" where the other
    // three use "and".
    if (theta <= kEighth || theta >= kSevenEighths) {
        xa = 1;
        // Negated because the angle grows upward but the y axis downward: at 30 degrees the
        // tangent is 0.577 and ya is -0.577.
        ya = Value(0) - fn::tan(s, theta);
    }
    if (theta >= kEighth && theta <= kThreeEighths) {
        // From 45 to 135 degrees the tangent is at least 1 in size, so the division is sound, and
        // xa shrinks to about 0 straight up.
        xa = Value(1) / fn::tan(s, theta);
        ya = -1;
    }
    if (theta >= kThreeEighths && theta <= kFiveEighths) {
        xa = -1;
        // No sign change on this side: at 150 degrees the tangent is already -0.577, which is up.
        ya = fn::tan(s, theta);
    }
    if (theta >= kFiveEighths && theta <= kSevenEighths) {
        // At 240 degrees the tangent is 1.732, so xa is -0.577, to the left, with ya at 1, down.
        xa = Value(-1) / fn::tan(s, theta);
        ya = 1;
    }
    // The length of the circular push, 0 to 1, scales the point on the square's edge. Half a push
    // at 45 degrees gives (0.5, -0.5).
    const Value m = fn::point_distance(s, 0, 0, Get(s, stick, kColDeviationX), Get(s, stick, kColDeviationY));
    Set(s, stick, kColXAxis, xa * m);
    Set(s, stick, kColYAxis, ya * m);
}

// The holder's offset from the centre, clamped to the radius, as axes growing right and down; then its release.
void Follow(kzl::Scope& s, const Value& stick) {
    // Valid only while the stick is held, because Grab sets the held flag and the device together.
    const Value device = Get(s, stick, kColDevice);
    const Value px = fn::device_mouse_x_to_gui(s, device);
    const Value py = fn::device_mouse_y_to_gui(s, device);
    const Value cx = Get(s, stick, kColX);
    const Value cy = Get(s, stick, kColY);
    Set(s, stick, kColDirection, fn::degtorad(s, fn::point_direction(s, cx, cy, px, py)));
    const Value radius = Get(s, stick, kColRadius);
    // A finger dragged outside the circle keeps the stick at full push instead of losing it.
    const Value dist = fn::min(s, fn::point_distance(s, cx, cy, px, py), radius);
    const Value direction = Get(s, stick, kColDirection);
    // With centre (200, 300), radius 100 and the finger at (260, 220), the distance is 100 and the
    // axes are 0.6 and -0.8; twice as far out gives the same. The radius divides here, so it must
    // not be 0 while the stick is held.
    Set(s, stick, kColXAxis, fn::cos(s, direction) * dist / radius);
    Set(s, stick, kColYAxis, Value(0) - fn::sin(s, direction) * dist / radius);
    // Copied before the square mapping, which reads the deviation and overwrites the axes.
    Set(s, stick, kColDeviationX, Get(s, stick, kColXAxis));
    Set(s, stick, kColDeviationY, Get(s, stick, kColYAxis));
    if (Get(s, stick, kColSquare)) MapOntoSquare(s, stick);
    // Checked last, so the step of the release ends with zero axes but keeps the final direction.
    // Letting go of either button is enough, even if the other is still down.
    if (EitherButton(s, fn::device_mouse_check_button_released, device)) {
        LetGo(s, stick);
        Set(s, stick, kColReleased, 1);
    }
}

// Shared body of the plain getters: argument 0 is the stick, and the name passed in labels the
// scope.
TaggedValue& ReadCell(CInstance* self, CInstance* other, TaggedValue& result, int argc, TaggedValue** args,
                      const char* name, int column) {
    kzl::Scope s(self, other, name);
    return Return(result, Get(s, Argument(argc, args, 0), column));
}

// Shared body of the setters: argument 1 is stored as it comes, without a range check, and the
// result is 0.
TaggedValue& WriteCell(CInstance* self, CInstance* other, TaggedValue& result, int argc, TaggedValue** args,
                       const char* name, int column) {
    kzl::Scope s(self, other, name);
    Set(s, Argument(argc, args, 0), column, Argument(argc, args, 1));
    return Return(result, 0);
}

}  // namespace

// Arguments: stick number, centre x, centre y, radius, square gate, back sprite, front sprite.
TaggedValue& kzl_Script_vstick_init(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                    TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_vstick_init");
    const Value stick = Argument(argc, args, 0);
    // Drops the whole array, not just this row, so sticks set up earlier are gone; the writes
    // below build it anew.
    s.Global(var::VJArr) = 0;
    Set(s, stick, kColXAxis, 0);
    Set(s, stick, kColYAxis, 0);
    Set(s, stick, kColRadius, Argument(argc, args, 3));
    Set(s, stick, kColX, Argument(argc, args, 1));
    Set(s, stick, kColY, Argument(argc, args, 2));
    Set(s, stick, kColActive, 1);
    Set(s, stick, kColHeld, 0);
    Set(s, stick, kColDevice, kNoStickDevice);
    // Until the first grab the direction therefore reads 0, to the right.
    Set(s, stick, kColDirection, 0);
    Set(s, stick, kColSquare, Argument(argc, args, 4));
    Set(s, stick, kColDeviationX, 0);
    Set(s, stick, kColDeviationY, 0);
    Set(s, stick, kBackSpriteColumn, Argument(argc, args, 5));
    Set(s, stick, kFrontSpriteColumn, Argument(argc, args, 6));
    Set(s, stick, kColPressed, 0);
    Set(s, stick, kColReleased, 0);
    return Return(result, 0);
}

// Only the step in which a button goes down grabs: a press outside dragged inside never does. A press and a release
// within one step leave both flags raised and the stick idle.
TaggedValue& kzl_Script_vstick_step(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                    TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_vstick_step");
    const Value stick = Argument(argc, args, 0);
    // Cleared before the active test, so a stick switched off does not keep an old flag raised.
    Set(s, stick, kColPressed, 0);
    Set(s, stick, kColReleased, 0);
    if (!Get(s, stick, kColActive)) {
        // Runs in each step while inactive, so switching a stick off in mid-push drops its holder
        // and zeroes the axes without a release flag.
        LetGo(s, stick);
        return Return(result, 0);
    }
    // Grabbing comes before following, so the axes are already set in the step of the press.
    Grab(s, stick);
    if (Get(s, stick, kColHeld) == 1) Follow(s, stick);
    return Return(result, 0);
}

// The knob follows the circular deviation also under the square gate; held, a knob without sprite is grey and twice
// as opaque. The draw colour stays as set here.
TaggedValue& kzl_Script_vstick_draw(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                    TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_vstick_draw");
    const Value stick = Argument(argc, args, 0);
    const Value alpha = kStickAlpha;
    fn::draw_set_colour(s, kWhite);
    // The centre is fixed to the view, so it is converted anew for each draw and moves along with
    // the view.
    const Value vx = kzl::CallScript(s, kzl_Script_VX, Get(s, stick, kColX));
    const Value vy = kzl::CallScript(s, kzl_Script_VY, Get(s, stick, kColY));
    const Value radius = Get(s, stick, kColRadius);
    // Compared with kNoone and not with 0, which is a sprite index like any other.
    if (Get(s, stick, kBackSpriteColumn) != kNoone) {
        fn::draw_sprite_ext(s, Get(s, stick, kBackSpriteColumn), 0, vx, vy, 1, 1, 0, kWhite, 1);
    } else {
        fn::draw_set_alpha(s, alpha);
        fn::draw_circle(s, vx, vy, radius, false);
    }
    // Back from a fraction to pixels: a deviation of 0.6 at radius 100 moves the knob 60. The
    // deviation is at most 1 long, so the knob's centre stays within the circle.
    const Value dx = Get(s, stick, kColDeviationX) * radius;
    const Value dy = Get(s, stick, kColDeviationY) * radius;
    if (Get(s, stick, kFrontSpriteColumn) != kNoone) {
        fn::draw_sprite_ext(s, Get(s, stick, kFrontSpriteColumn), 0, vx + dx, vy + dy, 1, 1, 0, kWhite, 1);
    } else {
        // The colour goes by the offset and the opacity by the held flag: a stick held exactly at
        // its centre has the idle colour but the higher opacity.
        fn::draw_set_colour(s, dx == 0 && dy == 0 ? kKnobIdleColour : kKnobHeldColour);
        // The held flag is 0 or 1, which gives 0.4 or 0.8.
        fn::draw_set_alpha(s, alpha + Get(s, stick, kColHeld) * alpha);
        fn::draw_circle(s, vx + dx, vy + dy, radius * kKnobShare, false);
    }
    const Value mx = kzl::CallScript(s, kzl_Script_VX, kMarkerX) + Value(kMarkerX) * dx;
    const Value my = kzl::CallScript(s, kzl_Script_VY, kMarkerY) + Value(kMarkerY) * dy;
    // Takes the colour and alpha left by the branches above; with two sprites no alpha has been
    // set here, so the caller's still applies.
    fn::draw_rectangle(s, mx, my, mx + kMarkerSide, my + kMarkerSide, true);
    fn::draw_set_alpha(s, 1);
    return Return(result, 0);
}

// Forgets all sticks at once and takes no stick number; init must run again before any is used.
TaggedValue& kzl_Script_vstick_reset(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_vstick_reset");
    s.Global(var::VJArr) = 0;
    return Return(result, 0);
}

// From -1 at the left to 1 at the right, after the square mapping if the stick has it.
TaggedValue& kzl_Script_vstick_get_xaxis(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                         TaggedValue** args) {
    return ReadCell(self, other, result, argc, args, "kzl_Script_vstick_get_xaxis", kColXAxis);
}

// Positive is down, so a push upward reads negative.
TaggedValue& kzl_Script_vstick_get_yaxis(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                         TaggedValue** args) {
    return ReadCell(self, other, result, argc, args, "kzl_Script_vstick_get_yaxis", kColYAxis);
}

TaggedValue& kzl_Script_vstick_get_radius(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                          TaggedValue** args) {
    return ReadCell(self, other, result, argc, args, "kzl_Script_vstick_get_radius", kColRadius);
}

// The centre of the stick, not the position of the finger; the same holds for y.
TaggedValue& kzl_Script_vstick_get_x(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                     TaggedValue** args) {
    return ReadCell(self, other, result, argc, args, "kzl_Script_vstick_get_x", kColX);
}

TaggedValue& kzl_Script_vstick_get_y(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                     TaggedValue** args) {
    return ReadCell(self, other, result, argc, args, "kzl_Script_vstick_get_y", kColY);
}

TaggedValue& kzl_Script_vstick_get_active(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                          TaggedValue** args) {
    return ReadCell(self, other, result, argc, args, "kzl_Script_vstick_get_active", kColActive);
}

// 1 while a device holds the stick, even at its centre where both axes are 0.
TaggedValue& kzl_Script_vstick_check(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                     TaggedValue** args) {
    return ReadCell(self, other, result, argc, args, "kzl_Script_vstick_check", kColHeld);
}

// In degrees, anticlockwise from the right. It keeps its last value after a release, so only the
// held check or the deviation tells whether it is current.
TaggedValue& kzl_Script_vstick_get_direction(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                             TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_vstick_get_direction");
    return Return(result, fn::radtodeg(s, Get(s, Argument(argc, args, 0), kColDirection)));
}

// The circular push from 0 to 1: (0.6, -0.8) gives 1. A full diagonal also gives 1 under the
// square gate, where the axes alone would give 1.414.
TaggedValue& kzl_Script_vstick_get_deviation(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                             TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_vstick_get_deviation");
    const Value stick = Argument(argc, args, 0);
    return Return(result,
                  fn::sqrt(s, fn::sqr(s, Get(s, stick, kColDeviationX)) + fn::sqr(s, Get(s, stick, kColDeviationY))));
}

TaggedValue& kzl_Script_vstick_get_backsprite(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                              TaggedValue** args) {
    return ReadCell(self, other, result, argc, args, "kzl_Script_vstick_get_backsprite", kBackSpriteColumn);
}

TaggedValue& kzl_Script_vstick_get_frontsprite(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                               TaggedValue** args) {
    return ReadCell(self, other, result, argc, args, "kzl_Script_vstick_get_frontsprite", kFrontSpriteColumn);
}

// To be read after the stick's step and before its next one. It is also raised when another device
// takes over a stick already held.
TaggedValue& kzl_Script_vstick_check_pressed(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                             TaggedValue** args) {
    return ReadCell(self, other, result, argc, args, "kzl_Script_vstick_check_pressed", kColPressed);
}

// Raised only by a button going up, not when the stick is switched off.
TaggedValue& kzl_Script_vstick_check_released(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                              TaggedValue** args) {
    return ReadCell(self, other, result, argc, args, "kzl_Script_vstick_check_released", kColReleased);
}

// Takes effect at the next step; until then a held stick keeps its axes.
TaggedValue& kzl_Script_vstick_set_active(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                          TaggedValue** args) {
    return WriteCell(self, other, result, argc, args, "kzl_Script_vstick_set_active", kColActive);
}

// The next draw scales the knob's offset by the new radius at once, while the axes follow at the
// next step.
TaggedValue& kzl_Script_vstick_set_radius(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                          TaggedValue** args) {
    return WriteCell(self, other, result, argc, args, "kzl_Script_vstick_set_radius", kColRadius);
}

// Moving the centre of a held stick changes its axes at the next step, because the push is
// measured from the current centre.
TaggedValue& kzl_Script_vstick_set_x(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                     TaggedValue** args) {
    return WriteCell(self, other, result, argc, args, "kzl_Script_vstick_set_x", kColX);
}

TaggedValue& kzl_Script_vstick_set_y(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                     TaggedValue** args) {
    return WriteCell(self, other, result, argc, args, "kzl_Script_vstick_set_y", kColY);
}

// Passing kNoone brings back the plain circle.
TaggedValue& kzl_Script_vstick_set_backsprite(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                              TaggedValue** args) {
    return WriteCell(self, other, result, argc, args, "kzl_Script_vstick_set_backsprite", kBackSpriteColumn);
}

TaggedValue& kzl_Script_vstick_set_frontsprite(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                               TaggedValue** args) {
    return WriteCell(self, other, result, argc, args, "kzl_Script_vstick_set_frontsprite", kFrontSpriteColumn);
}
