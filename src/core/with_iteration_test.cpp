#include "core/with_iteration.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/instance_pending_lists.h"
#include "core/testing/instance_world.h"

namespace with_iteration_test {

struct Visit {
    int32_t count;
    std::vector<CInstance*> selves;  // self in each round
    std::vector<CInstance*> others;  // other in each round
};

Visit RunWith(CInstance** self, CInstance** other, int32_t target) {
    Visit visit;
    WithIterator it;
    visit.count = With_Begin(&it, self, other, target);
    if (visit.count > 0) {
        do {
            visit.selves.push_back(*self);
            visit.others.push_back(*other);
        } while (With_Next(&it, self));
    }
    With_End(&it, self, other);
    return visit;
}

class WithIterationTest : public ::testing::Test {
protected:
    InstanceWorld world;
    int32_t parent = world.AddObject();
    int32_t child = world.AddObject(parent);
    int32_t unrelated = world.AddObject();
    CInstance* a = world.Create(parent, 0.0f);
    CInstance* b = world.Create(child, 1.0f);
    CInstance* c = world.Create(unrelated, 2.0f);
    CInstance* d = world.Create(child, 3.0f);
    CInstance* self = a;
    CInstance* other = c;
};

TEST_F(WithIterationTest, TargetsVisitTheirInstancesAndRestoreSelfAndOther) {
    struct Case {
        int32_t target;
        int32_t count;
        std::vector<CInstance*> selves;
    };
    const Case cases[] = {
        {-1, 1, {a}},
        {-6, 1, {a}},
        {-2, 1, {c}},
        {-3, 4, {d, c, b, a}},
        {parent, 3, {d, b, a}},
        {child, 2, {d, b}},
        {unrelated, 1, {c}},
        {99, 0, {}},
        {b->id, 1, {b}},
        {123456, 0, {}},
        {-4, -1, {}},
        {-5, -1, {}},
        {-7, -1, {}},
        {-8, 0, {}},
    };
    for (const Case& k : cases) {
        const Visit visit = RunWith(&self, &other, k.target);
        EXPECT_EQ(visit.count, k.count) << k.target;
        EXPECT_EQ(visit.selves, k.selves) << k.target;
        // Other is the previous self in every round (the old self for -2, too).
        for (CInstance* o : visit.others) EXPECT_EQ(o, a) << k.target;
        EXPECT_EQ(self, a) << k.target;
        EXPECT_EQ(other, c) << k.target;
    }
}

TEST_F(WithIterationTest, InactiveInstancesAreNotVisited) {
    b->flags |= INSTANCE_DEACTIVATED;
    d->flags |= INSTANCE_DEACTIVATED;
    EXPECT_EQ(RunWith(&self, &other, child).count, 0);
    EXPECT_EQ(RunWith(&self, &other, b->id).count, 0);
    a->flags |= INSTANCE_MARKED;
    EXPECT_EQ(RunWith(&self, &other, a->id).count, 0);
    EXPECT_EQ(RunWith(&self, &other, -3).selves, (std::vector<CInstance*>{c}));
}

TEST_F(WithIterationTest, PendingInstancesOfTheObjectOrBelowItJoinOnce) {
    // c has just become a child and is still filed under its old object; b sits on both pending lists as well as
    // in the object's lists.
    c->objectIndex = child;
    c->object = Object_Find(child);
    PendingInstanceList_Add(&Instance_ObjectChangeList, c);
    PendingInstanceList_Add(&Instance_ObjectChangeList, b);
    PendingInstanceList_Add(&Instance_ActivationChangeList, b);
    const Visit visit = RunWith(&self, &other, child);
    EXPECT_EQ(visit.count, 3);
    // Gathered b and d from the object's list, then c, then b again, which moves it to the end; the last
    // gathered is visited first.
    EXPECT_EQ(visit.selves, (std::vector<CInstance*>{b, c, d}));
    // The parent's with takes c, now below it, as the child's does: a, b, d from its list, then c, then b again.
    EXPECT_EQ(RunWith(&self, &other, parent).selves, (std::vector<CInstance*>{b, c, d, a}));
}

TEST_F(WithIterationTest, NestedWithRestoresTheOuterRound) {
    WithIterator outer;
    ASSERT_EQ(With_Begin(&outer, &self, &other, child), 2);
    std::vector<std::pair<CInstance*, CInstance*>> inner;
    do {
        CInstance* outerSelf = self;
        const Visit visit = RunWith(&self, &other, -2);
        inner.emplace_back(visit.selves[0], visit.others[0]);
        EXPECT_EQ(self, outerSelf);
        EXPECT_EQ(other, a);
    } while (With_Next(&outer, &self));
    With_End(&outer, &self, &other);
    // Inside, -2 swaps: self is the outer other (a), other the outer self.
    EXPECT_EQ(inner, (std::vector<std::pair<CInstance*, CInstance*>>{{a, d}, {a, b}}));
    EXPECT_EQ(self, a);
    EXPECT_EQ(other, c);
}

TEST_F(WithIterationTest, AppendTellsWhetherTheInstanceWasListedAndMovesItToTheEnd) {
    EXPECT_FALSE(WithList_Append(a));
    EXPECT_FALSE(WithList_Append(b));
    EXPECT_TRUE(WithList_Append(a));
    CInstance* drained[3] = {};
    CInstance* last = nullptr;
    EXPECT_EQ(WithList_Drain(drained, &last), drained + 2);
    EXPECT_EQ(drained[0], b);
    EXPECT_EQ(drained[1], a);
    EXPECT_EQ(last, a);
    // Drained, the list is empty again: nothing is listed.
    EXPECT_FALSE(WithList_Append(a));
    WithList_Drain(drained, &last);
}

}  // namespace with_iteration_test
