/*
 * Writes the board's display positions into its instance slots and the minimap's palette into
 * globals. SetBoardHudLayout stores each bar width before it derives positions from it, and takes
 * the score and minimap places from the view-size globals, which must be set before the call. A
 * later change of view size has no effect until the function runs again.
 */
#include "game/hud/board_hud_layout.h"

#include <array>

#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game_asset_indices.h"

using kzl::Div;
using kzl::Value;

namespace {

constexpr int kVitalsBarWidth = 110;
constexpr int kVitalsBarHeight = 10;
constexpr int kVitalsRowY = 12;
constexpr int kFirstVitalsBarX = 50;
// Room for a bar's icon and number between two bars.
constexpr int kVitalsBarGap = 50 + 24;
constexpr int kScoreBarWidth = 150;
constexpr int kScoreBarHeight = 10;
constexpr int kScoreBarRightMargin = 10;
constexpr int kTotalScoreX = 760;
constexpr int kTotalScoreY = 536;
constexpr int kMinimapBackdrop = sprites::spr_241_minimap_backdrop;
constexpr int kMinimapX = 618;
constexpr int kMinimapBottomMargin = 4;

struct MinimapColour {
    var::Slot global;
    int red, green, blue;
};

constexpr std::array<MinimapColour, 10> kMinimapColours = {{
    {var::MMplayerColor1, 255, 255, 128},
    {var::MMplayerColor2, 200, 200, 64},
    {var::MMpreyColor1, 32, 128, 32},
    {var::MMpreyColor2, 64, 255, 64},
    {var::MMpredColor1, 128, 32, 32},
    {var::MMpredColor2, 255, 64, 64},
    {var::MMenemyColor1, 32, 32, 128},
    {var::MMenemyColor2, 64, 64, 255},
    {var::MMpreyColorHydro, 0, 255, 255},
    {var::MMportalColor, 0, 0, 0},
}};

}  // namespace

namespace hud {

// Bar number i of the row (0 stamina, 1 hydration, 2 food, 3 health) starts at 50 + i × (bar width + 74).
void SetBoardHudLayout(kzl::Scope& board) {
    board.Self(var::_HPBarWidth) = kVitalsBarWidth;
    board.Self(var::_HPBarHeight) = kVitalsBarHeight;
    // Whole-number division: 110 gives 55, less 10 is 45.
    board.Self(var::_HPTextOffset) = Div(board.Self(var::_HPBarWidth), 2) - 10;
    const std::array<std::array<var::Slot, 2>, 4> bars = {{
        {var::_StaminaBarXLoc, var::_StaminaBarYLoc},
        {var::_HydrationBarXLoc, var::_HydrationBarYLoc},
        {var::_FoodBarXLoc, var::_FoodBarYLoc},
        {var::_HealthBarXLoc, var::_HealthBarYLoc},
    }};
    // Each pair holds a bar's x slot, then its y slot. The step is 110 + 74 = 184, so the bars
    // start at 50, 234, 418 and 602.
    for (size_t i = 0; i < bars.size(); ++i) {
        board.Self(bars[i][0]) =
            Value(kFirstVitalsBarX) + Value(static_cast<double>(i)) * (board.Self(var::_HPBarWidth) + kVitalsBarGap);
        board.Self(bars[i][1]) = kVitalsRowY;
    }
    board.Self(var::_ScoreBarWidth) = kScoreBarWidth;
    board.Self(var::_ScoreBarHeight) = kScoreBarHeight;
    // There is no lower limit: a view narrower than 160 gives a negative x.
    board.Self(var::_ScoreXLoc) = board.Global(var::ViewWidth) - board.Self(var::_ScoreBarWidth) - kScoreBarRightMargin;
    board.Self(var::_ScoreYLoc) = kVitalsRowY;
    board.Self(var::_TotalScoreXLoc) = kTotalScoreX;
    board.Self(var::_TotalScoreYLoc) = kTotalScoreY;
    // The quotient drops its fraction before 1 is added, so a view narrower than the backdrop
    // still gets scale 1: with a backdrop 100 wide, 1024 gives 10 + 1 = 11 and 99 gives 0 + 1 = 1.
    board.Self(var::_MapScale) =
        Div(board.Global(var::ViewWidth), fn::sprite_get_width(board, kMinimapBackdrop)) + 1;
    board.Self(var::_MapXLoc) = kMinimapX;
    board.Self(var::_MapYLoc) =
        board.Global(var::ViewHeight) - fn::sprite_get_height(board, kMinimapBackdrop) - kMinimapBottomMargin;
}

void SetMinimapColours(kzl::Scope& s) {
    for (const MinimapColour& colour : kMinimapColours) {
        // Red goes in the low byte and blue in the high one, so 255, 255, 128 is stored as
        // 0x80FFFF.
        s.Global(colour.global) = fn::make_colour_rgb(s, colour.red, colour.green, colour.blue);
    }
}

}  // namespace hud
