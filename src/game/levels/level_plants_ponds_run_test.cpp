// The plant and pond placers in the game room of the game's own data file, run headless: the look each plant asks
// the placer for and the part of the section it grows in, the pond sections drawn once per level, and the small
// prey or gnats a pond brings.
#include "game/levels/level_plants_ponds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/game_code.h"
#include "core/instance.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/testing/placer_level.h"
#include "game_asset_indices.h"

namespace level_plants_ponds_run_test {

using game_testing::UnitVar;
using kzl::Value;

constexpr double kSection = 6;
constexpr std::array<double, 4> kPondLocations = {8, 9, 13, 14};

class LevelPlantsPondsRun : public game_testing::PlacerLevelTest {
protected:
    static bool Holds(const std::vector<double>& items, double item) {
        return std::find(items.begin(), items.end(), item) != items.end();
    }
    // LevelPondArray as its entries.
    static std::vector<double> PondSections() {
        std::vector<double> entries;
        const Value ponds = Global(var::LevelPondArray);
        kzl::Scope s(nullptr, nullptr, "test");
        if (!fn::is_array(s, ponds)) return entries;
        const int64_t length = fn::array_length_1d(s, ponds).Int64();
        for (int32_t i = 0; i < length; ++i) entries.push_back(kzl::Element(ponds, i).Real());
        return entries;
    }
    static void SetPondSections(const std::vector<double>& entries) {
        Value ponds;
        for (size_t i = 0; i < entries.size(); ++i) kzl::SetElement(ponds, static_cast<int32_t>(i), entries[i]);
        SetGlobal(var::LevelPondArray, ponds);
    }
};

// Each plant kind asks for its look (the level's crop look, the flower, a fruit tree) and grows in one of its parts
// of the section; any other object is a fruit tree. On a farm, where every kind grows.
TEST_F(LevelPlantsPondsRun, EachPlantKindAsksForItsLookInItsParts) {
    const struct {
        int object;
        double spec;
        double percent;
        int placedAs;
        std::vector<double> looks;      // the looks one of which is wished
        std::vector<double> locations;  // the location codes one of which it stands in
    } cases[] = {
        {objects::ObjFruit, 242, 50, objects::ObjFruit, {172, 176}, {5, 4, 0}},
        {objects::ObjRabbit, 242, 50, objects::ObjFruit, {172, 176}, {5, 4, 0}},
        {objects::ObjFruit, 176, 50, objects::ObjFruit, {176}, {5, 4, 0}},
        {objects::ObjVegiCrop, 242, 15.9, objects::ObjVegiCrop, {110}, {7, 6, 17}},
        {objects::ObjVegiCrop, 242, 16, objects::ObjVegiCrop, {111}, {7, 6, 17}},
        {objects::ObjVegiCrop, 225, 63, objects::ObjVegiCrop, {113}, {7, 6, 17}},
        {objects::ObjVegiCrop, 242, 79, objects::ObjVegiCrop, {114}, {7, 6, 17}},
        {objects::ObjVegiCrop, 242, 80, objects::ObjVegiCrop, {115}, {7, 6, 17}},
        {objects::ObjVegiCrop, 113, 80, objects::ObjVegiCrop, {113}, {7, 6, 17}},
        {objects::ObjVegiFlower, 250, 50, objects::ObjVegiFlower, {250}, {7, 6, 5, 4}},
        {objects::ObjVegiFlower, 242, 50, objects::ObjVegiFlower, {207}, {7, 6, 5, 4}},
        {objects::ObjVegi, 242, 50, objects::ObjVegi, {242}, {7, 6, 17}},
    };
    RecordWishes();
    for (const auto& c : cases) {
        const size_t index = &c - cases;
        SetLevel(game_testing::biome::kFarm, c.percent);  // where crops grow
        wishes.clear();
        EXPECT_EQ(Run(kzl_Script_AddLevelPlants, c.object, c.spec, 1, kSection, 0).Real(), 1) << index;
        const std::vector<double> wished = WishesFor(c.placedAs);
        ASSERT_EQ(wished.size(), 1u) << index;
        EXPECT_TRUE(Holds(c.looks, wished[0])) << index << ": " << wished[0];
        const std::vector<CInstance*> plants = Units({c.placedAs});
        ASSERT_EQ(plants.size(), 1u) << index;
        EXPECT_TRUE(std::any_of(c.locations.begin(), c.locations.end(),
                                [&](double code) { return StandsAt(plants[0], code, kSection); }))
            << index;
        RemoveAll({c.placedAs});
    }
}

// The first call of a level draws n of the 16 sections (at least one, all of them at most); later calls keep them.
TEST_F(LevelPlantsPondsRun, PondSectionsAreDrawnOncePerLevel) {
    const struct {
        double n;
        double drawn;
    } cases[] = {{3, 3}, {0, 1}, {-2, 1}, {16, 16}, {40, 16}};
    for (const auto& c : cases) {
        SetGlobal(var::LevelPondArray, 0);
        Run(kzl_Script_AddLevelPonds, kSection, c.n, 0);
        const std::vector<double> drawn = PondSections();
        ASSERT_EQ(drawn.size(), 16u) << c.n;
        EXPECT_EQ(std::count(drawn.begin(), drawn.end(), 1.0), c.drawn) << c.n;
        EXPECT_EQ(std::count(drawn.begin(), drawn.end(), 0.0), 16 - c.drawn) << c.n;
        Run(kzl_Script_AddLevelPonds, kSection + 1, 9, 0);
        EXPECT_EQ(PondSections(), drawn) << c.n;
        RemoveAll({objects::ObjPond, objects::ObjSmallPrey, objects::ObjDecoGnats});
    }
}

// A section index past the last counts as the last section; a section without a pond gets nothing at all.
TEST_F(LevelPlantsPondsRun, OnlyPondSectionsGetAPondAndItsCompanions) {
    std::vector<double> ponds(16, 0);
    ponds[15] = 1;
    SetPondSections(ponds);
    RecordWishes();
    EXPECT_EQ(Run(kzl_Script_AddLevelPonds, 20, 1, 0).Real(), 1);
    const std::vector<CInstance*> placed = Units({objects::ObjPond});
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_TRUE(StandsAt(placed[0], 26, 15));

    RemoveAll({objects::ObjPond, objects::ObjSmallPrey, objects::ObjDecoGnats});
    wishes.clear();
    for (double section : {0.0, 14.0, -3.0}) EXPECT_EQ(Run(kzl_Script_AddLevelPonds, section, 1, 0).Real(), 0);
    EXPECT_TRUE(wishes.empty());
    EXPECT_TRUE(Units({objects::ObjPond, objects::ObjSmallPrey, objects::ObjDecoGnats}).empty());
    EXPECT_EQ(PondSections(), ponds);
}

// Beside a pond, at its part of the section, come frogs or lizards (one or two, of the look in rndSpec), or else
// gnats, or neither; never both.
TEST_F(LevelPlantsPondsRun, APondBringsSmallPreyOrGnats) {
    SetPondSections(std::vector<double>(16, 1));
    RecordWishes();
    int withPrey = 0;
    int withGnats = 0;
    int alone = 0;
    for (int call = 0; call < 40; ++call) {
        wishes.clear();
        const double section = call % 16;
        EXPECT_EQ(Run(kzl_Script_AddLevelPonds, section, 1, 0).Real(), 1) << call;
        const std::vector<CInstance*> pond = Units({objects::ObjPond});
        ASSERT_EQ(pond.size(), 1u) << call;
        const std::vector<double> prey = WishesFor(objects::ObjSmallPrey);
        const std::vector<double> gnats = WishesFor(objects::ObjDecoGnats);
        EXPECT_TRUE(prey.empty() || gnats.empty()) << call;
        if (!prey.empty()) {
            ++withPrey;
            ASSERT_EQ(prey.size(), 1u) << call;
            EXPECT_TRUE(Holds({195, 196, 197}, prey[0])) << call;
            EXPECT_EQ(UnitVar(controller, var::rndSpec).Real(), prey[0]) << call;
            EXPECT_LE(Units({objects::ObjSmallPrey}).size(), 2u) << call;
        } else if (!gnats.empty()) {
            ++withGnats;
            EXPECT_EQ(gnats, std::vector<double>{unit::kAnyLook}) << call;
        } else {
            ++alone;
        }
        // The companions share a part of the section with the pond.
        for (CInstance* companion : Units({objects::ObjSmallPrey, objects::ObjDecoGnats})) {
            EXPECT_TRUE(std::any_of(kPondLocations.begin(), kPondLocations.end(), [&](double code) {
                return StandsAt(companion, code, section) && StandsAt(pond[0], code, section);
            })) << call;
        }
        RemoveAll({objects::ObjPond, objects::ObjSmallPrey, objects::ObjDecoGnats});
    }
    EXPECT_GT(withPrey, 0);
    EXPECT_GT(withGnats, 0);
    EXPECT_GT(alone, 0);
}

}  // namespace level_plants_ponds_run_test
