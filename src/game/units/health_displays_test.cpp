/*
 * Pins down when a unit's bar appears, where it sits and which drawing calls make it, by recording
 * built-in calls as text and comparing them in order. The fixture builds a small world; Unit() and
 * Player() put instances in it, and tests change their variables before Shown() returns the calls
 * of one DisplayNPCHPs run. Bar() spells out the calls expected from DrawHealthBar, so a new
 * drawing order there must be matched here. The later tests run the drawing scripts directly with
 * literal arguments.
 */
#include "game/units/health_displays.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "core/testing/instance_world.h"
#include "game/game_variables.h"
#include "game/testing/builtin_recorder.h"
#include "game/testing/game_code_fixture.h"
#include "game/units/unit_codes.h"
#include "shell/builtins_registration.h"
#include "sprites/testing/written_sprites.h"
#include "game_asset_indices.h"

namespace health_displays_test {

using kzl::Value;

// The three vital colours differ from each other, from the black border and from the yellow blink,
// so a recorded colour tells which vital was chosen.
constexpr double kHealthColour = 255;
constexpr double kFoodColour = 32768;
constexpr double kHydrationColour = 16711680;
// Red is in the lowest byte, as in make_colour_rgb(100, 95, 8): 100 + 24320 + 524288 = 548708.
constexpr double kPlayerBorder = 100 + 95 * 256 + 8 * 65536;

// Ten significant digits keep colours whole: 16711680 has eight digits and would turn into
// exponent form at the default six.
std::string Number(double x) {
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", x);
    return text;
}

// The calls of DrawHealthBar for a 40 x 5 bar at (x, y) on the dark grey background.
std::vector<std::string> Bar(double x, double y, double fill, double colour, double border, int outline) {
    const std::string box = Number(x) + ", " + Number(y) + ", " + Number(x + 40) + ", " + Number(y + 5);
    // Alpha is set twice because DrawHealthBar sets it for the background and again before the
    // fill. No tick calls appear, since DisplayNPCHPs passes 0 sections. With x = 194 and fill 12
    // the fill runs from 195 to 205.
    return {"draw_set_alpha(0.9)",
            "draw_set_colour(4210752)",
            "draw_rectangle(" + box + ", " + Number(outline) + ")",
            "draw_set_colour(" + Number(border) + ")",
            "draw_rectangle(" + box + ", 1)",
            "draw_set_alpha(0.9)",
            "draw_set_colour(" + Number(colour) + ")",
            "draw_rectangle(" + Number(x + 1) + ", " + Number(y + 1) + ", " + Number(x + fill - 1) + ", " +
                Number(y + 4) + ", 0)",
            "draw_set_alpha(1)"};
}

class HealthDisplays : public game_testing::GameCodeTest {
protected:
    static constexpr double kUnitX = 200, kUnitY = 300;

    void SetUp() override {
        BuiltinVariables_RegisterGroups();
        GameCodeTest::SetUp();
        // The bound is inclusive so that ObjParentUnit itself exists before the next line names it
        // as a parent.
        for (int i = 0; i <= objects::ObjParentUnit; ++i) world.AddObject();
        unitObject = world.AddObject(objects::ObjParentUnit);
        // The pointer must rest for more than 50 counts, hence the 51 in the tests, and a
        // HeartBeat of 100 is second 2.
        world.Room().speed = 50;
        const std::pair<var::Slot, double> globals[] = {
            {var::PlayerInst, -4},          {var::HeartBeat, 0},       {var::HealthColor, kHealthColour},
            {var::FoodColor, kFoodColour}, {var::HydrationColor, kHydrationColour},
        };
        for (const auto& [slot, value] : globals) Global(slot) = value;
    }

