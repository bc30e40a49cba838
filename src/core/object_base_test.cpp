/*
 * Checks object allocation, recycling, members, registration and the named setters by driving the
 * runtime and comparing addresses, counts and kinds. The fixture empties the object free list
 * before each test, so an object released within a test is the one the next allocation returns.
 * Objects from Make are released at teardown; a test that releases one itself allocates it
 * directly or takes it out of the fixture's list. The registry outlives single tests, so its
 * checks are relative to its state at the start. Tests of named members also reset the variable
 * name tables first.
 */
#include "core/object_base.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/object_registry.h"
#include "core/script_ref.h"
#include "core/shared_string.h"
#include "core/testing/instance_world.h"
#include "core/variable_names.h"

namespace object_base_test {

// Releases what a test made and empties the object free list.
class ObjectBaseTest : public ::testing::Test {
protected:
    // An object left over from elsewhere could otherwise be handed out first and break the checks
    // that a released object comes back.
    void SetUp() override { ZARaziduRira_DeleteFreeList(); }
    void TearDown() override {
        for (ZARaziduRira* o : made) ZARaziduRira_Release(o, false);
        // Runs after the releases, because releasing a plain object only puts it on the free list;
        // this call deletes it.
        ZARaziduRira_DeleteFreeList();
    }

    // The fixture owns the result. A test that releases it early must erase it from made, or
    // teardown would release it a second time.
    ZARaziduRira* Make(int32_t n = 0, uint32_t k = VALUE_UNSET, bool withSlots = false) {
        ZARaziduRira* o = ZARaziduRira_Alloc(n, k, withSlots);
        made.push_back(o);
        return o;
    }

    std::vector<ZARaziduRira*> made;
};

TEST_F(ObjectBaseTest, AllocWithSlotsAndReuseAfterRelease) {
    // Allocated without Make because the test releases it; the same address enters made once,
    // through again.
    ZARaziduRira* o = ZARaziduRira_Alloc(4, VALUE_UNSET, true);
    ASSERT_NE(o->slots, nullptr);
    EXPECT_EQ(o->slotCount, 4);
    EXPECT_EQ(o->slotCapacity, 4);
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(o->slots[i].kind, VALUE_UNSET);
        EXPECT_EQ(o->slots[i].i64, 0);
    }
    EXPECT_GE(o->registrySlot, 0);

    Value_MakeString(&o->slots[1], "kept until release");
    ZARaziduRira_Release(o, false);
    // Reading o here is valid: a released plain object stays allocated on the free list.
    EXPECT_EQ(o->slots, nullptr);
    EXPECT_EQ(o->slotCapacity, 0);
    EXPECT_EQ(o->registrySlot, -1);

    ZARaziduRira* again = Make(2, VALUE_UNSET, true);
    // The four-slot object returns for a two-slot request. Its old array went at release, so a new
    // one of the requested size is made.
    EXPECT_EQ(again, o);
    ASSERT_NE(again->slots, nullptr);
    EXPECT_EQ(again->slotCount, 2);
    EXPECT_EQ(again->slots[0].kind, VALUE_UNSET);
    EXPECT_EQ(again->slots[1].kind, VALUE_UNSET);
    EXPECT_EQ(again->objectKind, OBJECT_KIND_PLAIN);
    EXPECT_GE(again->registrySlot, 0);
}

TEST_F(ObjectBaseTest, MembersAreCreatedWithTheDefaultKindAndKeepTheirAddress) {
    ZARaziduRira* o = Make(0, VALUE_UNDEFINED);
    // The lookup finds nothing but still makes the map, which is why members is set on the next
    // line although no member exists.
    EXPECT_EQ(ZARaziduRira_FindMember(o, 3), nullptr);
    ASSERT_NE(o->members, nullptr);
    EXPECT_EQ(o->members->capacity, MEMBER_MAP_START_CAPACITY);

    TaggedValue* first = ZARaziduRira_GetOrAddMember(o, 3);
    EXPECT_EQ(first->kind, VALUE_UNDEFINED);
    Value_InitReal(first, 2.5);
    // A hundred more members force the map to grow. Its entries may move, but each holds only a
    // pointer to its value, so first must stay valid.
    for (int32_t n = 100; n < 200; ++n) ZARaziduRira_GetOrAddMember(o, n);
    EXPECT_GT(o->members->capacity, MEMBER_MAP_START_CAPACITY);
    EXPECT_EQ(ZARaziduRira_GetOrAddMember(o, 3), first);
    EXPECT_EQ(o->GetMemberSlot(3), first);
    EXPECT_EQ(ZARaziduRira_GetSlot(o, 3), first);
    EXPECT_EQ(first->real, 2.5);
    EXPECT_EQ(MemberMap_Find(o, 3)->value, first);
    // Unlike the get-or-add calls above, this lookup leaves an absent slot absent.
    EXPECT_EQ(MemberMap_Find(o, 4), nullptr);
}

