/*
 * Checks the food-web menu by the text of the draw calls it makes, without looking at pixels. A
 * fixture builds a paused game with one living animal and empty groups; a test changes the globals
 * it cares about, draws the menu under a recorder and compares the recorded calls, filtered by
 * name, with numbers worked out by hand. The view functions and sprite heights are replaced, so
 * positions come out as plain room coordinates and a sprite's index decides its height. The last
 * test calls the single-box script directly.
 */
#include "game/hud/food_web_menu.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/game_code.h"
#include "core/testing/instance_world.h"
#include "game/game_variables.h"
#include "game/testing/builtin_recorder.h"
#include "game/testing/game_code_fixture.h"
#include "game/testing/replaced_builtins.h"
#include "shell/builtins_registration.h"
#include "sprites/testing/written_sprites.h"

namespace food_web_menu_test {

using game_testing::BuiltinRecorder;
using kzl::Value;

// Unit sprites of the food-web arrays, by the height sprite_get_height answers for them.
constexpr int kSprite32High = 11;
constexpr int kSprite40High = 12;
constexpr int kSprite64High = 13;

void Answer(TaggedValue& result, double value) { Value_InitReal(&result, value); }
// Used for the camera queries: view 0 then sits at (0, 0), so VX and VY leave coordinates
// unchanged and expected values can be compared with the menu's own table.
void Zero(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) { Answer(result, 0); }
// Any index other than the two taller sprites, the animal's 0 included, answers 32.
void SpriteHeight(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const int sprite = static_cast<int>(Value_GetReal(&args[0]));
    Answer(result, sprite == kSprite40High ? 40 : sprite == kSprite64High ? 64 : 32);
}

// Keeps the calls in drawing order. The opening bracket is part of the match, so asking for
// draw_sprite does not also return draw_sprite_ext, nor draw_text the draw_text_ext calls.
std::vector<std::string> CallsOf(const std::vector<std::string>& calls, const std::string& name) {
    std::vector<std::string> found;
    for (const std::string& call : calls) {
        if (call.starts_with(name + "(")) found.push_back(call);
    }
    return found;
}

// The top-left corners of the boxes drawn, from their outlines.
std::vector<std::pair<int, int>> BoxCorners(const std::vector<std::string>& calls) {
    std::vector<std::pair<int, int>> corners;
    for (const std::string& call : CallsOf(calls, "draw_roundrect")) {
        int x = 0, y = 0, right = 0, bottom = 0, outline = 0;
        // A box makes two draw_roundrect calls, and only the one with outline 1 has the true
        // corner; the fill starts a pixel further in. A fractional coordinate would stop the scan
        // before five fields, so that box would be missing from the result and the comparison
        // would fail.
        if (std::sscanf(call.c_str(), "draw_roundrect(%d, %d, %d, %d, %d)", &x, &y, &right, &bottom, &outline) == 5 &&
            outline == 1) {
            corners.emplace_back(x, y);
        }
    }
    return corners;
}

// A count of 0 leaves the value unset rather than making an empty array.
Value Names(size_t count) {
    Value names;
    for (size_t i = 0; i < count; ++i) kzl::SetElement(names, static_cast<int32_t>(i), Value("unit"));
    return names;
}

// The menu as the food-web button leaves it: the game paused, view 0 at the origin, the player's animal (sprite 0,
// a 51 x 37 bounding box) alive, and every group empty.
class FoodWebMenu : public game_testing::GameCodeTest {
protected:
    void SetUp() override {
        BuiltinVariables_RegisterGroups();
        GameCodeTest::SetUp();
        replaced.Replace("view_get_camera", Zero);
        replaced.Replace("camera_get_view_x", Zero);
        replaced.Replace("camera_get_view_y", Zero);
        replaced.Replace("sprite_get_height", SpriteHeight);
        // The animal stands at (300, 200), away from the web's centre, so drawing it where it
        // stands would not give the expected (455, 250).
        player = world.Create(world.AddObject(), 0, 300, 200);
        player->spriteIndex = 0;
        Global(var::GState) = 2;
        Global(var::PlayerInst) = player->id;
        kzl::Slot(player, var::_PlayerIsDoomed) = 0;
        // The hash sign lets the name test see that it is turned into a line break before drawing.
        kzl::Slot(player, var::_Tag) = "Red#Fox";
        const std::pair<var::Slot, const char*> titles[] = {{var::TextPredators, "Predators"},
                                                            {var::TextCompetitors, "Competitors"},
                                                            {var::TextPrey, "Prey"},
                                                            {var::TextPowerups, "Powerups"}};
        for (const auto& [slot, text] : titles) Global(slot) = text;
        // A number instead of an array makes the menu take the group as empty, so a test shows
        // only the groups it fills itself.
        for (var::Slot slot : {var::FoodWebPredSprArr, var::FoodWebPredTagArr, var::FoodWebEnemySprArr,
                               var::FoodWebEnemyTagArr, var::FoodWebPreySprArr, var::FoodWebPreyTagArr,
                               var::FoodWebPowerupSprArr, var::FoodWebPowerupTagArr}) {
            Global(slot) = 0;
        }
    }

