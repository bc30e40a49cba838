// The units writers and the scenario script in the game room of the game's own data file, run headless on a
// 16-section level with a fox as the player's animal: the plan each section's role makes, the tutorial's maxima, and
// the groups the prey, competitor and predator rolls place.
#include "game/levels/farm_units_writer.h"
#include "game/levels/forest_units_writer.h"
#include "game/levels/level_powerups.h"
#include "game/levels/level_scenarios.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/levels/placement_area.h"
#include "game/levels/units_writer_groups.h"
#include "game/testing/placer_level.h"
#include "game/testing/scripted_draws.h"
#include "game/units/unit_codes.h"
#include "game/units/unit_member.h"
#include "game_asset_indices.h"

namespace units_writers_run_test {

using game_testing::SpeciesRoomLines;
using kzl::Value;

constexpr int kLast = 15;
const std::string kEndLine = "@LevelForest_Units() End....";
const std::string kFarmEndLine = "@LevelFarm_Units() End....";

struct Range {
    double low;
    double high;
};

class UnitsWriterRun : public game_testing::PlacerLevelTest {
protected:
    void SetUp() override {
        PlacerLevelTest::SetUp();
        if (HasFatalFailure()) return;
        SetGlobal(var::StageLeft, 0);
        SetGlobal(var::StageRight, kSections * 1024 - 32);
        Kinds(var::_PredList, {objects::ObjWolf});
        Kinds(var::_EnemyList, {objects::ObjFox, objects::ObjBobcat});
        Kinds(var::_PreyList, {objects::ObjDeer});
        // The level's power-up maxima start at 0, as section 0 leaves them before drawing its own.
        kzl::Scope s(controller, controller, "test");
        kzl::CallScript(s, kzl_Script_ResetLevelPowerups);
        SpeciesRoomLines().clear();
    }
    // The player's food-web list holds these kinds.
    void Kinds(var::Slot list, const std::vector<int>& kinds) {
        kzl::Scope p(player, player, "test");
        const Value held = p.Self(list);
        fn::ds_list_clear(p, held);
        for (int kind : kinds) fn::ds_list_add(p, held, kind);
    }
    void Write(int section, CompiledScript writer = kzl_Script_Lev_Forest_Units) {
        SetGlobal(var::LevelSection, section);
        kzl::Scope s(controller, controller, "test");
        kzl::CallScript(s, writer, section);
    }
    // The builder's plan for a section: prey, competitors, predators.
    std::array<Value, 3> Plan(int section) {
        kzl::Scope s(controller, controller, "test");
        return {kzl::Element(s.Self(var::_DistrPreyArr), section), kzl::Element(s.Self(var::_DistrCompArr), section),
                kzl::Element(s.Self(var::_DistrPredArr), section)};
    }
    // Every section planned alike, as if section 0 had drawn it.
    void PresetPlan(double prey, double competitors, double predators) {
        kzl::Scope s(controller, controller, "test");
        for (int section = 0; section < kSections; ++section) {
            s.Self(var::_DistrPreyArr).SetElement(section, prey);
            s.Self(var::_DistrCompArr).SetElement(section, competitors);
            s.Self(var::_DistrPredArr).SetElement(section, predators);
        }
    }
    static int LinesWith(const std::string& text) {
        const std::vector<std::string>& lines = SpeciesRoomLines();
        return static_cast<int>(
            std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != l.npos; }));
    }
    static bool Within(const Value& v, Range r) { return v.Real() >= r.low && v.Real() <= r.high; }
};

// Section 0 adds its few prey to an empty plan and plans no predators, on every difficulty and in both writers; it
// also picks the den.
TEST_F(UnitsWriterRun, SectionZeroAddsAFewPreyAndPlansNoPredators) {
    SetGlobal(var::LevelMaxPrey, 0);
    SetGlobal(var::LevelMaxComp, 4);
    SetGlobal(var::LevelMaxPred, 6);
    const Range added[] = {{1, 2}, {1, 3}, {2, 4}};
    for (const CompiledScript writer : {kzl_Script_Lev_Forest_Units, kzl_Script_Lev_ForestFarm_Units}) {
        for (int mode = 0; mode < 3; ++mode) {
            for (int seed = 0; seed < 4; ++seed) {
                SetGlobal(var::CfgMode, mode);
                Seed(seed);
                Write(0, writer);
                const std::array<Value, 3> plan = Plan(0);
                EXPECT_TRUE(Within(plan[0], added[mode])) << "mode " << mode << ": " << plan[0].Real();
                EXPECT_EQ(plan[2].Real(), 0) << mode;
                EXPECT_TRUE(Within(Global(var::LevelEnemyDenSection), {1, 14}));
                kzl::Scope s(controller, controller, "test");
                EXPECT_EQ(fn::array_length_1d(s, s.Self(var::_DistrPredArr)).Real(), kSections);
            }
        }
    }
    EXPECT_EQ(LinesWith(kEndLine), 12);
    EXPECT_EQ(LinesWith(kFarmEndLine), 12);
}

