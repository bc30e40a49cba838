/*
 * Draws a debug overlay for the unit in whose context it runs, and for a move grid passed in as an
 * argument. The unit overlay goes from state text to frame, target line and blocked-cell marker,
 * taking its colours from a state table or from the unit's recent signals. The grid overlay walks
 * the cells row by row and takes label and colour from a second table. Both change the shared font
 * and draw colour and, once past their opening guards, finish with SetDefaultAlignment.
 */
#include "game/units/unit_debug_display.h"

#include <cstdint>

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/hud/state_names.h"
#include "game/shell/game_log.h"
#include "game/units/unit_codes.h"
#include "game/utility/drawing_helpers.h"
#include "game_asset_indices.h"

using kzl::Value;

namespace {

constexpr int kDebugFont = 3;  // the small font of the game's numbers
constexpr int kDebugCell = 32;
constexpr int kGameReady = 1;

// Red sits in the lowest byte. Each part has to stay within 0 to 255, or it would spill into the
// next: DebugRgb(248, 200, 200) is 248 + 51200 + 13107200 = 13158648.
constexpr int64_t DebugRgb(int64_t r, int64_t g, int64_t b) { return r | (g << 8) | (b << 16); }

// Colours, 0xBBGGRR.
constexpr int64_t kDebugBlack = 0;
constexpr int64_t kDebugRed = 255;
constexpr int64_t kDebugDarkRed = 128;
constexpr int64_t kDebugGreen = 65280;
constexpr int64_t kDebugYellow = 65535;
constexpr int64_t kDebugOrange = 4235519;
constexpr int64_t kDebugCyan = 16776960;
constexpr int64_t kDebugBlue = 16711680;
constexpr int64_t kDebugMagenta = 16711935;
constexpr int64_t kDebugSilver = 12632256;
constexpr int64_t kDebugGrey = 8421504;
constexpr int64_t kDebugDarkGrey = 4210752;
constexpr int64_t kDebugWhite = 16777215;
constexpr int64_t kDebugPink = DebugRgb(248, 200, 200);

// The colour of the frame by unit state.
struct StateColour {
    int64_t state;
    int64_t colour;
};
constexpr StateColour kStateColours[] = {
    {unit::kMove, kDebugRed},     {unit::kFly, DebugRgb(250, 200, 250)}, {unit::kSleep, kDebugBlue},
    {unit::kRest, kDebugWhite},   {unit::kInactive, kDebugCyan},
};

// Compares whole values, not bits, so a state made of two flags finds no entry. The result points
// into the constant table, or is null for an unlisted state, so it has to be checked before the
// colour is read.
const StateColour* FindStateColour(int64_t state) {
    for (const StateColour& known : kStateColours) {
        if (known.state == state) return &known;
    }
    return nullptr;
}

// The move-grid codes the display knows, tested in this order; any other value shows as its number in yellow.
struct GridCode {
    int64_t value;
    const char* label;
    int64_t colour;
};
// Codes are matched as whole values: 12, though it is 4 + 8, matches nothing and appears as a
// number. An entry with an empty label shows its square alone.
constexpr GridCode kGridCodes[] = {
    {0x1000, "", kDebugSilver},
    {0x40000000, "", kDebugBlack},
    {4, "@0", kDebugGreen},
    {8, "@1", kDebugCyan},
    {16, "@2", DebugRgb(180, 180, 240)},
    {32, "@3", kDebugSilver},
    {64, "@4", kDebugSilver},
    {0x1000000, "!0", kDebugRed},
    {0x800000, "!1", kDebugDarkRed},
    {0x400000, "!2", kDebugPink},
    {0x200000, "!3", kDebugOrange},
    {0x100000, "!4", kDebugPink},
    {0x8000, "elv", DebugRgb(220, 180, 10)},
};

const GridCode* FindGridCode(int64_t code) {
    for (const GridCode& known : kGridCodes) {
        if (known.value == code) return &known;
    }
    return nullptr;
}

// A grid mark's point from its cell's top-left corner: the 4 x 4 square reaches back from it to the cell's middle,
// and the label starts 8 pixels before it.
constexpr int kGridMarkOffset = 18;

// Red for a unit threatened lately, else the chase colour for one that chased lately, else the colour given.
Value SignalColour(kzl::Scope& s, int64_t chase, int64_t otherwise) {
    if (Value(s.Self(var::_SignalThreatRecently))) return Value(static_cast<double>(kDebugRed));
    if (Value(s.Self(var::_SignalChaseRecently))) return Value(static_cast<double>(chase));
    return Value(static_cast<double>(otherwise));
}

}  // namespace

