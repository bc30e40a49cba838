// The unit placer in the game room of the game's own data file, run headless: a fox as the player's animal with
// food-web lists the tests set, a level of 16 sections of 1024 px on the stage from 160 to 480 (each section's chunk
// room being the game room), and the kinds of the game's species placed through it.
#include "game/levels/unit_placer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "core/game_code.h"
#include "core/instance.h"
#include "game/game_builtins.h"
#include "game/game_constants.h"
#include "game/game_variables.h"
#include "game/levels/placement_area.h"
#include "game/testing/placer_level.h"
#include "game/testing/room_instances.h"
#include "game/testing/species_room.h"
#include "game/testing/tapped_builtin.h"
#include "game/units/unit_codes.h"
#include "game/utility/with_each.h"
#include "game_asset_indices.h"

namespace unit_placer_run_test {

using game_testing::InstancesOf;
using game_testing::SpeciesRoomLines;
using game_testing::UnitVar;
using kzl::Value;

constexpr double kLastSection = game_testing::PlacerLevelTest::kSections - 1;
constexpr double kByCode = kByLocationCode;
constexpr double kAnywhere = kWholeSectionLocation;
constexpr int kStandard = unit::kAnyLook;
constexpr int kOneKind = 225;

class UnitPlacerRun : public game_testing::PlacerLevelTest {
protected:
    void SetUp() override {
        PlacerLevelTest::SetUp();
        if (HasFatalFailure()) return;
        Kinds(var::_PredList, {objects::ObjWolf});
        Kinds(var::_EnemyList, {objects::ObjFox, objects::ObjBobcat});
        Kinds(var::_PreyList, {objects::ObjDeer});
        SpeciesRoomLines().clear();
    }

    void Kinds(var::Slot list, const std::vector<int>& kinds) {
        kzl::Scope p(player, player, "test");
        const Value held = p.Self(list);
        fn::ds_list_clear(p, held);
        for (int kind : kinds) fn::ds_list_add(p, held, kind);
    }
    double Place(double object, double spec, double count, double section, double location, double fixedY = kByCode) {
        kzl::Scope s(controller, controller, "test");
        return kzl::CallScript(s, kzl_Script_AddLevelUnits, object, spec, count, section, location, fixedY).Real();
    }
    // The log lines holding the text.
    static int LinesWith(const std::string& text) {
        const std::vector<std::string>& lines = SpeciesRoomLines();
        return static_cast<int>(
            std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != l.npos; }));
    }
    static double Builtin(CInstance* unit, const VariableRecord& v) {
        return kzl::Scope(unit, unit, "test").Var(v).Real();
    }
    // The looks of the unit's kind.
    static std::vector<double> Looks(CInstance* unit) {
        kzl::Scope u(unit, unit, "test");
        const Value list = u.Self(var::_SpecList);
        std::vector<double> looks;
        for (int64_t i = 0; i < fn::ds_list_size(u, list).Int64(); ++i) {
            looks.push_back(fn::ds_list_find_value(u, list, i).Real());
        }
        return looks;
    }
};

TEST_F(UnitPlacerRun, CountsAreRoundedAndBadRequestsPlaceNothing) {
    EXPECT_EQ(Place(objects::ObjDeer, kStandard, 2.6, 3, kAnywhere), 3);
    EXPECT_EQ(Units({objects::ObjDeer}).size(), 3u);
    EXPECT_EQ(Global(var::LevelSection).Real(), 3);

    SetGlobal(var::LevelSection, 7);
    EXPECT_EQ(Place(objects::ObjDeer, kStandard, 0.4, 4, kAnywhere), 0);
    EXPECT_EQ(Place(99999, kStandard, 2, 4, kAnywhere), 0);
    EXPECT_EQ(Units({objects::ObjDeer}).size(), 3u);
    EXPECT_EQ(Global(var::LevelSection).Real(), 7) << "the two argument checks change nothing";
    EXPECT_EQ(LinesWith("[@AddLevelUnits() DIAGN: Invalid UnitCount: ] [0] [ for ] [ObjDeer]"), 1);
    EXPECT_EQ(LinesWith("[@AddLevelUnits() DIAGN: Object 99999 does not exist]"), 1);

    SetGlobal(var::Diagn, 0);
    SpeciesRoomLines().clear();
    EXPECT_EQ(Place(objects::ObjDeer, kStandard, -3, 4, kAnywhere), 0);
    EXPECT_EQ(LinesWith("DIAGN"), 0);
}