TEST_F(ObjectBaseTest, ReleaseWithKeepHoldsAnEmptySmallMapAndRecyclesTheValues) {
    ZARaziduRira* small = ZARaziduRira_Alloc(0, VALUE_UNSET, false);
    std::vector<TaggedValue*> released;
    for (int32_t n = 0; n < 3; ++n) {
        released.push_back(ZARaziduRira_GetOrAddMember(small, n));
        Value_MakeString(released.back(), "text");
    }
    // Three members fit the starting capacity, which is within the limit of 8 for keeping a map,
    // so the emptied map stays with the object.
    ZARaziduRira_Release(small, true);
    ASSERT_NE(small->members, nullptr);
    EXPECT_EQ(small->members->count, 0);
    EXPECT_EQ(small->members->capacity, MEMBER_MAP_START_CAPACITY);

    ZARaziduRira* other = Make();
    TaggedValue* reused = ZARaziduRira_GetOrAddMember(other, 9);
    // Which of the three values comes back first is left open. The kind check then shows that
    // nothing of the old string remains.
    EXPECT_NE(std::find(released.begin(), released.end(), reused), released.end());
    EXPECT_EQ(reused->kind, VALUE_UNSET);

    ZARaziduRira* large = ZARaziduRira_Alloc(0, VALUE_UNSET, false);
    // Twenty members need a capacity above 8, so the map is dropped even though the release asks
    // to keep it.
    for (int32_t n = 0; n < 20; ++n) ZARaziduRira_GetOrAddMember(large, n);
    ZARaziduRira_Release(large, true);
    EXPECT_EQ(large->members, nullptr);
}

// A map of many places, its members scattered over all of them: every member value is released and recycled
// exactly once, wherever it sits.
TEST_F(ObjectBaseTest, ReleaseRecyclesEveryValueOfALargeMapOnce) {
    ZARaziduRira* large = ZARaziduRira_Alloc(0, VALUE_UNSET, false);
    std::vector<TaggedValue*> released;
    for (int32_t n = 0; n < 300; ++n) {
        // Steps of 7 spread the slot numbers from 0 to 2093 instead of filling one dense run.
        released.push_back(ZARaziduRira_GetOrAddMember(large, n * 7));
        Value_MakeString(released.back(), "text");
    }
    ASSERT_GT(large->members->capacity, 256);
    ZARaziduRira_Release(large, false);

    ZARaziduRira* other = Make();
    std::vector<TaggedValue*> reused;
    for (int32_t n = 0; n < 300; ++n) {
        reused.push_back(ZARaziduRira_GetOrAddMember(other, n));
        EXPECT_EQ(reused.back()->kind, VALUE_UNSET);
    }
    // Sorting leaves the order of reuse open while still comparing each address: a value that was
    // lost would bring in a foreign address, and one recycled twice would appear twice.
    std::sort(released.begin(), released.end());
    std::sort(reused.begin(), reused.end());
    EXPECT_EQ(reused, released);
}

TEST_F(ObjectBaseTest, CopyMembersCopiesByTheValueRules) {
    ZARaziduRira* source = Make(0, VALUE_UNSET, true);
    Value_MakeString(ZARaziduRira_GetOrAddMember(source, 1), "shared");
    Value_InitReal(ZARaziduRira_GetOrAddMember(source, 2), 4.0);
    ZARaziduRira* copy = Make();
    // This member must vanish: the copy gets a new map rather than a merge, so the count below is
    // 2, not 3.
    Value_InitReal(ZARaziduRira_GetOrAddMember(copy, 7), 1.0);

    ZARaziduRira_CopyMembers(copy, source);
    EXPECT_EQ(copy->members->count, 2);
    EXPECT_EQ(ZARaziduRira_FindMember(copy, 7), nullptr);
    const TaggedValue* text = ZARaziduRira_FindMember(copy, 1);
    ASSERT_NE(text, nullptr);
    EXPECT_NE(text, ZARaziduRira_FindMember(source, 1));
    // The members are separate but share one string, whose count of 2 stands for one reference
    // from each.
    EXPECT_EQ(text->str, ZARaziduRira_FindMember(source, 1)->str);
    EXPECT_EQ(text->str->refCount, 2);
    EXPECT_EQ(ZARaziduRira_FindMember(copy, 2)->real, 4.0);
}

