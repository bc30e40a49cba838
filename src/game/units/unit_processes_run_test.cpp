// Targets snapped to the cell grid within the view and the stage, in a running room: room 2048 x 1200, view 0 of
// 1024 x 600 at (10, 40), the stage from (0, 64) to (2016, 1000).
#include "game/units/unit_processes.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/game_variables.h"
#include "game/legacy/legacy_views.h"
#include "game/testing/viewer_game.h"

namespace unit_processes_run_test {

using kzl::Value;

std::vector<double> Targets;

TEST(UnitProcessesRun, TargetsSnapThroughTheView) {
    game_testing::ViewerGame game;
    Targets.clear();
    game_testing::ViewerCreate = [](kzl::Scope& s) {
        s.Global(var::StageLeft) = 0;
        s.Global(var::StageTop) = 64;
        s.Global(var::StageRight) = 2016;
        s.Global(var::StageBottom) = 1000;
        kzl::CallScript(s, kzl_Script___view_set, 0, 0, 10);
        kzl::CallScript(s, kzl_Script___view_set, 1, 0, 40);
        s.Self(var::_NPCForcedMoveCount) = 5;
        const struct {
            double x, y;
        } targets[] = {{500, 500}, {999999998, -50}, {-70, 1300}};
        for (const auto& t : targets) {
            kzl::CallScript(s, kzl_Script_SetUnitLTarget, t.x, t.y);
            kzl::CallScript(s, kzl_Script_SetUnitSTarget, t.x, t.y);
            for (var::Slot slot : {var::_LTargetX, var::_LTargetY, var::_STargetX, var::_STargetY}) {
                Targets.push_back(Value(s.Self(slot)).Real());
            }
        }
        Targets.push_back(Value(s.Self(var::_NPCForcedMoveCount)).Real());
    };
    game.Run(1);
    // A cell corner; the view's right edge and the stage's top; the view's left edge and the stage's bottom. The
    // forced moves stay while the long target is set.
    EXPECT_EQ(Targets, (std::vector<double>{480, 480, 480, 480, 1034, 64, 1034, 64, 10, 1000, 10, 1000, 5}));
}

}  // namespace unit_processes_run_test
