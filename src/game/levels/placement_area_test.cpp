#include "game/levels/placement_area.h"

#include <gtest/gtest.h>

namespace placement_area_test {

struct AreaCase {
    double location;
    PlacementArea area;
};

void ExpectArea(const PlacementArea& got, const PlacementArea& want, double location) {
    EXPECT_EQ(got.left, want.left) << "code " << location;
    EXPECT_EQ(got.top, want.top) << "code " << location;
    EXPECT_EQ(got.right, want.right) << "code " << location;
    EXPECT_EQ(got.bottom, want.bottom) << "code " << location;
}

// Section 2 of a 1024-px view on the stage from 160 to 480: the section spans 2048 … 3040.
TEST(PlacementArea, EveryLocationCodeNarrowsTheSectionAsItsStatementsSay) {
    const AreaCase cases[] = {
        {0, {2048, 160, 3040, 320}},   {1, {2048, 432, 3040, 480}},   {2, {2544, 160, 3040, 480}},
        {3, {2048, 160, 2544, 480}},   {4, {2544, 160, 3040, 320}},   {5, {2048, 160, 2544, 240}},
        {6, {2544, 272, 3040, 480}},   {7, {2048, 272, 2544, 480}},   {8, {2528, 288, 2592, 352}},
        {9, {2336, 256, 2752, 384}},   {10, {2272, 288, 2816, 352}},  {11, {2336, 160, 2752, 352}},
        {12, {2336, 288, 2752, 480}},  {13, {2816, 256, 3040, 384}},  {14, {2048, 256, 2272, 384}},
        {15, {2048, 160, 3040, 160}},  {16, {2048, 192, 3040, 192}},  {17, {2048, 480, 3040, 480}},
        {18, {2048, 448, 3040, 448}},  {19, {3040, 160, 3040, 480}},  {20, {3008, 160, 3008, 480}},
        {21, {2048, 160, 2048, 480}},  {22, {2080, 160, 2080, 480}},  {23, {2544, 320, 3040, 320}},
        {24, {2048, 160, 3040, 480}},  {25, {2048, 160, 3040, 480}},  {26, {2048, 160, 3040, 480}},
        // Codes the table does not list leave the whole section.
        {27, {2048, 160, 3040, 480}},  {-1, {2048, 160, 3040, 480}},  {2.5, {2048, 160, 3040, 480}},
    };
    for (const AreaCase& c : cases) ExpectArea(LocationArea(c.location, 2, 1024, 160, 480), c.area, c.location);
}

// The whole divisions drop the fraction of their left operand first and truncate the quotient, whatever the
// coordinates they are added to hold.
TEST(PlacementArea, WholeDivisionsDropFractionsBeforeDividing) {
    const AreaCase cases[] = {
        {0, {1000, 100.5, 1968, 290.5}},  // (481 - 100.5) div 2 = 380 div 2
        {1, {1000, 372.5, 1968, 481}},    // 100.5 + 481 div 2 + 32
        {5, {1000, 100.5, 1484, 240}},    // (1968 - 1000) div 2; 481 div 2
        {8, {1468, 228.5, 1532, 353}},    // 1000 div 2 - 32
        {9, {1282, 196.5, 1686, 385}},    // 1000 div 4 + 32
    };
    for (const AreaCase& c : cases) ExpectArea(LocationArea(c.location, 1, 1000, 100.5, 481), c.area, c.location);
}

}  // namespace placement_area_test
