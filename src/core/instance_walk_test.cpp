#include "core/instance_walk.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/testing/instance_world.h"

namespace instance_walk_test {

using Visit = std::function<void(CInstance*)>;

// The walk the saved order stands in for: along the links, each successor read before its instance's visit.
void WalkByLinks(const InstanceList* list, const Visit& visit) {
    for (CInstance* instance = list->first; instance != nullptr;) {
        CInstance* next = instance->next;
        visit(instance);
        instance = next;
    }
}

// A room's list of 20 instances over five depths and a second list of 20; each visit may change the lists.
struct WalkScene {
    InstanceWorld world;
    int32_t object = world.AddObject();
    InstanceList other;
    std::vector<int32_t> visited;

    WalkScene() {
        for (int32_t i = 0; i < 40; ++i) world.Create(object, static_cast<float>(i % 5));
        for (int32_t i = 0; i < 20; ++i) {
            CInstance* moved = Active().first;
            InstanceList_Remove(&Active(), moved);
            InstanceList_InsertByDepth(&other, moved);
        }
    }
    ~WalkScene() { other = InstanceList{}; }
    InstanceList& Active() { return world.Room().activeInstances; }
};

using SceneAction = void (*)(WalkScene&, CInstance*, bool savedOrder);

void Walk(const InstanceList* list, bool savedOrder, const Visit& visit) {
    if (savedOrder) {
        InstanceList_Walk(list, visit);
    } else {
        WalkByLinks(list, visit);
    }
}

// Three walks of the room's list, with a change of the list between the second and the third, each visited id
// noted (a walk ends with -1).
std::vector<int32_t> VisitedIds(SceneAction action, bool savedOrder) {
    WalkScene scene;
    const Visit visit = [&](CInstance* instance) {
        scene.visited.push_back(instance->id);
        if (scene.visited.size() < 1000) action(scene, instance, savedOrder);
    };
    for (int32_t pass = 0; pass < 3; ++pass) {
        if (pass == 2) InstanceList_Remove(&scene.Active(), scene.Active().last);
        Walk(&scene.Active(), savedOrder, visit);
        scene.visited.push_back(-1);
    }
    return scene.visited;
}

struct WalkCase {
    const char* what;
    SceneAction action;
};

const WalkCase kWalkCases[] = {
    {"no change", [](WalkScene&, CInstance*, bool) {}},
    {"a visit unlinks its own instance",
     [](WalkScene& s, CInstance* i, bool) {
         if (i->id % 7 == 0 && i->next != nullptr) InstanceList_Remove(&s.Active(), i);
     }},
    {"a visit unlinks the instance after its own",
     [](WalkScene& s, CInstance* i, bool) {
         if (i->id % 9 == 0 && i->next != nullptr) InstanceList_Remove(&s.Active(), i->next);
     }},
    {"a visit adds an instance that the walk meets later",
     [](WalkScene& s, CInstance* i, bool) {
         if (i->id % 11 == 0) s.world.Create(s.object, 2.5f);
     }},
    {"a visit moves its own instance to the end",
     [](WalkScene& s, CInstance* i, bool) {
         if (i->id % 6 != 0 || i->depth > 10.0f) return;
         InstanceList_Remove(&s.Active(), i);
         i->depth += 20.0f;
         InstanceList_InsertByDepth(&s.Active(), i);
     }},
    {"a visit walks the same list and another list",
     [](WalkScene& s, CInstance* i, bool savedOrder) {
         if (i->id % 13 != 0) return;
         Walk(&s.Active(), savedOrder, [&](CInstance* inner) { s.visited.push_back(-inner->id); });
         Walk(&s.other, savedOrder, [&](CInstance* inner) { s.visited.push_back(-inner->id); });
     }},
};

TEST(InstanceListWalk, VisitsWhatAWalkAlongTheLinksVisitsWhateverTheVisitsChange) {
    for (const WalkCase& c : kWalkCases) {
        SCOPED_TRACE(c.what);
        const std::vector<int32_t> expected = VisitedIds(c.action, false);
        EXPECT_EQ(VisitedIds(c.action, true), expected);
        EXPECT_GT(expected.size(), 10u);
    }
}

// A list set up anew by assignment changes nothing the count sees: the walk must not take the old saved order.
TEST(InstanceListWalk, AListEmptiedOrRefilledWithoutTheCountIsWalkedAsItIsNow) {
    WalkScene scene;
    std::vector<CInstance*> seen;
    const auto note = [&](CInstance* instance) { seen.push_back(instance); };
    InstanceList_Walk(&scene.Active(), note);
    ASSERT_EQ(seen.size(), 20u);

    const InstanceList saved = scene.Active();
    scene.Active() = InstanceList{};
    seen.clear();
    InstanceList_Walk(&scene.Active(), note);
    EXPECT_TRUE(seen.empty());

    scene.Active() = scene.other;
    InstanceList_Walk(&scene.Active(), note);
    EXPECT_EQ(seen.size(), 20u);
    EXPECT_EQ(seen.front(), scene.other.first);
    scene.Active() = saved;
}

}  // namespace instance_walk_test
