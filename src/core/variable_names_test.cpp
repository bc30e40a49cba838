/*
 * Tests name hashing, the name map, the table of built-in variables and the variable name tables.
 * The map tests each get a fresh map from a fixture, while the others work on tables and switches
 * shared by the whole process. Those tests therefore reset the tables first or measure ids from a
 * starting value, and put changed switches back before they end.
 */
#include "core/variable_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/builtin_variables.h"
#include "core/game_data_flags.h"
#include "core/name_map.h"
#include "core/object_base.h"
#include "core/runner_utility.h"
#include "core/tagged_value.h"

namespace variable_names_test {

// Two names whose hashes agree in their low 31 bits (found by search).
constexpr char kCollidingA[] = "v26295";
constexpr char kCollidingB[] = "v101645";

// Gives a table entry a getter; the tests compare ids and flags and do not depend on the value 1.
bool Getter(CInstance*, int32_t, TaggedValue* out) {
    Value_InitReal(out, 1);
    return true;
}
// Its presence makes an entry settable; an entry added with a null setter is not.
bool Setter(CInstance*, int32_t, const TaggedValue*) { return true; }

// A new map of 128 places for each test; the capacity is set before BuiltinVariableMap_Init, as
// the growth threshold depends on it.
class NameMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_map.capacity = 128;
        BuiltinVariableMap_Init(&m_map);
    }
    void TearDown() override { BuiltinVariableMap_Free(&m_map); }
    BuiltinVariableMap m_map{};
};

TEST(HashTest, MurmurOfNames) {
    EXPECT_EQ(Hash_String(""), 0u);
    EXPECT_EQ(Hash_String("abc"), 0xB3DD93FAu);
    EXPECT_EQ(Hash_String("hello"), 0x248BFA47u);
    // Checks the pair itself: if the hash changed, the collision tests below would no longer
    // collide.
    EXPECT_EQ(Hash_String(kCollidingA) & 0x7FFFFFFF, Hash_String(kCollidingB) & 0x7FFFFFFF);
}

TEST_F(NameMapTest, GrowsAtSixtyPercentAndKeepsEveryName) {
    // Sixty percent of 128 is 76.8, cut to 76.
    EXPECT_EQ(m_map.threshold, 76);
    std::vector<std::string> names;
    // All names are made before the first insertion, since the map keeps the key pointers and a
    // growing vector could move the characters of short strings.
    for (int i = 0; i < 200; ++i) names.push_back("name_" + std::to_string(i));
    for (int i = 0; i < 200; ++i) {
        BuiltinVariableMap_Insert(&m_map, names[i].c_str(), i);
        // The 78th insertion grows the map.
        if (i == 76) {
            EXPECT_EQ(m_map.capacity, 128);
        }
        if (i == 77) {
            EXPECT_EQ(m_map.capacity, 256);
        }
    }
    // The second growth follows the same rule: 60 percent of 256 is 153, so the 155th insertion
    // doubles the map to 512, whose limit of 307 is not reached by 200 names.
    EXPECT_EQ(m_map.capacity, 512);
    EXPECT_EQ(m_map.count, 200);
    // Each name must still lead to its own value after both growths.
    for (int i = 0; i < 200; ++i) {
        int32_t p = MemberNameMap_Find(&m_map, names[i].c_str());
        ASSERT_GE(p, 0);
        EXPECT_EQ(m_map.entries[p].value, i);
    }
    // The same key pointer again takes the new value without a second entry.
    BuiltinVariableMap_Insert(&m_map, names[5].c_str(), 500);
    EXPECT_EQ(m_map.count, 200);
    EXPECT_EQ(m_map.entries[MemberNameMap_Find(&m_map, names[5].c_str())].value, 500);
    // With 200 entries the valid indices are 0 to 199; the ones just outside answer null.
    EXPECT_EQ(MemberNameMap_EntryAt(&m_map, 200), nullptr);
    EXPECT_EQ(MemberNameMap_EntryAt(&m_map, -1), nullptr);
    EXPECT_NE(MemberNameMap_EntryAt(&m_map, 199), nullptr);
}

TEST_F(NameMapTest, MemberFindComparesTextsBuiltinFindOnlyHashes) {
    BuiltinVariableMap_Insert(&m_map, kCollidingA, 7);
    EXPECT_EQ(MemberNameMap_Find(&m_map, kCollidingB), -1);
    // kCollidingB was not inserted, yet the lookup by hash answers the entry of kCollidingA with
    // its value 7.
    int32_t p = BuiltinVariableMap_Find(&m_map, kCollidingB);
    ASSERT_GE(p, 0);
    EXPECT_EQ(m_map.entries[p].value, 7);
    EXPECT_EQ(BuiltinVariableMap_Find(&m_map, "absent"), -1);
}

