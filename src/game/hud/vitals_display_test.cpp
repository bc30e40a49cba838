/*
 * Runs the HUD scripts against a made-up board and player and compares the drawing calls they
 * make, as text, with the expected ones. SetUp() swaps the camera and sprite-size built-ins for
 * fixed answers and fills the globals, so each coordinate can be worked out by hand. DrawStrip()
 * runs the whole strip as the board and returns the calls in order; CallsOf() then picks out those
 * of one built-in. Many checks rely on that order: health is the first bar and the progress bar
 * comes last.
 */
#include "game/hud/vitals_display.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/game_code.h"
#include "core/testing/builtin_calls.h"
#include "core/testing/instance_world.h"
#include "game/game_variables.h"
#include "game/hud/board_hud_layout.h"
#include "game/hud/named_colours.h"
#include "game/testing/builtin_recorder.h"
#include "game/testing/game_code_fixture.h"
#include "game/testing/replaced_builtins.h"
#include "game/testing/room_builtin_variables.h"

namespace vitals_display_test {

using game_testing::Arguments;
using game_testing::BuiltinRecorder;
using kzl::Value;

// View 0's top-left corner.
constexpr int kViewX = 300;
// Neither coordinate is zero, so a position that was never converted from view to room shows up as
// a wrong number.
constexpr int kViewY = 40;
// The score bar's top-left corner there: the layout's (864, 12) under a 1024-pixel view.
constexpr int kScoreBarX = kViewX + 864;
// Expected positions below are built on this corner, so a change to the board's layout has to be
// carried over here.
constexpr int kScoreBarY = kViewY + 12;
constexpr double kYellow = 65535;
// The running level's theme colour: red 100, green 50, blue 200.
constexpr double kTheme = 100 + 50 * 256 + 200 * 65536;

// The three values a sprite is asked for, as doubles because the built-ins answer with reals.
struct SpriteSize {
    double width, height, frames;
};
// The sizes of the game's HUD sprites: the vitals bar, the icons, the minimap backdrop.
const std::map<int, SpriteSize> kSpriteSizes = {
    {233, {110, 10, 2}}, {241, {100, 40, 1}}, {243, {32, 32, 1}}, {244, {32, 32, 1}}, {245, {32, 32, 1}},
    {246, {32, 24, 4}},  {247, {32, 32, 4}},  {248, {32, 32, 1}},
};

void Answer(TaggedValue& result, double value) { Value_InitReal(&result, value); }
// The field is a template argument, so one body stands in for three built-ins with the plain
// function signature they need. A sprite missing from the table makes at() throw, rather than pass
// with a size of 0.
template <double SpriteSize::*Field>
void SizeOf(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Answer(result, kSpriteSizes.at(static_cast<int>(Value_GetReal(&args[0]))).*Field);
}
// The camera argument is ignored, so what Camera() answers doesn't matter to the position.
void ViewX(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) { Answer(result, kViewX); }
void ViewY(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) { Answer(result, kViewY); }
void Camera(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) { Answer(result, 0); }

// Only the calls of one built-in, from a recording.
std::vector<std::string> CallsOf(const std::vector<std::string>& calls, const std::string& name) {
    // The order of the recording is kept, since callers use the first, the last or a numbered
    // call.
    std::vector<std::string> found;
    for (const std::string& call : calls) {
        // The bracket belongs to the match: without it draw_sprite would also find draw_sprite_ext
        // and draw_sprite_part_ext.
        if (call.starts_with(name + "(")) found.push_back(call);
    }
    return found;
}

// The board laid out under a 1024 x 600 view standing at (300, 40), and the player's animal at full vitals with no
// score in a level of one section, in the room at 50 steps a second. Sprite sizes come from the table above; the
// drawing is written down, not done.
class VitalsDisplay : public game_testing::GameCodeTest {
protected:
    void SetUp() override {
        GameCodeTest::SetUp();
        kzl::Scope s(Self(), Self(), "test");
        // The blink and the score icon's pace both derive from this: the blink turns after 25
        // steps and an icon frame lasts 50 div 8 = 6.
        s.SetVar(builtin_var::room_speed, 50);
        // The replacements and the view size are in place before the board is laid out, so the
        // layout is made from the same sizes the drawing sees.
        replaced.Replace("view_get_camera", Camera);
        replaced.Replace("camera_get_view_x", ViewX);
        replaced.Replace("camera_get_view_y", ViewY);
        replaced.Replace("sprite_get_width", SizeOf<&SpriteSize::width>);
        replaced.Replace("sprite_get_height", SizeOf<&SpriteSize::height>);
        replaced.Replace("sprite_get_number", SizeOf<&SpriteSize::frames>);
        // Board and player may share an object: the scripts tell them apart by instance, not by
        // kind.
        const int object = world.AddObject();
        board = world.Create(object);
        player = world.Create(object);
        Global(var::ViewWidth) = 1024;
        Global(var::ViewHeight) = 600;
        kzl::Scope b(board, board, "test");
        // Writes the bar positions onto the board, the instance that later runs the script as
        // self.
        hud::SetBoardHudLayout(b);
        // PlayerInst holds the instance's id, not a pointer. Step 10 lies in the yellow half of
        // the blink.
        const std::pair<var::Slot, double> globals[] = {
            {var::PlayerInst, player->id},    {var::HeartBeat, 10},       {var::HealthColor, 255},
            {var::FoodColor, 32768},          {var::HydrationColor, 16711680}, {var::StaminaColor, 8421504},
            {var::ScoreColor, 65280},         {var::LevelExitScoreRequired, 100}, {var::LevelMaxSections, 1},
            {var::CfgLevel, 1},
        };
        for (const auto& [slot, value] : globals) Global(slot) = value;
        // Entry 0 only fills the place before level 1, whose number is the index.
        Global(var::LevelThemeColorArr) = game_testing::Array({0, kTheme});
        // Full vitals keep every bar from blinking, so a test has to lower the ones it is about.
        for (var::Slot vital : {var::_VitalHealth, var::_VitalFood, var::_VitalHydration, var::_VitalStamina}) {
            Var(player, vital) = 100;
        }
        Var(player, var::_PlayerScore) = 0;
    }

