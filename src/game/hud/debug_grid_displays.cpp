#include "game/hud/debug_grid_displays.h"

#include <cstdint>

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_constants.h"
#include "game/game_variables.h"
#include "game/hud/debug_dump.h"
#include "game/utility/drawing_helpers.h"
#include "game/utility/view_geometry.h"

using kzl::Argument;
using kzl::Return;
using kzl::Value;

namespace {

constexpr int kCell = 32;       // pixels across a board cell
constexpr int kSmallFont = 3;   // the small font of the game's numbers

constexpr int64_t Rgb(int64_t r, int64_t g, int64_t b) { return r + 256 * g + 65536 * b; }

// Colours, 0xBBGGRR.
constexpr int64_t kYellow = 65535;

// DisplayGrid's colour for each code that move planning writes into the block grid; any other value but 0 (free)
// is painted magenta.
struct CodeColour {
    int value;
    int64_t colour;
};
constexpr CodeColour kCodeColours[] = {{1, kBlack}, {-1, 16776960}, {-7, 255}};
constexpr int64_t kOtherCodeColour = 16711935;

int64_t CodeColourOf(const Value& cell) {
    for (const CodeColour& code : kCodeColours) {
        if (cell == code.value) return code.colour;
    }
    return kOtherCodeColour;
}

// The single-bit codes of a weight grid: the colour of the weight overlay and the symbol of the weight dump. A cell
// matches only when its whole value is the code; 0, a cell of two codes and any other value are yellow and show
// their value as text.
constexpr int64_t kOpenCell = 4096;  // neither painted nor labelled
struct WeightCode {
    int64_t value;
    int64_t colour;
    const char* symbol;  // null: the value as text
};
constexpr WeightCode kWeightCodes[] = {
    {kOpenCell, kYellow, ".."},
    {1073741824, Rgb(32, 32, 96), " X"},
    {4, 65280, "@P"},
    {8, 32768, "@1"},
    {16, Rgb(230, 250, 230), "@2"},
    {32, Rgb(230, 250, 230), "@3"},
    {64, Rgb(230, 250, 230), "@4"},
    {1048576, 255, "!4"},
    {2097152, Rgb(248, 200, 200), "!3"},
    {4194304, Rgb(96, 16, 16), "!2"},
    {8388608, Rgb(96, 16, 16), "!1"},
    {16777216, Rgb(96, 16, 16), "!E"},
    {32768, 4210752, nullptr},
};

// A text cell matches no code (comparing one that holds no number would raise a conversion error).
const WeightCode* FindWeightCode(const Value& cell) {
    if (hud::IsText(cell)) return nullptr;
    for (const WeightCode& code : kWeightCodes) {
        if (cell == static_cast<double>(code.value)) return &code;
    }
    return nullptr;
}

// The cells of view 0 that an overlay visits: columns from c0 while below c1, rows from r0 while below r1, the ends
// counted from the view's left and top edges and its size in cells less `fewer`. A window reaching past the grid
// visits only the cells the grid has.
struct CellWindow {
    Value c0, c1, r0, r1;
};
CellWindow ViewCells(kzl::Scope& s, const Value& grid, int fewer) {
    const Value c0 = kzl::Div(kzl::CallScript(s, kzl_Script_VX, 0), kCell);
    const Value r0 = kzl::Div(kzl::CallScript(s, kzl_Script_VY, 0), kCell);
    const Value c1 = c0 + kzl::Div(s.Global(var::ViewWidth), kCell) - fewer;
    const Value r1 = r0 + kzl::Div(s.Global(var::ViewHeight), kCell) - fewer;
    return {fn::max(s, c0, 0), fn::min(s, c1, hud::CountOf(fn::ds_grid_width(s, grid))), fn::max(s, r0, 0),
            fn::min(s, r1, hud::CountOf(fn::ds_grid_height(s, grid)))};
}

Value WeightSymbol(kzl::Scope& s, const Value& cell, const Value& column, const Value& row) {
    if (column == 2 && row == 2) return "[]";
    const WeightCode* code = FindWeightCode(cell);
    return code != nullptr && code->symbol != nullptr ? Value(code->symbol) : fn::string(s, cell);
}

}  // namespace