TEST_F(NameMapTest, NameWhoseHashIsZeroIsFound) {
    // The empty name hashes to 0, the mark of an empty entry.
    BuiltinVariableMap_Insert(&m_map, "", 3);
    int32_t p = MemberNameMap_Find(&m_map, "");
    ASSERT_GE(p, 0);
    EXPECT_EQ(m_map.entries[p].value, 3);
    // The entry stores another value than the 0 that Hash_String gives, or it would count as
    // empty.
    EXPECT_NE(m_map.entries[p].hash, 0);
}

TEST(BuiltinVariableTableTest, IdsNamesAndLimit) {
    BuiltinVariables_Init();
    // Ids are measured from the count that BuiltinVariables_Init leaves, so the test does not
    // depend on how many variables it registers.
    int32_t base = BuiltinVariable_Count();
    BuiltinVariable_Add("x", Getter, Setter);
    BuiltinVariable_Add("fps", Getter, nullptr);
    EXPECT_EQ(BuiltinVariable_Find("x"), base);
    EXPECT_EQ(BuiltinVariable_Find("fps"), base + 1);
    // Names are case-sensitive.
    EXPECT_EQ(BuiltinVariable_Find("X"), -1);
    EXPECT_TRUE(BuiltinVariable_Get(base).settable);
    EXPECT_FALSE(BuiltinVariable_Get(base + 1).settable);
    EXPECT_STREQ(BuiltinVariable_NameOf(base + 1), "fps");
    EXPECT_STREQ(BuiltinVariable_NameOf(-1), "<unknown built-in variable>");
    EXPECT_STREQ(BuiltinVariable_NameOf(BuiltinVariable_Count()), "<unknown built-in variable>");

    // Only hashes are compared: an unregistered name with the hash of a registered one finds it.
    BuiltinVariable_Add(kCollidingA, Getter, nullptr);
    EXPECT_EQ(BuiltinVariable_Find(kCollidingB), BuiltinVariable_Find(kCollidingA));

    std::vector<std::string> names;
    // The bound is inclusive, so this makes one name more than there are places left: with 10
    // left, 11 names.
    for (int i = BuiltinVariable_Count(); i <= kMaxBuiltinVariables; ++i) {
        names.push_back("var_" + std::to_string(i));
    }
    for (const std::string& name : names) BuiltinVariable_Add(name.c_str(), Getter, nullptr);
    EXPECT_EQ(BuiltinVariable_Count(), kMaxBuiltinVariables);
    // The surplus name was refused, and the one before it took the last id.
    EXPECT_EQ(BuiltinVariable_Find(names.back().c_str()), -1);
    EXPECT_EQ(BuiltinVariable_Find(names[names.size() - 2].c_str()), kMaxBuiltinVariables - 1);

    BuiltinVariables_Free();
    EXPECT_EQ(BuiltinVariable_Count(), 0);
    // The table is set up again because later tests share it.
    BuiltinVariables_Init();
}

// No exact id is expected, because the registry is shared and may already hold other names. A new
// name goes to the end, hence id + 1.
TEST(VariableNamesTest, RegistryIdsAreStable) {
    int32_t id = Variable_IdFromName("test_registry_name");
    EXPECT_GE(id, kVariableIdBase);
    EXPECT_EQ(Variable_IdFromName("test_registry_name"), id);
    EXPECT_EQ(Variable_IdFromName("test_registry_other"), id + 1);
    // In the old layout names come from the registry whatever the hint; the switch is global and
    // must be turned off again for later tests.
    Variable_OldCodeLayout = true;
    EXPECT_STREQ(Variable_NameOf("", kVariableHintInstance, id), "test_registry_name");
    EXPECT_STREQ(Variable_NameOf("", kVariableHintInstance, id + 100), "<unknown variable>");
    Variable_OldCodeLayout = false;
}

