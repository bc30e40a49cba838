/*
 * Draws the HUD's minimap, a debug strip of the whole level and a grid overlay, in room
 * coordinates that VX, VY, VXW and VYH give for offsets from the view. The room minimap does more
 * than draw: its one pass over the units also rebuilds the player's prey, predator and enemy
 * tallies and lets units near the player call out. For each visible unit ClassifyUnit picks the
 * mark, voice class and tally, CallOut may sound its voice and withhold the mark, and DrawMark
 * paints what is left. The debug strip and the grid neither touch the tallies nor make a sound.
 */
#include "game/hud/minimaps.h"

#include <cstdint>
#include <optional>

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_constants.h"
#include "game/game_variables.h"
#include "game/hud/shape_drawing.h"
#include "game/units/unit_codes.h"
#include "game/units/unit_member.h"
#include "game/units/unit_predicates.h"
#include "game/units/unit_vocalisation.h"
#include "game/utility/drawing_helpers.h"
#include "game/utility/grid_geometry.h"
#include "game/utility/logic_helpers.h"
#include "game/utility/random_helpers.h"
#include "game/utility/view_geometry.h"
#include "game/utility/with_each.h"
#include "game_asset_indices.h"

using kzl::Argument;
using kzl::Return;
using kzl::Value;

namespace {

constexpr const char* kRoomMiniMapScript = "kzl_Script_DisplayRoomMiniMap";
constexpr const char* kDebugMiniMapScript = "kzl_Script_DisplayDebugMiniMap";

// The marks start this many pixels inside the backdrop.
constexpr int kMiniMapInset = 4;
// Mark sizes are offsets in pixels from the mark's first corner to its opposite one.
constexpr int kMiniMapSmallMark = 3;
constexpr int kMiniMapLargeMark = 4;
constexpr int kMiniMapCrossMark = 5;
// A unit without a voice.
constexpr int kMiniMapNoVoice = -4;

// Bits of a unit's _ThePlayerIsMy: what the player's animal is to the unit.
constexpr int64_t kPlayerIsItsPrey = 2;
constexpr int64_t kPlayerIsItsHunter = 4;
constexpr int64_t kPlayerIsItsRival = 8;
// Bits of _Cat and the family of the ponds.
constexpr int64_t kMiniMapExitBit = 0x4000;
constexpr int kMiniMapPondFamily = 8;

// Who calls out near the player, and how.
enum class Voice { kNone, kPrey, kHunter, kNeutral };

// How the pass treats one unit: its mark, its voice and the player's tally it raises.
struct MiniMapMark {
    // These defaults are what a neutral unit with a voice keeps: a small white square that raises
    // no tally.
    Value colour = kWhite;
    int size = kMiniMapSmallMark;
    bool cross = false;
    Voice voice = Voice::kNone;
    // Empty for the player's own animal, immobile food and neutral units, which are not counted.
    std::optional<var::Slot> tally;
};

// The first colour while the unit moves and the blink is on, else the second.
Value PairColour(kzl::Scope& u, bool blink, var::Slot first, var::Slot second) {
    const bool lit = blink && u.Self(var::_UState) == unit::kMove;
    return u.Global(lit ? first : second);
}

// The unit's mark by the first row that matches; none for a sleeping food source or a silent neutral unit.
std::optional<MiniMapMark> ClassifyUnit(kzl::Scope& u, bool blink) {
    // The order of the rows settles a relation with more than one bit: with 2 and 8 both set (10)
    // the unit counts as an enemy, not as a predator.
    const Value relation = u.Self(var::_ThePlayerIsMy);
    const Value category = u.Self(var::_Cat);
    MiniMapMark mark;
    if (u.Self(var::_UnitType) == unit::kPlayerKind) {
        mark.size = kMiniMapLargeMark;
        mark.colour = PairColour(u, blink, var::MMplayerColor1, var::MMplayerColor2);
    } else if (unit::HasBit(relation, kPlayerIsItsRival)) {
        mark.colour = PairColour(u, blink, var::MMenemyColor1, var::MMenemyColor2);
        mark.voice = Voice::kHunter;
        mark.tally = var::_PlayerEnemyCount;
    } else if (unit::HasBit(relation, kPlayerIsItsPrey)) {
        mark.size = kMiniMapLargeMark;
        mark.colour = PairColour(u, blink, var::MMpredColor1, var::MMpredColor2);
        mark.voice = Voice::kHunter;
        mark.tally = var::_PlayerPredCount;
    } else if (unit::HasBit(relation, kPlayerIsItsHunter) && unit::HasBit(category, unit::kImmobileFood)) {
        // Immobile food must be caught before the plain prey row below, which would give it a
        // voice class and count it in _PlayerPreyCount. The pond test comes ahead of the sleep
        // test, so a pond keeps its mark whatever its state.
        if (u.Self(var::_Fam) == kMiniMapPondFamily) {
            mark.size = kMiniMapLargeMark;
            mark.colour = u.Global(var::MMpreyColorHydro);
        } else if (u.Self(var::_UState) == unit::kSleep) {
            return std::nullopt;
        } else if (unit::HasBit(category, kMiniMapExitBit)) {
            mark.size = kMiniMapCrossMark;
            mark.cross = true;
            mark.colour = u.Global(var::MMportalColor);
        } else {
            mark.colour = u.Global(var::MMpreyColor2);
        }
    } else if (unit::HasBit(relation, kPlayerIsItsHunter)) {
        // What remains here is prey that is not immobile food; it alone raises the prey tally.
        mark.colour = PairColour(u, blink, var::MMpreyColor1, var::MMpreyColor2);
        mark.voice = Voice::kPrey;
        mark.tally = var::_PlayerPreyCount;
    } else if (u.Self(var::_VoiceSound) != kMiniMapNoVoice) {
        mark.voice = Voice::kNeutral;
    } else {
        return std::nullopt;
    }
    return mark;
}

bool Closeby(kzl::Scope& u, const Value& player, int dx, int dy) {
    return static_cast<bool>(kzl::CallScript(u, kzl_Script_IsUnitCloseby, player, dx, dy));
}

// A unit that may call out (a voice, its silence over, awake and away from its nest) does so by its voice class
// and its distance from the player. The answer is true when the unit goes without a mark this frame: a neutral
// unit that may call out, whether it did or not.
bool CallOut(kzl::Scope& u, const Value& player, Voice voice) {
    const Value sound = u.Self(var::_VoiceSound);
    if (sound == kMiniMapNoVoice) return false;
    // current_time is in milliseconds, so the timeout is a moment in seconds: a timeout of 12
    // still holds the unit silent at 12000 and lets it call at 13000.
    if (!(u.Self(var::_UnitVoiceTimeout) < kzl::Div(u.Var(builtin_var::current_time), 1000))) return false;
    // A false here keeps the mark, so a neutral unit that sleeps or is at its nest is still drawn.
    if (Value(u.Self(var::_SignalNPCAtNest)) || u.Self(var::_UState) == unit::kSleep) return false;
    switch (voice) {
        case Voice::kHunter: {
            const Value x = u.Var(builtin_var::x);
            // A hunter close to the player calls at full gain. Failing that, one in the 64 pixels
            // just beyond the view's right edge calls at 0.49, so it is heard before it is seen.
            if (Closeby(u, player, 64, 64)) {
                kzl::CallScript(u, kzl_Script_UnitVocalize, sound, kzl::CallScript(u, kzl_Script_IR, 8, 11), 1.0);
            } else if (kzl::CallScript(u, kzl_Script_VXW, 0) <= x && x < kzl::CallScript(u, kzl_Script_VXW, 64)) {
                kzl::CallScript(u, kzl_Script_UnitVocalize, sound, kzl::CallScript(u, kzl_Script_IR, 8, 11), 0.49);
            }
            return false;
        }
        case Voice::kPrey:
            if (Closeby(u, player, 96, 64)) {
                // Two random draws in statements of their own: C++ leaves the order in which
                // arguments are evaluated open, so drawing both inside the call could change the
                // random sequence between builds.
                const Value gap = kzl::CallScript(u, kzl_Script_IR, 8, 10);
                const Value gain = fn::choose(u, 0.74, 1.0);
                kzl::CallScript(u, kzl_Script_UnitVocalize, sound, gap, gain);
            }
            return false;
        case Voice::kNeutral:
            if (Closeby(u, player, 96, 64)) kzl::CallScript(u, kzl_Script_UnitVocalize, sound, 12, 0.49);
            // With this answer a neutral unit is marked only while its silence lasts, it sleeps or
            // it is at its nest.
            return true;
        case Voice::kNone:
            // Reached by the player's animal or immobile food that has a voice sound: they stay
            // silent here but keep their mark.
            return false;
    }
    return false;
}

// The mark's top-left corner (mx, my) and its size, in pixels from view 0's corner.
void DrawMark(kzl::Scope& u, const MiniMapMark& mark, const Value& mx, const Value& my) {
    const auto vx = [&](const Value& n) { return kzl::CallScript(u, kzl_Script_VX, n); };
    const auto vy = [&](const Value& n) { return kzl::CallScript(u, kzl_Script_VY, n); };
    fn::draw_set_colour(u, Value::Int64(mark.colour.Int64()));
    // Two diagonals over the same square. The cross is tested before the nest, so an exit keeps
    // its own colour and shape.
    if (mark.cross) {
        fn::draw_line(u, vx(mx), vy(my), vx(mx + mark.size), vy(my + mark.size));
        fn::draw_line(u, vx(mx), vy(my + mark.size), vx(mx + mark.size), vy(my));
    } else if (Value(u.Self(var::_SignalNPCAtNest))) {
        // A unit at its nest shows as a black outline in place of a filled square, overriding the
        // colour set above.
        fn::draw_set_colour(u, kBlack);
        fn::draw_rectangle(u, vx(mx), vy(my), vx(mx + mark.size), vy(my + mark.size), true);
    } else {
        fn::draw_rectangle(u, vx(mx), vy(my), vx(mx + mark.size), vy(my + mark.size), false);
    }
}

// The debug strip's colour of a unit: the player's animal, its hunters, its prey, its rivals, the rest.
Value DebugMarkColour(kzl::Scope& u) {
    const Value relation = u.Self(var::_ThePlayerIsMy);
    if (u.Self(var::_UnitType) == unit::kPlayerKind) return fn::make_colour_rgb(u, 220, 180, 10);
    // Colour literals run blue, green, red, so 0x0000FF is red. Unlike ClassifyUnit, this asks for
    // the prey bit before the rival bit: relation 10 is red here but has the enemy colour on the
    // room minimap.
    if (unit::HasBit(relation, kPlayerIsItsPrey)) return 0x0000FF;
    if (unit::HasBit(relation, kPlayerIsItsHunter)) return 0x00FF00;
    if (unit::HasBit(relation, kPlayerIsItsRival)) return fn::make_colour_rgb(u, 30, 144, 255);
    return fn::make_colour_rgb(u, 64, 64, 64);
}

}  // namespace

