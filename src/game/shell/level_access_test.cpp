/*
 * Checks how the per-animal score lists decide which levels are open, how scores are booked and
 * how the high score is formed. Each test puts lists in place through the fixture, runs a script
 * and then reads its answer, the list or CfgHighScr. The list's length matters as much as its
 * scores, so cases compare whole lists and not single entries.
 */
#include "game/shell/level_access.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/game_variables.h"
#include "game/testing/game_code_fixture.h"

namespace level_access_test {

using kzl::Value;

// A new player: every animal's list holds one 0, so level 0 is reached.
class LevelAccess : public game_testing::GameCodeTest {
protected:
    // With MaxLevels at 50 the highest level is 49. The 13 lists have the indices 0 to 12, the
    // range that the animal argument is clamped to.
    void SetUp() override {
        GameCodeTest::SetUp();
        Global(var::MaxLevels) = 50;
        Global(var::CfgDoruzuIndex) = 0;
        Global(var::CfgLevel) = 0;
        Value lists;
        for (int i = 0; i < 13; ++i) kzl::SetElement(lists, i, game_testing::List({0}));
        Global(var::CfgAccScr) = lists;
        Global(var::CfgHighScr) = game_testing::Array(std::vector<double>(13, 0));
    }
    // The scores of an animal's list, and a list given new scores.
    std::vector<double> Scores(int animal) {
        std::vector<double> scores;
        for (const Value& item : game_testing::Items(kzl::Element(Global(var::CfgAccScr), animal))) {
            scores.push_back(item.Real());
        }
        return scores;
    }
    // The list is emptied and refilled in place, so the handle stored in CfgAccScr stays the same
    // and the scripts see the new scores.
    void SetScores(int animal, const std::vector<double>& scores) {
        const Value list = kzl::Element(Global(var::CfgAccScr), animal);
        core_testing::Call("ds_list_clear", {core_testing::Arg(*list.Raw())});
        for (double score : scores) core_testing::Call("ds_list_add", {core_testing::Arg(*list.Raw()), score});
    }
    double HighScore(int animal) { return game_testing::Numbers(Global(var::CfgHighScr))[animal]; }
    static bool Undefined(const Value& v) { return v.Raw()->kind == VALUE_UNDEFINED; }
};

// With one entry, level 1 equals the list's size and is read just past the end, which gives
// undefined; level 2 is greater than the size and answers -1.
TEST_F(LevelAccess, ANewPlayerHasLevelZeroReachedAndTheNextOpen) {
    EXPECT_EQ(Run(kzl_Script_MainGetGameLevelAccess, 0).Real(), 0);
    EXPECT_TRUE(Undefined(Run(kzl_Script_MainGetGameLevelAccess, 1)));
    EXPECT_EQ(Run(kzl_Script_MainGetGameLevelAccess, 2).Real(), -1);
    // Levels are clamped to the 50 there are.
    EXPECT_EQ(Run(kzl_Script_MainGetGameLevelAccess, -3).Real(), 0);
    // 80 becomes 49, which is still far beyond a list of one entry.
    EXPECT_EQ(Run(kzl_Script_MainGetGameLevelAccess, 80).Real(), -1);
    // The list read is the current animal's.
    SetScores(3, std::vector<double>(50, 7));
    Global(var::CfgDoruzuIndex) = 3;
    // The same 49 is now the last entry of a full list, so its score comes back.
    EXPECT_EQ(Run(kzl_Script_MainGetGameLevelAccess, 80).Real(), 7);
    EXPECT_TRUE(errors.All().empty());
}

TEST_F(LevelAccess, AScoreIsBookedOnlyWhenItBeatsTheLevelsBest) {
    // Each case gives the list before and after the call and the expected answer. In the level 7
    // case, two entries grow to eight: five zeroes for levels 2 to 6 and then the 100.
    const struct {
        double level, score;
        std::vector<double> before, after;
        double booked;
    } cases[] = {
        {0, 500, {0}, {500}, 1},
        {0, 300, {500}, {500}, 0},
        {0, 500, {500}, {500}, 0},
        {1, 200, {500}, {500, 200}, 1},
        {1, 0, {500}, {500, 0}, 0},  // not booked, yet level 2 is now open
        {7, 100, {500, 200}, {500, 200, 0, 0, 0, 0, 0, 100}, 1},
        {80, 9, {1}, std::vector<double>(49, 0), 1},
        {-2, 4, {1, 2}, {4, 2}, 1},
    };
    // Copied, not referenced, because the level 80 case completes its expected list inside the
    // loop.
    for (auto c : cases) {
        SetScores(0, c.before);
        EXPECT_EQ(Run(kzl_Script_MainSetGameLevelAccess, 0, c.level, c.score).Real(), c.booked) << c.level;
        if (c.level == 80) {
            // Level 80 is clamped to 49, so the list grows to 50 entries: the old 1, then 48
            // zeroes, then the 9.
            c.after[0] = 1;
            c.after.push_back(9);
        }
        EXPECT_EQ(Scores(0), c.after) << c.level;
    }
    // A score of 0 at the next level still opens the one after it.
    SetScores(0, {500});
    // The list becomes {500, 0}. Level 2 now equals its size and counts as open, although the 0
    // was not booked as a better score.
    Run(kzl_Script_MainSetGameLevelAccess, 0, 1, 0);
    EXPECT_NE(Run(kzl_Script_MainGetGameLevelAccess, 2).Real(), -1);
}

TEST_F(LevelAccess, TheAnimalIsClampedToThePlayableOnes) {
    // 20 is clamped to animal 12 and -1 to animal 0.
    Run(kzl_Script_MainSetGameLevelAccess, 20, 0, 50);
    Run(kzl_Script_MainSetGameLevelAccess, -1, 0, 60);
    EXPECT_EQ(Scores(12), std::vector<double>{50});
    EXPECT_EQ(Scores(0), std::vector<double>{60});
}

TEST_F(LevelAccess, TheHighScoreIsTheSumOfTheAnimalsLevels) {
    SetScores(0, {500, 200});
    // The skipped levels add nothing: 500 + 200 + five zeroes + 100 = 800. The script itself
    // answers 0, and the sum is found in CfgHighScr.
    Run(kzl_Script_MainSetGameLevelAccess, 0, 7, 100);
    EXPECT_EQ(Run(kzl_Script_MainSetHighScore, 0).Real(), 0);
    EXPECT_EQ(HighScore(0), 800);
    SetScores(4, {1, 2, 3});
    Run(kzl_Script_MainSetHighScore, 4);
    EXPECT_EQ(HighScore(4), 6);
    // Summing animal 4 leaves the total of animal 0 as it was.
    EXPECT_EQ(HighScore(0), 800);
}

TEST_F(LevelAccess, TheEarlierHighScoreHoldsOneLevelsScore) {
    SetScores(2, {500, 200});
    Global(var::CfgLevel) = 1;
    // Level 1 holds 200, so 150 loses and 250 wins. The list is not written, only the high score.
    Run(kzl_Script_MainSetHighScore_OLD, 2, 150);
    EXPECT_EQ(HighScore(2), 200);
    Run(kzl_Script_MainSetHighScore_OLD, 2, 250);
    EXPECT_EQ(HighScore(2), 250);
    Global(var::CfgLevel) = 2;  // no entry: nothing changes
    Run(kzl_Script_MainSetHighScore_OLD, 2, 900);
    EXPECT_EQ(HighScore(2), 250);
}

}  // namespace level_access_test