// Each later role rewrites its section's plan by its writer's table for the difficulty; the farm then holds its calm
// section to 2 prey and nothing else.
TEST_F(UnitsWriterRun, EachRoleRewritesItsSectionsPlanByDifficulty) {
    const CompiledScript forest = kzl_Script_Lev_Forest_Units;
    const CompiledScript farm = kzl_Script_Lev_ForestFarm_Units;
    const struct {
        const char* what;
        CompiledScript writer;
        int mode;
        int section;
        double percent;
        double den;
        std::array<double, 3> preset;
        std::array<Range, 3> planned;
    } cases[] = {
        {"easy calm", forest, 0, 8, 50, 3, {70, 4, 4}, {{{50, 50}, {0, 0}, {0, 0}}}},
        {"medium calm", forest, 1, 7, 10, 3, {9, 4, 4}, {{{6, 6}, {2, 2}, {0, 0}}}},
        {"hard calm", forest, 2, 9, 90, 3, {9, 4, 4}, {{{5, 5}, {1, 1}, {0, 0}}}},
        {"calm over den", forest, 1, 8, 50, 8, {9, 0, 4}, {{{6, 6}, {0, 0}, {0, 0}}}},
        {"easy last", forest, 0, kLast, 50, 3, {5, 4, 0}, {{{1, 2}, {4, 4}, {1, 2}}}},
        {"medium last", forest, 1, kLast, 50, 3, {5, 4, 1}, {{{0, 1}, {1, 2}, {2, 3}}}},
        {"hard last", forest, 2, kLast, 50, 3, {5, 0, 1}, {{{0, 0}, {1, 2}, {3, 4}}}},
        {"hard last keeps a big pack", forest, 2, kLast, 50, 3, {5, 0, 7}, {{{0, 0}, {1, 2}, {7, 7}}}},
        {"easy den", forest, 0, 3, 50, 3, {9, 0, 5}, {{{1, 2}, {2, 4}, {0, 0}}}},
        {"medium den", forest, 1, 3, 50, 3, {9, 0, 5}, {{{0, 2}, {3, 5}, {0, 1}}}},
        {"hard den", forest, 2, 3, 50, 3, {9, 0, 5}, {{{0, 1}, {4, 6}, {0, 1}}}},
        {"hard other", forest, 2, 5, 50, 3, {9, 0, 2}, {{{9, 9}, {1, 3}, {2, 2}}}},
        {"hard other with enough", forest, 2, 5, 50, 3, {9, 1, 2}, {{{9, 9}, {1, 1}, {2, 2}}}},
        {"farm easy calm", farm, 0, 8, 50, 3, {9, 4, 4}, {{{2, 2}, {0, 0}, {0, 0}}}},
        {"farm hard calm", farm, 2, 9, 90, 3, {1, 4, 4}, {{{1, 1}, {0, 0}, {0, 0}}}},
        {"farm calm over den", farm, 0, 7, 10, 7, {9, 4, 4}, {{{1, 2}, {0, 0}, {0, 0}}}},
        {"farm easy last", farm, 0, kLast, 50, 3, {5, 4, 0}, {{{1, 2}, {4, 4}, {1, 2}}}},
        {"farm medium last", farm, 1, kLast, 50, 3, {5, 4, 1}, {{{0, 1}, {1, 2}, {2, 3}}}},
        {"farm hard last", farm, 2, kLast, 50, 3, {5, 3, 3}, {{{0, 0}, {0, 2}, {4, 5}}}},
        {"farm hard last keeps a big pack", farm, 2, kLast, 50, 3, {5, 3, 6}, {{{0, 0}, {0, 2}, {6, 6}}}},
        {"farm easy den", farm, 0, 3, 50, 3, {9, 0, 5}, {{{1, 2}, {2, 4}, {0, 0}}}},
        {"farm hard other", farm, 2, 5, 50, 3, {9, 0, 1}, {{{9, 9}, {0, 0}, {0, 1}}}},
        {"farm hard other with enough", farm, 2, 5, 50, 3, {9, 1, 1}, {{{9, 9}, {1, 1}, {1, 1}}}},
    };
    for (const auto& c : cases) {
        for (int seed = 0; seed < 5; ++seed) {
            SetGlobal(var::CfgMode, c.mode);
            SetGlobal(var::LevelRandomPercent, c.percent);
            SetGlobal(var::LevelEnemyDenSection, c.den);
            PresetPlan(c.preset[0], c.preset[1], c.preset[2]);
            Seed(seed);
            Write(c.section, c.writer);
            const std::array<Value, 3> plan = Plan(c.section);
            for (int i = 0; i < 3; ++i) {
                EXPECT_TRUE(Within(plan[i], c.planned[i])) << c.what << " [" << i << "]: " << plan[i].Real();
            }
        }
    }
}

