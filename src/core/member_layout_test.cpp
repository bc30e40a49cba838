/*
 * Files objects from the layout of one model object, releases them again, and follows the
 * addresses of their maps and member values to see what is reused. The fixture builds the model
 * and lists its used entries in places, which the filing and release calls take together with the
 * model's map. A release either refuses and leaves the object alone, deletes the map and gives its
 * values back, or parks the map with its values in spare. A parked map leaves spare through the
 * next filing or through MemberLayout_DeleteSpare.
 */
#include "core/member_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/shared_string.h"

namespace member_layout_test {

constexpr int32_t kModelMembers = 45;

// A model object with kModelMembers members (their keys collide and displace one another) and its used places.
class MemberLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        // ExpectReusedEachOnce needs the values waiting for reuse to be just those its test
        // released, so leftovers of earlier tests are dropped first.
        ZARaziduRira_DeleteFreeList();
        model = Make();
        // Keys run 3, 10, 17 up to 311, and each member holds its own index, so a test can tell
        // from the number whether a value sits under the right key.
        for (int32_t i = 0; i < kModelMembers; ++i) Value_InitReal(ZARaziduRira_GetOrAddMember(model, 3 + 7 * i), i);
        // A hash of 0 marks an empty entry. Walking the entries upwards lists the places in
        // ascending order, which the release requires.
        for (int32_t i = 0; i < model->members->capacity; ++i) {
            if (model->members->entries[i].hash != 0) places.push_back(i);
        }
    }
    void TearDown() override {
        for (ZARaziduRira* o : made) ZARaziduRira_Release(o, false);
        ZARaziduRira_DeleteFreeList();
    }

    ZARaziduRira* Make() {
        ZARaziduRira* o = ZARaziduRira_Alloc(0, VALUE_UNSET, false);
        // TearDown releases what is listed here, so tests must not release these objects
        // themselves, only their members.
        made.push_back(o);
        return o;
    }
    ZARaziduRira* FiledLikeModel() {
        ZARaziduRira* o = Make();
        ZARaziduRira_FileMembersLike(o, model->members, places, nullptr);
        return o;
    }
    // The next kModelMembers member values made are exactly the released ones.
    void ExpectReusedEachOnce(std::vector<TaggedValue*> released) {
        ZARaziduRira* next = Make();
        std::vector<TaggedValue*> reused;
        for (int32_t n = 0; n < kModelMembers; ++n) reused.push_back(ZARaziduRira_GetOrAddMember(next, n));
        // The order in which values are reused doesn't matter, so both lists are sorted before
        // they are compared. A value given back twice would show up as a duplicate, and one that
        // was lost would be replaced by a different address.
        std::sort(released.begin(), released.end());
        std::sort(reused.begin(), reused.end());
        EXPECT_EQ(reused, released);
    }
    // The values come in the order of places, so the lists of two objects can be compared position
    // by position.
    std::vector<TaggedValue*> ValuesAtPlaces(const ZARaziduRira* o) const {
        std::vector<TaggedValue*> values;
        for (const int32_t place : places) values.push_back(o->members->entries[place].value);
        return values;
    }

    ZARaziduRira* model = nullptr;
    // Taken once in SetUp, so it describes the model only as long as no test adds members to it.
    std::vector<int32_t> places;
    std::vector<ZARaziduRira*> made;
};

TEST_F(MemberLayoutTest, AMapKeepingTheLayoutIsReleasedWholeByItsPlaces) {
    ZARaziduRira* filed = FiledLikeModel();
    // The addresses have to be read before the release, which takes the map away from the object.
    std::vector<TaggedValue*> released = ValuesAtPlaces(filed);
    ASSERT_EQ(static_cast<int32_t>(released.size()), kModelMembers);

    ASSERT_TRUE(ZARaziduRira_ReleaseMembersLaidOutAs(filed, model->members, places, nullptr));
    EXPECT_EQ(filed->members, nullptr);
    for (int32_t i = 0; i < kModelMembers; ++i) {
        EXPECT_EQ(ZARaziduRira_FindMember(model, 3 + 7 * i)->real, i) << "the model's values are its own";
    }
    // Every member value went back to be reused, each once.
    ExpectReusedEachOnce(released);
}

