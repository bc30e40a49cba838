// The calm section and the budgets both units writers give a level's sections.
#include "game/levels/units_writer_plan.h"

#include <gtest/gtest.h>

namespace units_writer_plan_test {

constexpr int kSections = 16;

// Exactly one of the three middle sections is calm, whatever the level's percentage.
TEST(UnitsWriterPlan, OneOfTheThreeMiddleSectionsIsCalm) {
    for (int percent = 0; percent <= 100; ++percent) {
        int calm = -1;
        int found = 0;
        for (int section = 0; section < kSections; ++section) {
            if (IsCalmSection(section, kSections, percent)) {
                calm = section;
                ++found;
            }
        }
        EXPECT_EQ(found, 1) << percent;
        EXPECT_EQ(calm, percent < 33 ? 7 : percent < 66 ? 8 : 9) << percent;
    }
}

TEST(UnitsWriterPlan, TheEndsHoldElevenAndTheSectionBeforeTheMiddleFour) {
    for (int section = 0; section < kSections; ++section) {
        const bool first = section == 0;
        const bool last = section == kSections - 1;
        const int expected = first || last ? 11 : section == 7 ? 4 : 9;
        EXPECT_EQ(SectionBudget(first, last, section, kSections), expected) << section;
    }
}

}  // namespace units_writer_plan_test