// A negative LevelCatFilter bans kinds with any of its bits, a positive one demands them: a kind that fails costs
// each of the eight tries.
TEST_F(UnitPlacerRun, TheCategoryFilterCostsEveryTryOfAKindItStops) {
    const struct {
        int object;
        int spec;
        double filter;
        const char* line;
        double placed;
    } cases[] = {
        {objects::ObjEgg, sprites::spr_164_egg, -0x2000, "DIAGN: [-]Filtered out Egg", 0},
        {objects::ObjDeer, kStandard, 0x4, "DIAGN: [+]Filtered out Deer", 0},
        {objects::ObjDeer, kStandard, -0x2000, "Filtered out", 1},
        {objects::ObjDeer, kStandard, 0x1000, "Filtered out", 1},
    };
    for (const auto& c : cases) {
        SetGlobal(var::LevelCatFilter, c.filter);
        SpeciesRoomLines().clear();
        EXPECT_EQ(Place(c.object, c.spec, 1, 4, kAnywhere), c.placed) << c.line;
        EXPECT_EQ(Units({c.object}).size(), c.placed) << c.line;
        const std::string prefix = c.object == objects::ObjEgg ? "For unit: ObjEgg " : "For unit: ObjDeer ";
        EXPECT_EQ(LinesWith(prefix + c.line), c.placed == 0 ? 8 : 0)
            << c.line;
        RemoveAll({c.object});
    }
}

// With the standard spec the kind's per-section cap lowers what is left to place, and the units it cuts count as
// placed; any other spec places them all.
TEST_F(UnitPlacerRun, ThePerSectionCapCountsTheUnitsItCutsAsPlaced) {
    EXPECT_EQ(Place(objects::ObjPond, kStandard, 10, 5, kAnywhere), 10);
    EXPECT_EQ(Units({objects::ObjPond}).size(), 2u);
    EXPECT_EQ(LinesWith("[@AddLevelUnits() For unit: ObjPond DIAGN: Too many ObjPond Limiting to ] [2]"), 1);
    RemoveAll({objects::ObjPond});
    EXPECT_EQ(Place(objects::ObjPond, kOneKind, 3, 5, kAnywhere), 3);
    EXPECT_EQ(Units({objects::ObjPond}).size(), 3u);
}


// Without prey an abstract request ends the call; the predator falls through to a competitor and then to a prey in
// the same try, and a competitor list holding only the player's own kind gives no competitor.
TEST_F(UnitPlacerRun, AbstractRequestsFallThroughToPreyAndEndWithoutIt) {
    const struct {
        int object;
        std::vector<int> predators, enemies, prey;
        double placed;
        std::vector<const char*> lines;
    } cases[] = {
        {objects::ObjAbstractPrey, {objects::ObjBear}, {objects::ObjFox, objects::ObjBobcat}, {}, 0,
         {"[@AddLevelUnits() For unit: ObjAbstractPrey DIAGN: Player has no Prey. Nothing to do.]"}},
        {objects::ObjAbstractPred, {}, {}, {}, 0,
         {"For unit: ObjAbstractPred DIAGN: Player has no Predators/Enemies]",
          "For unit: ObjAbstractPred  DIAGN: Player has no real Enemies]", "DIAGN: Player has no Prey."}},
        {objects::ObjAbstractComp, {objects::ObjBear}, {objects::ObjFox}, {objects::ObjDeer}, 1,
         {"For unit: ObjAbstractComp  DIAGN: Player has no real Enemies]"}},
        {objects::ObjAbstractComp, {objects::ObjBear}, {objects::ObjFox, objects::ObjFox}, {objects::ObjDeer}, 1, {}},
        {objects::ObjAbstractComp, {objects::ObjBear}, {objects::ObjFox, objects::ObjBobcat}, {objects::ObjDeer}, 1,
         {"[@AddLevelUnits() For unit: ObjAbstractComp @Picked Comp: ObjBobcat]"}},
        {objects::ObjAbstractPred, {objects::ObjBear}, {objects::ObjFox}, {objects::ObjDeer}, 1,
         {"[@AddLevelUnits() For unit: ObjAbstractPred @Picked Pred: ObjBear]"}},
        // An object the catalogue does not hold is no prey: the request stays abstract.
        {objects::ObjAbstractPrey, {}, {}, {objects::ObjInvisibleCorral}, 0,
         {"DIAGN: Skip Player's Prey because family :-4 is: ObjInvisibleCorral Try:0]",
          "[@AddLevelUnits() For unit: ObjAbstractPrey DIAGN: Found no unit to place. Nothing to do. Try: ] [0]"}},
    };
    for (const auto& c : cases) {
        Kinds(var::_PredList, c.predators);
        Kinds(var::_EnemyList, c.enemies);
        Kinds(var::_PreyList, c.prey);
        SpeciesRoomLines().clear();
        const size_t index = &c - cases;
        EXPECT_EQ(Place(c.object, kStandard, 1, kLastSection, kAnywhere), c.placed) << index;
        for (const char* line : c.lines) EXPECT_EQ(LinesWith(line), 1) << index << ": " << line;
        const std::vector<CInstance*> placed = Units({objects::ObjDeer, objects::ObjBobcat, objects::ObjBear});
        ASSERT_EQ(placed.size(), c.placed) << index;
        if (c.placed == 1) {
            const double kind = placed[0]->objectIndex;
            const double want = c.enemies.size() == 2 && c.enemies[1] == objects::ObjBobcat ? objects::ObjBobcat
                                : c.object == objects::ObjAbstractPred                          ? objects::ObjBear
                                                                                                 : objects::ObjDeer;
            EXPECT_EQ(kind, want) << index;
        }
        RemoveAll({objects::ObjDeer, objects::ObjBobcat, objects::ObjBear});
    }
}

