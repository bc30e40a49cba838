// The roles of a forest-family level's sections.
#include "game/levels/forest_units_writer.h"

#include <gtest/gtest.h>

namespace forest_units_writer_test {

// With 16 sections the ends are 0 and 15, and the calm section falls on 7, 8 or 9.
constexpr int kSections = 16;
// No section has index -1, so with this value the den role cannot match.
constexpr int kNoDen = -1;

// Over a 16-section level: the two ends, the calm section by the level's percentage, the den, the rest.
TEST(ForestSectionRoles, EachSectionTakesTheFirstRoleThatHolds) {
    // The pairs 32/33 and 65/66 sit on either side of the steps where the calm section moves from
    // 7 to 8 and from 8 to 9. A den in 8 at 50 % stays calm, because the calm role is tested
    // before the den.
    const struct {
        int section;
        int percent;
        int den;
        ForestSectionRole role;
    } cases[] = {
        {0, 50, kNoDen, ForestSectionRole::kFirst},   {15, 50, kNoDen, ForestSectionRole::kLast},
        {7, 1, kNoDen, ForestSectionRole::kCalm},     {7, 32, kNoDen, ForestSectionRole::kCalm},
        {7, 33, kNoDen, ForestSectionRole::kOther},   {8, 33, kNoDen, ForestSectionRole::kCalm},
        {8, 65, kNoDen, ForestSectionRole::kCalm},    {8, 66, kNoDen, ForestSectionRole::kOther},
        {9, 66, kNoDen, ForestSectionRole::kCalm},    {9, 100, kNoDen, ForestSectionRole::kCalm},
        {4, 50, 4, ForestSectionRole::kEnemyDen},     {8, 50, 8, ForestSectionRole::kCalm},
        {14, 50, 14, ForestSectionRole::kEnemyDen},   {3, 50, 4, ForestSectionRole::kOther},
    };
    for (const auto& c : cases) {
        // The two end flags are worked out here because the function takes them as arguments.
        const bool first = c.section == 0;
        const bool last = c.section == kSections - 1;
        EXPECT_EQ(ForestRoleOf(first, last, c.section, kSections, c.percent, c.den), c.role)
            << "section " << c.section << " at " << c.percent << " % with the den in " << c.den;
    }
}

}  // namespace forest_units_writer_test
