// The food web in a running room: the viewer (object 0) asks about a block (object 1) by the lists alone and by
// fight.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "core/with_iteration.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/testing/game_code_fixture.h"
#include "game/testing/viewer_game.h"
#include "game/units/food_web.h"

namespace food_web_run_test {

using kzl::Value;

constexpr int kBlock = 1;

std::vector<double>& Answers() {
    static std::vector<double> answers;
    return answers;
}

Value Objects(kzl::Scope& s, std::initializer_list<int> objects) {
    const Value list = fn::ds_list_create(s);
    for (int object : objects) fn::ds_list_add(s, list, object);
    return list;
}

// In the viewer's first step: prey by list, then a food source facing a strong and aggressive enemy.
void Ask(kzl::Scope& s) {
    if (!Answers().empty()) return;
    s.Global(var::HeartBeat) = 1;
    CInstance* withSelf = s.self;
    CInstance* withOther = s.other;
    WithIterator it;
    CInstance* block = With_Begin(&it, &withSelf, &withOther, kBlock) > 0 ? withSelf : nullptr;
    With_End(&it, &withSelf, &withOther);
    ASSERT_NE(block, nullptr);
    const double b = block->id;
    s.Self(var::_Cat) = 0;
    s.Self(var::_PreyList) = Objects(s, {kBlock});
    s.Self(var::_PredList) = Objects(s, {});
    s.Self(var::_EnemyList) = Objects(s, {});
    Answers().push_back(kzl::CallScript(s, kzl_Script_IsMyPrey, b, 0).Real());
    Answers().push_back(kzl::CallScript(s, kzl_Script_IsMyPred, b, 0).Real());
    // The block, an aggressive enemy in full health, faces the weak viewer.
    s.Self(var::_EnemyList) = Objects(s, {kBlock});
    s.Self(var::_AggressivePerc) = 100;
    s.Self(var::_VitalHealth) = 10;
    kzl::Slot(block, var::_AggressivePerc) = 100;
    kzl::Slot(block, var::_VitalHealth) = 90;
    s.Self(var::_Cat) = 0x40;
    Answers().push_back(kzl::CallScript(s, kzl_Script_IsMyPred, b, 1).Real());
    s.Self(var::_Cat) = 0;
    Answers().push_back(kzl::CallScript(s, kzl_Script_IsMyPred, b, 1).Real());
}

TEST(FoodWebRun, ListsAnswerFirstAndAFoodSourceHasNoPredatorByFight) {
    Answers().clear();
    game_testing::ViewerGame game;
    game.viewer = {100, 100};
    game.blocks = {{200, 100}};
    game_testing::ViewerStep = Ask;
    game.Run(2);
    EXPECT_EQ(Answers(), (std::vector<double>{1, 0, 0, 1}));
}

}  // namespace food_web_run_test