// A request for the player's own kind places its counterpart.
TEST_F(UnitPlacerRun, ThePlayersOwnKindIsPlacedAsItsCounterpart) {
    EXPECT_EQ(Place(objects::ObjFox, kStandard, 1, 6, kAnywhere), 1);
    EXPECT_EQ(Units({objects::ObjFox}).size(), 0u);
    EXPECT_EQ(Units({objects::ObjBobcat}).size(), 1u);
}

// The pond's family is no prey: it is black-listed at its first rejection and skipped silently for the rest of the
// call, and the call places the other prey.
TEST_F(UnitPlacerRun, PreyOfThePondFamilyIsNeverPlacedAndSkippedOncePerCall) {
    Kinds(var::_PreyList, {objects::ObjPond, objects::ObjDeer});
    int rejections = 0;
    for (int call = 0; call < 12; ++call) {
        SpeciesRoomLines().clear();
        EXPECT_EQ(Place(objects::ObjAbstractPrey, kStandard, 1, 7, kAnywhere), 1);
        const int skips = LinesWith("DIAGN: Skip Player's Prey because family :8 is: ObjPond Try:");
        EXPECT_LE(skips, 1) << call;
        rejections += skips;
        EXPECT_EQ(Units({objects::ObjPond}).size(), 0u) << call;
        EXPECT_EQ(Units({objects::ObjDeer}).size(), 1u) << call;
        RemoveAll({objects::ObjDeer});
    }
    EXPECT_GT(rejections, 0);
}

