/*
 * Fills a set of globals with fixed colours, and shades a given colour by a percentage. The two
 * scripts share no state: one walks a constant table and writes one packed colour per row, the
 * other splits its argument into red, green and blue, scales all three by one common factor and
 * packs them again. The globals hold their colours only after the first script has run, so it has
 * to come before any code that reads them.
 */
#include "game/hud/named_colours.h"

#include <array>

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"

using kzl::Argument;
using kzl::Return;
using kzl::Value;

namespace {

// One palette row: the global to set and its channels, each 0 to 255. The array's size is written
// out, so an added row needs a larger size or the build fails. A removed row without a smaller
// size leaves a zero-filled entry at the end, which would write black to global slot 0.
struct NamedColour {
    var::Slot global;
    int red, green, blue;
};

// The colours in the order they are set: reds, pinks, oranges, yellows, purples, browns, greens, cyans and blues,
// whites, greys.
constexpr std::array<NamedColour, 119> kPalette = {{
    {var::c_indred, 205, 92, 92},
    {var::c_litcoral, 240, 128, 128},
    {var::c_salmon, 250, 128, 114},
    {var::c_drksalmon, 233, 150, 122},
    {var::c_litsalmon, 255, 160, 122},
    {var::c_crimson, 220, 20, 60},
    {var::c_drkred, 139, 0, 0},
    {var::c_frbrick, 178, 34, 34},
    {var::c_pink, 255, 192, 203},
    {var::c_litpink, 255, 182, 193},
    {var::c_htpink, 255, 105, 180},
    {var::c_dppink, 255, 20, 147},
    {var::c_medviored, 199, 21, 133},
    {var::c_palviored, 219, 112, 147},
    {var::c_coral, 255, 127, 80},
    {var::c_tomato, 255, 99, 71},
    {var::c_orred, 255, 69, 0},
    {var::c_drkorange, 255, 140, 0},
    {var::c_golden, 255, 215, 0},
    {var::c_lityellow, 255, 255, 224},
    {var::c_ychiffon, 255, 250, 205},
    {var::c_litgryellow, 250, 250, 210},
    {var::c_papayawhip, 255, 239, 213},
    {var::c_moccasin, 255, 228, 181},
    {var::c_ppuff, 255, 218, 185},
    {var::c_plgr, 238, 232, 170},
    {var::c_khaki, 240, 230, 140},
    {var::c_drkkhaki, 189, 183, 107},
    {var::c_lavender, 230, 230, 250},
    {var::c_thistle, 216, 191, 216},
    {var::c_plum, 221, 160, 221},
    {var::c_violet, 238, 130, 238},
    {var::c_orchid, 218, 112, 214},
    {var::c_magenta, 255, 0, 255},
    {var::c_mdorchid, 186, 85, 211},
    {var::c_mdpurple, 147, 112, 219},
    {var::c_blueviolet, 138, 43, 226},
    {var::c_drkviolet, 148, 0, 211},
    {var::c_drkorchid, 153, 50, 204},
    {var::c_drkmagenta, 139, 0, 139},
    {var::c_indigo, 75, 0, 130},
    {var::c_stblue, 106, 90, 205},
    {var::c_drkstblue, 72, 61, 139},
    {var::c_cornsilk, 255, 248, 220},
    {var::c_blanalmond, 255, 235, 205},
    {var::c_bisque, 255, 228, 196},
    {var::c_navwhite, 255, 222, 173},
    {var::c_wheat, 245, 222, 179},
    {var::c_burlywood, 222, 184, 135},
    {var::c_tan, 210, 180, 140},
    {var::c_rosybrown, 188, 143, 143},
    {var::c_sandybrown, 244, 164, 96},
    {var::c_goldenrod, 218, 165, 32},
    {var::c_drkgr, 184, 134, 11},
    {var::c_peru, 205, 133, 63},
    {var::c_chocolate, 210, 105, 30},
    {var::c_sdbrown, 139, 69, 19},
    {var::c_sienna, 160, 82, 45},
    {var::c_Brown, 165, 42, 42},
    {var::c_greenyel, 173, 255, 47},
    {var::c_chartreuse, 127, 255, 0},
    {var::c_lawngreen, 124, 252, 0},
    {var::c_limegreen, 50, 205, 50},
    {var::c_plgreen, 152, 251, 152},
    {var::c_litgreen, 144, 238, 144},
    {var::c_medspringgreen, 0, 250, 154},
    {var::c_springgreen, 0, 255, 127},
    {var::c_medseagreen, 60, 179, 113},
    {var::c_seagreen, 46, 139, 87},
    {var::c_forestgreen, 34, 139, 34},
    {var::c_drkgreen, 0, 100, 0},
    {var::c_yellowgreen, 154, 205, 50},
    {var::c_olivedrab, 107, 142, 35},
    {var::c_drkolivegreen, 85, 107, 47},
    {var::c_medaquamarine, 102, 205, 170},
    {var::c_drkseagreen, 143, 188, 143},
    {var::c_litseagreen, 32, 178, 170},
    {var::c_drkcyan, 0, 139, 139},
    {var::c_cyan, 0, 255, 255},
    {var::c_litcyan, 224, 255, 255},
    {var::c_plturquoise, 175, 238, 238},
    {var::c_aquamarine, 127, 255, 212},
    {var::c_turquoise, 64, 224, 208},
    {var::c_medturquoise, 72, 209, 204},
    {var::c_drkturquoise, 0, 206, 209},
    {var::c_cadetblue, 95, 158, 160},
    {var::c_steelblue, 70, 130, 180},
    {var::c_litsteelblue, 176, 196, 222},
    {var::c_powderblue, 176, 224, 230},
    {var::c_litblue, 173, 216, 230},
    {var::c_skyblue, 135, 206, 235},
    {var::c_litskyblue, 135, 206, 250},
    {var::c_dpskyblue, 0, 191, 255},
    {var::c_dodgerblue, 30, 144, 255},
    {var::c_cornflowerblue, 100, 149, 237},
    {var::c_medstblue, 123, 104, 238},
    {var::c_royalblue, 65, 105, 225},
    {var::c_drkblue, 0, 0, 139},
    {var::c_midnightblue, 25, 25, 112},
    {var::c_snow, 255, 250, 250},
    {var::c_honeydev, 240, 255, 240},
    {var::c_mintcream, 245, 255, 250},
    {var::c_azure, 240, 255, 255},
    {var::c_aliceblue, 240, 248, 255},
    {var::c_ghostwhite, 248, 248, 255},
    {var::c_whitesmoke, 245, 245, 245},
    {var::c_seashell, 255, 245, 238},
    {var::c_beige, 245, 245, 220},
    {var::c_oldlace, 253, 245, 230},
    {var::c_floralwhite, 255, 250, 240},
    {var::c_ivory, 255, 255, 240},
    {var::c_antwhite, 250, 235, 215},
    {var::c_linen, 250, 240, 230},
    {var::c_lavenderblush, 255, 240, 245},
    {var::c_mistyrose, 255, 228, 225},
    {var::c_gainsboro, 220, 220, 220},
    {var::c_dimgray, 105, 105, 105},
    {var::c_stgray, 112, 128, 144},
    {var::c_drkstgray, 47, 79, 79},
}};

// A channel times the factor, held within 0 to 255 and cut to a whole number.
Value Shaded(kzl::Scope& s, const Value& channel, const Value& factor) {
    // The clamp has to come before the packing: 128 doubled is 256, which no longer fits in a byte
    // and would spill into the next channel, so it is held at 255. Since the clamped value is
    // never negative, floor simply drops the fraction: 153 at 20 percent is 183.6 and gives 183. A
    // channel of 0 stays 0 at any factor.
    return fn::floor(s, fn::clamp(s, channel * factor, 0, 255));
}

}  // namespace