TEST_F(MemberLayoutTest, AMapThatLeftTheLayoutIsLeftAlone) {
    struct Case {
        std::string name;
        std::function<ZARaziduRira*()> make;
    };
    const Case cases[] = {
        {"no map", [&] { return Make(); }},
        {"one member added", [&] {
             // The capacity is still the model's, but one used entry lies outside places;
             // releasing by places alone would miss that member.
             ZARaziduRira* o = FiledLikeModel();
             ZARaziduRira_GetOrAddMember(o, 1000);
             return o;
         }},
        {"grown to a larger map", [&] {
             ZARaziduRira* o = FiledLikeModel();
             // Adds members until the capacity changes, so the case doesn't depend on how full a
             // map gets before it grows.
             for (int32_t n = 0; o->members->capacity == model->members->capacity; ++n) {
                 ZARaziduRira_GetOrAddMember(o, 5000 + n);
             }
             return o;
         }},
        {"as many members in other places", [&] {
             ZARaziduRira* o = Make();
             // Creating the map at the model's capacity makes capacity and count agree with the
             // layout, so only the places can tell the two apart.
             o->members = MemberMap_Create(model->members->capacity);
             for (int32_t i = 0; i < kModelMembers; ++i) ZARaziduRira_GetOrAddMember(o, 9000 + 11 * i);
             EXPECT_EQ(o->members->capacity, model->members->capacity);
             // Guards the case itself: if these keys happened to fill the same places, the release
             // would rightly succeed and the case would test nothing.
             EXPECT_FALSE(std::all_of(places.begin(), places.end(),
                                      [&](int32_t place) { return o->members->entries[place].hash != 0; }));
             return o;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZARaziduRira* o = c.make();
        MemberMap* before = o->members;
        const int32_t count = before != nullptr ? before->count : 0;
        MemberMap* spare = nullptr;
        // An empty spare is offered so that a refusal is also seen not to park the map there.
        EXPECT_FALSE(ZARaziduRira_ReleaseMembersLaidOutAs(o, model->members, places, &spare));
        EXPECT_EQ(spare, nullptr);
        EXPECT_EQ(o->members, before);
        if (before != nullptr) {
            EXPECT_EQ(o->members->count, count);
        }
    }
}

TEST_F(MemberLayoutTest, AReleasedMapIsKeptAsTheSpareAndFilesTheNextObject) {
    MemberMap* spare = nullptr;
    ZARaziduRira* first = FiledLikeModel();
    // The layout's values own nothing, but a member can be given a string after filing. The
    // release must let that string go even though the value stays in the kept map.
    Value_MakeString(first->members->entries[places[0]].value, "owned by the first");
    const std::vector<TaggedValue*> firstValues = ValuesAtPlaces(first);
    MemberMap* firstMap = first->members;

    ASSERT_TRUE(ZARaziduRira_ReleaseMembersLaidOutAs(first, model->members, places, &spare));
    EXPECT_EQ(first->members, nullptr);
    ASSERT_EQ(spare, firstMap);
    for (TaggedValue* v : firstValues) EXPECT_EQ(v->kind, VALUE_UNDEFINED) << "released, the string let go";

    // A second release while the spare is held deletes its map as without a spare.
    ZARaziduRira* other = FiledLikeModel();
    // The spare holds one map at a time: the release still succeeds, but the map already kept must
    // not be replaced.
    ASSERT_TRUE(ZARaziduRira_ReleaseMembersLaidOutAs(other, model->members, places, &spare));
    EXPECT_EQ(spare, firstMap);

    ZARaziduRira* next = Make();
    ZARaziduRira_FileMembersLike(next, model->members, places, &spare);
    EXPECT_EQ(spare, nullptr);
    ASSERT_EQ(next->members, firstMap);
    // The same addresses in the same places show that the value cells were reused along with the
    // map. The loop below then checks that they were filled again from the layout, including the
    // one that had held the string.
    EXPECT_EQ(ValuesAtPlaces(next), firstValues);
    EXPECT_EQ(next->members->count, kModelMembers);
    for (int32_t i = 0; i < kModelMembers; ++i) {
        TaggedValue* member = ZARaziduRira_FindMember(next, 3 + 7 * i);
        ASSERT_NE(member, nullptr) << i;
        EXPECT_EQ(member->kind, VALUE_REAL) << i;
        EXPECT_EQ(member->real, i) << i;
        EXPECT_NE(member, ZARaziduRira_FindMember(model, 3 + 7 * i)) << "each object has its own values";
    }
}

TEST_F(MemberLayoutTest, AMapWhoseKeysLeftTheLayoutIsNotKept) {
    // Same capacity, count and used places, but one member under another key: filing the next object from it
    // would give that object the wrong member.
    ZARaziduRira* filed = FiledLikeModel();
    // Only the key changes and the hash stays, so the entry still counts as used and the release
    // succeeds. The keys decide merely whether the map may be kept.
    filed->members->entries[places[0]].key += 1;
    MemberMap* spare = nullptr;
    ASSERT_TRUE(ZARaziduRira_ReleaseMembersLaidOutAs(filed, model->members, places, &spare));
    EXPECT_EQ(spare, nullptr);
    EXPECT_EQ(filed->members, nullptr);
}

TEST_F(MemberLayoutTest, DeletingTheSpareGivesItsValuesBackToBeReused) {
    MemberMap* spare = nullptr;
    ZARaziduRira* filed = FiledLikeModel();
    std::vector<TaggedValue*> released = ValuesAtPlaces(filed);
    ASSERT_TRUE(ZARaziduRira_ReleaseMembersLaidOutAs(filed, model->members, places, &spare));
    // While the map is parked its values stay with it; this call is what makes them available to
    // other objects.
    MemberLayout_DeleteSpare(&spare, places);
    EXPECT_EQ(spare, nullptr);
    MemberLayout_DeleteSpare(&spare, places);  // nothing held: nothing done

    // Checked after the second call as well, so values handed back twice would be noticed here.
    ExpectReusedEachOnce(released);
}

}  // namespace member_layout_test