// Of a hundred predator requests, the share whose first draw names the kind. An eagle player meets owls, an owl
// player eagles (also in training, which drops only eagles drawn from the list); a player of neither kind never
// meets the exchange, and in training never an eagle from its list.
TEST_F(UnitPlacerRun, EaglesAndOwlsMeetEachOtherAsPredators) {
    const struct {
        int playersKind;
        double training;
        int predator;
        const char* kind;
        double least, most;
    } cases[] = {
        {objects::ObjEagle, 0, objects::ObjFox, "ObjOwl", 0.55, 0.75},
        {objects::ObjOwl, 0, objects::ObjFox, "ObjEagle", 0.4, 0.6},
        {objects::ObjOwl, 1, objects::ObjFox, "ObjEagle", 0.4, 0.6},
        {objects::ObjBobcat, 0, objects::ObjBear, "ObjOwl", 0, 0},
        {objects::ObjBobcat, 1, objects::ObjEagle, "ObjEagle", 0, 0},
    };
    constexpr int kCalls = 100;
    for (const auto& c : cases) {
        player = CreatePlayers(c.playersKind, kStandard);
        ASSERT_NE(player, nullptr);
        game_testing::MakePlayersAnimal(player);
        Kinds(var::_PredList, {c.predator});
        Kinds(var::_EnemyList, {c.playersKind});
        Kinds(var::_PreyList, {objects::ObjDeer});
        SetGlobal(var::IsGameTrainMode, c.training);
        int met = 0;
        for (int call = 0; call < kCalls; ++call) {
            SpeciesRoomLines().clear();
            Place(objects::ObjAbstractPred, kStandard, 1, kLastSection, kAnywhere);
            for (const std::string& line : SpeciesRoomLines()) {
                if (line.find("@Picked Pred: ") == line.npos && line.find("Skip Player Pred") == line.npos) continue;
                if (line.find(c.kind) != line.npos) ++met;
                break;
            }
            RemoveAll({objects::ObjFox, objects::ObjEagle, objects::ObjOwl, objects::ObjBear, objects::ObjDeer});
        }
        EXPECT_GE(met, c.least * kCalls) << c.playersKind << " " << c.training;
        EXPECT_LE(met, c.most * kCalls) << c.playersKind << " " << c.training;
        game_testing::DestroyUnit(player);
    }
}


// The demotion of an abstract predator draws its chance once per call, before the first try, and only outside the
// level's last section for a player with one to three predators; with none it demotes without a draw.
TEST_F(UnitPlacerRun, ThePredatorDemotionDrawsOnlyOutsideTheLastSection) {
    const struct {
        double section;
        std::vector<int> predators;
        int draws;
        bool demotedForSure;
    } cases[] = {
        {0, {objects::ObjBear, objects::ObjEagle}, 1, false},
        {kLastSection, {objects::ObjBear, objects::ObjEagle}, 0, false},
        {8, {objects::ObjBear}, 1, false},
        {8, {objects::ObjBear, objects::ObjEagle, objects::ObjBear}, 1, false},
        {8, {objects::ObjBear, objects::ObjEagle, objects::ObjBear, objects::ObjEagle}, 0, false},
        {8, {}, 0, true},
        {kLastSection, {}, 0, false},
    };
    static int draws = 0;
    static CInstance* caller = nullptr;
    caller = controller;
    const game_testing::TappedBuiltin tap("random", [](CInstance* self, int, TaggedValue*) {
        if (self == caller) ++draws;
    });
    for (const auto& c : cases) {
        Kinds(var::_PredList, c.predators);
        SpeciesRoomLines().clear();
        draws = 0;
        const size_t index = &c - cases;
        EXPECT_EQ(Place(objects::ObjAbstractPred, kStandard, 1, c.section, kAnywhere), 1) << index;
        EXPECT_EQ(draws, c.draws) << index;
        const bool predatorStage = LinesWith("For unit: ObjAbstractPred @Picked Pred: ") +
                                       LinesWith("DIAGN: Player has no Predators/Enemies") >
                                   0;
        // A demoted call names the competitor in its lines and never reaches the predator stage.
        if (c.demotedForSure) {
            EXPECT_FALSE(predatorStage) << index;
            EXPECT_EQ(LinesWith("For unit: ObjAbstractComp @Picked Comp: ObjBobcat"), 1) << index;
        }
        if (c.section == kLastSection) {
            EXPECT_TRUE(predatorStage) << index;
        }
        RemoveAll({objects::ObjBear, objects::ObjEagle, objects::ObjBobcat, objects::ObjDeer});
    }
}