// An "other" section's roll: the forest's easy table drops the predators below 30 and otherwise may add a competitor
// to an empty plan, its medium one drops them below 20 and otherwise tops a thin plan up to one or two competitors;
// the farm's easy table drops them below 25 and then may add competitors to an empty plan, its medium one tops a thin
// plan up to one competitor.
TEST_F(UnitsWriterRun, AnOtherSectionsRollDecidesItsPredators) {
    const CompiledScript forest = kzl_Script_Lev_Forest_Units;
    const CompiledScript farm = kzl_Script_Lev_ForestFarm_Units;
    const struct {
        CompiledScript writer;
        int mode;
        double roll;
        std::array<double, 3> preset;
        std::array<double, 3> planned;
    } cases[] = {
        {forest, 0, 29, {9, 0, 3}, {9, 0, 0}}, {forest, 0, 30, {9, 0, 0}, {9, 0, 0}},
        {forest, 0, 30, {9, 2, 3}, {9, 2, 3}}, {forest, 1, 19, {9, 0, 3}, {9, 0, 0}},
        {forest, 1, 20, {9, 0, 1}, {9, 1, 1}}, {forest, 1, 20, {9, 1, 3}, {9, 1, 3}},
        {farm, 0, 24, {9, 0, 3}, {9, 0, 0}},   {farm, 0, 25, {9, 1, 3}, {9, 1, 3}},
        {farm, 1, 19, {9, 2, 3}, {9, 2, 0}},   {farm, 1, 20, {9, 0, 1}, {9, 1, 1}},
    };
    for (const auto& c : cases) {
        SetGlobal(var::CfgMode, c.mode);
        SetGlobal(var::LevelEnemyDenSection, 3);
        PresetPlan(c.preset[0], c.preset[1], c.preset[2]);
        game_testing::ScriptedDraws draws;
        draws.Install();
        game_testing::Draws().ranges = {c.roll};  // the section's roll comes first: IR draws nothing before it
        Write(5, c.writer);
        const std::array<Value, 3> plan = Plan(5);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(plan[i].Real(), c.planned[i]) << c.mode << " " << c.roll << " [" << i << "]";
        }
    }
}

// The tutorial draws no plan and sets only its three maxima in section 0; Diagn adds a health power-up everywhere.
TEST_F(UnitsWriterRun, TheTutorialSetsOnlyItsThreeMaximaAndWritesNoEndLine) {
    SetGlobal(var::IsGameTrainMode, 1);
    const var::Slot others[] = {var::LevelPowerupMaxAttack, var::LevelPowerupMaxDefense, var::LevelPowerupMaxSpeed,
                                var::LevelPowerupMaxVenom, var::LevelPowerupMaxSupreme};
    for (int seed = 0; seed < 8; ++seed) {
        Seed(seed);
        Write(0);
        EXPECT_TRUE(Within(Global(var::LevelPowerupMaxHealth), {4, 5}));
        EXPECT_TRUE(Within(Global(var::LevelPowerupMaxFood), {3, 4}));
        EXPECT_TRUE(Within(Global(var::LevelPowerupMaxHydration), {1, 2}));
        for (var::Slot other : others) EXPECT_EQ(Global(other).Real(), 0);
    }
    kzl::Scope s(controller, controller, "test");
    EXPECT_FALSE(static_cast<bool>(fn::is_array(s, s.Self(var::_DistrPreyArr))));
    EXPECT_EQ(LinesWith(kEndLine), 0);
}