    // Fills both arrays to the same length, because the menu takes its count from the sprites and
    // reads the tags at the same indices.
    void SetGroup(var::Slot sprites, var::Slot tags, size_t count) {
        Global(sprites) = game_testing::Array(std::vector<double>(count, kSprite32High));
        Global(tags) = Names(count);
    }

    // Draws once under a fresh recorder, so the calls returned belong to this draw alone, and
    // checks on the way that the script answers 0 whether or not it drew.
    std::vector<std::string> DrawMenu() {
        BuiltinRecorder recorder({"draw_sprite", "draw_sprite_ext", "draw_text", "draw_text_ext", "draw_roundrect",
                                  "draw_circle", "draw_line", "draw_set_colour", "draw_set_font", "draw_set_halign",
                                  "draw_set_valign"},
                                 {"draw_set_alpha"});
        EXPECT_EQ(Run(kzl_Script_DisplayFoodWebMenu).Real(), 0);
        return recorder.Take();
    }

    // A 52 x 38 sprite whose bounding box spans 51 x 37 pixels.
    static datafile::SpriteInfo AnimalSprite() {
        // The odd spans show which way halves are rounded: 51 gives 25 and 37 gives 18, so the
        // sprite lands at (480 - 25, 268 - 18).
        datafile::SpriteInfo sprite = WrittenSprites::Sheet("spr_animal", 2);
        sprite.width = 52;
        sprite.height = 38;
        sprite.bboxRight = 51;
        sprite.bboxBottom = 37;
        return sprite;
    }