// A call that placed units in its first try and then meets a placeholder it cannot resolve ends with 0; the units
// stay on the board.
TEST_F(UnitPlacerRun, AnUnresolvableLaterTryEndsWithZeroAndKeepsThePlacedUnits) {
    static int tests = 0;
    static CInstance* caller = nullptr;
    static CInstance* fox = nullptr;
    tests = 0;
    caller = controller;
    fox = player;
    // From the third cell on, each tested cell is taken just before the test and the player's prey are gone.
    const game_testing::TappedBuiltin tap("place_empty", [](CInstance*, int, TaggedValue* args) {
        if (++tests <= 2) return;
        kzl::Scope s(caller, caller, "test");
        kzl::CallScript(s, kzl_Script_UnitCreate, args[0].real, args[1].real, objects::ObjDeer, kStandard);
        kzl::Scope p(fox, fox, "test");
        fn::ds_list_clear(p, p.Self(var::_PreyList));
    });
    EXPECT_EQ(Place(objects::ObjAbstractPrey, sprites::spr_158_deer_gender_1, 5, 9, kAnywhere), 0);
    EXPECT_EQ(tests, 10);
    EXPECT_EQ(Units({objects::ObjDeer}).size(), 2u + 8u);
    EXPECT_EQ(LinesWith("DIAGN: Target location not empty"), 8);
    EXPECT_EQ(LinesWith("For unit: ObjAbstractPrey DIAGN: Failed to place 5 units Sect: 9 Rm: RoomGame]"), 1);
    EXPECT_EQ(LinesWith("DIAGN: Player has no Prey. Nothing to do."), 1);
}


// Spec 225 keeps the first kind that passes for the whole call: a prey kind the category filter bans costs its try,
// the next try draws afresh, and every unit of the call is of one kind, each wearing a look of its kind's list.
TEST_F(UnitPlacerRun, TheOneKindSpecPlacesEveryUnitOfTheCallAsTheFirstKindThatPasses) {
    Kinds(var::_PreyList, {objects::ObjEgg, objects::ObjDeer, objects::ObjCompactPrey, objects::ObjBovini});
    SetGlobal(var::LevelCatFilter, -0x2000);
    std::map<int, int> callsOfKind;
    for (int call = 0; call < 8; ++call) {
        EXPECT_EQ(Place(objects::ObjAbstractPrey, kOneKind, 4, 10, kAnywhere), 4) << call;
        const std::vector<CInstance*> placed =
            Units({objects::ObjEgg, objects::ObjDeer, objects::ObjCompactPrey, objects::ObjBovini});
        ASSERT_EQ(placed.size(), 4u) << call;
        for (CInstance* unit : placed) {
            EXPECT_EQ(unit->objectIndex, placed[0]->objectIndex) << call;
            const std::vector<double> looks = Looks(unit);
            EXPECT_NE(std::find(looks.begin(), looks.end(), game_testing::UnitSprite(unit)), looks.end()) << call;
        }
        ++callsOfKind[placed[0]->objectIndex];
        RemoveAll({objects::ObjEgg, objects::ObjDeer, objects::ObjCompactPrey, objects::ObjBovini});
    }
    EXPECT_GT(LinesWith("DIAGN: [-]Filtered out Egg"), 0) << "the egg was drawn and cost its try";
    EXPECT_EQ(callsOfKind.count(objects::ObjEgg), 0u);
    EXPECT_GT(callsOfKind.size(), 1u) << "each call draws its kind";
}


// A fixed point is the section's left edge plus the location, unsnapped, pulled onto the room and the stage; every
// attempt tries that one point, so a taken point costs all ten attempts of all eight tries.
TEST_F(UnitPlacerRun, AFixedPointIsTriedAsGivenWithinTheRoomAndTheStage) {
    const struct {
        double section, location, fixedY, x, y;
    } cases[] = {
        {3, 100, 300, 3172, 300},
        {4, 45.5, 301.25, 4141.5, 301.25},
        {kLastSection, 2000, 300, 16384 - 32, 300},  // beyond the room's right edge
        {5, 40, 100, 5160, kStageTop},
        {5, 40, 600, 5160, kStageBottom},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Place(objects::ObjDeer, kOneKind, 1, c.section, c.location, c.fixedY), 1) << c.x;
        const std::vector<CInstance*> placed = Units({objects::ObjDeer});
        ASSERT_EQ(placed.size(), 1u) << c.x;
        EXPECT_EQ(Builtin(placed[0], builtin_var::x), c.x);
        EXPECT_EQ(Builtin(placed[0], builtin_var::y), c.y);
        EXPECT_EQ(Builtin(placed[0], builtin_var::xstart), c.x);
        EXPECT_EQ(Builtin(placed[0], builtin_var::ystart), c.y);
        SpeciesRoomLines().clear();
        EXPECT_EQ(Place(objects::ObjDeer, kOneKind, 1, c.section, c.location, c.fixedY), 0) << c.x;
        EXPECT_EQ(LinesWith("DIAGN: Target location not empty"), 80) << c.x;
        EXPECT_EQ(Units({objects::ObjDeer}).size(), 1u) << c.x;
        RemoveAll({objects::ObjDeer});
    }
}

