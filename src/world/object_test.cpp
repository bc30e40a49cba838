/*
 * Checks how objects find their events: the key and growth rules of the event map, inheritance
 * along the parent chain, and the spread of collision events to the descendants of the object
 * collided with. It also covers naming, lookup and deletion of objects. Most tests build a small
 * object tree in an EventWorld, add events and call Link, and only then query the events, because
 * inherited and widened entries are expected after linking.
 */
#include "world/object.h"

#include <gtest/gtest.h>

#include <string>

#include "world/testing/event_world.h"

namespace object_test {

void Nothing(CInstance*, CInstance*) {}

// The last argument of AddEvent picks an entry of this table by position. The functions do
// nothing, because these tests look at which event is found and do not run it.
const CompiledFunction kFunctions[] = {
    {"kzl_Object_A_Step_0", Nothing, nullptr},
    {"kzl_Object_B_Step_0", Nothing, nullptr},
    {"kzl_Object_B_Create_0", Nothing, nullptr},
};

// Tells which object an event came from. -100 stands for no event, so a missing one cannot pass
// for an object index. The object itself must exist, since the found pointer is used unchecked.
int32_t OwnerOf(int32_t object, int32_t type, int32_t subtype) {
    const CEvent* event = Object_Find(object)->GetEvent(type, subtype);
    return event != nullptr ? event->owner : -100;
}

TEST(EventMap, KeysSignExtendTheSubtypeAndTheMapGrowsPastSixtyPercent) {
    // The type sits in the upper 32 bits and the sign-extended subtype is combined by OR. A
    // subtype of -1 is all ones in 64 bits, so the type 4 disappears and the key is -1.
    EXPECT_EQ(EventKey(4, -1), -1) << "a negative subtype fills the upper half with ones";
    EXPECT_EQ(EventKey(4, 9), (int64_t{4} << 32) | 9);
    EXPECT_EQ(EventKey_Type(EventKey(7, 3)), 7);
    EXPECT_EQ(EventKey_Subtype(EventKey(7, 3)), 3);

    EventMap map(8);
    CEvent events[6];
    // The fifth insertion finds 4 entries, which is not above the threshold of 4 for capacity 8,
    // so the map does not grow yet.
    for (int32_t i = 0; i < 5; ++i) map.Insert(EventKey(3, i), &events[i]);
    EXPECT_EQ(map.Capacity(), 8);
    map.Insert(EventKey(3, 5), &events[5]);
    EXPECT_EQ(map.Capacity(), 16) << "the sixth entry finds count 5 above the threshold 4";
    map.Insert(EventKey(3, 2), &events[0]);
    EXPECT_EQ(map.Count(), 6) << "a present key is overwritten";
    EXPECT_EQ(map.Get(EventKey(3, 2)), &events[0]);
    // Removes keys 0, 2 and 4 by the slot that Find returns; the next loop checks that 1, 3 and 5
    // can still be found afterwards.
    for (int32_t i = 0; i < 6; i += 2) map.RemoveAt(map.Find(EventKey(3, i)));
    for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(map.Find(EventKey(3, i)) >= 0, i % 2 == 1) << i;
}

TEST(Objects, ChildrenInheritTheEventsTheyLackFromTheNearestAncestor) {
    EventWorld world(kFunctions);
    const int32_t grandparent = world.AddObject();
    const int32_t parent = world.AddObject(grandparent);
    const int32_t child = world.AddObject(parent);
    world.AddEvent(grandparent, EVENT_DRAW, 0, 0);
    world.AddEvent(grandparent, EVENT_CREATE, 0, 0);
    // Draw now exists on both ancestors, so the child's lookup shows that the nearer one is taken,
    // while create exists on the grandparent alone.
    world.AddEvent(parent, EVENT_DRAW, 0, 1);
    world.AddEvent(parent, EVENT_STEP, 0, 1);
    world.AddEvent(child, EVENT_STEP, 0, 2);
    world.Link();

    EXPECT_EQ(OwnerOf(child, EVENT_STEP, 0), child);
    EXPECT_EQ(OwnerOf(child, EVENT_DRAW, 0), parent);
    EXPECT_EQ(OwnerOf(child, EVENT_CREATE, 0), grandparent);
    EXPECT_EQ(Object_Find(child)->GetOwnEvent(EVENT_DRAW, 0), nullptr);
    EXPECT_TRUE(Object_Find(child)->IsDescendantOf(grandparent));
    EXPECT_FALSE(Object_Find(child)->IsDescendantOf(child));
    EXPECT_EQ(Object_Find(parent)->children.Count(), 1);
}

// The tree is P with children Q and R, and S below Q. A handles collisions with P only, while B
// handles P and also Q.
TEST(Objects, CollisionEventsWidenToTheDescendantsOfTheObjectCollidedWith) {
    EventWorld world(kFunctions);
    const int32_t p = world.AddObject();
    const int32_t q = world.AddObject(p);
    const int32_t r = world.AddObject(p);
    const int32_t s = world.AddObject(q);
    const int32_t a = world.AddObject();
    const int32_t b = world.AddObject();
    const int32_t childOfA = world.AddObject(a);
    world.AddEvent(a, EVENT_COLLISION, p, 0);
    world.AddEvent(b, EVENT_COLLISION, p, 0);
    world.AddEvent(b, EVENT_COLLISION, q, 1);
    world.Link();

    const CEvent* aVersusP = Object_Find(a)->GetEvent(EVENT_COLLISION, p);
    for (int32_t target : {q, r, s}) {
        EXPECT_EQ(Object_Find(a)->GetEvent(EVENT_COLLISION, target), aVersusP) << target;
        // The child of A has no events of its own, so it has to inherit the widened entries as
        // well as the one for P.
        EXPECT_EQ(Object_Find(childOfA)->GetEvent(EVENT_COLLISION, target), aVersusP) << target;
    }
    const CEvent* bVersusQ = Object_Find(b)->GetEvent(EVENT_COLLISION, q);
    EXPECT_NE(bVersusQ, Object_Find(b)->GetEvent(EVENT_COLLISION, p));
    EXPECT_EQ(Object_Find(b)->GetEvent(EVENT_COLLISION, s), bVersusQ) << "the own event for Q covers Q's subtree";
    // R lies outside Q's subtree, so B's event for P still applies to it.
    EXPECT_EQ(Object_Find(b)->GetEvent(EVENT_COLLISION, r), Object_Find(b)->GetEvent(EVENT_COLLISION, p));
}

TEST(Objects, AddNamesByIndexAndFindByNameTakesTheFirstInTableOrder) {
    EventWorld world(kFunctions);
    EXPECT_EQ(Object_Add(), 0);
    EXPECT_EQ(Object_Add(), 1);
    EXPECT_STREQ(Object_Name(1), "__newobject1");
    EXPECT_STREQ(Object_Name(7), "<undefined>");
    // Both objects now carry the name __newobject0, and the lookup must return index 0, the first
    // of the two.
    Object_Find(1)->SetName("__newobject0");
    EXPECT_EQ(Object_FindByName("__newobject0"), 0);
    EXPECT_EQ(Object_FindByName("none"), -1);
}

TEST(Objects, DeleteIsRefusedWhileInstancesOrChildrenWouldPointAtTheFreedObject) {
    EventWorld world(kFunctions);
    const int32_t parent = world.AddObject();
    const int32_t child = world.AddObject(parent);
    world.AddEvent(parent, EVENT_STEP, 0, 1);
    world.Link();
    CInstance* instance = Room_CreateInstance(CurrentRoom, 0, 0, child);

    EXPECT_FALSE(Object_Delete(parent)) << "a child inherits its events";
    EXPECT_FALSE(Object_Delete(child)) << "an instance is bound to it";
    // Marks the instance and sets the pending count to match that one mark, so that the room
    // removes it and the child is no longer in use.
    instance->flags |= INSTANCE_MARKED;
    Instance_PendingDeletionCount = 1;
    Room_RemoveMarkedInstances(CurrentRoom);
    EXPECT_TRUE(Object_Delete(child));
    EXPECT_FALSE(Object_Exists(child));
    // Deleting the child also takes it out of its parent's child map, which is what allows the
    // parent to be deleted next.
    EXPECT_EQ(Object_Find(parent)->children.Count(), 0);
    EXPECT_TRUE(Object_Delete(parent));
    EXPECT_EQ(Object_Add(), 2) << "indexes are never reused";
}

}  // namespace object_test