    static kzl::Slot Var(CInstance* instance, var::Slot slot) { return kzl::Slot(instance, slot); }

    // The drawing of the whole strip.
    std::vector<std::string> DrawStrip() {
        BuiltinRecorder recorder({"draw_sprite", "draw_sprite_ext", "draw_sprite_part_ext", "draw_text",
                                  "draw_text_ext", "draw_healthbar", "draw_rectangle", "draw_set_colour",
                                  "draw_set_font", "draw_set_halign", "draw_set_valign"},
                                 {"draw_set_alpha"});
        // The board must be the caller, because the layout and the score text are its own slots.
        EXPECT_EQ(RunAs(board, kzl_Script_DisplayPlayerHPs).Real(), 0);
        return recorder.Take();
    }

    game_testing::RoomBuiltinVariables roomVariables;
    InstanceWorld world{var::kSlotCount};
    game_testing::ReplacedBuiltins replaced;
    CInstance* board = nullptr;
    CInstance* player = nullptr;
};

// Health, food and hydration show their number from 35 down and at 100, 8 pixels further left for three digits,
// 16 pixels left of where the icon's width ends before the bar; the stamina bar never does. A bar from 2 to 19
// blinks: yellow in the first half of every second, black in the second.
TEST_F(VitalsDisplay, ANumberShowsWhenLowOrFullAndALowBarBlinks) {
    // The values sit on both sides of each limit: 36 and 35 for the number, 20 and 19, then 2 and
    // 1 for the blink. Steps 25 and 26 are the last yellow and the first black one.
    const struct {
        double value, heartBeat;
        bool number;
        double back;  // background colour, -4: the empty frame in white
    } cases[] = {
        {100, 10, true, -4}, {99, 10, false, -4}, {36, 10, false, -4}, {35, 10, true, -4}, {20, 40, true, -4},
        {19, 10, true, kYellow}, {19, 40, true, 0}, {2, 10, true, kYellow}, {2, 40, true, 0},
        {1, 40, true, -4}, {0, 40, true, -4}, {19, 25, true, kYellow}, {19, 26, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "health " << c.value << " at step " << c.heartBeat);
        Var(player, var::_VitalHealth) = c.value;
        // Stamina gets the same value as health, so a number wrongly drawn for it would show up as
        // extra calls.
        Var(player, var::_VitalStamina) = c.value;
        // At 50 these two neither blink nor show a number, which leaves health as the only source
        // of text.
        Var(player, var::_VitalFood) = 50;
        Var(player, var::_VitalHydration) = 50;
        Global(var::HeartBeat) = c.heartBeat;
        const std::vector<std::string> calls = DrawStrip();
        const std::string shown = std::to_string(static_cast<int>(c.value));
        // 602 is the health bar's offset in the view, 32 its icon's width: 300 + 602 - 32 - 16 =
        // 854, or 846 for the three digits of 100.
        const int textX = kViewX + 602 - 32 - 16 - (c.value == 100 ? 8 : 0);
        // A number takes two calls, the shadow first and 2 pixels to the right. Both are at 40 +
        // 12 - 2 = 50.
        const std::vector<std::string> numbers =
            c.number ? std::vector<std::string>{"draw_text_ext(" + std::to_string(textX + 2) + ", 50, \"" + shown +
                                                    "\", -1, -1)",
                                                "draw_text_ext(" + std::to_string(textX) + ", 50, \"" + shown +
                                                    "\", -1, -1)"}
                     : std::vector<std::string>{};
        // The whole list is compared, so an unexpected number fails as well as a missing one.
        EXPECT_EQ(CallsOf(calls, "draw_text_ext"), numbers);
        const std::string background = c.back == -4 ? "draw_sprite_ext(233, 0, 902, 52, 1, 1, 0, 16777215, 1)"
                                                    : "draw_sprite_ext(233, 1, 902, 52, 1, 1, 0, " +
                                                          std::to_string(static_cast<int>(c.back)) + ", 1)";
        // Stops the test here if nothing was drawn, since the next check reads the first element.
        ASSERT_FALSE(CallsOf(calls, "draw_sprite_ext").empty());
        // Health is drawn first and its background precedes its fill, so call 0 is the one wanted.
        EXPECT_EQ(CallsOf(calls, "draw_sprite_ext")[0], background);
        EXPECT_EQ(CallsOf(calls, "draw_sprite").at(0), "draw_sprite(244, 0, 872, 42)");
    }
}

TEST_F(VitalsDisplay, TheBarsStandInTheirRowHealthFirstEachWithItsIconAndColour) {
    const std::vector<std::string> calls = DrawStrip();
    // Full bars show the whole 110-pixel width. The positions fall by 184 from bar to bar, and the
    // colours are those given to the globals in SetUp().
    EXPECT_EQ(CallsOf(calls, "draw_sprite_part_ext"),
              (std::vector<std::string>{
                  "draw_sprite_part_ext(233, 1, 0, 0, 110, 10, 902, 52, 1, 1, 255, 0.8)",
                  "draw_sprite_part_ext(233, 1, 0, 0, 110, 10, 718, 52, 1, 1, 32768, 0.8)",
                  "draw_sprite_part_ext(233, 1, 0, 0, 110, 10, 534, 52, 1, 1, 16711680, 0.8)",
                  "draw_sprite_part_ext(233, 1, 0, 0, 110, 10, 350, 52, 1, 1, 8421504, 0.8)",
              }));
    // Each icon is 30 pixels left of its bar and 10 above it: 902 - 30 = 872 and 52 - 10 = 42.
    EXPECT_EQ(CallsOf(calls, "draw_sprite"),
              (std::vector<std::string>{"draw_sprite(244, 0, 872, 42)", "draw_sprite(243, 0, 688, 42)",
                                        "draw_sprite(245, 0, 504, 42)", "draw_sprite(248, 0, 320, 42)"}));
    // Font 3 and alignment top-left for the strip, an alpha of 0.95 for the bars; font 1 and an alpha of 1 after.
    const std::vector<std::string> fonts = CallsOf(calls, "draw_set_font");
    // Only the first and last calls are fixed; the scripts called in between may set fonts of
    // their own.
    EXPECT_EQ(fonts.front(), "draw_set_font(3)");
    EXPECT_EQ(fonts.back(), "draw_set_font(1)");
    EXPECT_EQ(CallsOf(calls, "draw_set_alpha").front(), "draw_set_alpha(0.95)");
    // Read back from the drawing state itself: whatever the helpers set on the way, later drawing
    // starts opaque.
    EXPECT_EQ(core_testing::Call("draw_get_alpha").v.real, 1);
}

TEST_F(VitalsDisplay, TheTicksFillTheLeftPartOfTheBar) {
    // 33 percent of 110 is 36.3, cut to 36. At 0 the fill is still drawn, with no width. Doubling
    // xscale leaves the source width at 55, because the scale is passed on separately. A fill of
    // -4 drops the second call altogether.
    const struct {
        double percent, xscale, fill, back;
        std::vector<std::string> drawn;
    } cases[] = {
        {33, 1, 255, -4, {"draw_sprite_ext(233, 0, 10, 20, 1, 1, 0, 16777215, 1)",
                          "draw_sprite_part_ext(233, 1, 0, 0, 36, 10, 10, 20, 1, 1, 255, 0.8)"}},
        {0, 1, 255, -4, {"draw_sprite_ext(233, 0, 10, 20, 1, 1, 0, 16777215, 1)",
                         "draw_sprite_part_ext(233, 1, 0, 0, 0, 10, 10, 20, 1, 1, 255, 0.8)"}},
        {100, 1, 255, 0, {"draw_sprite_ext(233, 1, 10, 20, 1, 1, 0, 0, 1)",
                          "draw_sprite_part_ext(233, 1, 0, 0, 110, 10, 10, 20, 1, 1, 255, 0.8)"}},
        {50, 2, 255, 65535, {"draw_sprite_ext(233, 1, 10, 20, 2, 1, 0, 65535, 1)",
                             "draw_sprite_part_ext(233, 1, 0, 0, 55, 10, 10, 20, 2, 1, 255, 0.8)"}},
        {50, 1, -4, 65535, {"draw_sprite_ext(233, 1, 10, 20, 1, 1, 0, 65535, 1)"}},
    };
    for (const auto& c : cases) {
        // A new recorder for each case starts from an empty list, so the calls of one case don't
        // run into the next.
        BuiltinRecorder recorder({"draw_sprite_ext", "draw_sprite_part_ext"});
        EXPECT_EQ(Run(kzl_Script_DrawHPTicks, 233, 10, 20, c.percent, c.xscale, 1, c.fill, c.back, 0.8).Real(), 0);
        EXPECT_EQ(recorder.Take(), c.drawn) << c.percent << " fill " << c.fill << " back " << c.back;
    }
}

// The score shown is cut down to a multiple of 5 and centred on the bar at 7 pixels a character; the bar fills to
// the share of the required score, and the icon animates once it is reached.
TEST_F(VitalsDisplay, TheScoreBarShowsTheScoreOfTheRequiredAndItsShare) {
    // The offset is 75 - (characters * 7 div 2): four characters give 75 - 14 = 61, six give 54,
    // seven 51. The percentage comes from the exact score, so 4 of 50 is 8 although the text reads
    // 0/50, and 37 of 120 is 30.83, rounded to 31. At 99 of 100 the icon still rests on frame 0.
    const struct {
        double score, required;
        const char* text;
        int textOffset;  // from the bar's left edge
        double percent;
        double iconFrame;
    } cases[] = {
        {4, 50, "0/50", 61, 8, 0},        {120, 100, "120/100", 51, 120, 2}, {37, 120, "35/120", 54, 31, 0},
        {100, 100, "100/100", 51, 100, 2}, {99, 100, "95/100", 54, 99, 0},
    };
    Global(var::HeartBeat) = 13;  // 13 div (50 div 8) = 2 frames in
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Var(player, var::_PlayerScore) = c.score;
        Global(var::LevelExitScoreRequired) = c.required;
        const std::vector<std::string> calls = DrawStrip();
        // The text is also left on the board, so it is checked there as well as in the drawing.
        EXPECT_EQ(game_testing::Text(Value(kzl::Slot(board, var::scoreDisplayStr))), c.text);
        // 10 is the bar's height and 12 the lift of the text, which puts it 2 pixels above the
        // bar's top.
        EXPECT_EQ(CallsOf(calls, "draw_text"),
                  std::vector<std::string>{"draw_text(" + std::to_string(kScoreBarX + c.textOffset) + ", " +
                                           std::to_string(kScoreBarY + 10 - 12) + ", \"" + c.text + "\")"});
        const std::vector<std::string> bars = CallsOf(calls, "draw_healthbar");
        // The score bar is drawn as two health bars; the third is the progress bar.
        ASSERT_EQ(bars.size(), 3u);
        // Argument 4 is the filled share. Both halves must carry the same one, or the bar would
        // break across its height.
        for (size_t half : {0u, 1u}) EXPECT_EQ(Arguments(bars[half]).at(4), c.percent) << bars[half];
        EXPECT_EQ(Arguments(bars[0]).at(0), kScoreBarX);
        EXPECT_EQ(Arguments(bars[0]).at(2), kScoreBarX + 150);
        // The vitals bars use this built-in too, but earlier, so the score icon is the last call.
        EXPECT_EQ(CallsOf(calls, "draw_sprite_ext").back(),
                  "draw_sprite_ext(247, " + std::to_string(static_cast<int>(c.iconFrame)) + ", " +
                      std::to_string(kScoreBarX - 36) + ", " + std::to_string(kScoreBarY - 13) +
                      ", 1, 1, 0, 16777215, 0.8)");
    }
}

