/*
 * Runs the two creation scripts in a room and inspects the instances they leave there. Neither
 * script returns the new instance, so the tests find it by object index among the room's active
 * instances, then read its fields or its variable slots. The objects must be registered before a
 * script can create from them, which the set-up does.
 */
#include "game/utility/instance_helpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/instance.h"
#include "core/instance_id_map.h"
#include "game/game_variables.h"
#include "game/testing/instance_builtin_variables.h"
#include "game/testing/layer_game_code_fixture.h"
#include "game_asset_indices.h"

namespace instance_helpers_test {

using kzl::Value;

class InstanceHelpers : public game_testing::LayerGameCodeTest {
protected:
    void SetUp() override {
        LayerGameCodeTest::SetUp();
        // The bound is inclusive, so that the index ObjDisplayStatus itself has an object behind
        // it.
        for (int32_t i = 0; i <= objects::ObjDisplayStatus; ++i) world.AddObject();
    }
    // The active instances of an object.
    std::vector<CInstance*> InstancesOf(int32_t object) {
        std::vector<CInstance*> found;
        // Follows the room's linked list of active instances; no match gives an empty vector.
        for (CInstance* i = Room().activeInstances.first; i != nullptr; i = i->next) {
            if (i->objectIndex == object) found.push_back(i);
        }
        return found;
    }
    static Value Member(CInstance* instance, var::Slot slot) { return kzl::Slot(instance, slot); }

    game_testing::InstanceBuiltinVariables instanceVariables;  // depth among them
};

// Every argument goes over unchanged except the end alpha, lowered by 0.01.
TEST_F(InstanceHelpers, AStatusLineIsOneInstanceAtTheOriginHandedItsValues) {
    // The end alpha passed is 0, so the member must hold -0.01. The 120 is the time-out, and the 1
    // and 0 after it are the start and end alpha.
    EXPECT_EQ(Run(kzl_Script_DisplayStatus, "Saved", 0x202020, 0xFFFFFF, 120, 1, 0, 0.05, 1).Real(), 0);
    const std::vector<CInstance*> made = InstancesOf(objects::ObjDisplayStatus);
    ASSERT_EQ(made.size(), 1u);
    CInstance* status = made[0];
    EXPECT_EQ(status->x, 0);
    EXPECT_EQ(status->y, 0);
    EXPECT_EQ(game_testing::Text(Member(status, var::_text)), "Saved");
    const struct {
        var::Slot slot;
        double value;
    } members[] = {{var::_bColor, 0x202020}, {var::_fColor, 0xFFFFFF}, {var::_timeout, 120}, {var::_alpha0, 1},
                   {var::_alpha1, -0.01},     {var::_alphaStep, 0.05},  {var::_interrupt, 1}};
    for (const auto& m : members) EXPECT_DOUBLE_EQ(Member(status, m.slot).Real(), m.value) << m.slot;
}

TEST_F(InstanceHelpers, AnEmptyTextMakesNoStatusLine) {
    Run(kzl_Script_DisplayStatus, "", 0, 0, 120, 1, 0, 0.05, 0);
    EXPECT_TRUE(InstancesOf(objects::ObjDisplayStatus).empty());
}

TEST_F(InstanceHelpers, TheInstanceStandsWhereAskedAtTheDepthGivenAndIsNotAnswered) {
    const int32_t object = 7;
    // The depth is later read from the instance's own field, which shows that the write by
    // variable id reached it.
    EXPECT_EQ(Run(kzl_Script_InstanceCreateLayer, 10, 20, object, -500).Real(), 0);
    const std::vector<CInstance*> made = InstancesOf(object);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->x, 10);
    EXPECT_EQ(made[0]->y, 20);
    EXPECT_EQ(made[0]->depth, -500);
}

}  // namespace instance_helpers_test
