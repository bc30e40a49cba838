/*
 * Paints the food-web screen from back to front: web lines and rings, gold discs, the player's
 * animal and its name, then four groups of boxes. A constant table gives each group's place,
 * colours, source globals and the grid for its size. One loop walks a group's entries through that
 * grid, lets the group's rule move or refuse a cell, and hands each shown entry to the script that
 * draws a single box. Nothing is stored between calls, but font, colour and alpha persist from one
 * step to the next, so the order of the setters matters.
 */
#include "game/hud/food_web_menu.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_constants.h"
#include "game/game_variables.h"
#include "game/hud/named_colours.h"
#include "game/hud/sprite_text_drawing.h"
#include "game/units/board_queries.h"
#include "game/units/unit_member.h"
#include "game/utility/drawing_helpers.h"
#include "game/utility/view_geometry.h"

using kzl::Argument;
using kzl::Member;
using kzl::Return;
using kzl::Value;

namespace {

constexpr int kFoodWebCentreX = 480;
constexpr int kFoodWebCentreY = 268;
constexpr int kFoodWebLeft = 90;
constexpr int kFoodWebTop = 90;
constexpr int kFoodWebRight = 860;
constexpr int kFoodWebBottom = 530;
constexpr int kFoodWebGrey = 0x808080;
constexpr int kFoodWebDiscEdge = 0x404040;
constexpr double kFoodWebLineAlpha = 0.9;
constexpr double kFoodWebDiscAlpha = 0.7;
constexpr int kFoodWebOuterRing = 220;
// Rings shrink by this step while larger than the outer disc, which gives radii 220, 160 and 100.
constexpr int kFoodWebRingStep = 60;
constexpr int kFoodWebOuterDisc = 60;
// Discs shrink by this step while larger than the step itself, which gives radii 60, 45 and 30.
constexpr int kFoodWebDiscStep = 15;
constexpr int kFoodWebTitleFont = 1;
constexpr int kFoodWebLabelFont = 2;
constexpr int kFoodWebAnimalFrame = 1;
// The animal's name sits under it, a little left of its box's left edge.
constexpr double kFoodWebNameLeft = 10;
constexpr double kFoodWebNameDown = 44.8;
constexpr int kFoodWebNameBrighten = 100;
constexpr int kFoodWebTitleUp = 42;
constexpr int kFoodWebTitleShadow = 3;
constexpr int kFoodWebLabelShadow = 2;
constexpr int kFoodWebBoxGapX = 4;
constexpr int kFoodWebBoxGapY = 8;
// The sprite sits this far right in its box, and lower the taller it is; the label this far above the box's bottom.
constexpr int kFoodWebSpriteLeft = 22;
constexpr int kFoodWebLabelUp = 18;

// Counts cells including those a rule keeps empty, so fewer entries may fit: the prey's 4 x 3 grid
// shows 9.
struct FoodWebGrid {
    int columns, rows;
};

// Which cells stay empty. The competitors' cell at column 4, row 0 would span x 430 to 514 from y
// 308 down, over the discs, which reach y 328. The two column rules keep column 0 free while the
// group is small.
enum class FoodWebCellRule { kNone, kSkipTopRightCell, kPreyColumn, kPowerupColumn };

// A group's colours as 0xBBGGRR; the predators', competitors' and prey's fill and frame are their base colour
// (red, (30, 144, 255), green) darkened by 65 and brightened by 35 percent, the competitors' text brightened by 100.
struct FoodWebColours {
    // For the competitors' green, 144 * 0.35 = 50.4 gives 50 in the fill and 144 * 1.35 = 194.4
    // gives 194 in the frame; results above 255 stay at 255.
    int fill, frame, text;
};

// The slots name globals that are read at each draw, so the table stays constant while the arrays
// and titles may change.
struct FoodWebGroup {
    var::Slot sprites, tags, title;
    // Room position of cell (0, 0) and the size of one box; the next column starts w + 4 further
    // right, the next row h + 8 further down.
    int left, top, w, h;
    // The grid of each step of group sizes, the last for any bigger group.
    std::array<std::pair<int64_t, FoodWebGrid>, 4> grids;
    FoodWebColours colours;
    FoodWebCellRule rule;
    // When set, the array's entries are not drawn directly but first turned into sprites by
    // GetPowerupSprite.
    bool powerups;
    // From the first entry's column to the title's left edge.
    int titleShift;
};

// Fits any n. Groups with fewer than four steps repeat it to fill the array; the first match wins,
// so the repeats have no effect.
constexpr int64_t kFoodWebAnySize = INT64_MAX;

// Red sits in the lowest byte: (10, 50, 89) becomes 0x59320A.
constexpr int FoodWebRgb(int red, int green, int blue) { return red | green << 8 | blue << 16; }

// A step's limit is the number of entries its grid can show, so the two must change together. With
// column 0 left free, the prey's 4 x 3, 4 x 4 and 5 x 4 grids show 9, 12 and 16.
const std::array<FoodWebGroup, 4> kFoodWebGroups = {{
    {var::FoodWebPredSprArr, var::FoodWebPredTagArr, var::TextPredators, 78, 92, 84, 72,
     {{{6, {3, 2}}, {8, {4, 2}}, {kFoodWebAnySize, {5, 2}}, {kFoodWebAnySize, {5, 2}}}},
     {FoodWebRgb(89, 0, 0), FoodWebRgb(255, 0, 0), FoodWebRgb(248, 200, 200)}, FoodWebCellRule::kNone, false, 4},
    {var::FoodWebEnemySprArr, var::FoodWebEnemyTagArr, var::TextCompetitors, 78, 308, 84, 72,
     {{{6, {3, 2}}, {9, {3, 3}}, {12, {4, 3}}, {kFoodWebAnySize, {5, 3}}}},
     {FoodWebRgb(10, 50, 89), FoodWebRgb(40, 194, 255), FoodWebRgb(60, 255, 255)},
     FoodWebCellRule::kSkipTopRightCell, false, 4},
    {var::FoodWebPreySprArr, var::FoodWebPreyTagArr, var::TextPrey, 512, 92, 84, 70,
     {{{9, {4, 3}}, {12, {4, 4}}, {16, {5, 4}}, {kFoodWebAnySize, {5, 5}}}},
     {FoodWebRgb(0, 89, 0), FoodWebRgb(0, 255, 0), FoodWebRgb(230, 250, 230)}, FoodWebCellRule::kPreyColumn, false,
     4},
    {var::FoodWebPowerupSprArr, var::FoodWebPowerupTagArr, var::TextPowerups, 480, 478, 74, 60,
     {{{kFoodWebAnySize, {6, 1}}, {kFoodWebAnySize, {6, 1}}, {kFoodWebAnySize, {6, 1}}, {kFoodWebAnySize, {6, 1}}}},
     {FoodWebRgb(32, 8, 32), FoodWebRgb(255, 0, 255), FoodWebRgb(250, 200, 250)}, FoodWebCellRule::kPowerupColumn,
     true, -4},
}};

// A global that holds no array counts as an empty group, which gets neither boxes nor a title.
int64_t FoodWebGroupSize(kzl::Scope& s, const Value& sprites) {
    return fn::is_array(s, sprites) ? fn::array_length_1d(s, sprites).Int64() : 0;
}

// Takes the first step that n fits, so limits must not fall along the array: 10 competitors pass 6
// and 9 and get 4 x 3.
FoodWebGrid FoodWebGridFor(const FoodWebGroup& group, int64_t n) {
    for (const auto& [upTo, grid] : group.grids) {
        if (n <= upTo) return grid;
    }
    return group.grids.back().second;
}

// Moves the group's place past an empty cell; false when the entry whose turn reached it is not shown.
bool FoodWebCellShown(FoodWebCellRule rule, const FoodWebGrid& grid, int64_t n, int& column, int& row) {
    switch (rule) {
    case FoodWebCellRule::kNone:
        return true;
    case FoodWebCellRule::kSkipTopRightCell:
        // In the 5 x 3 grid entry 4 arrives here; the place moves to (0, 1), where entry 5 is
        // drawn, so 13 entries give 12 boxes.
        if (grid.columns != 5 || row != 0 || column != 4) return true;
        column = 0;
        row = 1;
        return false;
    case FoodWebCellRule::kPreyColumn:
        if (column != 0) return true;
        // Up to 20 prey keep column 0 free in each row; the entry itself is still shown, one
        // column further right.
        if (n <= 20) {
            column = 1;
            return true;
        }
        // Beyond 20, column 0 is used except in row 2, where the box would span x 512 to 596 and y
        // 248 to 318, over the discs' right side. Entry 10 arrives there, and entry 11 takes
        // column 1.
        if (row != 2) return true;
        column = 1;
        return false;
    case FoodWebCellRule::kPowerupColumn:
        // Three power-ups take columns 1 to 3; from five on, the row starts at column 0.
        if (n < 5 && column == 0) column = 1;
        return true;
    }
    return true;
}

// The sprites array alone sets the number of entries; the tags are read at the same indices and
// need to match it.
void DrawFoodWebGroup(kzl::Scope& s, const FoodWebGroup& group) {
    const Value sprites = s.Global(group.sprites);
    const Value tags = s.Global(group.tags);
    const int64_t n = FoodWebGroupSize(s, sprites);
    const FoodWebGrid grid = FoodWebGridFor(group, n);
    // Entries past the last cell are dropped: 11 predators in a 5 x 2 grid show 10.
    const int64_t capacity = static_cast<int64_t>(grid.columns) * grid.rows;
    const FoodWebColours& c = group.colours;
    int column = 0;
    int row = 0;
    for (int64_t i = 0; i < n && i < capacity; ++i) {
        // The rule has already moved the place on, so the step at the loop's end must not run as
        // well.
        if (!FoodWebCellShown(group.rule, grid, n, column, row)) continue;
        const auto index = static_cast<int32_t>(i);
        Value sprite = kzl::Element(sprites, index);
        if (group.powerups) sprite = kzl::CallScript(s, kzl_Script_GetPowerupSprite, sprite);
        const int boxLeft = group.left + column * (group.w + kFoodWebBoxGapX);
        const Value x = fn::round(s, kzl::CallScript(s, kzl_Script_VX, boxLeft));
        const Value y = fn::round(s, kzl::CallScript(s, kzl_Script_VY, group.top) + row * (group.h + kFoodWebBoxGapY));
        // The title waits until the rule has settled the first entry's column: 9 prey start in
        // column 1, so it stands at 512 + 88 + 4 = 604. The font is set again here because the
        // boxes of an earlier group leave the label font behind.
        if (i == 0) {
            fn::draw_set_font(s, kFoodWebTitleFont);
            kzl::CallScript(s, kzl_Script_DrawTextShadow, boxLeft + group.titleShift, group.top - kFoodWebTitleUp,
                            Value(s.Global(group.title)), c.text, 1, kBlack, 1, kFoodWebTitleShadow, 0);
        }
        kzl::CallScript(s, kzl_Script_DisplayFoodWebUnit, sprite, 0, kzl::Element(tags, index), x, y, group.w,
                        group.h, c.fill, c.frame, c.text, 1, 1);
        if (++column >= grid.columns) {
            column = 0;
            ++row;
        }
    }
}

// A whole number of pixels, halved toward zero.
double FoodWebHalf(const Value& v) { return static_cast<double>(static_cast<int64_t>(std::trunc(v.Real())) / 2); }

}  // namespace

