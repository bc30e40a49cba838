/*
 * Checks the ObjBonus pop-up by calling its event functions directly on instances in a test world.
 * PopUp runs Create and only then sets the four changes, since Create zeroes them; Step adds the
 * alarm's countdown to the Step event, and Drawn returns the drawing calls that Draw made. The
 * badges and the score text are set up in the first Step that finds the player's animal with the
 * game not halted, so a test has to step before it measures or draws.
 */
#include "game/effects/bonus_pop_ups.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/effects/testing/effects_world.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/testing/builtin_recorder.h"
#include "game_asset_indices.h"

namespace bonus_pop_ups_test {

using kzl::Value;

constexpr double kX = 200, kY = 300;

struct Changes {
    double health, food, hydration, score;
};

// Object 1 is the bear, 2 the player's animal; the player's animal on the board, the game ready.
class BonusPopUps : public game_testing::EffectsTest {
protected:
    void SetUp() override {
        EffectsTest::SetUp();
        Global(var::PlayerInst) = world.Create(2, 0, 500, 500)->id;
        Global(var::GState) = 1;
    }

    // A pop-up made at (x, y) as SpawnBonus makes it.
    CInstance* PopUp(const Changes& changes, double x = kX, double y = kY) {
        CInstance* bonus = world.Create(objects::ObjBonus, 0, static_cast<float>(x), static_cast<float>(y));
        kzl_Object_ObjBonus_Create_0(bonus, bonus);
        Var(bonus, var::_HealthChange) = changes.health;
        Var(bonus, var::_FoodChange) = changes.food;
        Var(bonus, var::_HydrationChange) = changes.hydration;
        Var(bonus, var::_ScoreChange) = changes.score;
        return bonus;
    }
    // One step as the runner takes it: alarm 0 counts down and fires at 0, then the Step event runs unless the
    // alarm ended the pop-up.
    static void Step(CInstance* bonus) {
        // An alarm at 1 drops to 0 and fires in this same step; -1 marks it idle. The early return
        // matters because the alarm has destroyed the instance that the Step event would use.
        if (bonus->alarms[0] > 0 && --bonus->alarms[0] == 0) {
            bonus->alarms[0] = -1;
            kzl_Object_ObjBonus_Alarm_0(bonus, bonus);
            return;
        }
        kzl_Object_ObjBonus_Step_0(bonus, bonus);
    }
    static std::vector<std::string> Drawn(CInstance* bonus) {
        game_testing::BuiltinRecorder recorder(
            {"draw_sprite_ext", "draw_set_font", "draw_set_halign", "draw_set_valign", "draw_set_colour", "draw_text"},
            {"draw_set_alpha"});
        kzl_Object_ObjBonus_Draw_0(bonus, bonus);
        return recorder.Take();
    }