// The tallies start again from 0 on every call, so between drawn frames they hold the last frame's counts.
TaggedValue& kzl_Script_DisplayRoomMiniMap(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, kRoomMiniMapScript);
    Return(result, 0);
    const Value player = s.Global(var::PlayerInst);
    // Cleared before the pass, which adds one for each matching unit; without this the counts
    // would grow from call to call.
    for (var::Slot tally : {var::_PlayerPreyCount, var::_PlayerPredCount, var::_PlayerEnemyCount}) {
        kzl::SetMember(player, tally, 0);
    }
    // The blink follows the parity of the phase: at room_speed 50 a HeartBeat of 151 gives phase 1
    // and the blink is on, 152 gives 2 and it is off.
    const Value phase = Value(s.Global(var::HeartBeat)) % s.Var(builtin_var::room_speed);
    const bool blink = static_cast<bool>(kzl::CallScript(s, kzl_Script_IsOdd, phase));
    const Value mapX = s.Self(var::_MapXLoc);
    const Value mapY = s.Self(var::_MapYLoc);
    const Value scale = s.Self(var::_MapScale);
    // Holds back only the backdrop and the marks; the pass below still counts units and lets them
    // call when the map is hidden.
    const bool shown = Value(s.Global(var::CfgAuraOption)) == 0;
    if (shown) {
        fn::draw_sprite(s, sprites::spr_241_minimap_backdrop, 0, kzl::CallScript(s, kzl_Script_VX, mapX),
                        kzl::CallScript(s, kzl_Script_VY, mapY));
    }
    WithEach(s, objects::ObjParentUnit, kRoomMiniMapScript, [&](kzl::Scope& u) {
        // An invisible unit is left out altogether: no tally, no call and no mark.
        if (!static_cast<bool>(u.Var(builtin_var::visible))) return;
        const Value x = u.Var(builtin_var::x);
        const Value y = u.Var(builtin_var::y);
        // Scales the unit's distance from the view's corner down to map pixels: with mapX 10 and
        // scale 16, a unit 320 pixels into the view gets 10 + 4 + 20 = 34. The result is still an
        // offset from the view, which DrawMark turns into room coordinates.
        const Value mx = mapX + kMiniMapInset + kzl::Div(x - kzl::CallScript(u, kzl_Script_VX, 0), scale);
        const Value my = mapY + kMiniMapInset + kzl::Div(y - kzl::CallScript(u, kzl_Script_VY, 0), scale);
        const std::optional<MiniMapMark> mark = ClassifyUnit(u, blink);
        if (!mark) return;
        // Counted before the call and the view test, so units outside the view are in the tallies
        // too.
        if (mark->tally) kzl::SetMember(player, *mark->tally, kzl::Member(player, *mark->tally) + 1);
        if (CallOut(u, player, mark->voice)) return;
        // The view limits only the marks; a unit beyond its edge has already been counted and has
        // had its chance to call.
        const bool inView = static_cast<bool>(
            fn::point_in_rectangle(u, x, y, kzl::CallScript(u, kzl_Script_VX, 0), kzl::CallScript(u, kzl_Script_VY, 0),
                                   kzl::CallScript(u, kzl_Script_VXW, 0), kzl::CallScript(u, kzl_Script_VYH, 0)));
        if (inView && shown) DrawMark(u, *mark, mx, my);
    });
    return result;
}