TEST_F(ObjectBaseTest, RegistryGrowsByHalfWhenFullAndReusesFreedSlotsLowestFirst) {
    const ObjectRegistry& registry = ObjectRegistry_Get();
    const int32_t capacity = registry.capacity;
    // Filling starts from whatever the registry already holds, so the number of objects made here
    // varies.
    std::vector<ZARaziduRira*> filled;
    while (registry.count < capacity) filled.push_back(Make());
    EXPECT_EQ(registry.capacity, capacity);

    Make();
    EXPECT_EQ(registry.capacity, capacity * 3 / 2);
    // The fixed figure holds only when growth starts from the initial capacity: 128 * 3 / 2 = 192.
    // Earlier tests may already have enlarged the registry.
    if (capacity == OBJECT_REGISTRY_START_CAPACITY) {
        EXPECT_EQ(registry.capacity, 192);
    }
    // With every old place taken, the new object gets the first added one, whose index equals the
    // old capacity.
    EXPECT_EQ(made.back()->registrySlot, capacity);

    auto bySlot = [](const ZARaziduRira* a, const ZARaziduRira* b) { return a->registrySlot < b->registrySlot; };
    ZARaziduRira* low = *std::min_element(filled.begin(), filled.end(), bySlot);
    ZARaziduRira* high = *std::max_element(filled.begin(), filled.end(), bySlot);
    const int32_t lowSlot = low->registrySlot;
    const int32_t highSlot = high->registrySlot;
    ASSERT_LT(lowSlot, highSlot);
    // The higher slot is freed first, so the search hint has to move down again when the lower one
    // follows.
    ZARaziduRira_Release(high, false);
    ZARaziduRira_Release(low, false);
    EXPECT_EQ(registry.searchHint, lowSlot);
    // Both are already released, so teardown must not see them again.
    std::erase(made, low);
    std::erase(made, high);

    EXPECT_EQ(Make()->registrySlot, lowSlot);
    EXPECT_EQ(Make()->registrySlot, highSlot);
}

TEST_F(ObjectBaseTest, MakeObjectTakesARecycledPlainObject) {
    ZARaziduRira* recycled = Make(3, VALUE_REAL, true);
    ZARaziduRira_Release(recycled, false);
    std::erase(made, recycled);
    TaggedValue value;
    // A stale flags word, so that the 0 expected below has to be written by Value_MakeObject.
    value.flags = 8;
    Value_MakeObject(&value);
    // Hands the new object to the fixture, which releases it at teardown.
    made.push_back(value.obj);
    EXPECT_EQ(value.kind, VALUE_OBJECT);
    EXPECT_EQ(value.flags, 0u);
    EXPECT_EQ(value.obj, recycled);
    EXPECT_EQ(value.obj->objectKind, OBJECT_KIND_PLAIN);
    EXPECT_EQ(value.obj->slotCount, 0);
    EXPECT_STREQ(Value_KindName(&value), "object");
}

TEST_F(ObjectBaseTest, FunctionObjectsAreDeletedOnRelease) {
    const int32_t before = ObjectRegistry_Get().count;
    TaggedValue method;
    // The function object stays out of made because its release deletes it, leaving nothing for
    // teardown to release.
    Value_MakeMethod(&method);
    ASSERT_EQ(method.kind, VALUE_OBJECT);
    EXPECT_EQ(method.obj->objectKind, OBJECT_KIND_FUNCTION);
    EXPECT_EQ(ObjectRegistry_Get().count, before + 1);
    ZARaziduRira_Release(method.obj, false);
    EXPECT_EQ(ObjectRegistry_Get().count, before);
    EXPECT_NE(Make(), method.obj);  // the free list did not receive it
}

TEST_F(ObjectBaseTest, ReleasingAnInstanceLeavesItToItsRoom) {
    InstanceWorld world;
    CInstance* instance = world.Create(world.AddObject());
    // An unchanged slot shows that the instance is still registered; a released plain object would
    // have -1 here.
    const int32_t slot = instance->registrySlot;
    ZARaziduRira_Release(instance, false);
    EXPECT_EQ(instance->registrySlot, slot);
    EXPECT_EQ(instance->objectKind, OBJECT_KIND_INSTANCE);
    EXPECT_NE(Make(), instance);  // the free list did not receive it
}

// Adds empty name tables to the fixture, so that a name counts as unknown until the test itself
// introduces it.
class NamedMemberTest : public ObjectBaseTest {
protected:
    void SetUp() override {
        ObjectBaseTest::SetUp();
        Variable_ResetTables(0, 0);
    }
};

