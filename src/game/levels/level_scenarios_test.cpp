// The scenario script's groups of the chosen species.
#include "game/levels/level_scenarios.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace level_scenarios_test {

// Counts 5 and 1 are the edge: an odd unit within the first three groups still brings a full pair.
// The fourth group starts at 7 and takes all that is left.
TEST(ScenarioGroups, PairsAtFiveSevenAndFourteenThenTheRestAtTwo) {
    using Groups = std::vector<std::pair<double, double>>;
    const struct {
        double count;
        Groups groups;  // size, location code
    } cases[] = {
        {7, {{2, 5}, {2, 7}, {2, 14}, {1, 2}}},
        {9, {{2, 5}, {2, 7}, {2, 14}, {3, 2}}},
        {6, {{2, 5}, {2, 7}, {2, 14}}},
        {5, {{2, 5}, {2, 7}, {2, 14}}},
        {1, {{2, 5}}},
        {0, {}},
        {-3, {}},
    };
    for (const auto& c : cases) {
        Groups groups;
        // Copied into pairs, which compare by value; ScenarioGroup has no equality of its own.
        for (const ScenarioGroup& g : ScenarioGroups(c.count)) groups.emplace_back(g.size, g.location);
        EXPECT_EQ(groups, c.groups) << c.count;
    }
}

}  // namespace level_scenarios_test
