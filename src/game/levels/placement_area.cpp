/*
 * Turns a location code, or a fixed offset, into one point for a placement in a section.
 * LocationArea maps the code to a rectangle in room coordinates; ChoosePlacementPoint draws a
 * random point from it, snaps it and clamps it. When a corral is asked for, the box of a fitting
 * one takes the rectangle's place before the draw. The two parity codes are settled last, by
 * refusing a point in the wrong kind of cell, so an empty answer is a normal outcome.
 */
#include "game/levels/placement_area.h"

#include <cmath>
#include <cstdint>

#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/units/unit_codes.h"
#include "game/utility/grid_geometry.h"
#include "game/utility/with_each.h"
#include "game_asset_indices.h"

using kzl::Value;

namespace {

// Codes that take every cell, or only cells of even (or odd) column and row.
constexpr int kEvenCellsLocation = 24;
// Also the highest code LocationArea accepts, so a code added above it needs that bound raised.
constexpr int kOddCellsLocation = 25;
// A corral's box reaches two cells before the corral's cell and three after it.
constexpr double kCorralBoxBefore = 64;
constexpr double kCorralBoxAfter = 96;

// a div b, both whole: the fraction of a is dropped first.
double PlacementDiv(double a, int64_t b) { return unit::WholeDiv(a, Value::Int64(b)).Real(); }

// The cell's column or row is even.
bool IsEvenPlacementCell(double coordinate) {
    return unit::WholeDiv(coordinate, Value::Int64(unit::kCell)).Int64() % 2 == 0;
}

// The last corral in instance order whose box lies inside the section replaces the area.
void TakeFittingCorral(kzl::Scope& s, const PlacementArea& section, PlacementArea& area) {
    WithEach(s, objects::ObjInvisibleCorral, "kzl_Script_AddLevelUnits", [&](kzl::Scope& c) {
        const double cx = PlacementDiv(c.Var(builtin_var::xstart).Real(), unit::kCell) * unit::kCell;
        const double cy = PlacementDiv(c.Var(builtin_var::ystart).Real(), unit::kCell) * unit::kCell;
        // A corral starting at x 335 sits in the cell from 320, so its box runs from 256 to 416.
        const PlacementArea box{cx - kCorralBoxBefore, cy - kCorralBoxBefore, cx + kCorralBoxAfter,
                                cy + kCorralBoxAfter};
        if (box.left >= section.left && box.right <= section.right && box.top >= section.top &&
            box.bottom <= section.bottom) {
            area = box;
        }
    });
}

}  // namespace