// Frames a view-wide stretch of the level with dashed lines, then draws a strip near the top of
// the view with a tick between sections and a small square for each unit. Units are placed by
// their room position, not by their distance from the view, so those far outside the view appear
// as well.
TaggedValue& kzl_Script_DisplayDebugMiniMap(CInstance* self, CInstance* other, TaggedValue& result, int,
                                            TaggedValue**) {
    kzl::Scope s(self, other, kDebugMiniMapScript);
    Return(result, 0);
    const auto vx = [&](const Value& n) { return kzl::CallScript(s, kzl_Script_VX, n); };
    const auto vy = [&](const Value& n) { return kzl::CallScript(s, kzl_Script_VY, n); };
    const auto vxw = [&](const Value& n) { return kzl::CallScript(s, kzl_Script_VXW, n); };
    const Value viewWidth = s.Global(var::ViewWidth);
    fn::draw_set_alpha(s, 0.8);
    fn::draw_set_colour(s, kWhite);
    const Value left = kzl::Div(vx(0), viewWidth) * viewWidth;
    const Value right = left + viewWidth;
    const Value top = vy(0);
    const Value bottom = vy(0) + s.Global(var::StageBottom) + 32;
    kzl::CallScript(s, kzl_Script_DrawLineDashed, vx(0), top, vxw(0), top, 4);
    kzl::CallScript(s, kzl_Script_DrawLineDashed, vx(0), bottom, vxw(0), bottom, 4);
    kzl::CallScript(s, kzl_Script_DrawLineDashed, left, top, left, bottom, 4);
    kzl::CallScript(s, kzl_Script_DrawLineDashed, right, top, right, bottom, 4);
    fn::draw_set_colour(s, kWhite);
    fn::draw_set_alpha(s, 0.2);
    // The strip's panel, 55 to 109 pixels below the view's top: first a faint fill, then a grey
    // outline of the same rectangle.
    fn::draw_rectangle(s, vx(0) + 2, vy(0) + 55, vxw(0) + 2, vy(0) + 109, false);
    fn::draw_set_colour(s, 0x808080);
    fn::draw_set_alpha(s, 0.4);
    fn::draw_rectangle(s, vx(0) + 2, vy(0) + 55, vxw(0) + 2, vy(0) + 109, true);
    fn::draw_set_alpha(s, 1);
    fn::draw_set_colour(s, kWhite);
    // The ticks and the unit squares below rely on this full opacity, since the panel was drawn at
    // 0.2 and 0.4.
    fn::draw_set_alpha(s, 1);
    // One view width on the strip, using the same divisor of 16 as the units, so ticks and units
    // line up: with a view 1024 wide the first tick is at 64 + 2, just where a unit at x 1024 is
    // drawn.
    const Value w = kzl::Div(viewWidth, 16);
    const Value h = kzl::Div(s.Global(var::ViewHeight), 10);
    // Ticks stand between sections, leaving out the last boundary: with LevelMaxSections 5, i runs
    // over 1, 2 and 3. Both corners share one x, so each rectangle is a vertical line.
    for (Value i = 1; i < s.Global(var::LevelMaxSections) - 1; i += 1) {
        fn::draw_rectangle(s, vx(i * w + 2), vy(60), vx(i * w + 2), vy(60 + h), false);
    }
    WithEach(s, objects::ObjParentUnit, kDebugMiniMapScript, [&](kzl::Scope& u) {
        // A unit at (1600, 300) lands 100 + 2 pixels right of the view's corner and 30 + 60 below
        // it. The 2 and the 60 match the ticks' offsets and must change with them.
        const Value px = kzl::CallScript(u, kzl_Script_VX, 0) + kzl::Div(u.Var(builtin_var::x), 16) + 2;
        const Value py = kzl::CallScript(u, kzl_Script_VY, 0) + kzl::Div(u.Var(builtin_var::y), 10) + 60;
        fn::draw_set_colour(u, DebugMarkColour(u));
        fn::draw_rectangle(u, px, py, px + 2, py + 2, false);
    });
    return result;
}