    // A unit at full vitals, the pointer not on it; sprite 1 is 33 pixels high.
    CInstance* Unit(double x, double y, double type, int sprite = 0) {
        CInstance* unit = world.Create(unitObject, 0, static_cast<float>(x), static_cast<float>(y));
        unit->spriteIndex = sprite;
        // These are the instance variables DisplayNPCHPs reads. Alarm 11 is not among them: the
        // tests that expect a bar rely on a new instance having it at -1.
        const std::pair<var::Slot, double> values[] = {
            {var::_UnitType, type},      {var::_VitalHealth, 100},    {var::_VitalFood, 100},
            {var::_VitalHydration, 100}, {var::_MouseOverCount, 0},   {var::_Cat, 0},
            {var::_SignalNPCAtNest, 0},
        };
        for (const auto& [slot, value] : values) kzl::Slot(unit, slot) = value;
        return unit;
    }
    // Also makes the new animal the one PlayerInst names; an earlier player stays in the world but
    // is no longer looked up.
    CInstance* Player(double x, double y) {
        CInstance* player = Unit(x, y, 1);
        Global(var::PlayerInst) = player->id;
        return player;
    }
    // Reads the variable through a scope, the way the scripts do, so expected positions follow the
    // same bounding box instead of repeating sprite arithmetic.
    static double BuiltinValue(CInstance* unit, const VariableRecord& variable) {
        kzl::Scope s(unit, unit, "test");
        return s.Var(variable).Real();
    }
    // Each call has its own recorder, so the result holds one run only. An empty list means the
    // unit showed no bar.
    std::vector<std::string> Shown(CInstance* unit) {
        game_testing::BuiltinRecorder recorder({"draw_set_alpha", "draw_set_colour", "draw_rectangle", "draw_line"});
        RunAs(unit, kzl_Script_DisplayNPCHPs);
        return recorder.Take();
    }

    static datafile::SpriteInfo Sprite(const char* name, int height) {
        datafile::SpriteInfo sprite = WrittenSprites::Sheet(name, 1);
        sprite.width = 32;
        sprite.height = height;
        // The box bounds are inclusive, so the last column of a 32 pixel sprite is 31.
        sprite.bboxRight = 31;
        sprite.bboxBottom = height - 1;
        return sprite;
    }