// Drawn cells lie on the 32-px grid inside the part of the section the code names; codes 24 and 25 keep only cells
// whose column and row are both even, or both odd.
TEST_F(UnitPlacerRun, DrawnCellsLieInTheAreaOfTheLocationCode) {
    const double section = 11;
    for (int code = 0; code <= 27; ++code) {
        const PlacementArea area = LocationArea(code, section, 1024, kStageTop, kStageBottom);
        Place(objects::ObjCompactPrey, kOneKind, 3, section, code);
        const std::vector<CInstance*> placed = Units({objects::ObjCompactPrey});
        EXPECT_FALSE(placed.empty()) << "code " << code;
        for (CInstance* unit : placed) {
            const double x = Builtin(unit, builtin_var::x);
            const double y = Builtin(unit, builtin_var::y);
            EXPECT_EQ(std::fmod(x, 32), 0) << "code " << code;
            EXPECT_EQ(std::fmod(y, 32), 0) << "code " << code;
            EXPECT_GE(x, area.left - 31) << "code " << code;
            EXPECT_LE(x, area.right) << "code " << code;
            EXPECT_GE(y, area.top - 31) << "code " << code;
            EXPECT_LE(y, area.bottom) << "code " << code;
            const int column = static_cast<int>(x / 32) % 2;
            const int row = static_cast<int>(y / 32) % 2;
            if (code == 24 || code == 25) {
                const int parity = code - 24;
                EXPECT_EQ(column, parity) << x << ", " << y;
                EXPECT_EQ(row, parity) << x << ", " << y;
            }
        }
        RemoveAll({objects::ObjCompactPrey});
    }
}

// A kind kept in a corral is drawn inside the box of the section's fitting corral that instance order (the order
// `with` visits them in) reaches last; a corral whose box reaches out of the section does not count, and a fixed
// point ignores the corrals.
TEST_F(UnitPlacerRun, CorralKindsAreDrawnInTheLastFittingCorral) {
    const double section = 12;
    const double left = section * 1024;
    CInstance* first = game_testing::CreateInstance(controller, objects::ObjInvisibleCorral, left + 200, 250);
    CInstance* second = game_testing::CreateInstance(controller, objects::ObjInvisibleCorral, left + 600, 300);
    game_testing::CreateInstance(controller, objects::ObjInvisibleCorral, left + 980, 300);  // reaches the next section
    game_testing::CreateInstance(controller, objects::ObjInvisibleCorral, left + 1030, 300);  // in the next section
    CInstance* lastFitting = nullptr;
    {
        kzl::Scope s(controller, controller, "test");
        WithEach(s, objects::ObjInvisibleCorral, "test", [&](kzl::Scope& c) {
            if (c.self == first || c.self == second) lastFitting = c.self;
        });
    }
    ASSERT_NE(lastFitting, nullptr);
    // The corral's cell, and its box from two cells before it to three after.
    const double cellX = std::floor(Builtin(lastFitting, builtin_var::xstart) / 32) * 32;
    const double cellY = std::floor(Builtin(lastFitting, builtin_var::ystart) / 32) * 32;
    EXPECT_EQ(Place(objects::ObjEgg, sprites::spr_164_egg, 6, section, kAnywhere), 6);
    const std::vector<CInstance*> eggs = Units({objects::ObjEgg});
    ASSERT_EQ(eggs.size(), 6u);
    for (CInstance* egg : eggs) {
        EXPECT_GE(Builtin(egg, builtin_var::x), cellX - 64);
        EXPECT_LE(Builtin(egg, builtin_var::x), cellX + 96);
        EXPECT_GE(Builtin(egg, builtin_var::y), cellY - 64);
        EXPECT_LE(Builtin(egg, builtin_var::y), cellY + 96);
    }
    RemoveAll({objects::ObjEgg});
    EXPECT_EQ(Place(objects::ObjEgg, sprites::spr_164_egg, 1, section, 10, 200), 1);
    const std::vector<CInstance*> fixed = Units({objects::ObjEgg});
    ASSERT_EQ(fixed.size(), 1u);
    EXPECT_EQ(Builtin(fixed[0], builtin_var::x), left + 10);
    EXPECT_EQ(Builtin(fixed[0], builtin_var::y), 200);
}