// The progress bar hangs 16 pixels below the score bar, 2 to its left; the marker snaps to 4-pixel steps and is
// outlined in black under a yellow body.
TEST_F(VitalsDisplay, TheProgressMarkerSnapsToFourPixelSteps) {
    // In one section 88.75 comes to 13 pixels and 95.5 to 14. Both snap to 3 * 4 + 1 = 13, yet
    // they fill 8 and 9 percent, because the share is taken before snapping. With 0 or -1 sections
    // the marker stays at 1. The end of two sections, 2048, gives 150 pixels, snapped to 149.
    const struct {
        double sections, x;
        int marker;  // after snapping
        double percent;
    } cases[] = {{1, 88.75, 13, 8}, {1, 95.5, 13, 9}, {0, 500, 1, 0}, {-1, 500, 1, 0}, {2, 2048, 149, 100}};
    const int barX = kScoreBarX - 2;
    const int barY = kScoreBarY + 16;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sections << " sections, x " << c.x);
        Global(var::LevelMaxSections) = c.sections;
        // The instance keeps its position as a float; 88.75 and 95.5 are exact in one, so the cast
        // loses nothing.
        player->x = static_cast<float>(c.x);
        const std::vector<std::string> calls = DrawStrip();
        // The marker is 2 pixels to each side of its centre and overhangs the 4-pixel bar by 2
        // above and below, hence 4 + 2 = 6.
        const std::string corners = std::to_string(barX + c.marker - 2) + ", " + std::to_string(barY - 2) + ", " +
                                    std::to_string(barX + c.marker + 2) + ", " + std::to_string(barY + 6);
        const std::vector<std::string> rectangles = CallsOf(calls, "draw_rectangle");
        ASSERT_GE(rectangles.size(), 2u);
        // Only the last two are compared, since other parts of the strip may draw rectangles
        // before the marker.
        EXPECT_EQ(std::vector<std::string>(rectangles.end() - 2, rectangles.end()),
                  (std::vector<std::string>{"draw_rectangle(" + corners + ", 1)", "draw_rectangle(" + corners + ", 0)"}));
        const std::vector<std::string> colours = CallsOf(calls, "draw_set_colour");
        ASSERT_GE(colours.size(), 2u);
        EXPECT_EQ(colours[colours.size() - 2], "draw_set_colour(0)");
        EXPECT_EQ(colours.back(), "draw_set_colour(65535)");
        // The level's theme colour darkened by 80 % behind, lightened by 50 % in front.
        const std::string back = std::to_string(static_cast<int>(Run(kzl_Script_DrawSetColorExt, kTheme, -80).Real()));
        // Both shades come from the script itself, so the check is about which shade goes where
        // and not about the shading sums. The strip's calls were taken before, so these runs don't
        // mix with them.
        const std::string fill = std::to_string(static_cast<int>(Run(kzl_Script_DrawSetColorExt, kTheme, 50).Real()));
        // The fill colour appears twice, for the empty and the full end. The closing 0, 1, 1 fill
        // from the left with background and border shown.
        EXPECT_EQ(CallsOf(calls, "draw_healthbar").back(),
                  "draw_healthbar(" + std::to_string(barX) + ", " + std::to_string(barY) + ", " +
                      std::to_string(barX + 150) + ", " + std::to_string(barY + 4) + ", " +
                      std::to_string(static_cast<int>(c.percent)) + ", " + back + ", " + fill + ", " + fill +
                      ", 0, 1, 1)");
    }
}

