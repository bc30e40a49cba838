// The flying bird and butterfly placers in the game room of the game's own data file, run headless: the parts of
// the section they fly in, kept in rndLoc, and their answer of whether any was placed.
#include "game/levels/level_flying_units.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/game_code.h"
#include "core/instance.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/testing/placer_level.h"
#include "game_asset_indices.h"

namespace level_flying_units_run_test {

using game_testing::UnitVar;

constexpr double kSection = 9;
constexpr double kUntouched = 777;

class LevelFlyingUnitsRun : public game_testing::PlacerLevelTest {
protected:
    void SetUp() override {
        PlacerLevelTest::SetUp();
        if (HasFatalFailure()) return;
        kzl::Scope s(controller, controller, "test");
        s.Self(var::rndLoc) = kUntouched;
    }
    double Location() const { return UnitVar(controller, var::rndLoc).Real(); }
};

// Each placer draws its location code into rndLoc and places its flyers there; a bird count below 1 draws
// nothing, and a butterfly count of 0 goes to the placer, which refuses it.
TEST_F(LevelFlyingUnitsRun, FlyersGoToTheirDrawnPart) {
    const struct {
        CompiledScript script;
        int object;
        double count;
        double answer;
        std::vector<double> locations;
    } cases[] = {
        {kzl_Script_AddLevelFlyingBirds, objects::ObjBirdFlying, 0, 0, {}},
        {kzl_Script_AddLevelFlyingBirds, objects::ObjBirdFlying, 0.5, 0, {}},
        {kzl_Script_AddLevelFlyingBirds, objects::ObjBirdFlying, 2, 1, {17, 18, 1}},
        {kzl_Script_AddLevelButterflies, objects::ObjDecoButterfly, 0, 0, {14, 13, 9, 10}},
        {kzl_Script_AddLevelButterflies, objects::ObjDecoButterfly, 2, 1, {14, 13, 9, 10}},
    };
    for (const auto& c : cases) {
        const size_t index = &c - cases;
        EXPECT_EQ(Run(c.script, c.count, kSection, 0).Real(), c.answer) << index;
        const std::vector<CInstance*> flyers = Units({c.object});
        EXPECT_EQ(flyers.size(), c.answer == 0 ? 0u : static_cast<size_t>(c.count)) << index;
        if (c.locations.empty()) {
            EXPECT_EQ(Location(), kUntouched) << index;
        } else {
            EXPECT_NE(std::find(c.locations.begin(), c.locations.end(), Location()), c.locations.end()) << index;
        }
        for (CInstance* flyer : flyers) EXPECT_TRUE(StandsAt(flyer, Location(), kSection)) << index;
        RemoveAll({c.object});
    }
}

// Three butterflies asked for of which the placer manages one still answer 1.
TEST_F(LevelFlyingUnitsRun, OnePlacedOfSeveralAnswersOne) {
    ScriptDraws();  // every cell drawn is the part's first: the second butterfly finds it taken
    EXPECT_EQ(Run(kzl_Script_AddLevelButterflies, 3, kSection, 0).Real(), 1);
    EXPECT_EQ(Units({objects::ObjDecoButterfly}).size(), 1u);
    EXPECT_EQ(Location(), 14);
}

TEST_F(LevelFlyingUnitsRun, TheEmptyScriptAnswersZero) {
    EXPECT_EQ(Run(kzl_Script_script580).Real(), 0);
    EXPECT_EQ(Location(), kUntouched);
}

}  // namespace level_flying_units_run_test