TaggedValue& kzl_Script_DisplayUnitDebugInfo(CInstance* self, CInstance* other, TaggedValue& result, int,
                                             TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_DisplayUnitDebugInfo");
    kzl::Return(result, 0);
    // Tests the lowest bit, not equality: 1 and 3 pass, while 2 and 4 leave without drawing.
    if ((Value(s.Global(var::GState)).Int64() & kGameReady) == 0) return result;
    const int64_t unitType = Value(s.Self(var::_UnitType)).Int64();
    // Signals colour the text only for kUnitKind; the player's animal keeps black text even while
    // threatened.
    Value c = unitType == unit::kUnitKind ? SignalColour(s, kDebugMagenta, kDebugBlack) : Value(static_cast<double>(kDebugBlack));
    const Value rx = fn::round(s, s.Var(builtin_var::x));
    const Value ry = fn::round(s, s.Var(builtin_var::y));
    const Value object = s.Var(builtin_var::object_index);
    // Only units whose object derives directly from ObjParentUnit carry the state text.
    if (fn::object_get_parent(s, object) == objects::ObjParentUnit) {
        fn::draw_set_font(s, kDebugFont);
        fn::draw_set_colour(s, c);
        const Value state = kzl::CallScript(s, kzl_Script_UStateToStr, Value(s.Self(var::_UState)));
        // With x 100, y 201 and a sprite origin of (8, 12) the text lands at (92, 179).
        fn::draw_text(s, rx - s.Var(builtin_var::sprite_xoffset), ry - s.Var(builtin_var::sprite_yoffset) - 10,
                      fn::string_hash_to_newline(s, state));
    }
    const StateColour* frame = FindStateColour(Value(s.Self(var::_UState)).Int64());
    // The variable is reused: from here it holds the frame's colour, not the text's. The lookup
    // took the whole part of _UState, so 4.9 counts as 4.
    c = static_cast<double>(frame != nullptr ? frame->colour : kDebugBlack);
    if (frame == nullptr) {
        // An unlisted state does not stop the drawing: it gets a black frame, and an error is
        // logged at each draw while it lasts.
        kzl::CallScript(s, kzl_Script_ELog,
                        Value("Error@DisplayUnitInfo() ") + fn::object_get_name(s, object) + " has Illegal _UState: ",
                        Value(s.Self(var::_UState)));
    }
    // A two-pixel frame along the inside of the bounding box.
    fn::draw_set_colour(s, c);
    for (int i = 0; i < 2; ++i) {
        fn::draw_rectangle(s, s.Var(builtin_var::bbox_left) + i, s.Var(builtin_var::bbox_top) + i,
                           s.Var(builtin_var::bbox_right) - i, s.Var(builtin_var::bbox_bottom) - i, true);
    }
    if (!unit::HasBit(s.Self(var::_Cat), unit::kImmobileFood)) {
        const Value targetX = s.Self(var::_LTargetX);
        if (targetX == unit::kNotSet) {
            fn::draw_line_color(s, rx, ry, rx, ry - 64, 0, 0);
        } else {
            // To the middle of the target cell; a slowed unit's line has a black shadow one pixel down and right.
            const Value middleX = targetX + kDebugCell / 2;
            const Value middleY = Value(s.Self(var::_LTargetY)) + kDebugCell / 2;
            // Here a chase is yellow and magenta is the default, whereas in the text magenta
            // stands for a chase. The signals count regardless of the unit's kind, unlike those of
            // the text.
            c = SignalColour(s, kDebugYellow, kDebugMagenta);
            if (Value(s.Self(var::_SignalMotionSlowDown)) > 0) {
                // Drawn first so that the coloured line lies on top.
                fn::draw_line_color(s, rx + 1, ry + 1, middleX + 1, middleY + 1, 0, 0);
            }
            fn::draw_line_color(s, rx, ry, middleX, middleY, c, c);
        }
    }
    if (Value(s.Global(var::Debug)) && unitType == unit::kPlayerKind) {
        fn::draw_set_alpha(s, 0.5);
        // A new random pick at each draw makes the marker flicker.
        fn::draw_set_colour(s, fn::choose(s, kDebugWhite, kDebugGrey, kDebugDarkGrey, kDebugSilver, kDebugBlack));
        const Value blockedX = s.Global(var::DebugBlockedX);
        const Value blockedY = s.Global(var::DebugBlockedY);
        fn::draw_rectangle(s, blockedX, blockedY, blockedX + kDebugCell, blockedY + kDebugCell, false);
    }
    kzl::CallScript(s, kzl_Script_SetDefaultAlignment);
    return result;
}