TEST_F(VitalsDisplay, TheNestNumberStandsInGoldBesideItsIcon) {
    // The settings are recorded with the drawing, so the test fixes the order too: alignment
    // before the icon, font and gold before the number, font 1 at the end.
    BuiltinRecorder recorder({"draw_sprite", "draw_text", "draw_set_colour", "draw_set_font", "draw_set_halign",
                              "draw_set_valign"});
    EXPECT_EQ(Run(kzl_Script_DisplayPlayerNest, 760, 536, 1234).Real(), 0);
    // Red is in the low byte, green times 256, blue times 65536.
    const double gold = 220 + 180 * 256 + 10 * 65536;
    // The icon is at 300 + 760 and 40 + 536. The number is at 760 + 32 + 10 + 300 = 1102 and, with
    // half the icon's height of 24, at 536 + 12 - 10 + 40 = 578.
    EXPECT_EQ(recorder.Take(), (std::vector<std::string>{
                                   "draw_set_font(1)",
                                   "draw_set_halign(0)",
                                   "draw_set_valign(0)",
                                   "draw_sprite(246, 0, 1060, 576)",
                                   "draw_set_font(2)",
                                   "draw_set_colour(" + std::to_string(static_cast<int>(gold)) + ")",
                                   "draw_text(1102, 578, \"1234\")",
                                   "draw_set_font(1)",
                               }));
}

}  // namespace vitals_display_test