    // The order gives the sprite indices: 0 is 32 pixels high and keeps the small margin, 1 is one
    // pixel taller and gets the large one.
    WrittenSprites sprites{SpriteStrip{2, 2, {0xFFFFFFFFu}}, {Sprite("spr_unit", 32), Sprite("spr_tall", 33)}};
    InstanceWorld world{var::kSlotCount};
    int32_t unitObject = 0;
};

TEST_F(HealthDisplays, AHealthyNpcShowsItsBarOnlyWithThePlayersAnimalCloseOnBothAxes) {
    CInstance* npc = Unit(kUnitX, kUnitY, 16);
    const double left = BuiltinValue(npc, builtin_var::bbox_left), top = BuiltinValue(npc, builtin_var::bbox_top);
    // The limit of 48 is strict and holds on both axes: 47 still shows the bar, 48 on either axis
    // alone hides it.
    const struct {
        double dx, dy;
        bool shown;
    } cases[] = {{100, 100, false}, {40, 40, true}, {-40, 47, true}, {48, 0, false}, {0, -48, false}};
    for (const auto& c : cases) {
        CInstance* player = Player(kUnitX + c.dx, kUnitY + c.dy);
        if (c.shown) {
            EXPECT_EQ(Shown(npc), Bar(left - 6, top - 6, 40, kHealthColour, 0, 1)) << c.dx << ", " << c.dy;
        } else {
            EXPECT_TRUE(Shown(npc).empty()) << c.dx << ", " << c.dy;
        }
        // The instance is not destroyed, so its type is cleared and the global is reset before the
        // next case makes another player.
        kzl::Slot(player, var::_UnitType) = 0;
        Global(var::PlayerInst) = -4;
    }
}

TEST_F(HealthDisplays, AWoundedNpcShowsItsBarUnlessDyingAPlantOrInTransition) {
    CInstance* npc = Unit(kUnitX, kUnitY, 16);
    const double left = BuiltinValue(npc, builtin_var::bbox_left), top = BuiltinValue(npc, builtin_var::bbox_top);
    // Below the lower bound of 0.999, so the wound does not count although 0.5 is under 50.
    kzl::Slot(npc, var::_VitalHealth) = 0.5;
    EXPECT_TRUE(Shown(npc).empty());
    kzl::Slot(npc, var::_VitalHealth) = 30;
    // The fill is 40 * 30 / 100 = 12 pixels; 30 is above the low limit of 20, so the background is
    // only outlined.
    EXPECT_EQ(Shown(npc), Bar(left - 6, top - 6, 12, kHealthColour, 0, 1));
    kzl::Slot(npc, var::_MouseOverCount) = 51;
    kzl::Slot(npc, var::_VitalHealth) = 100;
    EXPECT_EQ(Shown(npc), Bar(left - 6, top - 6, 40, kHealthColour, 0, 1)) << "the pointer resting on it";
    // The pointer count stays at 51 from here on, so ShowsBar still says yes and the empty result
    // comes from the later checks. Each blocker is undone before the next, leaving one reason at a
    // time.
    kzl::Slot(npc, var::_Cat) = Value::Int64(0x40);
    EXPECT_TRUE(Shown(npc).empty()) << "a plant";
    kzl::Slot(npc, var::_Cat) = Value::Int64(0x2);
    EXPECT_TRUE(Shown(npc).empty());
    kzl::Slot(npc, var::_Cat) = Value::Int64(0);
    npc->alarms[11] = 5;
    EXPECT_TRUE(Shown(npc).empty()) << "alarm 11 runs";
    npc->alarms[11] = -1;
    kzl::Slot(npc, var::_SignalNPCAtNest) = 1;
    EXPECT_TRUE(Shown(npc).empty()) << "in its nest";
}

TEST_F(HealthDisplays, ATallSpriteCarriesItsBarHigher) {
    CInstance* npc = Unit(kUnitX, kUnitY, 16, 1);
    kzl::Slot(npc, var::_VitalHealth) = 30;
    const double left = BuiltinValue(npc, builtin_var::bbox_left), top = BuiltinValue(npc, builtin_var::bbox_top);
    EXPECT_EQ(Shown(npc), Bar(left - 6, top - 38, 12, kHealthColour, 0, 1));
}

TEST_F(HealthDisplays, ThePlayersLowFoodBlinksWithYellowOnAFilledBackground) {
    CInstance* player = Player(kUnitX, kUnitY);
    // The NPC offset of -6 plus the player's shift: -6 + 4 = -2 across and -6 + 5 = -1 down.
    const double x = BuiltinValue(player, builtin_var::bbox_left) - 2;
    const double y = BuiltinValue(player, builtin_var::bbox_top) - 1;
    const struct {
        // Food at 15 is the lowest, then above health but below water, then above water but below
        // health. Being below one of them is enough, and food is tested before water, so it wins
        // even in the last case. The fill is 40 * 15 / 100 = 6.
        double health, food, hydration;
    } foodCases[] = {{80, 15, 90}, {10, 15, 90}, {100, 15, 10}};
    for (const auto& c : foodCases) {
        kzl::Slot(player, var::_VitalHealth) = c.health;
        kzl::Slot(player, var::_VitalFood) = c.food;
        kzl::Slot(player, var::_VitalHydration) = c.hydration;
        Global(var::HeartBeat) = 100;  // second 2: the vital's colour
        EXPECT_EQ(Shown(player), Bar(x, y, 6, kFoodColour, kPlayerBorder, 0)) << c.health << " " << c.hydration;
        Global(var::HeartBeat) = 150;  // second 3: yellow
        EXPECT_EQ(Shown(player), Bar(x, y, 6, 65535, kPlayerBorder, 0)) << c.health << " " << c.hydration;
    }
    // Low water, food fine: the water bar.
    Global(var::HeartBeat) = 100;
    kzl::Slot(player, var::_VitalFood) = 100;
    kzl::Slot(player, var::_VitalHydration) = 30;
    kzl::Slot(player, var::_VitalHealth) = 40;
    // Water is the lowest vital, but 30 is not under 20, so health keeps the bar: 40 * 40 / 100 =
    // 16.
    EXPECT_EQ(Shown(player), Bar(x, y, 16, kHealthColour, kPlayerBorder, 1));
    kzl::Slot(player, var::_VitalHydration) = 10;
    EXPECT_EQ(Shown(player), Bar(x, y, 4, kHydrationColour, kPlayerBorder, 0));
}

TEST_F(HealthDisplays, ThePlayersBarUnderThePointerIsShiftedAndFramedInBrown) {
    CInstance* player = Player(kUnitX, kUnitY);
    // The player lies within 48 pixels of itself, yet nothing shows: ShowsBar answers for the
    // player's kind before it gets to the distance test.
    EXPECT_TRUE(Shown(player).empty());
    kzl::Slot(player, var::_MouseOverCount) = 51;
    const double left = BuiltinValue(player, builtin_var::bbox_left), top = BuiltinValue(player, builtin_var::bbox_top);
    EXPECT_EQ(Shown(player), Bar(left - 2, top - 1, 40, kHealthColour, kPlayerBorder, 1));
}

TEST_F(HealthDisplays, TicksFallEveryWidthOverSectionsPixelsAcrossTheFill) {
    game_testing::BuiltinRecorder recorder({"draw_set_alpha", "draw_line"});
    // The spacing is 40 / 4 = 10 and the loop ends below ceil(30) - 1 = 29, so offsets 0, 10 and
    // 20 give ticks at x = 20, 30 and 40. Their alpha is 0.9 - 0.2.
    Run(kzl_Script_DrawHealthBar, 10, 20, 40, 5, 30, 4, 255, 4210752, 0, 0.9, 1);
    EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"draw_set_alpha(0.9)", "draw_set_alpha(0.9)",
                                                         "draw_set_alpha(0.7)", "draw_line(20, 20, 20, 25)",
                                                         "draw_line(30, 20, 30, 25)", "draw_line(40, 20, 40, 25)",
                                                         "draw_set_alpha(1)"}));
    // Ticks closer than a pixel apart would never end: none are drawn.
    Run(kzl_Script_DrawHealthBar, 10, 20, 40, 5, 30, 100, 255, 4210752, 0, 0.9, 1);
    // The spacing rounds from 0.4 to 0, which skips the loop, but the tick alpha is still set
    // before that check.
    EXPECT_EQ(recorder.Take(),
              (std::vector<std::string>{"draw_set_alpha(0.9)", "draw_set_alpha(0.9)", "draw_set_alpha(0.7)",
                                        "draw_set_alpha(1)"}));
}

