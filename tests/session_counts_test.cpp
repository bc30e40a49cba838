// The leak check of a session: what grew beyond its margin is named with both counts; growth within the margins, and
// any shrinking, passes.
#include "session_counts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace session_counts_test {

SessionCounts Baseline() {
    SessionCounts counts;
    counts.lists = 120;
    counts.maps = 300;
    counts.grids = 10;
    counts.instances = 50;
    counts.sprites = 400;
    counts.sounds = 1;
    counts.residentMegabytes = 220;
    return counts;
}

TEST(SessionCounts, EachCountThatGrewBeyondItsMarginIsNamedWithBothValues) {
    SessionCounts later = Baseline();
    later.lists += 600;  // a list per unit left behind
    later.grids += 120;
    later.residentMegabytes += 65;
    EXPECT_EQ(Session_GrownCounts(Baseline(), later, 64),
              (std::vector<std::string>{"lists grew from 120 to 720 (margin 40)",
                                        "grids grew from 10 to 130 (margin 8)",
                                        "memory grew from 220MB to 285MB (margin 64MB)"}));
}

TEST(SessionCounts, GrowthWithinTheMarginsAndShrinkingPass) {
    SessionCounts later = Baseline();
    later.lists += 40;
    later.maps -= 200;
    later.instances += 40;
    later.sprites += 2;
    later.sounds = 0;
    later.residentMegabytes += 64;
    EXPECT_EQ(Session_GrownCounts(Baseline(), later, 64), std::vector<std::string>{});
    // One more sprite kept than the margin allows is a fault: the sprites added at run time are few.
    later.sprites += 1;
    EXPECT_EQ(Session_GrownCounts(Baseline(), later, 64).size(), 1u);
}

TEST(SessionCounts, ResidentMemoryIsReadFromTheProcess) {
    EXPECT_GT(Session_ResidentMegabytes(), 0);
}

}  // namespace session_counts_test