    static std::string Text(CInstance* instance, var::Slot slot) { return game_testing::Text(Var(instance, slot)); }
    static double Alpha(CInstance* bonus) { return Get(bonus, builtin_var::image_alpha); }
};

TEST_F(BonusPopUps, APopUpStartsOverEverythingForThreeSeconds) {
    CInstance* bonus = PopUp({0, 0, 0, 0});
    EXPECT_EQ(Get(bonus, var::_BonusDuration), 150);
    EXPECT_EQ(bonus->alarms[0], 150);
    // image_alpha is held in single precision, so 0.9 reads back as 0.8999999762 and needs a float
    // comparison.
    EXPECT_FLOAT_EQ(Alpha(bonus), 0.9);
    EXPECT_EQ(Get(bonus, builtin_var::depth), -10000);
    EXPECT_EQ(Get(bonus, var::_LayerId), -10000);
    EXPECT_EQ(Get(bonus, var::_BonusInit), 0);
    EXPECT_EQ(Get(bonus, var::_BonusScale), 1);
    EXPECT_EQ(Get(bonus, var::_BonusTextColor), 16777215);
    EXPECT_EQ(Text(bonus, var::_BonusStr), "");
}

TEST_F(BonusPopUps, TheScoreChangeSetsTheTextItsColourTheFrameAndTheSize) {
    // The rows 49, 50, 99 and 100 stand on either side of the two size limits; -150 shows that
    // size goes by the absolute value. The sign is chosen before rounding, so 0.4 gives "+0". A
    // change of 0 keeps the values from Create, though _BonusInit still becomes 1.
    const struct {
        double score;
        const char* text;
        double colour, frame, scale;
    } cases[] = {
        {12, "+12", 0, 0, 1},         {-12, "-12", 16777215, 1, 1}, {0.4, "+0", 0, 0, 1},
        {49, "+49", 0, 0, 1},         {50, "+50", 0, 0, 1.25},      {99, "+99", 0, 0, 1.25},
        {100, "+100", 0, 0, 1.5},     {-150, "-150", 16777215, 1, 1.5}, {0, "", 16777215, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.score);
        CInstance* bonus = PopUp({0, 0, 0, c.score});
        Step(bonus);
        EXPECT_EQ(Get(bonus, var::_BonusInit), 1);
        EXPECT_EQ(Text(bonus, var::_BonusStr), c.text);
        EXPECT_EQ(Get(bonus, var::_BonusTextColor), c.colour);
        EXPECT_EQ(Get(bonus, var::_BonusImgIndex), c.frame);
        EXPECT_EQ(Get(bonus, var::_BonusScale), c.scale);
    }
}

// The score text in front of the badges, at full alpha, and the default text state back.
std::vector<std::string> ScoreText(const std::string& colour, const std::string& text) {
    // The score badge starts at (200, 284) and has moved by (-0.25, -0.5025), so 199.75 and
    // 283.4975 round to 200 and 283. The alpha 0.9 + 0.5 is clamped to 1. The last three calls
    // come from SetDefaultAlignment at the end of Draw.
    return {"draw_set_font(3)", "draw_set_halign(1)", "draw_set_valign(1)", "draw_set_colour(" + colour + ")",
            "draw_set_alpha(1)", "draw_text(200, 283, \"" + text + "\")", "draw_set_font(1)", "draw_set_halign(0)",
            "draw_set_valign(0)"};
}

// Drawn after one step: the badges have risen by about a pixel (the score's by half as much).
TEST_F(BonusPopUps, EachGainShowsItsBadgeAndTheScoreItsTextInFront) {
    // Hydration draws first, then food, health and score. The badges share one frame number, so
    // the loss of 12 points puts the food badge on frame 1 too. 61680 is 240 + 240 * 256, the
    // yellow with red in the lowest byte.
    const struct {
        Changes changes;
        std::vector<std::string> badges;
        std::vector<std::string> text;
    } cases[] = {
        {{5, 5, 5, 0},
         {"draw_sprite_ext(221, 0, 184, 299, 1, 1, 0, 16777215, 0.8999999762)",
          "draw_sprite_ext(219, 0, 216, 299, 1, 1, 0, 16777215, 0.8999999762)",
          "draw_sprite_ext(220, 0, 200, 315, 1, 1, 0, 16777215, 0.8999999762)"},
         {}},
        {{-5, -5, -5, 0}, {}, {}},
        {{0, 5, -5, -12},
         {"draw_sprite_ext(219, 1, 216, 299, 1, 1, 0, 16777215, 0.8999999762)",
          "draw_sprite_ext(222, 1, 200, 283, 1, 1, 0, 16777215, 0.8999999762)"},
         ScoreText("16777215", "-12")},
        {{0, 0, 0, 100},
         {"draw_sprite_ext(222, 0, 200, 283, 1.5, 1.5, 0, 61680, 0.8999999762)"},
         ScoreText("0", "+100")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.changes.health << " " << c.changes.food << " " << c.changes.hydration
                                        << " " << c.changes.score);
        CInstance* bonus = PopUp(c.changes);
        Step(bonus);
        std::vector<std::string> drawn = c.badges;
        drawn.insert(drawn.end(), c.text.begin(), c.text.end());
        EXPECT_EQ(Drawn(bonus), drawn);
    }
}

TEST_F(BonusPopUps, TheScoreTextIsHalfMoreOpaqueThanTheBadges) {
    CInstance* bonus = PopUp({0, 0, 0, 12});
    Step(bonus);
    // Set after the step, so that Draw sees 0.3 unfaded and the text gets 0.3 + 0.5 = 0.8.
    Set(bonus, builtin_var::image_alpha, 0.3);
    const std::vector<std::string> drawn = Drawn(bonus);
    // One badge, six calls for the text and four that put the text state back. The closing
    // draw_set_alpha(1) is listed only because the alpha was not 1 already, as it is in ScoreText.
    ASSERT_EQ(drawn.size(), 11u);
    EXPECT_FLOAT_EQ(game_testing::Arguments(drawn[0]).back(), 0.3);
    ASSERT_EQ(drawn[5].rfind("draw_set_alpha(", 0), 0u);
    EXPECT_FLOAT_EQ(game_testing::Arguments(drawn[5]).front(), 0.8);
    EXPECT_EQ(drawn.back(), "draw_set_alpha(1)");
}

// After one step the rise is 1.005 and the sway dsin(4), which the runner works out in single precision.
TEST_F(BonusPopUps, TheBadgesRiseAndSwayEachAtItsOwnPace) {
    CInstance* bonus = PopUp({1, 1, 1, 1});
    Step(bonus);
    const double rise = 1.005, sway = std::sin(4 * M_PI / 180);
    const struct {
        var::Slot x, y;
        double expectedX, expectedY;
    } badges[] = {
        {var::_HealthX, var::_HealthY, kX + sway / 3, kY + 16 - rise},
        {var::_FoodX, var::_FoodY, kX + 16 + sway / 2, kY - rise},
        {var::_HydroX, var::_HydroY, kX - 16 + sway, kY - rise - 0.1},
        {var::_ScoreX, var::_ScoreY, kX - 0.25, kY - 16 - rise / 2},
    };
    for (const auto& b : badges) {
        SCOPED_TRACE(b.expectedX);
        EXPECT_NEAR(Get(bonus, b.x), b.expectedX, 1e-7);
        EXPECT_NEAR(Get(bonus, b.y), b.expectedY, 1e-9);
    }
    EXPECT_NEAR(Get(bonus, var::sinWave), sway, 1e-7);
    // 89 more steps make 90, and 90 * 4 degrees is a full turn; the alarm of 150 has not run out
    // by then.
    for (int i = 1; i < 90; ++i) Step(bonus);
    EXPECT_NEAR(Get(bonus, var::sinWave), 0, 1e-7);  // one whole sway
    EXPECT_NEAR(Get(bonus, var::_YSpd), std::pow(1.005, 90), 1e-9);
}

TEST_F(BonusPopUps, LossesAndTheRoomsEdgesHoldBadgesBack) {
    // The score badge starts at y -36 and its first move clamps it to -32, and its x from -0.25 to
    // 0. Hydration did not change, so its badge is not moved and therefore not clamped: it stays
    // at -16.
    CInstance* bonus = PopUp({-1, 1, 0, 7}, 0, -20);
    Step(bonus);
    EXPECT_EQ(Get(bonus, var::_HealthY), -4);  // set up, but a loss stays put
    EXPECT_EQ(Get(bonus, var::_HydroX), -16);
    EXPECT_EQ(Get(bonus, var::_ScoreX), 0);
    EXPECT_EQ(Get(bonus, var::_ScoreY), -32);
    EXPECT_DOUBLE_EQ(Get(bonus, var::_FoodY), -20 - 1.005);
    for (int i = 0; i < 20; ++i) Step(bonus);
    EXPECT_EQ(Get(bonus, var::_FoodY), -32);
}

TEST_F(BonusPopUps, WithoutThePlayersAnimalTheBadgesStartFromTheRoomsCorner) {
    // With no such instance the set-up is put off, so the badges move from the zeros Create gave
    // them, and 120 points give neither text nor the scale of 1.5.
    Global(var::PlayerInst) = -4;
    CInstance* bonus = PopUp({1, 0, 0, 120});
    Step(bonus);
    EXPECT_EQ(Get(bonus, var::_BonusInit), 0);
    EXPECT_NEAR(Get(bonus, var::_HealthX), std::sin(4 * M_PI / 180) / 3, 1e-7);
    EXPECT_EQ(Get(bonus, var::_HealthY), -1.005);
    EXPECT_EQ(Text(bonus, var::_BonusStr), "");
    EXPECT_EQ(Get(bonus, var::_BonusScale), 1);
}

TEST_F(BonusPopUps, WhileTheGameIsHaltedNothingMovesOrDraws) {
    // The state is tested against the bits of 6, so 2, 4 and 6 each stop the events and 1 does
    // not. A _YSpd still at 1 shows that Step returned before moving anything.
    const struct {
        double state;
        bool runs;
    } cases[] = {{1, true}, {2, false}, {4, false}, {6, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        Global(var::GState) = c.state;
        CInstance* bonus = PopUp({1, 1, 1, 12});
        kzl_Object_ObjBonus_Step_0(bonus, bonus);
        EXPECT_EQ(Get(bonus, var::_BonusInit), c.runs ? 1 : 0);
        EXPECT_EQ(Get(bonus, var::_YSpd), c.runs ? 1.005 : 1);
        EXPECT_EQ(Drawn(bonus).empty(), !c.runs);
    }
}

// Without a sprite of its own the pop-up fades only in the second half of its life; with one it fades throughout.
TEST_F(BonusPopUps, APopUpFadesInTheSecondHalfOfItsLifeUnlessItHasASprite) {
    for (bool sprite : {false, true}) {
        SCOPED_TRACE(sprite);
        CInstance* bonus = PopUp({0, 0, 0, 12});
        if (sprite) bonus->spriteIndex = kSquareSprite;
        int firstFade = -2;
        for (int i = 0; i < 150 && firstFade == -2; ++i) {
            Step(bonus);
            // The margin is needed because the stored 0.9 is already about 2.4e-8 below the double
            // 0.9 and would pass for a fade.
            if (Alpha(bonus) < 0.9 - 1e-6) firstFade = bonus->alarms[0];
        }
        // Half of 150 is 75 and the alarm must be below it, so the fade starts at 74. A sprite's
        // height exceeds the _YTarget of 0, which starts the fade in the first step, at 149.
        EXPECT_EQ(firstFade, sprite ? 149 : 74);
    }
}

TEST_F(BonusPopUps, ABearOnTheBoardHalvesWhatIsLeftDownToFourSteps) {
    const struct {
        bool bear;
        int alarm, after;
    } cases[] = {{false, 10, 10}, {true, 10, 9}, {true, 5, 4}, {true, 4, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bear << " " << c.alarm);
        CInstance* bear = c.bear ? world.Create(objects::ObjBear) : nullptr;
        CInstance* bonus = PopUp({0, 0, 0, 12});
        bonus->alarms[0] = c.alarm;
        // Called without the countdown of the Step helper, so the one step taken off is the
        // bear's: 5 becomes 4, while 4 is not above the floor and stays.
        kzl_Object_ObjBonus_Step_0(bonus, bonus);
        EXPECT_EQ(bonus->alarms[0], c.after);
        if (bear != nullptr) Destroy(bear);
    }
}

TEST_F(BonusPopUps, AFadedPopUpEndsAtTheNextTickAndItsAlarmDestroysIt) {
    CInstance* bonus = PopUp({0, 0, 0, 12});
    bonus->alarms[0] = 50;
    // 0.004 - 0.005 is clamped to 0, upon which Step sets the alarm to 1. The Step helper then
    // counts it down to 0 and the alarm fires.
    Set(bonus, builtin_var::image_alpha, 0.004);
    kzl_Object_ObjBonus_Step_0(bonus, bonus);
    EXPECT_EQ(Alpha(bonus), 0);
    EXPECT_EQ(bonus->alarms[0], 1);
    Step(bonus);
    EXPECT_EQ(Count(objects::ObjBonus), 0);
}

TEST_F(BonusPopUps, ThePopUpSortsByItsPositionWithinItsLayer) {
    CInstance* bonus = PopUp({0, 0, 0, 12});
    Step(bonus);
    EXPECT_EQ(Get(bonus, builtin_var::depth), -10000 - kY);  // no sprite: its box is its position
    EXPECT_EQ(Get(bonus, builtin_var::speed), 0);
}

}  // namespace bonus_pop_ups_test
