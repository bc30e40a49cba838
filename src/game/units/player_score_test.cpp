/*
 * Checks the score scripts by running them on a fixture player and reading back instance
 * variables, globals, pop-ups and sounds. The tables drive one player through several calls, so a
 * case either sets its starting values afresh or builds on the score left by the previous step.
 */
#include "game/units/player_score.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/game_variables.h"
#include "game/testing/vitals_fixture.h"

namespace player_score_test {

using kzl::Value;

class PlayerScore : public game_testing::VitalsTest {
protected:
    void SetUp() override {
        VitalsTest::SetUp();
        player = Player(0);
    }
    double Score() const { return Get(player, var::_PlayerScore); }
    double Number(var::Slot slot) { return Value(Global(slot)).Real(); }
    // The best scores of animal 0's levels.
    std::vector<double> LevelScores() {
        std::vector<double> scores;
        for (const Value& item : game_testing::Items(kzl::Element(Global(var::CfgAccScr), 0))) {
            scores.push_back(item.Real());
        }
        return scores;
    }

    CInstance* player = nullptr;
};

TEST_F(PlayerScore, PointsScaleByAThousandOverTheRequiredScoreAndShowAPopUp) {
    const struct {
        double required, points, before, after, shown;
    } cases[] = {
        {1000, 1, 10, 11, 1},   {400, 1, 10, 12, 2}, {400, 3, 10, 18, 8},
        {1000, -20, 10, 0, 0},  {1000, 20, 99999990, 99999999, 20},
    };
    for (const auto& c : cases) {
        // All three inputs are reset for each case because the calls change the score and the
        // shown total.
        Global(var::LevelExitScoreRequired) = c.required;
        Var(player, var::_PlayerScore) = c.before;
        Global(var::TotPointsTemp) = 5;
        const double popUps = PopUps();
        Run(kzl_Script_UpdatePlayerScore, c.points, 0);
        EXPECT_EQ(Score(), c.after) << c.required << " " << c.points;
        // A shown value of 0 marks the case that hits the floor: 5 - 20 is below zero, so the
        // total becomes 0 and not 5. In the last case the score rises by only 9, yet the total
        // still gains 20.
        EXPECT_EQ(Number(var::TotPointsTemp), c.shown == 0 ? 0 : 5 + c.shown) << c.points;
        EXPECT_EQ(PopUps(), popUps + 1);
    }
    EXPECT_EQ(Number(var::CfgTotPoints), 0);  // lifetime points grow only with a won level
    EXPECT_EQ(LevelScores(), std::vector<double>{99999999});
}

TEST_F(PlayerScore, ReachingTheRequiredScoreIsHeardEachTimeItIsCrossed) {
    Var(player, var::_PlayerScore) = 990;
    const struct {
        double points;
        size_t heard;
    } steps[] = {{20, 1}, {5, 1}, {-30, 1}, {20, 2}, {-15, 2}, {5, 2}};
    for (const auto& step : steps) {
        Run(kzl_Script_UpdatePlayerScore, step.points, 0);
        EXPECT_EQ(Heard(), std::vector<int>(step.heard, 31)) << Score();
    }
}

TEST_F(PlayerScore, NoRequirementOrNoPlayerChangesNothing) {
    Var(player, var::_PlayerScore) = 10;
    Global(var::LevelExitScoreRequired) = 0;
    Run(kzl_Script_UpdatePlayerScore, 5, 1);
    // The requirement is restored so that the second call can be stopped only by the missing
    // player.
    Global(var::LevelExitScoreRequired) = 1000;
    Global(var::PlayerInst) = -4;
    Run(kzl_Script_UpdatePlayerScore, 5, 1);
    EXPECT_EQ(Score(), 10);
    EXPECT_EQ(Number(var::TotPointsTemp), 0);
    EXPECT_EQ(Number(var::CfgTotPoints), 0);
    EXPECT_EQ(LevelScores(), std::vector<double>{0});
    EXPECT_EQ(PopUps(), 0);
    EXPECT_TRUE(errors.All().empty());
}

TEST_F(PlayerScore, AWonLevelBooksTheLifetimePointsTheLevelAndTheHighScore) {
    Var(player, var::_PlayerScore) = 700;
    Global(var::CfgTotPoints) = 300;
    Global(var::TotPointsTemp) = 1000;
    // Zero points make no gain, so the pop-up is skipped and the score stays 700, but the won flag
    // still books it: 300 + 700 gives 1000 lifetime points.
    Run(kzl_Script_UpdatePlayerScore, 0, 1);
    EXPECT_EQ(PopUps(), 0);
    EXPECT_EQ(Score(), 700);
    EXPECT_EQ(Number(var::TotPointsTemp), 1000);
    EXPECT_EQ(Number(var::CfgTotPoints), 1000);
    EXPECT_EQ(LevelScores(), std::vector<double>{700});
    EXPECT_EQ(game_testing::Numbers(Global(var::CfgHighScr))[0], 700);
}

TEST_F(PlayerScore, TheLifetimePointsStayWithinRange) {
    const struct {
        double before, points, after;
    } cases[] = {{10, 5, 15}, {10, -20, 0}, {99999990, 20, 99999999}};
    // The sums before limiting are 15, -10 and 100000010, covering the range's inside and both of
    // its ends.
    for (const auto& c : cases) {
        Global(var::CfgTotPoints) = c.before;
        Run(kzl_Script_UpdatePlayerTotalPoints, c.points);
        EXPECT_EQ(Number(var::CfgTotPoints), c.after) << c.before << " " << c.points;
    }
}

}  // namespace player_score_test