TEST(VariableNamesTest, SlotsByHintAndReset) {
    BuiltinVariables_Init();
    BuiltinVariable_Add("room", Getter, nullptr);
    int32_t room = BuiltinVariable_Find("room");
    Variable_ResetTables(4, 3);

    EXPECT_EQ(Variable_IdLookup("score", kVariableHintGlobal, 2), kVariableIdBase + 2);
    EXPECT_EQ(Variable_IdLookup("speed", kVariableHintInstance, 1), kVariableIdBase + 1);
    EXPECT_EQ(Variable_IdLookup("spare", kVariableHintInstance, 9), kVariableIdBase + 9);  // past the list: map only
    // This hint only adds the base to the position; the search for the same name further down
    // finds nothing.
    EXPECT_EQ(Variable_IdLookup("ignored", -7, 5), kVariableIdBase + 5);
    // A position past the global list (a damaged record) is not stored.
    EXPECT_EQ(Variable_IdLookup("far", kVariableHintGlobal, 40), kVariableIdBase + 40);

    // When finding, the position argument is not used.
    EXPECT_EQ(Variable_IdLookup("score", kVariableHintFind, 0), kVariableIdBase + 2);
    EXPECT_EQ(Variable_IdLookup("speed", kVariableHintFind, 0), kVariableIdBase + 1);
    EXPECT_EQ(Variable_IdLookup("room", kVariableHintFind, 0), room);
    EXPECT_EQ(Variable_IdLookup("nothing", kVariableHintFind, 0), -1);
    EXPECT_EQ(Variable_IdLookup("ignored", kVariableHintFind, 0), -1);

    EXPECT_EQ(Variable_ResolveName("speed", 1), kVariableIdBase + 1);
    // Kind 0 looks past member names, so this one is unknown to it.
    EXPECT_EQ(Variable_ResolveName("speed", 0), -1);
    EXPECT_EQ(Variable_ResolveName("score", 3), kVariableIdBase + 2);
    EXPECT_EQ(Variable_ResolveName("room", 0), room);

    EXPECT_STREQ(Variable_NameOf("", kVariableHintGlobal, kVariableIdBase + 2), "score");
    EXPECT_EQ(Variable_NameOf("", kVariableHintGlobal, kVariableIdBase + 1), nullptr);  // an empty place
    // Place 3 exists, but the highest filled place is 2, so the used count is 3 and the slot is
    // out of range.
    EXPECT_STREQ(Variable_NameOf("", kVariableHintGlobal, kVariableIdBase + 3), "<unknown variable>");
    EXPECT_STREQ(Variable_NameOf("", kVariableHintInstance, kVariableIdBase + 1), "speed");
    // Found through the map, as the instance list has only places 0 to 2.
    EXPECT_STREQ(Variable_NameOf("", kVariableHintInstance, kVariableIdBase + 9), "spare");
    EXPECT_STREQ(Variable_NameOf("", kVariableIdBase + 7, kVariableIdBase + 1), "speed");  // an instance as hint
    EXPECT_STREQ(Variable_NameOf("", -3, kVariableIdBase + 1), "<unknown variable>");
    // An id below the base is a built-in variable, and the hint does not matter.
    EXPECT_STREQ(Variable_NameOf("", kVariableHintInstance, room), "room");

    Variable_ResetTables(4, 3);
    EXPECT_EQ(Variable_MemberNameFind("speed"), -1);
    EXPECT_EQ(Variable_GlobalNameFind("score"), -1);
}

// Assumes the collector is off at the start, so that the global object uses its own name list and
// other objects use the member names.
TEST(VariableNamesTest, FindIdAddsToTheListOfItsObject) {
    Variable_ResetTables(2, 2);
    ZARaziduRira* savedGlobal = GlobalObject;
    ZARaziduRira* global = ZARaziduRira_Alloc(2, VALUE_UNSET, true);
    ZARaziduRira* plain = ZARaziduRira_Alloc(0, VALUE_UNSET, false);
    GlobalObject = global;

    Variable_IdLookup("first", kVariableHintGlobal, 0);
    EXPECT_EQ(Variable_FindIdNoAdd(global, "later"), -1);
    EXPECT_EQ(Variable_FindId(global, "later"), 1);  // the first free place of the global list
    EXPECT_EQ(Variable_FindId(global, "later"), 1);
    // Slots of the two lists are independent: slot 0 is "first" among the globals and "member"
    // here.
    EXPECT_EQ(Variable_FindId(plain, "member"), 0);
    EXPECT_EQ(Variable_FindIdNoAdd(plain, "member"), 0);
    EXPECT_EQ(Variable_MemberNameFind("member"), 0);
    // The name was added for the global object alone, so a plain object does not know it.
    EXPECT_EQ(Variable_FindIdNoAdd(plain, "later"), -1);

    // With the collector on, the global object's names are member names too.
    RunnerHeader_GCEnabled = true;
    EXPECT_EQ(Variable_FindIdNoAdd(global, "member"), 0);
    RunnerHeader_GCEnabled = false;

    // The old global object is put back before the release, so that GlobalObject does not point at
    // a released object.
    GlobalObject = savedGlobal;
    ZARaziduRira_Release(global, false);
    ZARaziduRira_Release(plain, false);
}

}  // namespace variable_names_test
