/*
 * Runs each setter on one unit in a small world and compares the unit's variables, the log lines
 * and the returned tints with expected values. SetUp gives each test the same start: diagnostics
 * off, a room speed of 50, a tag and a one-frame sprite. Random choices are checked by repeating a
 * call and collecting the outcomes, or by looking at the generator's next number.
 */
#include "game/units/species_record.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/random.h"
#include "core/testing/instance_world.h"
#include "game/game_variables.h"
#include "game/testing/game_code_fixture.h"
#include "shell/builtins_registration.h"
#include "sprites/testing/written_sprites.h"

namespace species_record_test {

using kzl::Value;

constexpr double kWhite = 16777215;
// Same order as the frame arguments of SetUnitImageStyle, so Frames can be compared directly with
// the numbers a test passes.
constexpr var::Slot kFrames[] = {
    var::_ImageRestStart,  var::_ImageRestEnd, var::_ImageMoveStart,   var::_ImageMoveEnd,
    var::_ImageSleepStart, var::_ImageSleepEnd, var::_ImageAttackStart, var::_ImageAttackEnd,
    var::_ImageUpStart,    var::_ImageUpEnd,   var::_ImageDnStart,     var::_ImageDnEnd,
};

class SpeciesRecord : public game_testing::GameCodeTest {
protected:
    void SetUp() override {
        BuiltinVariables_RegisterGroups();
        GameCodeTest::SetUp();
        unit = world.Create(world.AddObject(), 0, 100, 100);
        kzl::Scope s(unit, unit, "test");
        // With 50 steps a second, the expected periods are the seconds times 50.
        s.SetVar(builtin_var::room_speed, 50);
        unit->spriteIndex = 0;
        Global(var::Diagn) = 0;
        Var(var::_Tag) = "bear";
    }

    kzl::Slot Var(var::Slot slot) { return kzl::Slot(unit, slot); }
    double Get(var::Slot slot) { return Value(Var(slot)).Real(); }
    std::vector<double> Frames() {
        std::vector<double> frames;
        for (var::Slot slot : kFrames) frames.push_back(Get(slot));
        return frames;
    }
    double ImageIndex() {
        kzl::Scope s(unit, unit, "test");
        return s.Var(builtin_var::image_index).Real();
    }
    template <typename... A>
    Value Style(const A&... args) {
        return RunAs(unit, kzl_Script_SetUnitImageStyle, args...);
    }
    // The lines written so far as their level tag and message: "*ERR* [text]".
    static std::vector<std::string> Written() {
        // A log line carries its tag in the first five characters and its message after the first
        // dash set between spaces; what lies between is dropped. Trailing blanks and the newline
        // are cut so that the text compares exactly.
        std::vector<std::string> written;
        for (const std::string& line : Lines()) {
            const std::string message = line.substr(line.find(" - ") + 3);
            written.push_back(line.substr(0, 5) + " " + message.substr(0, message.find_last_not_of(" \n") + 1));
        }
        return written;
    }
    // Whether run leaves the seeded generator where it found it.
    static bool DrawsNothing(const std::function<void()>& run) {
        // A draw inside run would move the generator on, so the number read afterwards would be a
        // later one of the seed and normally differ from the first.
        Random_SetSeed(11);
        run();
        const uint32_t next = Random_Next();
        Random_SetSeed(11);
        return Random_Next() == next;
    }