// A placed unit of the unit tree loses food and water at half its rates, its shadow is scaled by the level's, and a
// moving kind faces right about two times in three, else left. The rates and shadow are set as each cell is tested.
TEST_F(UnitPlacerRun, PlacedUnitsGetTheirStartState) {
    SetGlobal(var::LevelShadowScale, 0.5);
    const game_testing::TappedBuiltin tap("place_empty", [](CInstance* unit, int, TaggedValue*) {
        kzl::Scope u(unit, unit, "test");
        u.Self(var::_VitalRateFoodLoss) = 3;
        u.Self(var::_VitalRateHydrationLoss) = 5;
        u.Self(var::_ShadowScale) = 0.75;
    });
    for (int section = 1; section <= 12; ++section) {
        EXPECT_EQ(Place(objects::ObjDeer, kOneKind, 5, section, kAnywhere), 5);
    }
    const std::vector<CInstance*> deer = Units({objects::ObjDeer});
    ASSERT_EQ(deer.size(), 60u);
    int facingRight = 0;
    for (CInstance* unit : deer) {
        ASSERT_EQ(UnitVar(unit, var::_UnitType).Real(), unit::kUnitKind);
        ASSERT_NE(UnitVar(unit, var::_XSpeed).Real(), 0);
        EXPECT_EQ(UnitVar(unit, var::_VitalRateFoodLoss).Real(), 1.5);
        EXPECT_EQ(UnitVar(unit, var::_VitalRateHydrationLoss).Real(), 2.5);
        EXPECT_EQ(UnitVar(unit, var::_ShadowScale).Real(), 0.375);
        const double direction = Builtin(unit, builtin_var::direction);
        EXPECT_TRUE(direction == 0 || direction == 180) << direction;
        if (direction == 0) ++facingRight;
    }
    EXPECT_GE(facingRight, 30);
    EXPECT_LE(facingRight, 48);
}

// A nest brings its sibling unit to its cell, outside the count, unless the sibling is of the player's kind.
TEST_F(UnitPlacerRun, ANestBringsItsSiblingUnlessItIsThePlayersKind) {
    static int sibling = 0;
    const game_testing::TappedBuiltin tap("place_empty", [](CInstance* unit, int, TaggedValue*) {
        kzl::Scope u(unit, unit, "test");
        u.Self(var::_Cat) = Value::Int64(Value(u.Self(var::_Cat)).Int64() | 0x8000);
        u.Self(var::_SpecialNestSiblingObj) = sibling;
        u.Self(var::_SpecialNestSiblingSpec) = kStandard;
    });
    for (int kind : {objects::ObjDeer, objects::ObjFox}) {
        sibling = kind;
        EXPECT_EQ(Place(objects::ObjCompactPrey, kOneKind, 1, 13, 300, 320), 1) << kind;
        EXPECT_EQ(Units({objects::ObjCompactPrey}).size(), 1u) << kind;
        const std::vector<CInstance*> siblings = Units({kind});
        ASSERT_EQ(siblings.size(), kind == objects::ObjDeer ? 1u : 0u) << kind;
        if (!siblings.empty()) {
            EXPECT_EQ(Builtin(siblings[0], builtin_var::x), 13 * 1024 + 300);
            EXPECT_EQ(Builtin(siblings[0], builtin_var::y), 320);
        }
        RemoveAll({objects::ObjCompactPrey, objects::ObjDeer, objects::ObjFox});
    }
}


// Without a player's animal every food-web list counts as empty: an abstract request ends for want of prey, and a
// concrete kind is placed as asked.
TEST_F(UnitPlacerRun, WithoutAPlayersAnimalOnlyConcreteKindsArePlaced) {
    SetGlobal(var::PlayerInst, kNoone);
    EXPECT_EQ(Place(objects::ObjAbstractPred, kStandard, 2, 14, kAnywhere), 0);
    EXPECT_EQ(LinesWith("DIAGN: Player has no Prey. Nothing to do."), 1);
    EXPECT_EQ(Place(objects::ObjFox, kOneKind, 2, 14, kAnywhere), 2);
    EXPECT_EQ(Units({objects::ObjFox}).size(), 2u);
}

}  // namespace unit_placer_run_test