// The colour is set only when it changes from one cell to the next, and cells off the stage draw nothing.
TaggedValue& kzl_Script_DisplayUnitGrid(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                        TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_DisplayUnitGrid");
    kzl::Return(result, 0);
    if (Value(s.Global(var::Debug)) == 0) return result;
    const Value grid = kzl::Argument(argc, args, 0);
    const Value x0 = kzl::Argument(argc, args, 1);
    const Value y0 = kzl::Argument(argc, args, 2);
    fn::draw_set_alpha(s, 0.8);
    const Value w = fn::ds_grid_width(s, grid);
    const Value h = fn::ds_grid_height(s, grid);
    fn::draw_set_font(s, kDebugFont);
    const Value left = s.Global(var::StageLeft);
    const Value right = s.Global(var::StageRight);
    const Value top = s.Global(var::StageTop);
    const Value bottom = s.Global(var::StageBottom);
    for (int32_t j = 0; Value(j) < h; ++j) {
        const Value py = y0 + j * kDebugCell + kGridMarkOffset;
        for (int32_t i = 0; Value(i) < w; ++i) {
            const Value value = fn::ds_grid_get(s, grid, i, j);
            // Only the lookup uses the whole part: 4.5 shows as @0, while 2.5 matches nothing and
            // is written from the full value, as 2.50.
            const GridCode* known = FindGridCode(value.Int64());
            const Value label = known != nullptr ? Value(known->label) : fn::string(s, value);
            const Value colour = static_cast<double>(known != nullptr ? known->colour : kDebugYellow);
            const Value px = x0 + i * kDebugCell + kGridMarkOffset;
            // The mark's own point decides, not the cell's corner, and a point on the stage's edge
            // counts as outside: with the left edge at 18, a mark at x 18 is skipped. A skipped
            // cell leaves the draw colour alone.
            if (!(left < px && px < right && top < py && py < bottom)) continue;
            // The colour is read back rather than remembered, so the first cell is also compared
            // with whatever was set before the call. The label below shares this colour.
            if (fn::draw_get_color(s) != colour) fn::draw_set_colour(s, colour);
            fn::draw_rectangle(s, px, py, px + kDebugCell - 2 * kGridMarkOffset,
                               py + kDebugCell - 2 * kGridMarkOffset, false);
            fn::draw_text(s, px - 8, py - 8, fn::string_hash_to_newline(s, label));
        }
    }
    kzl::CallScript(s, kzl_Script_SetDefaultAlignment);
    return result;
}