    // The list order gives the sprite numbers: 0 has one frame and 1 has five. Sprite 9 in the
    // identity test therefore does not exist.
    WrittenSprites sprites{SpriteStrip{2, 2, std::vector<uint32_t>(5, 0xFFFFFFFFu)},
                           {WrittenSprites::Sheet("spr_still", 1), WrittenSprites::Sheet("spr_five", 5)}};
    InstanceWorld world{var::kSlotCount};
    CInstance* unit = nullptr;
};

// The first case clamps 99 to 30 and turns 1.1 seconds into 55 steps. In the last, -1 second gives
// 0, and 2147000000 seconds, multiplied by 50, are cut back to 2147000000 steps.
TEST_F(SpeciesRecord, CountersClampTheSectionCountAndTurnSecondsIntoWholeSteps) {
    const struct {
        double perSection, pred, prey;
        double wantPerSection, wantPred, wantPrey;
    } cases[] = {
        {99, 1.1, 0.5, 30, 55, 25},
        {3, 1.3, 0.9, 3, 65, 45},
        {0, -1, 2147000000, 1, 0, 2147000000},
    };
    for (const auto& c : cases) {
        RunAs(unit, kzl_Script_SetUnitCounters, c.perSection, c.pred, c.prey);
        EXPECT_EQ(Get(var::_UnitPerSectionMax), c.wantPerSection) << c.perSection;
        EXPECT_EQ(Get(var::_PredInactiveMax), c.wantPred) << c.pred;
        EXPECT_EQ(Get(var::_PreyInactiveMax), c.wantPrey) << c.prey;
    }
}

// Reaction falls back to 2 and endurance to 10, while 0 and 100 are accepted. Diagnostics are off
// throughout, so the lines must come without them. A speed that ends at 0 gives sense 0.
TEST_F(SpeciesRecord, IntelClampsTheSpeedSilentlyAndReplacesBadNpcFiguresWithALine) {
    const struct {
        double speed, reaction, endurance;
        double wantSpeed, wantReaction, wantEndurance, wantSense;
        std::vector<std::string> logged;
    } cases[] = {
        {40, 3, 16, 32, 3, 16, 3, {}},
        {0, 3, 16, 0, 3, 16, 0, {}},
        {-1, 100, 0, 0, 100, 0, 0, {}},
        {2, 150, 16, 2, 2, 16, 3,
         {"*ERR* [ Diagn: @SetUnitIntel() Incorrect: DIAGNOSTICS: _NPCReaction assignment: 150]"}},
        {2, -1, 101, 2, 2, 10, 3,
         {"*ERR* [ Diagn: @SetUnitIntel() Incorrect: DIAGNOSTICS: _NPCReaction assignment: -1]",
          "*ERR* [ Diagn: @SetUnitIntel() Incorrect: DIAGNOSTICS: _NPCEndurance assignment: 101]"}},
    };
    for (const auto& c : cases) {
        Lines().clear();
        RunAs(unit, kzl_Script_SetUnitIntel, 448, c.speed, c.reaction, c.endurance, 1, 10, 100);
        EXPECT_EQ(Get(var::_XSpeed), c.wantSpeed) << c.speed;
        EXPECT_EQ(Get(var::_YSpeed), c.wantSpeed) << c.speed;
        EXPECT_EQ(Get(var::_NPCReaction), c.wantReaction) << c.reaction;
        EXPECT_EQ(Get(var::_NPCEndurance), c.wantEndurance) << c.endurance;
        EXPECT_EQ(Get(var::_Sense), c.wantSense) << c.speed;
        EXPECT_EQ(Written(), c.logged) << c.reaction << " " << c.endurance;
    }
    EXPECT_EQ(Get(var::_Vision), 448);
    EXPECT_EQ(Get(var::_NPCEnableDiag), 1);
    EXPECT_EQ(Get(var::_ScorePart), 10);
    EXPECT_EQ(Get(var::_ScoreMax), 100);
}

TEST_F(SpeciesRecord, IdStoresEveryValueAndWarnsOnlyWithDiagnostics) {
    // All four values are outside what diagnostics accept, yet they are stored unchanged and no
    // line is written.
    RunAs(unit, kzl_Script_SetUnitId, 7, 9, 30.5, 0x40000);
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(Get(var::_Tag), 7);
    EXPECT_EQ(Get(var::_Spec), 9);
    EXPECT_EQ(Get(var::_Fam), 30.5);
    EXPECT_EQ(Get(var::_Cat), 0x40000);

    Global(var::Diagn) = 1;
    RunAs(unit, kzl_Script_SetUnitId, 7, 9, 30, 0x40000);
    const std::vector<std::string> warned = {
        "!WRN! [DIAGN: @SetUnitId() Incorrect _Tag assignment: 7]",
        "!WRN! [Diagn: @SetUnitId() Species Sprite does not exist 9]",
        "!WRN! [Diagn: @SetUnitId() Incorrect Family assignment: 30]",
        "!WRN! [Diagn: @SetUnitId() Incorrect Cat assignment: 262144]",
    };
    EXPECT_EQ(Written(), warned);
    // A fraction is dropped before the bounds: 22.9 and -0.5 pass.
    Lines().clear();
    RunAs(unit, kzl_Script_SetUnitId, "bear", 1, 22.9, 0x3FFFF);
    RunAs(unit, kzl_Script_SetUnitId, "bear", 1, -0.5, 0);
    EXPECT_TRUE(Lines().empty());
    // Tag and sprite are valid here, so the two warnings belong to the family and the category.
    RunAs(unit, kzl_Script_SetUnitId, "bear", 1, -1, -1);
    EXPECT_EQ(Written().size(), 2u);
}

TEST_F(SpeciesRecord, VitalsMultiplyTheLevelRatesAndFillTheVitals) {
    // Each base times its factor below is 1: 0.5 by 2, 0.25 by 4 and 0.125 by 8. Powers of two are
    // exact in binary, so plain equality holds.
    Global(var::HealthGainRate) = 0.5;
    Global(var::FoodLossRate) = 0.25;
    Global(var::HydrationLossRate) = 0.125;
    Var(var::_VitalHealth) = 3;
    Var(var::_VitalFood) = 4;
    Var(var::_VitalHydration) = 5;
    RunAs(unit, kzl_Script_SetUnitVitals, 2, 4, 8, 78, 68, 1, 120);
    EXPECT_EQ(Get(var::_VitalRateHealthGain), 1);
    EXPECT_EQ(Get(var::_VitalRateFoodLoss), 1);
    EXPECT_EQ(Get(var::_VitalRateHydrationLoss), 1);
    EXPECT_EQ(Get(var::_HPAttack), 78);
    EXPECT_EQ(Get(var::_HPDefense), 68);
    EXPECT_EQ(Get(var::_HPXpFactor), 1);
    EXPECT_EQ(Get(var::_AggressivePerc), 120);
    for (var::Slot vital : {var::_VitalHealth, var::_VitalFood, var::_VitalHydration}) EXPECT_EQ(Get(vital), 100);
    EXPECT_TRUE(Lines().empty());
    Global(var::Diagn) = 1;
    RunAs(unit, kzl_Script_SetUnitVitals, 2, 4, 8, 78, 68, 1, 120);
    EXPECT_EQ(Written(), std::vector<std::string>{"*ERR* [DIAGN: _AggressivePerc Invalid for: bear]"});
}

TEST_F(SpeciesRecord, StyleZeroTakesTheFramesAndIgnoresTheAttackFramesForAnimation) {
    Style(0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 30, 0.5);
    EXPECT_EQ(Frames(), (std::vector<double>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(Get(var::_ImageSpeed), 30);
    EXPECT_EQ(Get(var::_ImageAnimated), 1);
    EXPECT_EQ(Get(var::_ImageIndexStart), 0);
    EXPECT_EQ(Get(var::_ImageIndexEnd), 1);
    // Attack frames -1 and 7 are the odd ones out among the twos, and the unit must still count as
    // unanimated.
    Style(0, 2, 2, 2, 2, 2, 2, -1, 7, 2, 2, 2, 2, 4, 0.33);
    EXPECT_EQ(Get(var::_ImageAnimated), 0);
    EXPECT_EQ(ImageIndex(), 2);
    Style(0, 2, 2, 2, 2, 2, 2, -1, 7, 2, 2, 2, 3, 4, 0.33);
    EXPECT_EQ(Get(var::_ImageAnimated), 1);
}

TEST_F(SpeciesRecord, StyleOneShowsOneStillFrameOfTheSprite) {
    // Sprite 0 has one frame, so frame 0 is certain, and the frame arguments 0 to 11 and the speed
    // 30 must be ignored.
    Style(1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 30, 0.5);
    EXPECT_EQ(Frames(), std::vector<double>(12, 0));
    EXPECT_EQ(Get(var::_ImageSpeed), 0);
    EXPECT_EQ(Get(var::_ImageAnimated), 0);
    unit->spriteIndex = 1;
    std::set<double> picked;
    // With five frames to draw from, 200 calls make a missed one practically impossible. The
    // twelve slots and the shown frame must agree after each call.
    for (int i = 0; i < 200; ++i) {
        Style(1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 30, 0.5);
        const std::vector<double> frames = Frames();
        EXPECT_EQ(frames, std::vector<double>(12, frames[0]));
        EXPECT_EQ(ImageIndex(), frames[0]);
        picked.insert(frames[0]);
    }
    EXPECT_EQ(picked, (std::set<double>{0, 1, 2, 3, 4}));
}

TEST_F(SpeciesRecord, OtherStylesKeepTheFramesButSetTheShadowAndRestartTheRestingFrames) {
    Style(0, 3, 4, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 30, 0.5);
    kzl::Scope s(unit, unit, "test");
    // A shown frame of 9 lies away from the resting start 3, so the restart is visible.
    s.SetVar(builtin_var::image_index, 9);
    Style(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.75);
    EXPECT_EQ(Frames(), (std::vector<double>{3, 4, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(Get(var::_ImageSpeed), 30);
    EXPECT_EQ(Get(var::_ShadowScale), 0.75);
    EXPECT_EQ(Get(var::_ImageStyle), 2);
    EXPECT_EQ(Get(var::_ImageAnimated), 1);
    EXPECT_EQ(ImageIndex(), 3);
}

TEST_F(SpeciesRecord, InactiveCountStartsARoundedPeriod) {
    RunAs(unit, kzl_Script_SetUnitInactiveCount, 54.5, 2, 3);
    EXPECT_EQ(Get(var::_InactiveCountStart), 54);
    EXPECT_EQ(Get(var::_InactiveCount), 54);
    EXPECT_EQ(Get(var::_InactiveType), 2);
    EXPECT_EQ(Get(var::_InactiveAnim), 3);
}

TEST_F(SpeciesRecord, BlendTintsByChanceWithOneOfTheColours) {
    EXPECT_TRUE(DrawsNothing([&] { EXPECT_EQ(RunAs(unit, kzl_Script_SetUnitBlend, 35).Real(), kWhite); }));
    // A leftover tint of 5 must be wiped even though a chance of 0 picks no colour.
    Var(var::_ImageBlend) = 5;
    EXPECT_EQ(RunAs(unit, kzl_Script_SetUnitBlend, 0, 255).Real(), kWhite);
    std::set<double> picked;
    // At 100 percent each call takes a colour, so white must not appear, and 100 calls let both
    // colours turn up.
    for (int i = 0; i < 100; ++i) picked.insert(RunAs(unit, kzl_Script_SetUnitBlend, 100, 255, 65280).Real());
    EXPECT_EQ(picked, (std::set<double>{255, 65280}));
    EXPECT_EQ(Get(var::_ImageBlend), RunAs(unit, kzl_Script_SetUnitBlend, 150, 255).Real());
}

// Level 40 over two colours makes bands of 20: 20 still takes the first, 21 the second, and 40 is
// outside. Level 2 is below the argument count of 3 and tints nothing. Level 140 is clamped to
// 100, where 99 lies in the second band of 50.
TEST_F(SpeciesRecord, BlendLevelTintsByTheLevelsPercentageBand) {
    const struct {
        double level, percent, tint;
    } cases[] = {
        {40, 1, 255},  {40, 20, 255},    {40, 21, 65280}, {40, 39, 65280},
        {40, 40, kWhite}, {40, 100, kWhite}, {2, 1, kWhite},  {140, 99, 65280},
    };
    for (const auto& c : cases) {
        Global(var::LevelRandomPercent) = c.percent;
        EXPECT_EQ(RunAs(unit, kzl_Script_SetUnitBlendLevel, c.level, 255, 65280).Real(), c.tint)
            << c.level << " " << c.percent;
        EXPECT_EQ(Get(var::_ImageBlend), c.tint);
    }
    Var(var::_ImageBlend) = 5;
    EXPECT_EQ(RunAs(unit, kzl_Script_SetUnitBlendLevel, 40).Real(), kWhite);
}

}  // namespace species_record_test