TaggedValue& kzl_Script_DisplayFoodWebMenu(CInstance* self, CInstance* other, TaggedValue& result, int,
                                           TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_DisplayFoodWebMenu");
    Return(result, 0);
    kzl::CallScript(s, kzl_Script_SetDefaultAlignment);
    // Any odd state stops the drawing, not just 1; the alignment has been reset by then.
    if ((Value(s.Global(var::GState)).Int64() & 1) != 0) return result;
    const Value player = s.Global(var::PlayerInst);
    // The existence test comes first, so the member is read only from an instance that exists.
    if (!fn::instance_exists(s, player) || Member(player, var::_PlayerIsDoomed)) return result;
    const Value sprite = kzl::TargetVar(player, builtin_var::sprite_index);
    const double halfW = FoodWebHalf(kzl::TargetVar(player, builtin_var::bbox_right) -
                                     kzl::TargetVar(player, builtin_var::bbox_left));
    const double halfH = FoodWebHalf(kzl::TargetVar(player, builtin_var::bbox_bottom) -
                                     kzl::TargetVar(player, builtin_var::bbox_top));

    fn::draw_set_alpha(s, kFoodWebLineAlpha);
    kzl::CallScript(s, kzl_Script_DisplayFoodCobweb, kFoodWebGrey, kFoodWebCentreX, kFoodWebCentreY, kFoodWebLeft,
                    kFoodWebTop, kFoodWebRight, kFoodWebBottom);
    for (int r = kFoodWebOuterRing; r > kFoodWebOuterDisc; r -= kFoodWebRingStep) {
        fn::draw_set_colour(s, kFoodWebGrey);
        fn::draw_circle(s, kFoodWebCentreX, kFoodWebCentreY, r, true);
    }
    fn::draw_set_alpha(s, kFoodWebDiscAlpha);
    const Value gold = fn::make_colour_rgb(s, 220, 180, 10);
    const Value darkGold = fn::make_colour_rgb(s, 100, 95, 8);
    // The loop swaps the colour before it draws, so starting from gold makes the outermost disc
    // dark gold.
    Value disc = gold;
    // Largest first, since a later, larger disc would paint over the smaller ones.
    for (int r = kFoodWebOuterDisc; r > kFoodWebDiscStep; r -= kFoodWebDiscStep) {
        disc = disc == gold ? darkGold : gold;
        fn::draw_set_colour(s, disc);
        fn::draw_circle(s, kFoodWebCentreX, kFoodWebCentreY, r, false);
        fn::draw_set_colour(s, kFoodWebDiscEdge);
        fn::draw_circle(s, kFoodWebCentreX, kFoodWebCentreY, r, true);
    }
    fn::draw_set_alpha(s, 1);
    fn::draw_sprite(s, sprite, kFoodWebAnimalFrame, kFoodWebCentreX - halfW, kFoodWebCentreY - halfH);

    fn::draw_set_font(s, kFoodWebLabelFont);
    // Brightening by 100 percent doubles each channel up to 255: (220, 180, 10) becomes (255, 255,
    // 20).
    const Value nameColour = kzl::CallScript(s, kzl_Script_DrawSetColorExt, gold, kFoodWebNameBrighten);
    const Value name = fn::string_hash_to_newline(s, Member(player, var::_Tag));
    // The black copy goes first and the coloured one covers it a pixel right and down, leaving a
    // dark upper left edge.
    for (int k = 0; k < 2; ++k) {
        fn::draw_set_colour(s, k == 0 ? Value(kBlack) : nameColour);
        fn::draw_text(s, kFoodWebCentreX - halfW - kFoodWebNameLeft + k, kFoodWebCentreY - halfH + kFoodWebNameDown + k,
                      name);
    }
    fn::draw_set_font(s, kFoodWebTitleFont);
    fn::draw_set_alpha(s, 1);

    for (const FoodWebGroup& group : kFoodWebGroups) DrawFoodWebGroup(s, group);
    return result;
}

