#include "core/nested_sizes.h"

#include <gtest/gtest.h>

namespace nested_sizes_test {

// Containers stand for themselves by address; the sizes are what a writer's walk would have counted.
int a, b, c, d;

// A container whose walk met nothing cut short is kept for any depth, and one held directly in its own cells too:
// it is cut there wherever it is written.
TEST(NestedSizes, SizesThatCannotDependOnThePathAreKeptForAnyDepth) {
    NestedSizes sizes;
    sizes.Enter(&a);
    sizes.Enter(&b);
    sizes.Leave(12, 1);
    sizes.MetOnPath(&a);
    sizes.Leave(40, 0);
    EXPECT_EQ(sizes.Find(&b, 7), 12);
    EXPECT_EQ(sizes.Find(&a, 3), 40);
    EXPECT_EQ(sizes.Find(&c, 0), std::nullopt);
}

// a holds b, which holds a: b's text depends on whether a lies on the path to it (written from a, b holds a cut
// short; written first, b holds a whole), and so does a's; neither is kept. A container walked afterwards beside them
// is kept again.
TEST(NestedSizes, SizesBelowACutOfAContainerMetAgainAreWalkedAgain) {
    NestedSizes sizes;
    sizes.Enter(&a);
    sizes.Enter(&b);
    sizes.MetOnPath(&a);
    sizes.Leave(8, 1);
    sizes.Enter(&c);
    sizes.Leave(4, 1);
    sizes.Leave(20, 0);
    EXPECT_EQ(sizes.Find(&b, 1), std::nullopt);
    EXPECT_EQ(sizes.Find(&a, 0), std::nullopt);
    EXPECT_EQ(sizes.Find(&c, 5), 4);
}

// Below a cut at the writer's depth limit a size holds for the depth its container was met at alone.
TEST(NestedSizes, SizesAboveTheDepthLimitAreKeptForTheirDepth) {
    NestedSizes sizes;
    sizes.Enter(&d);
    sizes.Enter(&c);
    sizes.MetDepthLimit();
    sizes.Leave(4, 9);
    sizes.Leave(16, 8);
    EXPECT_EQ(sizes.Find(&c, 9), 4);
    EXPECT_EQ(sizes.Find(&c, 8), std::nullopt);
    EXPECT_EQ(sizes.Find(&d, 8), 16);
    EXPECT_EQ(sizes.Find(&d, 0), std::nullopt);
}

}  // namespace nested_sizes_test