// A column left of the view, right of it or outside the room is passed over; rows are all drawn.
TaggedValue& kzl_Script_PlotGrid(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                 TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_PlotGrid");
    Return(result, 0);
    // Only the grid's width and height are used; the cells' contents are never read.
    const Value grid = Argument(argc, args, 0);
    const Value columns = fn::ds_grid_width(s, grid);
    const Value rows = fn::ds_grid_height(s, grid);
    fn::draw_set_colour(s, 0xFF0000);
    fn::draw_set_font(s, 3);
    fn::draw_set_alpha(s, 0.6);
    for (Value j = 0; j < rows; j += 1) {
        for (Value i = 0; i < columns; i += 1) {
            // Columns are counted from the view's left edge, not the room's: column i starts at
            // offset i * 32, goes through SnapTile and moves one tile left. Rows use the plain
            // view offset, without snapping.
            const Value cx = kzl::CallScript(s, kzl_Script_SnapTile, kzl::CallScript(s, kzl_Script_VX, i * 32)) - 32;
            const Value cy = kzl::CallScript(s, kzl_Script_VY, j * 32);
            if (cx < kzl::CallScript(s, kzl_Script_VX, 0) || cx > kzl::CallScript(s, kzl_Script_VXW, 0) || cx < 0 ||
                cx > s.Var(builtin_var::room_width)) {
                continue;
            }
            // Each outline is drawn one pixel inside its 32-pixel cell, from 1 to 31, so
            // neighbouring cells do not share a line.
            fn::draw_rectangle(s, cx + 1, cy + 1, cx + 31, cy + 31, true);
            // The column number goes on the upper line and the row number 10 pixels below it.
            fn::draw_text(s, cx + 8, cy + 8, fn::string_hash_to_newline(s, fn::string(s, i)));
            fn::draw_text(s, cx + 8, cy + 18, fn::string_hash_to_newline(s, fn::string(s, j)));
        }
    }
    kzl::CallScript(s, kzl_Script_SetDefaultAlignment);
    return result;
}