// The diagonals reach as far as the farther of the left and top edges, the lower ones at least to the bottom edge.
TaggedValue& kzl_Script_DisplayFoodCobweb(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                          TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_DisplayFoodCobweb");
    Return(result, 0);
    const Value colour = Argument(argc, args, 0);
    const Value cx = Argument(argc, args, 1);
    const Value cy = Argument(argc, args, 2);
    const Value left = Argument(argc, args, 3);
    const Value top = Argument(argc, args, 4);
    const Value right = Argument(argc, args, 5);
    const Value bottom = Argument(argc, args, 6);
    fn::draw_set_colour(s, colour);
    fn::draw_line(s, cx, top, cx, bottom);
    fn::draw_line(s, left, cy, right, cy);
    // With the menu's numbers this is max(390, 178) = 390, so the upper diagonals end at y -122,
    // above the view.
    Value d = fn::max(s, cx - left, cy - top);
    fn::draw_line(s, cx, cy, cx - d, cy - d);
    fn::draw_line(s, cx, cy, cx + d, cy - d);
    // Must follow the upper lines, which use the shorter reach; here 262 to the bottom edge leaves
    // 390 unchanged.
    d = fn::max(s, d, fn::abs(s, bottom - cy));
    fn::draw_line(s, cx, cy, cx - d, cy + d);
    fn::draw_line(s, cx, cy, cx + d, cy + d);
    return result;
}