TEST_F(UnitsWriterRun, DiagnosticsAddAHealthPowerupToEverySection) {
    const struct {
        CompiledScript writer;
        double tutorial;
    } cases[] = {
        {kzl_Script_Lev_Forest_Units, 0}, {kzl_Script_Lev_Forest_Units, 1}, {kzl_Script_Lev_ForestFarm_Units, 0}};
    for (const auto& c : cases) {
        SetGlobal(var::IsGameTrainMode, c.tutorial);
        for (const double diagn : {0.0, 1.0}) {
            SetGlobal(var::Diagn, diagn);
            PresetPlan(0, 0, 0);
            const size_t before = Units({objects::ObjPowerup}).size();
            Write(4, c.writer);
            Write(5, c.writer);
            EXPECT_EQ(Units({objects::ObjPowerup}).size() - before, diagn == 1 ? 2u : 0u)
                << "tutorial " << c.tutorial << ", diagnostics " << diagn;
        }
    }
}

// The prey roll's patterns in both writers, counted on the board: the fox's prey is the deer.
TEST_F(UnitsWriterRun, ThePreyRollPlacesOneOfItsPatterns) {
    const struct {
        const char* what;
        bool farm;
        double prey;
        double roll;
        bool carnivore;
        int deer;
        int fruit;
        int smallPrey;
    } cases[] = {
        {"one group", false, 5, 64, true, 5, 0, 0},
        {"a fifth more fruit for a grazer", false, 5, 65, false, 0, 6, 0},
        {"a fifth more small animals for a hunter", false, 4, 74, true, 0, 0, 5},
        {"an odd count in two groups", false, 3, 85, true, 4, 0, 0},
        {"an odd count in pairs", false, 5, 94, true, 6, 0, 0},
        {"single units", false, 4, 95, true, 4, 0, 0},
        {"the farm's fifth more fruit", true, 4, 84, false, 0, 5, 0},
        {"the farm's fifth more small animals", true, 5, 75, true, 0, 0, 6},
        {"the farm's one in two groups", true, 1, 85, true, 2, 0, 0},
        {"the farm's odd count in pairs", true, 3, 90, true, 4, 0, 0},
        {"the farm's single units", true, 2, 100, true, 2, 0, 0},
    };
    for (const auto& c : cases) {
        for (CInstance* unit : Units({objects::ObjDeer, objects::ObjFruit, objects::ObjSmallPrey,
                                      objects::ObjMiniPrey})) {
            game_testing::DestroyUnit(unit);
        }
        kzl::Scope s(controller, controller, "test");
        if (c.farm) {
            PlaceFarmPrey(s, 4, c.carnivore, c.prey, c.roll);
        } else {
            PlaceForestPrey(s, 4, c.carnivore, c.prey, c.roll);
        }
        EXPECT_EQ(Units({objects::ObjDeer}).size(), static_cast<size_t>(c.deer)) << c.what;
        EXPECT_EQ(Units({objects::ObjFruit}).size(), static_cast<size_t>(c.fruit)) << c.what;
        EXPECT_EQ(Units({objects::ObjSmallPrey, objects::ObjMiniPrey}).size(), static_cast<size_t>(c.smallPrey))
            << c.what;
    }
}

// The farm's one-species prey group (a roll below 75) takes only the kinds a corral keeps, which the deer is not; the
// filter is gone again afterwards.
TEST_F(UnitsWriterRun, TheFarmsOneSpeciesPreyComeOnlyFromCorralKinds) {
    kzl::Scope s(controller, controller, "test");
    PlaceFarmPrey(s, 4, true, 3, 74);
    EXPECT_TRUE(Units({objects::ObjDeer}).empty());
    EXPECT_GT(LinesWith("[+]Filtered out Deer"), 0);
    EXPECT_EQ(Global(var::LevelCatFilter).Int64(), 0);
    SpeciesRoomLines().clear();
    PlaceFarmPrey(s, 4, true, 3, 95);
    EXPECT_EQ(Units({objects::ObjDeer}).size(), 3u);
    EXPECT_EQ(LinesWith("Filtered out"), 0);
}

// Competitors split in two on a roll below 35, each group holding the larger half. (A bobcat's section holds at most
// 4 of them.)
TEST_F(UnitsWriterRun, ALowRollSplitsCompetitorsIntoLargerHalves) {
    const struct {
        double count;
        double roll;
        size_t placed;
    } cases[] = {{3, 34, 4}, {3, 35, 3}, {1, 1, 1}};
    for (const auto& c : cases) {
        for (CInstance* unit : Units({objects::ObjBobcat})) game_testing::DestroyUnit(unit);
        kzl::Scope s(controller, controller, "test");
        PlaceCompetitorGroups(s, 4, c.count, c.roll);
        EXPECT_EQ(Units({objects::ObjBobcat}).size(), c.placed) << c.count << " at " << c.roll;
    }
}