PlacementArea LocationArea(double location, double section, double viewWidth, double stageTop, double stageBottom) {
    double L = section * viewWidth;
    double R = L + viewWidth - unit::kCell;
    double T = stageTop;
    double B = stageBottom;
    const double halfW = PlacementDiv(viewWidth, 2);
    const double quarterW = PlacementDiv(viewWidth, 4);
    // A fraction, a negative or a code above 25 becomes -1 and takes the default. The range is
    // tested before the cast, which therefore never meets a number that int cannot hold.
    const bool listed = location >= 0 && location <= kOddCellsLocation && location == std::floor(location);
    switch (listed ? static_cast<int>(location) : -1) {
        case 0: B = T + PlacementDiv(B - T, 2); break;
        case 1: T = T + PlacementDiv(B, 2) + 32; break;
        case 2: L = L + PlacementDiv(R - L, 2); break;
        case 3: R = L + PlacementDiv(R - L, 2); break;
        case 4: L = L + PlacementDiv(R - L, 2); B = T + PlacementDiv(B - T, 2); break;
        case 5: R = L + PlacementDiv(R - L, 2); B = PlacementDiv(B, 2); break;
        case 6: L = L + PlacementDiv(R - L, 2); T = PlacementDiv(B, 2) + 32; break;
        case 7: R = L + PlacementDiv(R - L, 2); T = PlacementDiv(B, 2) + 32; break;
        // R builds on the L just moved: in section 0 with a view 1280 wide, L is 608 and R 672, a
        // strip 64 wide around the middle.
        case 8: L = L + halfW - 32; R = L + 64; T = T + 128; B = B - 128; break;
        case 9: L = L + quarterW + 32; R = R - quarterW - 32; T = T + 96; B = B - 96; break;
        case 10: L = L + quarterW - 32; R = R - quarterW + 32; T = T + 128; B = B - 128; break;
        case 11: L = L + quarterW + 32; R = R - quarterW - 32; B = T + 192; break;
        case 12: L = L + quarterW + 32; R = R - quarterW - 32; T = B - 192; break;
        case 13: L = R - quarterW + 32; T = T + 96; B = B - 96; break;
        case 14: R = L + quarterW - 32; T = T + 96; B = B - 96; break;
        // Codes 15 to 22 flatten one side to nothing, on an edge or 32 inside it, so only the
        // other coordinate is left to chance.
        case 15: B = T; break;
        case 16: T = T + 32; B = T; break;
        case 17: T = B; break;
        case 18: T = B - 32; B = T; break;
        case 19: L = R; break;
        case 20: L = R - 32; R = L; break;
        case 21: R = L; break;
        case 22: L = L + 32; R = L; break;
        case 23: L = L + PlacementDiv(R - L, 2); T = T + PlacementDiv(B - T, 2); B = T; break;
        default: break;  // the whole section, also for the two cell-parity codes
    }
    return {L, T, R, B};
}

std::optional<PlacementPoint> ChoosePlacementPoint(kzl::Scope& s, const Value& section, const Value& location,
                                                   const Value& fixedY, bool inCorral) {
    const double stageTop = Value(s.Global(var::StageTop)).Real();
    const double stageBottom = Value(s.Global(var::StageBottom)).Real();
    const double viewWidth = Value(s.Global(var::ViewWidth)).Real();
    const double roomRight = s.Var(builtin_var::room_width).Real() - unit::kCell;
    PlacementPoint p{};
    if (fixedY != kByLocationCode) {
        // The location is an x offset here: section 2, a view 1280 wide and location 100 give x
        // 2660. The corral flag, the snapping and the parity codes do not apply.
        p = {section.Real() * viewWidth + location.Real(), fixedY.Real()};
    } else {
        PlacementArea area = LocationArea(location.Real(), section.Real(), viewWidth, stageTop, stageBottom);
        if (inCorral) {
            // Corrals are tried against the whole section, so the point may fall outside the part
            // of it that the code names.
            TakeFittingCorral(s, LocationArea(kWholeSectionLocation, section.Real(), viewWidth, stageTop, stageBottom),
                       area);
        }
        // irandom can return its upper bound, so both edges can be drawn. x is drawn before y;
        // swapping them would change the points a given seed produces.
        p.x = kzl::CallScript(s, kzl_Script_SnapTile, area.left + fn::irandom(s, area.right - area.left)).Real();
        p.y = kzl::CallScript(s, kzl_Script_SnapTile, area.top + fn::irandom(s, area.bottom - area.top)).Real();
    }
    p.x = fn::clamp(s, p.x, 0, roomRight).Real();
    p.y = fn::clamp(s, p.y, stageTop, stageBottom).Real();
    if (fixedY == kByLocationCode) {
        const bool even = IsEvenPlacementCell(p.x) && IsEvenPlacementCell(p.y);
        const bool odd = !IsEvenPlacementCell(p.x) && !IsEvenPlacementCell(p.y);
        // Column and row must share the parity: cell (4, 6) passes code 24 and (5, 7) passes code
        // 25, while (4, 7) fails both. The test follows the clamp because clamping can move the
        // point to another cell.
        if ((location == kEvenCellsLocation && !even) || (location == kOddCellsLocation && !odd)) return std::nullopt;
    }
    return p;
}