// Sprites up to 32 pixels high sit 15 down, up to 48 pixels 18 down, taller ones 34 down.
TaggedValue& kzl_Script_DisplayFoodWebUnit(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                           TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_DisplayFoodWebUnit");
    Return(result, 0);
    const Value sprite = Argument(argc, args, 0);
    const Value frame = Argument(argc, args, 1);
    const Value text = Argument(argc, args, 2);
    const Value x = Argument(argc, args, 3);
    const Value y = Argument(argc, args, 4);
    const Value scale = Argument(argc, args, 10);
    const Value alpha = Argument(argc, args, 11);
    const Value w = fn::round(s, Argument(argc, args, 5) * scale);
    const Value h = fn::round(s, Argument(argc, args, 6) * scale);
    fn::draw_set_alpha(s, alpha);
    fn::draw_set_colour(s, Argument(argc, args, 7));
    // The fill is inset by a pixel on each side, so the outline drawn next runs around it.
    fn::draw_roundrect(s, x + 1, y + 1, x + w - 1, y + h - 1, false);
    fn::draw_set_colour(s, Argument(argc, args, 8));
    fn::draw_roundrect(s, x, y, x + w, y + h, true);
    const Value height = fn::sprite_get_height(s, sprite);
    const int down = height <= 32 ? 15 : height <= 48 ? 18 : 34;
    // Only the sprite's size follows the scale; its offsets in the box are fixed pixels.
    fn::draw_sprite_ext(s, sprite, frame, x + kFoodWebSpriteLeft, y + down, scale, scale, 0, kWhite, alpha);
    fn::draw_set_font(s, kFoodWebLabelFont);
    // The label starts 2 left of the box and its shadow lies 2 to the right, so the shadow lines
    // up with the box's edge.
    kzl::CallScript(s, kzl_Script_DrawTextShadow, x - 2, y + h - kFoodWebLabelUp, text, Argument(argc, args, 9),
                    alpha, kBlack, alpha, kFoodWebLabelShadow, 0);
    return result;
}