// Birds of prey meet a quarter more predators, rounded half to even.
TEST_F(UnitsWriterRun, ABirdOfPreyMeetsAQuarterMorePredators) {
    kzl::Scope s(controller, controller, "test");
    const Value fox = kzl::Member(Global(var::PlayerInst), var::_Cat);
    EXPECT_EQ(PredatorsMet(s, 4).Real(), 4);
    kzl::SetMember(Global(var::PlayerInst), var::_Cat, Value::Int64(fox.Int64() | 1));
    const std::array<double, 2> cases[] = {{4, 5}, {2, 2}, {6, 8}, {1, 1}};
    for (const auto& [planned, met] : cases) EXPECT_EQ(PredatorsMet(s, planned).Real(), met) << planned;
}

// The predators' groups, told by their location draws: in the forest one group, or two below a roll of 10, anywhere
// or at code 2 on the hardest difficulty and otherwise at code 2 three times in four, else 6 or 4; on the farm two
// below a roll of 15, at code 2 half the time, else 6 or 4.
TEST_F(UnitsWriterRun, ThePredatorsGroupsAndLocationsDependOnRollAndDifficulty) {
    const std::vector<double> hard = {kWholeSectionLocation, 2};
    const std::vector<double> easier = {2, 2, 2, 6};
    const std::vector<double> farmCodes = {2, 2, 6, 4};
    const struct {
        bool farm;
        int mode;
        double predators;
        double roll;
        size_t groups;
    } cases[] = {
        {false, 0, 3, 9, 2}, {false, 0, 3, 10, 1}, {false, 1, 1, 1, 1}, {false, 2, 4, 9, 2}, {false, 2, 4, 50, 1},
        {true, 2, 3, 14, 2}, {true, 0, 3, 15, 1},  {true, 1, 1, 1, 1},
    };
    for (const auto& c : cases) {
        SetGlobal(var::CfgMode, c.mode);
        game_testing::ScriptedDraws draws;
        draws.Install();
        kzl::Scope s(controller, controller, "test");
        if (c.farm) {
            PlaceFarmPredators(s, 4, c.predators, c.roll);
        } else {
            PlaceForestPredators(s, 4, c.predators, c.roll);
        }
        const std::vector<double>& code = c.farm ? farmCodes : c.mode == 2 ? hard : easier;
        const std::vector<std::vector<double>>& calls = game_testing::Draws().chooseCalls;
        EXPECT_EQ(static_cast<size_t>(std::count(calls.begin(), calls.end(), code)), c.groups)
            << (c.farm ? "farm " : "forest ") << c.mode << ": " << c.predators << " at " << c.roll;
        if (!c.farm && c.mode != 2) {
            EXPECT_EQ(calls.front(), (std::vector<double>{6, 4})) << "drawn before the outer choice";
        }
    }
}

// Scenarios go to even sections only; section 0 clears the power-up maxima first; the player's own kind, asked for,
// comes as another kind.
TEST_F(UnitsWriterRun, ScenariosFillEvenSectionsWithoutThePlayersKind) {
    const auto scenario = [&](int section, int object, double count) {
        kzl::Scope s(controller, controller, "test");
        return kzl::CallScript(s, kzl_Script_Lev_Scenarios, section, object, unit::kSemiRandomLook, count).Real();
    };
    EXPECT_EQ(scenario(3, objects::ObjDeer, 4), 0);
    EXPECT_TRUE(Units({objects::ObjDeer, objects::ObjPond, objects::ObjSmallPrey}).empty());

    SetGlobal(var::LevelPowerupMaxHealth, 3);
    EXPECT_EQ(scenario(0, objects::ObjDeer, 5), 1);
    EXPECT_EQ(Global(var::LevelPowerupMaxHealth).Real(), 0);
    EXPECT_EQ(Units({objects::ObjPond}).size(), 1u);
    EXPECT_GE(Units({objects::ObjDeer}).size(), 6u) << "two, two and two of the five asked for, and the mixture's prey";

    EXPECT_EQ(scenario(2, objects::ObjFox, 3), 1);
    EXPECT_TRUE(Units({objects::ObjFox}).empty());
}

}  // namespace units_writers_run_test