TEST_F(NamedMemberTest, HasMemberOnlyForMembersThatWereSet) {
    ZARaziduRira* o = Make();
    EXPECT_FALSE(ZARaziduRira_HasMember(o, "speed_bonus"));
    EXPECT_EQ(ZARaziduRira_FindMemberByName(o, "speed_bonus"), nullptr);
    // This read makes the name known and creates the member, yet leaves it unset. HasMember
    // therefore stays false while FindMemberByName now finds it.
    TaggedValue* read = ZARaziduRira_MemberByName(o, "speed_bonus");
    EXPECT_EQ(read->kind, VALUE_UNSET);
    EXPECT_FALSE(ZARaziduRira_HasMember(o, "speed_bonus"));
    EXPECT_EQ(ZARaziduRira_FindMemberByName(o, "speed_bonus"), read);
    ZARaziduRira_SetMemberReal(o, "speed_bonus", 3.0, 1);
    EXPECT_TRUE(ZARaziduRira_HasMember(o, "speed_bonus"));
}

TEST_F(NamedMemberTest, SettersStoreTheirKindWithTheAttributes) {
    ZARaziduRira* o = Make();
    ZARaziduRira* target = Make();
    int pointee = 0;
    TaggedValue text;
    Value_MakeString(&text, "copied");
    // One row per setter: set calls it with the attributes 5, kind is the expected kind, and holds
    // checks the payload.
    struct Case {
        const char* name;
        std::function<void(const char*)> set;
        uint32_t kind;
        std::function<bool(const TaggedValue*)> holds;
    };
    // Two rows store a converted payload: the integer -7 becomes the real -7.0, and true is held
    // as 1.0 under the bool kind. The value row shares its string with text, giving a count of 2.
    const Case cases[] = {
        {"s", [&](const char* n) { ZARaziduRira_SetMemberString(o, n, "hello", 5); }, VALUE_STRING,
         [](const TaggedValue* v) { return std::string(Value_GetStringText(v)) == "hello"; }},
        {"v", [&](const char* n) { ZARaziduRira_SetMemberValue(o, n, &text, 5); }, VALUE_STRING,
         [&](const TaggedValue* v) { return v->str == text.str && text.str->refCount == 2; }},
        {"i", [&](const char* n) { ZARaziduRira_SetMemberInt(o, n, -7, 5); }, VALUE_REAL,
         [](const TaggedValue* v) { return v->real == -7.0; }},
        {"r", [&](const char* n) { ZARaziduRira_SetMemberReal(o, n, 0.25, 5); }, VALUE_REAL,
         [](const TaggedValue* v) { return v->real == 0.25; }},
        {"o", [&](const char* n) { ZARaziduRira_SetMemberObject(o, n, target, 5); }, VALUE_OBJECT,
         [&](const TaggedValue* v) { return v->obj == target; }},
        {"p", [&](const char* n) { ZARaziduRira_SetMemberPointer(o, n, &pointee, 5); }, VALUE_PTR,
         [&](const TaggedValue* v) { return v->ptr == &pointee; }},
        {"b", [&](const char* n) { ZARaziduRira_SetMemberBool(o, n, true, 5); }, VALUE_BOOL,
         [](const TaggedValue* v) { return v->real == 1.0; }},
    };
    for (const Case& c : cases) {
        // Gives each setter an owned string to replace and a flags word of 0, so the 5 checked
        // below must come from the setter under test.
        ZARaziduRira_SetMemberString(o, c.name, "old", 0);  // released by the setter
        c.set(c.name);
        const TaggedValue* v = ZARaziduRira_FindMemberByName(o, c.name);
        ASSERT_NE(v, nullptr) << c.name;
        EXPECT_EQ(v->kind, c.kind) << c.name;
        EXPECT_EQ(v->flags, 5u) << c.name;
        EXPECT_TRUE(c.holds(v)) << c.name;
    }
    // Drops only the local reference; the member keeps the string alive until its object is
    // released.
    Value_Release(&text);
}

TEST_F(NamedMemberTest, SettersDoNothingWhenTheObjectCannotAddMembers) {
    ZARaziduRira* o = Make();
    o->objectFlags &= ~OBJECT_FLAG_CAN_ADD_MEMBERS;
    EXPECT_FALSE(ZARaziduRira_CanAddMembers(o));
    ZARaziduRira_SetMemberReal(o, "locked", 1.0, 1);
    ZARaziduRira_SetMemberString(o, "locked", "x", 1);
    // Both setters stop before looking up the name, so no member was created.
    EXPECT_FALSE(ZARaziduRira_HasMember(o, "locked"));
    o->objectFlags |= OBJECT_FLAG_CAN_ADD_MEMBERS;
}

}  // namespace object_base_test