TEST_F(HealthDisplays, ABarWithoutBackOrBorderDrawsOnlyItsFillInBlackForNoColour) {
    game_testing::BuiltinRecorder recorder({"draw_set_alpha", "draw_set_colour", "draw_rectangle"});
    Run(kzl_Script_DrawHealthBar, 10, 20, 40, 5, 0, 0, -4, -4, -4, 0.5, 1);
    // With no background, alpha is set just once before the fill. A fill of 0 still makes the
    // rectangle call, its right edge at 10 + 0 - 1 = 9.
    EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"draw_set_alpha(0.5)", "draw_set_colour(0)",
                                                         "draw_rectangle(11, 21, 9, 24, 0)", "draw_set_alpha(1)"}));
}

TEST_F(HealthDisplays, DrawHpFramesTheBarInRingsAndDarkensTheLowerHalf) {
    game_testing::BuiltinRecorder recorder({"draw_set_colour", "draw_rectangle", "draw_healthbar"});
    // Border width 3 gives offsets -3, -2 and -1, so the rings start at x = 7, 8 and 9. The halves
    // run from y = 20 to 24 and from 23 to 26.
    Run(kzl_Script_DrawHP, 255, 65280, -4, 100, 200, 10, 20, 40, 6, 3, 50);
    EXPECT_EQ(recorder.Take(),
              (std::vector<std::string>{"draw_set_colour(255)", "draw_rectangle(7, 17, 53, 29, 1)",
                                        "draw_set_colour(65280)", "draw_rectangle(8, 18, 52, 28, 1)",
                                        "draw_set_colour(255)", "draw_rectangle(9, 19, 51, 27, 1)",
                                        "draw_healthbar(10, 20, 50, 24, 50, -4, 100, 200, 0, 0, 0)",
                                        // the lower half's low colour 35 percent darker
                                        "draw_healthbar(10, 23, 50, 26, 50, -4, 65, 200, 0, 0, 0)"}));
    // A border of 1 takes the separate branch with a single outer ring, so 65280 goes unused. Back
    // 0 is a real colour, unlike -4, which turns the show-background argument to 1.
    Run(kzl_Script_DrawHP, 255, 65280, 0, 100, 200, 10, 20, 40, 6, 1, 50);
    EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"draw_set_colour(255)", "draw_rectangle(9, 19, 51, 27, 1)",
                                                         "draw_healthbar(10, 20, 50, 24, 50, 0, 100, 200, 0, 1, 0)",
                                                         "draw_healthbar(10, 23, 50, 26, 50, 0, 65, 200, 0, 1, 0)"}));
}

TEST_F(HealthDisplays, TheDiagnosticBoxShowsForNoUnit) {
    CInstance* npc = Unit(kUnitX, kUnitY, 16);
    CInstance* player = Player(kUnitX, kUnitY);
    game_testing::BuiltinRecorder recorder({"show_message"});
    Run(kzl_Script_DisplayUnitHPStats, npc->id);
    Run(kzl_Script_DisplayUnitHPStats, player->id);
    // An object index instead of an instance id, which stands for the units created above.
    Run(kzl_Script_DisplayUnitHPStats, unitObject);
    EXPECT_TRUE(recorder.Take().empty());
}

}  // namespace health_displays_test