// Each call writes the whole table again, so a palette global changed in between gets its fixed
// colour back.
TaggedValue& kzl_Script_CreateNewColors(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_CreateNewColors");
    for (const NamedColour& colour : kPalette) {
        // Red goes into the lowest byte, green into the next and blue above it, so crimson (220,
        // 20, 60) is stored as 220 + 20 * 256 + 60 * 65536 = 3937500.
        s.Global(colour.global) = fn::make_colour_rgb(s, colour.red, colour.green, colour.blue);
    }
    return Return(result, 0);
}

// Only the colour's three low bytes are read, so bits above them are dropped even at 0 percent.
TaggedValue& kzl_Script_DrawSetColorExt(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                        TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_DrawSetColorExt");
    const Value colour = Argument(argc, args, 0);
    // The percentage is clamped first, which keeps the factor within 0 to 2: -35 gives 0.65, 0
    // gives 1, and 250 counts as 100 and gives 2. Without the lower limit a percentage under -100
    // would make the factor negative.
    const Value factor = Value(1) + fn::clamp(s, Argument(argc, args, 1), -100, 100) / 100;
    // Each channel is scaled and capped on its own, so strong lightening can shift the hue: (200,
    // 10, 99) at 100 percent becomes (255, 20, 198), with red stopped at its limit while the other
    // two double.
    return Return(result, fn::make_colour_rgb(s, Shaded(s, fn::colour_get_red(s, colour), factor),
                                              Shaded(s, fn::colour_get_green(s, colour), factor),
                                              Shaded(s, fn::colour_get_blue(s, colour), factor)));
}