    // Members are built in this order and destroyed in reverse: the sprite exists before the world
    // whose instance uses it, and the replaced builtins go before either of them.
    WrittenSprites sprites{SpriteStrip{52, 38, {0xFFFFFFFFu, 0xFFFFFFFFu}}, {AnimalSprite()}};
    InstanceWorld world{var::kSlotCount};
    game_testing::ReplacedBuiltins replaced;
    CInstance* player = nullptr;
};

// Only the default alignment is set when the menu must not show; a paused game with a living animal draws it.
TEST_F(FoodWebMenu, DrawsOnlyWhilePausedWithALivingAnimal) {
    // Each row differs from the first in one condition, so a failing row points to the guard that
    // let the menu through.
    const struct {
        const char* setting;
        double state;
        bool doomed, gone;
        bool drawn;
    } cases[] = {
        {"paused", 2, false, false, true},
        {"running", 1, false, false, false},
        {"doomed", 2, true, false, false},
        {"no animal", 2, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        // All three settings are written for each row, so nothing carries over from the row
        // before.
        Global(var::GState) = c.state;
        kzl::Slot(player, var::_PlayerIsDoomed) = c.doomed ? 1 : 0;
        Global(var::PlayerInst) = c.gone ? -4 : player->id;
        const std::vector<std::string> calls = DrawMenu();
        if (c.drawn) {
            EXPECT_EQ(CallsOf(calls, "draw_line").size(), 6u);
            EXPECT_EQ(CallsOf(calls, "draw_sprite").size(), 1u);
        } else {
            // The whole recording is compared, not a filtered part, so a stray colour, alpha or
            // shape call before the guards would fail here too.
            EXPECT_EQ(calls,
                      (std::vector<std::string>{"draw_set_font(1)", "draw_set_halign(0)", "draw_set_valign(0)"}));
        }
    }
}

// Without any group the web, the rings, the discs and the animal with its name are drawn, and no title.
TEST_F(FoodWebMenu, TheCentreShowsTheWebRingsDiscsAndTheAnimal) {
    const std::vector<std::string> calls = DrawMenu();
    // The diagonals reach max(480 - 90, 268 - 90) = 390 from the centre, hence 480 - 390 = 90 and
    // 268 - 390 = -122 above, 268 + 390 = 658 below.
    EXPECT_EQ(CallsOf(calls, "draw_line"),
              (std::vector<std::string>{"draw_line(480, 90, 480, 530)", "draw_line(90, 268, 860, 268)",
                                        "draw_line(480, 268, 90, -122)", "draw_line(480, 268, 870, -122)",
                                        "draw_line(480, 268, 90, 658)", "draw_line(480, 268, 870, 658)"}));
    // Grey rings, then each disc filled in dark gold or gold and outlined in dark grey.
    const std::string darkGold = std::to_string(100 + 95 * 256 + 8 * 65536);
    const std::string gold = std::to_string(220 + 180 * 256 + 10 * 65536);
    // The last argument is the outline flag: the three rings are outlines only, while each disc is
    // a fill followed by its own outline.
    EXPECT_EQ(CallsOf(calls, "draw_circle"),
              (std::vector<std::string>{"draw_circle(480, 268, 220, 1)", "draw_circle(480, 268, 160, 1)",
                                        "draw_circle(480, 268, 100, 1)", "draw_circle(480, 268, 60, 0)",
                                        "draw_circle(480, 268, 60, 1)", "draw_circle(480, 268, 45, 0)",
                                        "draw_circle(480, 268, 45, 1)", "draw_circle(480, 268, 30, 0)",
                                        "draw_circle(480, 268, 30, 1)"}));
    const std::vector<std::string> colours = CallsOf(calls, "draw_set_colour");
    // Guards the iterator range below, which would run past the end of a shorter list.
    ASSERT_GE(colours.size(), 10u);
    // Four greys come first, one for the lines and one for each ring, then a fill and an edge
    // colour for each of the three discs; entries 10 and 11 belong to the name.
    EXPECT_EQ(std::vector<std::string>(colours.begin(), colours.begin() + 10),
              (std::vector<std::string>{"draw_set_colour(8421504)", "draw_set_colour(8421504)",
                                        "draw_set_colour(8421504)", "draw_set_colour(8421504)",
                                        "draw_set_colour(" + darkGold + ")", "draw_set_colour(4210752)",
                                        "draw_set_colour(" + gold + ")", "draw_set_colour(4210752)",
                                        "draw_set_colour(" + darkGold + ")", "draw_set_colour(4210752)"}));
    // Lines and rings, then discs, then full alpha twice: once before the animal and once before
    // the groups, which are empty here.
    EXPECT_EQ(CallsOf(calls, "draw_set_alpha"),
              (std::vector<std::string>{"draw_set_alpha(0.9)", "draw_set_alpha(0.7)", "draw_set_alpha(1)",
                                        "draw_set_alpha(1)"}));
    // The second argument is the animal's frame, 1, which is why its sprite is built with two
    // frames.
    EXPECT_EQ(CallsOf(calls, "draw_sprite"), (std::vector<std::string>{"draw_sprite(0, 1, 455, 250)"}));
    // The name in black, then one pixel right and down in gold brightened to (255, 255, 20).
    EXPECT_EQ(CallsOf(calls, "draw_text"),
              (std::vector<std::string>{"draw_text(445, 294.8, \"Red\r\nFox\")", "draw_text(446, 295.8, \"Red\r\nFox\")"}));
    EXPECT_EQ(colours.at(10), "draw_set_colour(0)");
    EXPECT_EQ(colours.at(11), "draw_set_colour(" + std::to_string(255 + 255 * 256 + 20 * 65536) + ")");
    EXPECT_TRUE(CallsOf(calls, "draw_text_ext").empty());
    EXPECT_TRUE(CallsOf(calls, "draw_roundrect").empty());
}

// Fills one group at a time and compares the boxes' corners, in drawing order, with the cells
// expected for that count. The counts are chosen at the edges of the layout: one more than the
// grid holds (11 predators, 7 power-ups), the refused cells (13 competitors, 21 prey) and the free
// first column (9 prey, 3 power-ups).
TEST_F(FoodWebMenu, EachGroupFillsItsGridLeavingItsEmptyCells) {
    struct Cell {
        int column, row;
    };
    const struct {
        const char* group;
        var::Slot sprites, tags;
        // Entries put in the arrays, which may exceed the cells listed: 21 prey give 20 boxes,
        // since entry 10 meets the cell kept empty at column 0, row 2.
        size_t count;
        int left, top, w, h;
        std::vector<Cell> cells;
        // Where the title itself is drawn, not its shadow. It follows the first box: three
        // power-ups start in column 1, so 480 + 78 - 4 = 554, while seven start at column 0 and
        // give 476.
        std::pair<int, int> title;
    } cases[] = {
        {"predators", var::FoodWebPredSprArr, var::FoodWebPredTagArr, 11, 78, 92, 84, 72,
         {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}}, {82, 50}},
        {"competitors", var::FoodWebEnemySprArr, var::FoodWebEnemyTagArr, 13, 78, 308, 84, 72,
         {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {0, 2}, {1, 2}, {2, 2}},
         {82, 266}},
        {"9 prey", var::FoodWebPreySprArr, var::FoodWebPreyTagArr, 9, 512, 92, 84, 70,
         {{1, 0}, {2, 0}, {3, 0}, {1, 1}, {2, 1}, {3, 1}, {1, 2}, {2, 2}, {3, 2}}, {604, 50}},
        {"21 prey", var::FoodWebPreySprArr, var::FoodWebPreyTagArr, 21, 512, 92, 84, 70,
         {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {1, 2}, {2, 2}, {3, 2},
          {4, 2}, {0, 3}, {1, 3}, {2, 3}, {3, 3}, {4, 3}, {0, 4}},
         {516, 50}},
        {"3 power-ups", var::FoodWebPowerupSprArr, var::FoodWebPowerupTagArr, 3, 480, 478, 74, 60,
         {{1, 0}, {2, 0}, {3, 0}}, {554, 436}},
        {"7 power-ups", var::FoodWebPowerupSprArr, var::FoodWebPowerupTagArr, 7, 480, 478, 74, 60,
         {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}, {476, 436}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.group);
        SetGroup(c.sprites, c.tags, c.count);
        const std::vector<std::string> calls = DrawMenu();
        // Empties the group again; otherwise its boxes and title would turn up in the next row's
        // recording.
        Global(c.sprites) = 0;
        Global(c.tags) = 0;
        std::vector<std::pair<int, int>> expected;
        for (const Cell& cell : c.cells) {
            // The gaps are 4 across and 8 down: the last of the 21 prey, at column 0 and row 4,
            // has its corner at (512, 92 + 4 * 78) = (512, 404).
            expected.emplace_back(c.left + cell.column * (c.w + 4), c.top + cell.row * (c.h + 8));
        }
        EXPECT_EQ(BoxCorners(calls), expected);
        // The title's shadow three pixels right, then the title; then each box's label and its shadow.
        const std::vector<std::string> texts = CallsOf(calls, "draw_text_ext");
        // Stops the test before texts[1] is read when no title was drawn.
        ASSERT_GE(texts.size(), 2u);
        // The first character of the row's name picks the title, so new rows must keep to it: a
        // digit other than 3 or 7 means prey, and a name starting with p means predators.
        const std::string title = c.group[0] == '7' || c.group[0] == '3' ? "Powerups"
                                  : c.group[0] == 'p'                    ? "Predators"
                                  : c.group[0] == 'c'                    ? "Competitors"
                                                                         : "Prey";
        EXPECT_EQ(texts[1], "draw_text_ext(" + std::to_string(c.title.first) + ", " +
                                std::to_string(c.title.second) + ", \"" + title + "\", -1, -1)");
        // Two texts for the title and two for each box. An entry without a box must leave no label
        // either: 13 competitors give 2 + 2 * 12 = 26.
        EXPECT_EQ(texts.size(), 2 + 2 * c.cells.size());
    }
}

// The sprite sits 22 pixels right of the box's corner and lower the taller it is; the label 2 left of the corner and
// 18 above the box's bottom, its shadow 2 pixels right.
TEST_F(FoodWebMenu, AUnitBoxPlacesItsSpriteByItsHeight) {
    // One height for each of the three offsets; 32 is also the upper limit of the first step, so
    // it shows that the limit is inclusive.
    const struct {
        int sprite, down;
    } cases[] = {{kSprite32High, 15}, {kSprite40High, 18}, {kSprite64High, 34}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sprite);
        BuiltinRecorder recorder({"draw_sprite_ext", "draw_roundrect", "draw_text_ext", "draw_set_colour", "draw_set_font"},
                                 {"draw_set_alpha"});
        // The colours 10, 20 and 30 are distinct numbers, so a swap of fill, frame and text would
        // show in the recorded order.
        Run(kzl_Script_DisplayFoodWebUnit, c.sprite, 0, "Hare", 100, 200, 84, 72, 10, 20, 30, 1, 1);
        const std::vector<std::string> calls = recorder.Take();
        // The frame spans 100 to 184 and 200 to 272, and the fill lies one pixel inside it on each
        // side.
        EXPECT_EQ(CallsOf(calls, "draw_roundrect"),
                  (std::vector<std::string>{"draw_roundrect(101, 201, 183, 271, 0)",
                                            "draw_roundrect(100, 200, 184, 272, 1)"}));
        EXPECT_EQ(CallsOf(calls, "draw_sprite_ext"),
                  (std::vector<std::string>{"draw_sprite_ext(" + std::to_string(c.sprite) + ", 0, 122, " +
                                            std::to_string(200 + c.down) + ", 1, 1, 0, 16777215, 1)"}));
        // The shadow is drawn first, at 98 + 2 = 100, and the label over it; both stand at 200 +
        // 72 - 18 = 254.
        EXPECT_EQ(CallsOf(calls, "draw_text_ext"),
                  (std::vector<std::string>{"draw_text_ext(100, 254, \"Hare\", -1, -1)",
                                            "draw_text_ext(98, 254, \"Hare\", -1, -1)"}));
        // Fill, frame, the black shadow, then the label's own colour.
        EXPECT_EQ(CallsOf(calls, "draw_set_colour"),
                  (std::vector<std::string>{"draw_set_colour(10)", "draw_set_colour(20)", "draw_set_colour(0)",
                                            "draw_set_colour(30)"}));
    }
}

}  // namespace food_web_menu_test
