/*
 * Exercises script maps mostly as a script would: Call runs a built-in by name, and a map travels
 * between calls as its numeric handle. Where a built-in cannot show the detail, the tests take the
 * object from dsMaps, build a CDS_Map of their own or use the C entry points. Together they pin
 * down which keys count as equal, the walking order, what each call answers, and ownership: a
 * nested list or map goes when its owner is cleared or destroyed, but not when its entry is
 * overwritten.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ds/crc32.h"
#include "ds/ds_entry_points.h"
#include "ds/ds_map.h"
#include "ds/testing/ds_calls.h"
#include "ds/testing/ds_fixture.h"

using ds_testing::Arg;
using ds_testing::Call;
using ds_testing::IsUndefined;
using ds_testing::Real;
using ds_testing::ReportedMissing;
using ds_testing::TakeLastReport;
using ds_testing::Text;
using test_values::Int32;

namespace ds_map_test {

class DsMapTest : public ds_testing::DataStructureTest {
protected:
    static int Map() { return static_cast<int>(Real(Call("ds_map_create"))); }

    // The keys as a find_first / find_next walk meets them.
    static std::vector<std::string> Walk(int map) {
        std::vector<std::string> keys;
        auto key = Call("ds_map_find_first", {map});
        while (!IsUndefined(key)) {
            // Keys that are not strings are turned into text, so that walks over mixed keys can be
            // compared as plain string lists.
            keys.push_back(key.v.kind == VALUE_STRING ? Text(key) : test_values::Text(&key.v));
            key = Call("ds_map_find_next", {map, key.v});
            // Stops a walk that would never reach undefined. It cuts off after the 101st key, so
            // only maps of at most 100 entries can be checked with Walk.
            if (keys.size() > 100) break;
        }
        return keys;
    }
};

TEST_F(DsMapTest, KeysAreTheSameWhenTheirHashAndValueAgree) {
    struct Case {
        const char* name;
        TaggedValue first;
        TaggedValue second;
        double size;
    };
    // 0 and -0 compare equal as doubles but differ in the sign bit, so the hashes over their bytes
    // differ and they remain two keys.
    const Case cases[] = {
        {"real 1 and int32 1", test_values::Real(1), Int32(1), 1},
        {"real 1 and bool true", test_values::Real(1), test_values::Bool(true), 1},
        {"0 and -0", test_values::Real(0.0), test_values::Real(-0.0), 2},
        {"\"1\" and 1", test_values::String("1"), test_values::Real(1), 2},
        {"two equal texts", test_values::String("k"), test_values::String("k"), 1},
    };
    for (const Case& c : cases) {
        const int map = Map();
        EXPECT_EQ(Real(Call("ds_map_add", {map, c.first, "a"})), 1.0) << c.name;
        Call("ds_map_add", {map, c.second, "b"});
        EXPECT_EQ(Real(Call("ds_map_size", {map})), c.size) << c.name;
        // Holds for both sizes: an equal second key is refused and "a" stays, while a different
        // one gets an entry of its own.
        EXPECT_EQ(Text(Call("ds_map_find_value", {map, c.first})), "a") << c.name;
        Call("ds_map_destroy", {map});
    }
    // The cases hold bare TaggedValues, so their strings are released by hand, and only after the
    // loop above has finished with them. The table is const, hence the local copies.
    for (const Case& c : cases) {
        TaggedValue first = c.first, second = c.second;
        Value_Release(&first);
        Value_Release(&second);
    }
}

TEST_F(DsMapTest, TheKeyHashIsTheUninvertedCrcOfTheKeyBytes) {
    const TaggedValue one = test_values::Real(1);
    const double d = 1.0;
    // The 8 bytes are the double as it lies in memory. An int32 1 agrees with it below because it
    // is hashed by its value as a real, not by its own four bytes.
    EXPECT_EQ(DsMapKey_Hash(&one), Crc32_Compute(&d, 8));
    const TaggedValue int32One = Int32(1);
    const TaggedValue undefined = test_values::Undefined();
    EXPECT_EQ(DsMapKey_Hash(&one), DsMapKey_Hash(&int32One));
    test_values::Held text(test_values::String("abc"));
    EXPECT_EQ(DsMapKey_Hash(&text.v), Crc32_ComputeString("abc"));
    // Undefined has the fixed hash 0, which puts it in bucket 0 whatever the bucket count.
    EXPECT_EQ(DsMapKey_Hash(&undefined), 0u);
}

TEST_F(DsMapTest, AddReplaceAndSetAnswerWhatTheyDid) {
    const int map = Map();
    EXPECT_EQ(Real(Call("ds_map_add", {map, "k", 1})), 1.0);
    // Add never overwrites: it answers 0 for a present key and the first value stays.
    EXPECT_EQ(Real(Call("ds_map_add", {map, "k", 2})), 0.0);
    EXPECT_EQ(Real(Call("ds_map_find_value", {map, "k"})), 1.0);
    // The 0 means the key was new, not that the call failed: 3 is stored, which is why the next
    // replace finds the key and answers 1.
    EXPECT_EQ(Real(Call("ds_map_replace", {map, "new", 3})), 0.0);
    EXPECT_EQ(Real(Call("ds_map_replace", {map, "new", 4})), 1.0);
    EXPECT_EQ(Real(Call("ds_map_find_value", {map, "new"})), 4.0);

    // set_post answers the value from before the call, or the new one when there was none: 5 on
    // the absent key, then 5 again while 6 is stored. set_pre answers the value being set.
    EXPECT_EQ(Real(Call("ds_map_set_post", {map, "absent", 5})), 5.0);
    EXPECT_EQ(Real(Call("ds_map_set_post", {map, "absent", 6})), 5.0);
    EXPECT_EQ(Real(Call("ds_map_set_pre", {map, "absent", 7})), 7.0);
    EXPECT_EQ(Real(Call("ds_map_exists", {map, "absent"})), 1.0);
    Call("ds_map_delete", {map, "absent"});
    EXPECT_EQ(Real(Call("ds_map_exists", {map, "absent"})), 0.0);

    // A key stored as an int32 takes the form it is set with.
    Call("ds_map_set", {map, Int32(9), "i"});
    Call("ds_map_set", {map, 9, "r"});
    // "k", "new" and one entry for 9: both forms of 9 met in the same entry, and "absent" was
    // deleted above.
    EXPECT_EQ(Walk(map).size(), 3u);
    bool sawReal = false;
    for (auto key = Call("ds_map_find_first", {map}); !IsUndefined(key);
         key = Call("ds_map_find_next", {map, key.v})) {
        // The kind is tested as well as the number, since an int32 9 left in place would be the
        // same key and look right by value alone.
        if (key.v.kind == VALUE_REAL && key.v.real == 9.0) sawReal = true;
    }
    EXPECT_TRUE(sawReal);

    Call("ds_map_destroy", {map});
    // Without a map set_pre still answers the value it was given, whereas add answers 0; both
    // report the missing map.
    EXPECT_EQ(Real(Call("ds_map_set_pre", {map, "x", 8})), 8.0);
    EXPECT_TRUE(ReportedMissing());
    EXPECT_EQ(Real(Call("ds_map_add", {map, "x", 8})), 0.0);
    EXPECT_TRUE(ReportedMissing());
}

TEST_F(DsMapTest, DeleteRemovesOnlyTheKeyItNames) {
    // Two different keys under one hash: deleting the one that is absent leaves the other alone.
    CDS_Map map(1);
    test_values::Held x(test_values::String("x"));
    test_values::Held y(test_values::String("y"));
    const TaggedValue v = test_values::Real(1);
    // Insert takes the hash as a separate argument, so a collision can be forced without searching
    // for two texts that share a CRC.
    map.Insert(DsMapKey_Hash(&x.v), &y.v, &v);  // "y" stored under the hash of "x"
    map.Delete(&x.v);
    EXPECT_EQ(map.Size(), 1);
    // Now both keys sit under the same hash, and the delete has to compare the keys themselves to
    // take out "x" and keep "y".
    map.Add(&x.v, &v);
    map.Delete(&x.v);
    EXPECT_EQ(map.Size(), 1);
    EXPECT_FALSE(map.Exists(&x.v));
}

TEST_F(DsMapTest, IterationGoesByBucketThenInsertionOrder) {
    const int map = Map();
    const char* keys[] = {"alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta"};
    for (const char* k : keys) Call("ds_map_add", {map, k, 0});
    std::vector<std::pair<uint32_t, std::string>> expected;
    // A default map has 256 buckets, so the low eight bits of the hash choose the bucket.
    for (const char* k : keys) expected.push_back({Crc32_ComputeString(k) & 255, k});
    // The comparison looks at the bucket alone and the sort is stable, so two keys that share a
    // bucket keep the order in which they were added.
    std::stable_sort(expected.begin(), expected.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> order;
    for (const auto& e : expected) order.push_back(e.second);
    EXPECT_EQ(Walk(map), order);
    EXPECT_EQ(Text(Call("ds_map_find_last", {map})), order.back());
    EXPECT_EQ(Text(Call("ds_map_find_previous", {map, order[1].c_str()})), order[0]);
    EXPECT_TRUE(IsUndefined(Call("ds_map_find_previous", {map, order[0].c_str()})));
    EXPECT_TRUE(IsUndefined(Call("ds_map_find_next", {map, order.back().c_str()})));
    // A key that is not in the map gives undefined, just as the end of the walk does; a script
    // cannot tell the two apart.
    EXPECT_TRUE(IsUndefined(Call("ds_map_find_next", {map, "missing"})));

    // Deleting the current key ends a walk.
    Call("ds_map_delete", {map, order[2].c_str()});
    // find_next looks up the key it is given and keeps no position between calls. A loop that
    // deletes as it goes must therefore fetch the next key before deleting the current one.
    EXPECT_TRUE(IsUndefined(Call("ds_map_find_next", {map, order[2].c_str()})));

    // With 16 buckets the keys fall into hash & 15.
    const int small = static_cast<int>(Real(Call("ds_map_create", {16})));
    EXPECT_EQ(dsMaps.Find(small)->BucketCount(), 16);
    EXPECT_EQ(dsMaps.Find(Map())->BucketCount(), 256);
    // Buckets are chosen by masking, which needs a power of two: 100 is raised to 128, and 0 takes
    // the default of 256.
    EXPECT_EQ(CDS_Map(100).BucketCount(), 128);
    EXPECT_EQ(CDS_Map(0).BucketCount(), 256);
}

TEST_F(DsMapTest, NestedListsAndMaps) {
    const int map = Map();
    const int list = static_cast<int>(Real(Call("ds_list_create")));
    const int inner = Map();

    // The add forms take only a plain real handle; the replace forms any number.
    EXPECT_EQ(Real(Call("ds_map_add_list", {map, "l", Int32(list)})), 0.0);
    EXPECT_NE(TakeLastReport().find("Invalid list index for value"), std::string::npos);
    // This 0 is the replace answer for a new key, not a refusal; the empty report on the next line
    // tells the two apart.
    EXPECT_EQ(Real(Call("ds_map_replace_list", {map, "l", Int32(list)})), 0.0);
    EXPECT_EQ(TakeLastReport(), "");
    // 99 names no map here, so the entry is refused and "m" stays free for the add that follows.
    EXPECT_EQ(Real(Call("ds_map_add_map", {map, "m", 99})), 0.0);
    EXPECT_NE(TakeLastReport().find("Invalid map index for value"), std::string::npos);
    EXPECT_EQ(Real(Call("ds_map_add_map", {map, "m", inner})), 1.0);

    // The value comes back as a plain real.
    auto found = Call("ds_map_find_value", {map, "m"});
    EXPECT_EQ(found.v.kind, VALUE_REAL);
    EXPECT_EQ(found.v.real, inner);

    // A map never owns itself.
    EXPECT_EQ(Real(Call("ds_map_add_map", {map, "self", map})), 0.0);
    EXPECT_NE(TakeLastReport().find("Unable to use same map for add"), std::string::npos);
    EXPECT_EQ(Real(Call("ds_map_replace_map", {map, "self", map})), 0.0);
    EXPECT_NE(TakeLastReport().find("Unable to use same map for replace"), std::string::npos);

    // set_post hands back the stored value with its mark.
    auto old = Call("ds_map_set_post", {map, "m", 0});
    EXPECT_EQ(old.v.kind, DS_MARK_MAP);
    EXPECT_EQ(Real(Call("ds_exists", {inner, 1})), 1.0);  // overwriting does not destroy

    Call("ds_map_destroy", {map});
    // The second argument of ds_exists picks the kind, 1 for a map and 2 for a list. The list went
    // with its owner, but inner lost its marked entry to the plain 0 above and so outlives the
    // map.
    EXPECT_EQ(Real(Call("ds_exists", {list, 2})), 0.0);
    EXPECT_EQ(Real(Call("ds_exists", {inner, 1})), 1.0);
}

TEST_F(DsMapTest, TwoMapsOwningEachOtherClearWithoutEnd) {
    const int a = Map();
    const int b = Map();
    Call("ds_map_add_map", {a, "b", b});
    Call("ds_map_add_map", {b, "a", a});
    // Clearing a destroys b, and b's entry leads back to a, which is still being cleared. The walk
    // has to stop there: a survives, empty, and b is gone.
    Call("ds_map_clear", {a});
    EXPECT_EQ(Real(Call("ds_exists", {b, 1})), 0.0);
    EXPECT_EQ(Real(Call("ds_exists", {a, 1})), 1.0);
    EXPECT_EQ(Real(Call("ds_map_size", {a})), 0.0);

    const int c = Map();
    const int d = Map();
    Call("ds_map_add_map", {c, "d", d});
    Call("ds_map_add_map", {d, "c", c});
    // The same ring entered by destroy: ending d ends c, whose entry names d again, and d must not
    // be ended a second time.
    Call("ds_map_destroy", {d});
    EXPECT_EQ(Real(Call("ds_exists", {c, 1})), 0.0);
    EXPECT_EQ(Real(Call("ds_exists", {d, 1})), 0.0);
}

TEST_F(DsMapTest, CopiesAreIndependentAndNeverOwn) {
    const int source = Map();
    const int nested = Map();
    Call("ds_map_add", {source, "text", "value"});
    Call("ds_map_add_map", {source, "nested", nested});
    const int copy = static_cast<int>(Real(Call("ds_map_create", {16})));
    Call("ds_map_add", {copy, "old", 1});
    Call("ds_map_copy", {copy, source});
    // The copy replaces what was there: "old" is gone and the two entries of the source remain,
    // although the bucket counts differ (16 and 256).
    EXPECT_EQ(Real(Call("ds_map_size", {copy})), 2.0);
    EXPECT_EQ(Text(Call("ds_map_find_value", {copy, "text"})), "value");

    // The copied "nested" entry carries only the handle number, so clearing the copy leaves the
    // nested map to its one owner, the source.
    Call("ds_map_clear", {copy});
    EXPECT_EQ(Real(Call("ds_exists", {nested, 1})), 1.0);
    // Copying a map onto itself must not empty it first, or its own entries would be lost before
    // they were read.
    Call("ds_map_copy", {source, source});
    EXPECT_EQ(Real(Call("ds_map_size", {source})), 2.0);
    EXPECT_EQ(Text(Call("ds_map_find_value", {source, "text"})), "value");
}

TEST_F(DsMapTest, EntriesForOtherSubsystems) {
    // After the count come triples of key, real and text. A non-null text wins over the real, so
    // "url" becomes a string, and of two equal keys the first stays: "status" is 200, not 404.
    const int32_t map = DsMap_CreateFromKeyValues(3, "status", 200.0, static_cast<const char*>(nullptr), "url",
                                                  0.0, "http://x", "status", 404.0,
                                                  static_cast<const char*>(nullptr));
    EXPECT_EQ(Real(Call("ds_map_find_value", {map, "status"})), 200.0);
    EXPECT_EQ(Text(Call("ds_map_find_value", {map, "url"})), "http://x");
    // A count of 0 still makes an empty map. It takes the next handle, so this line has to come
    // before another map is made.
    EXPECT_EQ(DsMap_CreateFromKeyValues(0), map + 1);

    EXPECT_TRUE(DsMap_AddStringLocked(map, "s", "t"));
    EXPECT_FALSE(DsMap_AddStringLocked(map, "s", "u"));
    EXPECT_TRUE(DsMap_AddRealLocked(map, "r", 2.5));
    EXPECT_FALSE(DsMap_AddRealLocked(map + 7, "r", 2.5));  // a missing map is refused, not touched
    EXPECT_FALSE(DsMap_AddRealLocked(-1, "r", 2.5));
    // Answers true although "r" is already present, unlike DsMap_AddRealLocked above; the null key
    // is refused.
    EXPECT_TRUE(DsMap_AddRealVa(map, "r", 3.0));
    EXPECT_FALSE(DsMap_AddRealVa(map, nullptr, 3.0));

    const int32_t c = static_cast<int32_t>(DsMap_CreateC());
    const int32_t list = DsList_CreateC();
    DsMap_AddRealC(c, "real", 1.5);
    DsMap_AddIntC(c, "int", 7);
    DsMap_AddInt64C(c, "int64", 1LL << 40);
    DsMap_AddStringC(c, "text", "t");
    DsMap_AddListC(c, "list", list);
    EXPECT_EQ(Real(Call("ds_map_size", {c})), 5.0);
    // Read from the i64 field because a double holds 2^40 exactly, so a comparison as reals would
    // not notice a value that had been turned into a real.
    EXPECT_EQ(Call("ds_map_find_value", {c, "int64"}).v.i64, 1LL << 40);
    // The entry made by DsMap_AddListC owns its list, so the clear ends the list while the map
    // itself lives on until DsMap_DestroyC.
    DsMap_ClearC(c);
    EXPECT_EQ(Real(Call("ds_exists", {list, 2})), 0.0);
    DsMap_DestroyC(c);
    EXPECT_EQ(DsMap_FromIndex(c), nullptr);

    TaggedValue key = test_values::Real(1);
    TaggedValue value = test_values::Real(2);
    EXPECT_TRUE(DsMap_AddFast(map, key, value));
    // The key is present, so nothing is stored and the value stays 2, as the lookup below
    // confirms.
    EXPECT_FALSE(DsMap_AddFast(map, key, key));
    EXPECT_EQ(Real(Call("ds_map_find_value", {map, 1})), 2.0);
    EXPECT_FALSE(DsMap_AddFast(c, key, value));
    EXPECT_EQ(errors.Last(), "Data structure with index " + std::to_string(c) + ", does not exist");
}

// A cleared map keeps some of its node blocks for the entries that follow: refilled, a map past that many and a
// small one answer exactly as new maps given the same entries, and what a clear releases is still released.
TEST_F(DsMapTest, ClearedMapsRefillAsNewOnes) {
    // With 3 the refill is far larger than what was cleared, with 5000 it is smaller.
    for (const int first : {3, 5000}) {
        const int reused = Map();
        const int nested = Map();
        for (int k = 0; k < first; ++k) Call("ds_map_add", {reused, k, "old"});
        Call("ds_map_add_map", {reused, "nested", nested});
        Call("ds_map_clear", {reused});
        EXPECT_EQ(Real(Call("ds_exists", {nested, 1})), 0.0) << first;
        EXPECT_EQ(Real(Call("ds_map_size", {reused})), 0.0) << first;

        const int fresh = Map();
        for (const int map : {reused, fresh}) {
            // 3001 is prime, so the 3000 keys are all different but arrive out of order: 0, 7, 14
            // and so on, until k = 429 gives 3003 % 3001 = 2.
            for (int k = 0; k < 3000; ++k) Call("ds_map_add", {map, k * 7 % 3001, k});
            Call("ds_map_add", {map, "text", "value"});
        }
        const CDS_Map* a = dsMaps.Find(reused);
        const CDS_Map* b = dsMaps.Find(fresh);
        // The loop below stops when either map runs out, so without this check a missing tail
        // would go unnoticed.
        ASSERT_EQ(a->Size(), b->Size()) << first;
        for (const CHashNode *x = a->First(), *y = b->First(); x != nullptr && y != nullptr;
             x = a->Next(x), y = b->Next(y)) {
            ASSERT_EQ(test_values::Text(&x->entry->key), test_values::Text(&y->entry->key)) << first;
            ASSERT_EQ(test_values::Text(&x->entry->value), test_values::Text(&y->entry->value)) << first;
        }
        Call("ds_map_destroy", {reused});
        Call("ds_map_destroy", {fresh});
    }
}

// The real pairs set at once: the first ones as ds_map_set sets them (a present key takes its new value in its
// place), the rest appended as new keys; the map then reads as the same ds_map_set calls leave one.
TEST_F(DsMapTest, RealPairsSetAtOnce) {
    const double keys[] = {4, 1, 2, 300, 5};
    const double values[] = {40, 10, 20, 3000, 50};
    const int atOnce = Map();
    const int byCalls = Map();
    for (const int map : {atOnce, byCalls}) {
        Call("ds_map_set", {map, 4, "start"});
        Call("ds_map_set", {map, "other", 0});
    }
    // The last argument is how many leading pairs may meet a present key. Here that is the 4,
    // whose "start" becomes 40 in place; 1, 2, 300 and 5 must be new to the map, because they are
    // appended.
    DsMap_SetRealsFast(atOnce, 5, keys, values, 1);
    for (int k = 0; k < 5; ++k) Call("ds_map_set", {byCalls, keys[k], values[k]});
    EXPECT_EQ(Walk(atOnce), Walk(byCalls));
    for (const double key : keys) {
        EXPECT_EQ(Real(Call("ds_map_find_value", {atOnce, key})), Real(Call("ds_map_find_value", {byCalls, key})));
    }
    // The 4 and "other" from before, plus the four appended keys.
    EXPECT_EQ(Real(Call("ds_map_size", {atOnce})), 6.0);

    Call("ds_map_destroy", {byCalls});
    DsMap_SetRealsFast(byCalls, 5, keys, values, 1);
    EXPECT_TRUE(ReportedMissing());
}

}  // namespace ds_map_test
