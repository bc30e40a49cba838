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
    void ChangeList() { InstanceList_Remove(&Active(), Active().last); }
    void Walk(bool savedOrder, const Visit& visit);
};

void Walk(const InstanceList* list, bool savedOrder, const Visit& visit) {
    if (savedOrder) {
        InstanceList_Walk(list, visit);
    } else {
        WalkByLinks(list, visit);
    }
}

void WalkScene::Walk(bool savedOrder, const Visit& visit) { instance_walk_test::Walk(&Active(), savedOrder, visit); }

// Three walks of the scene's list, with a change of the list between the second and the third, each visited id
// noted (a walk ends with -1).
template <typename Scene>
std::vector<int32_t> VisitedIds(void (*action)(Scene&, CInstance*, bool savedOrder), bool savedOrder) {
    Scene scene;
    const Visit visit = [&](CInstance* instance) {
        scene.visited.push_back(instance->id);
        if (scene.visited.size() < 1000) action(scene, instance, savedOrder);
    };
    for (int32_t pass = 0; pass < 3; ++pass) {
        if (pass == 2) scene.ChangeList();
        scene.Walk(savedOrder, visit);
        scene.visited.push_back(-1);
    }
    return scene.visited;
}

template <typename Scene>
struct WalkCase {
    const char* what;
    void (*action)(Scene&, CInstance*, bool savedOrder);
};

// Every case visits with the saved order what it visits along the links.
template <typename Scene, size_t N>
void ExpectWalksAlongTheLinks(const WalkCase<Scene> (&cases)[N]) {
    for (const WalkCase<Scene>& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<int32_t> expected = VisitedIds(c.action, false);
        EXPECT_EQ(VisitedIds(c.action, true), expected);
        EXPECT_GT(expected.size(), 10u);
    }
}

const WalkCase<WalkScene> kWalkCases[] = {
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
    ExpectWalksAlongTheLinks(kWalkCases);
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

// An object's instance list of 40 instances (enough to be saved) and a second object's list of 20; each visit may
// change the lists.
struct ObjectWalkScene {
    InstanceWorld world;
    int32_t object = world.AddObject();
    int32_t otherObject = world.AddObject();
    std::vector<int32_t> visited;

    ObjectWalkScene() {
        for (int32_t i = 0; i < 40; ++i) world.Create(object);
        for (int32_t i = 0; i < 20; ++i) world.Create(otherObject);
    }
    ObjectInstanceList& Own() { return Object_Find(object)->instances; }
    ObjectInstanceList& Other() { return Object_Find(otherObject)->instances; }
    void ChangeList() { ObjectInstanceList_Remove(Own().last); }
    void Walk(bool savedOrder, const Visit& visit);
};

void WalkObject(const ObjectInstanceList* list, bool savedOrder, const Visit& visit) {
    if (savedOrder) {
        ObjectInstanceList_Walk(list, visit);
        return;
    }
    for (ObjectInstanceNode* node = list->first; node != nullptr;) {
        ObjectInstanceNode* next = node->next;
        visit(node->instance);
        node = next;
    }
}

void ObjectWalkScene::Walk(bool savedOrder, const Visit& visit) { WalkObject(&Own(), savedOrder, visit); }

const WalkCase<ObjectWalkScene> kObjectWalkCases[] = {
    {"no change", [](ObjectWalkScene&, CInstance*, bool) {}},
    {"a visit takes its own instance out of the list",
     [](ObjectWalkScene&, CInstance* i, bool) {
         if (i->id % 7 == 0) ObjectInstanceList_Remove(&i->ownNode);
     }},
    {"a visit takes the instance after its own out of the list",
     [](ObjectWalkScene&, CInstance* i, bool) {
         if (i->id % 9 == 0 && i->ownNode.next != nullptr) ObjectInstanceList_Remove(i->ownNode.next);
     }},
    {"a visit adds an instance that the walk meets later",
     [](ObjectWalkScene& s, CInstance* i, bool) {
         if (i->id % 11 == 0) s.world.Create(s.object);
     }},
    {"a visit walks the same list and another list",
     [](ObjectWalkScene& s, CInstance* i, bool savedOrder) {
         if (i->id % 13 != 0) return;
         WalkObject(&s.Own(), savedOrder, [&](CInstance* inner) { s.visited.push_back(-inner->id); });
         WalkObject(&s.Other(), savedOrder, [&](CInstance* inner) { s.visited.push_back(-inner->id); });
     }},
};

TEST(ObjectInstanceListWalk, VisitsWhatAWalkAlongTheLinksVisitsWhateverTheVisitsChange) {
    ExpectWalksAlongTheLinks(kObjectWalkCases);
}

// A walk along the links saves the order that the next walk of the unchanged list takes; a change drops it.
TEST(ObjectInstanceListWalk, TheNextWalkOfAnUnchangedListTakesTheSavedOrder) {
    ObjectWalkScene scene;
    EXPECT_EQ(ObjectInstanceList_FindOrder(&scene.Own()), nullptr);
    ObjectInstanceList_Walk(&scene.Own(), [](CInstance*) {});
    const ObjectInstanceListOrder* order = ObjectInstanceList_FindOrder(&scene.Own());
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->nodes.size(), 40u);
    EXPECT_EQ(order->nodes.front(), scene.Own().first);
    EXPECT_EQ(order->nodes.back(), scene.Own().last);
    EXPECT_EQ(ObjectInstanceList_FindOrder(&scene.Other()), nullptr);  // too short to gain from it

    scene.world.Create(scene.object);
    EXPECT_EQ(ObjectInstanceList_FindOrder(&scene.Own()), nullptr);
}

}  // namespace instance_walk_test
