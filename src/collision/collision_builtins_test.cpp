// The collision built-ins whose query runs game code: the skeletons' poses in the tests raise animation events,
// which may destroy the list a list form was given. Also the order of an ordered list form.
#include "collision/collision_builtins.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "collision/testing/collision_world.h"
#include "collision/testing/skeleton_event_calls.h"
#include "core/testing/builtin_calls.h"
#include "ds/ds_builtins.h"
#include "ds/ds_list.h"
#include "shell/builtins_registration.h"
#include "world/instance_lifecycle.h"

namespace collision_builtins_test {

using core_testing::Arg;

// The instances stand at (20, 20) and (60, 20), their boxes 10..30 and 50..70 across and 10..30 down. Every list
// form, with the index and without, has its list destroyed by the first animation event or the first animation
// update its query raises, and in the second run a list made at once under its handle with "game" added: the list
// is left alone, no list is made under its handle and the game's new one holds just what the game put in, and the
// answer is the number of instances the query found.
TEST(ListForms, AListDestroyedByAnEventOfTheQueryIsLeftAloneAndTheAnswerCountsWhatWasFound) {
    struct Case {
        const char* name;
        std::vector<double> shape;  // the arguments before the list's
        bool ordered;
        double found;
    };
    const Case cases[] = {
        {"collision_point_list", {60, 20, -3, 0, 0}, false, 1},
        {"collision_rectangle_list", {0, 0, 100, 40, -3, 0, 0}, true, 2},
        {"collision_circle_list", {40, 20, 40, -3, 1, 0}, true, 2},
        {"collision_ellipse_list", {0, 0, 100, 40, -3, 0, 0}, false, 2},
        {"collision_line_list", {0, 20, 100, 20, -3, 1, 0}, true, 2},
        {"instance_place_list", {50, 20, -3}, false, 1},
        {"instance_position_list", {60, 20, -3}, true, 1},
    };
    core_testing::RegisterOnce("collision_point_list", Function_Game_Register);
    core_testing::RegisterOnce("ds_list_destroy", DataStructureFunctions_Register);
    for (const bool remake : {false, true}) {
        for (const bool index : {false, true}) {
            for (const int32_t place : {SkeletonEventCalls::kAnimationEvent, SkeletonEventCalls::kAnimationUpdate}) {
                for (const Case& c : cases) {
                    CollisionWorld world{SkeletonEventCalls::kFunctions, index};
                    SkeletonEventCalls calls(world, 20, 20, 60, 20);
                    const int32_t list = dsLists.Add(new CDS_List());
                    std::vector<Arg> args(c.shape.begin(), c.shape.end());
                    args.emplace_back(list);
                    args.emplace_back(c.ordered ? 1 : 0);
                    double answer = -1, made = -1;
                    const bool destroyed = calls.Step(
                        place, 0,
                        [&] {
                            core_testing::Call("ds_list_destroy", {list});
                            if (!remake) return;
                            made = core_testing::Call("ds_list_create").v.real;
                            core_testing::Call("ds_list_add", {made, "game"});
                        },
                        [&](CInstance* self) {
                            answer = core_testing::CallValues(c.name, core_testing::ValuesOf(args), self).v.real;
                        });
                    const std::string what = std::string(c.name) + (remake ? ", remade" : "") + ", index " +
                                             (index ? "on" : "off") + ", event " + std::to_string(place);
                    EXPECT_TRUE(destroyed) << what;
                    EXPECT_EQ(answer, c.found) << what;
                    if (!remake) {
                        EXPECT_EQ(dsLists.Find(list), nullptr) << what;
                        continue;
                    }
                    ASSERT_EQ(made, list) << what << ": the new list takes the freed handle";
                    const CDS_List* game = dsLists.Find(list);
                    ASSERT_NE(game, nullptr) << what;
                    EXPECT_EQ(game->Size(), 1) << what;
                    EXPECT_STREQ(Value_GetStringText(game->GetItem(0)), "game") << what;
                    core_testing::Call("ds_list_destroy", {list});
                }
            }
        }
    }
}

// Far out every box folds onto the lowest whole number, so a place there meets instances at any far place and at
// one that is not a number. An ordered list puts an instance whose distance is not a number after every other,
// nearest first, whatever order the query found them in.
TEST(ListForms, AnOrderedListPutsAnInstanceAtNoNumberLast) {
    core_testing::RegisterOnce("collision_point_list", Function_Game_Register);
    core_testing::RegisterOnce("ds_list_destroy", DataStructureFunctions_Register);
    for (const bool index : {false, true}) {
        for (const bool nanFirst : {true, false}) {
            CollisionWorld world{{}, index};
            const int32_t box = world.AddObject(kBox32, false), probe = world.AddObject(kBox32, false);
            world.World().Link();
            CInstance* self = Command_CreateInstance(probe, 0, 0);
            const auto make = [&](float x) { return Command_CreateInstance(box, x, 0)->id; };
            double atNoNumber = nanFirst ? make(std::nanf("")) : -1;
            const double far = make(-3.5e9f), nearest = make(-3e9f);
            if (!nanFirst) atNoNumber = make(std::nanf(""));
            const double list = dsLists.Add(new CDS_List());
            const double found =
                core_testing::Call("instance_place_list", {-3e9f, 0, box, list, 1}, self).v.real;
            const CDS_List* given = dsLists.Find(static_cast<int32_t>(list));
            ASSERT_EQ(found, 3);
            ASSERT_EQ(given->Size(), 3);
            std::vector<double> ids;
            for (int32_t i = 0; i < 3; ++i) ids.push_back(given->GetItem(i)->real);
            EXPECT_EQ(ids, (std::vector<double>{nearest, far, atNoNumber}))
                << "index " << index << ", made first " << (nanFirst ? "the one at no number" : "the far ones");
            core_testing::Call("ds_list_destroy", {list});
        }
    }
}

}  // namespace collision_builtins_test