// A column left of the view is passed over; the first one right of its right edge ends the row (one whose left
// edge lies on that edge is still drawn).
TaggedValue& kzl_Script_DisplayGrid(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                    TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_DisplayGrid");
    Return(result, 0);
    const Value grid = Argument(argc, args, 0);
    const Value w = hud::CountOf(fn::ds_grid_width(s, grid));
    const Value h = hud::CountOf(fn::ds_grid_height(s, grid));
    fn::draw_set_font(s, kSmallFont);
    for (Value y = s.Global(var::StageTop); y < h * kCell; y += kCell) {
        for (Value x = 0; x < w * kCell; x += kCell) {
            if (x < kzl::CallScript(s, kzl_Script_VX, 0)) continue;
            if (x > kzl::CallScript(s, kzl_Script_VXW, 0)) break;
            const Value v = fn::ds_grid_get(s, grid, kzl::Div(x, kCell), kzl::Div(y, kCell));
            if (v == 0) continue;
            const Value colour = static_cast<double>(CodeColourOf(v));
            fn::draw_set_alpha(s, 0.5);
            fn::draw_set_colour(s, colour);
            fn::draw_rectangle(s, x, y, x + kCell, y + kCell, false);
            fn::draw_set_alpha(s, 1);
            fn::draw_text(s, x, y, fn::string(s, x) + "," + fn::string(s, y));
        }
    }
    kzl::CallScript(s, kzl_Script_SetDefaultAlignment);
    return result;
}

// The window ends one cell short of the view across and down. The draw colour stays black afterwards.
TaggedValue& kzl_Script_DisplayBlockGrid(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                         TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_DisplayBlockGrid");
    Return(result, 0);
    if (Value(s.Global(var::Debug)) == 0) return result;
    const Value grid = Argument(argc, args, 0);
    const CellWindow cells = ViewCells(s, grid, 1);
    for (Value j = cells.r0; j < cells.r1; j += 1) {
        for (Value i = cells.c0; i < cells.c1; i += 1) {
            if (fn::ds_grid_get(s, grid, i, j) == 1) {
                fn::draw_set_colour(s, kBlack);
                fn::draw_roundrect(s, i * kCell + 25, j * kCell + 25, i * kCell + 7, j * kCell + 7, false);
            }
        }
    }
    return result;
}

// Each square reaches 8 pixels into its neighbours, and later cells paint over earlier ones.
TaggedValue& kzl_Script_DisplayWeightGrid(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                          TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_DisplayWeightGrid");
    Return(result, 0);
    if (Value(s.Global(var::Debug)) == 0) return result;
    const Value grid = Argument(argc, args, 0);
    fn::draw_set_alpha(s, 0.8);
    const CellWindow cells = ViewCells(s, grid, 0);
    for (Value j = cells.r0; j < cells.r1; j += 1) {
        for (Value i = cells.c0; i < cells.c1; i += 1) {
            const Value v = fn::ds_grid_get(s, grid, i, j);
            const WeightCode* code = FindWeightCode(v);
            if (code != nullptr && code->value == kOpenCell) continue;
            const Value colour = static_cast<double>(code != nullptr ? code->colour : kYellow);
            if (fn::draw_get_colour(s) != colour) fn::draw_set_colour(s, colour);
            fn::draw_rectangle(s, i * kCell - 8, j * kCell - 8, i * kCell + 40, j * kCell + 40, false);
            fn::draw_text(s, i * kCell - 16, j * kCell - 16, fn::string(s, v));
        }
    }
    fn::draw_set_alpha(s, 1);
    return result;
}

// The cell at row 2, column 2 shows "[]" whatever it holds, unless it is 0. The calling instance keeps the last
// separator written in _delimiter.
TaggedValue& kzl_Script_DisplayDebugWeightGrid(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                               TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_DisplayDebugWeightGrid");
    Return(result, 0);
    const Value grid = Argument(argc, args, 0);
    hud::DumpGrid(s, grid, hud::OptionalArgument(argc, args, 1, ""), hud::OptionalArgument(argc, args, 2, -1),
                  WeightSymbol, true);
    return result;
}
