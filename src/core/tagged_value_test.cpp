/*
 * Checks the ownership rules of TaggedValue: what copying, assigning and releasing do to the thing
 * a value refers to. Most tests build a value, copy or assign it, and then read the reference
 * count or a destruction counter to see who still holds what. Targets of Value_Copy may be raw
 * storage, whereas targets of Value_Assign must be initialised first because their old content is
 * released. Each test releases the references it still holds at its end.
 */
#include "core/tagged_value.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "core/shared_string.h"
#include "core/value_array.h"

namespace tagged_value_test {

TEST(TaggedValue, IsSixteenBytesAndZeroReadsAsRealZero) {
    static_assert(sizeof(TaggedValue) == 16);
    TaggedValue v;
    // Works because VALUE_REAL is 0 and the double 0.0 has all bits clear, so zero-filled storage
    // is already a valid number.
    std::memset(&v, 0, sizeof v);
    EXPECT_EQ(v.kind, VALUE_REAL);
    EXPECT_EQ(v.real, 0.0);
}

TEST(TaggedValue, NeedsReleaseOnlyForKindsOneToFour) {
    for (uint32_t kind : {0u, 5u, 6u, 7u, 10u, 13u, 14u, 0xFFFFFFu}) {
        TaggedValue v{};
        v.kind = kind;
        EXPECT_FALSE(Value_NeedsRelease(&v)) << kind;
    }
    // Kind 4 passes the bit test, since (4 - 1) AND 0xFFFFFC is 0, although the release itself
    // finds nothing to do for a vec3. Kind 5 leaves 4 and fails it.
    for (uint32_t kind : {1u, 2u, 3u, 4u}) {
        TaggedValue v{};
        v.kind = kind;
        EXPECT_TRUE(Value_NeedsRelease(&v)) << kind;
    }
}

TEST(TaggedValue, KindNames) {
    struct Case {
        uint32_t kind;
        const char* name;
    };
    // The kinds are written as numbers so that renumbering the enum fails here.
    const Case cases[] = {{0, "number"},     {1, "string"}, {2, "array"},     {3, "ptr"},   {4, "vec3"},
                          {5, "undefined"},  {6, "object"}, {7, "int32"},     {8, "vec4"},  {9, "vec44"},
                          {10, "int64"},     {11, "accessor"}, {12, "null"},  {13, "bool"}, {14, "iterator"},
                          {0xFFFFFF, "unknown"}, {15, "unknown"}, {99, "unknown"}};
    for (const Case& c : cases) {
        // The payload is zero, so kind 6 is an object value with a null pointer and is named
        // "object" without a look at the object.
        TaggedValue v{};
        v.kind = c.kind;
        EXPECT_STREQ(Value_KindName(&v), c.name) << c.kind;
    }
}

TEST(TaggedValue, CopyOfStringSharesTheRecord) {
    TaggedValue a, b;
    Value_MakeString(&a, "hello");
    a.flags = 0;
    Value_Copy(&b, &a);
    EXPECT_EQ(a.str, b.str);
    EXPECT_EQ(a.str->refCount, 2);
    Value_Release(&a);
    // Has to be read through b: releasing a set its str to null.
    EXPECT_EQ(b.str->refCount, 1);
    EXPECT_STREQ(Value_GetStringText(&b), "hello");
    Value_Release(&b);
}

TEST(TaggedValue, CopyOfPlainKindsKeepsKindAndFlags) {
    for (uint32_t kind : {VALUE_VEC3, VALUE_VEC4, VALUE_VEC44, VALUE_ACCESSOR, VALUE_NULL, VALUE_UNDEFINED}) {
        TaggedValue src{}, dst{};
        src.kind = kind;
        // Attribute bits 0 and 2, which a copy carries along.
        src.flags = 5;
        Value_Copy(&dst, &src);
        EXPECT_EQ(dst.kind, kind);
        EXPECT_EQ(dst.flags, 5u);
    }
}

// Both raw copies move all 16 bytes untouched: a NaN payload keeps its bits, a pointer its address, and the flags
// and the kind word come along, whatever was in the target before.
TEST(TaggedValue, RawCopiesMoveEverySixteenBytes) {
    const struct {
        uint64_t payload;
        uint32_t flags, kind;
    } cases[] = {
        {0x7FF4000000000001u, 0, VALUE_REAL},           // a signalling NaN
        {0xFFF8000000000000u, 0, VALUE_REAL},           // a negative quiet NaN
        {0x00007F00DEADBEE8u, VALUE_FLAG_OWNED | 5, VALUE_PTR},
        {0x8000000000000000u, 7, VALUE_INT64},
        {0, 0xFFFFFFFFu, 0xFFFFFFFFu},
    };
    for (const auto& c : cases) {
        TaggedValue src;
        // Written as raw bytes, because passing a signalling NaN through floating-point code could
        // change its bits.
        std::memcpy(&src, &c.payload, 8);
        src.flags = c.flags;
        src.kind = c.kind;
        for (const auto copy : {Value_CopyBits, Value_CopyBitsOneStore}) {
            TaggedValue dst;
            // The fill pattern makes any byte that the copy fails to write show up in the
            // comparison.
            std::memset(&dst, 0xA5, sizeof dst);
            copy(&dst, &src);
            // Compared as bytes, since a NaN is not equal to itself as a double.
            EXPECT_EQ(std::memcmp(&dst, &src, sizeof dst), 0) << std::hex << c.payload << " " << c.kind;
        }
    }
}

TEST(TaggedValue, AssignOfTheSameArrayDoesNotFreeIt) {
    TaggedValue a;
    Value_InitUndefined(&a);
    Value_InitReal(Array_ElementForWrite(&a, 0), 7.0);
    TaggedValue b;
    Value_Copy(&b, &a);  // b shares a's array
    ValueArray* shared = a.arr;
    ASSERT_EQ(shared->refCount, 2);
    // The count goes from 2 to 3 and back to 2: the new reference is taken before the old one is
    // dropped.
    Value_Assign(&a, &b);
    EXPECT_EQ(a.arr, shared);
    EXPECT_EQ(shared->refCount, 2);
    Value_Assign(&a, &a);
    EXPECT_EQ(shared->refCount, 2);
    EXPECT_EQ(a.arr->rows[0].cells[0].real, 7.0);
    Value_Release(&a);
    Value_Release(&b);
}

TEST(TaggedValue, AssignFromACellOfTheArrayBeingReleased) {
    TaggedValue a;
    Value_InitUndefined(&a);
    Value_SetString(Array_ElementForWrite(&a, 0), "inner");
    // a = a[0]: a holds the only reference to the array that holds the string.
    Value_Assign(&a, &a.arr->rows[0].cells[0]);
    EXPECT_STREQ(Value_GetStringText(&a), "inner");
    // The assignment raises the string's count to 2, then releasing the array destroys its cell
    // and brings it back to 1. A count of 2 here would mean that the array was never freed.
    EXPECT_EQ(a.str->refCount, 1);
    Value_Release(&a);
}

// Reports its destruction through a counter outside the object, which must outlive it.
class Destroyed : public OwnedPointee {
public:
    explicit Destroyed(int* count) : m_count(count) {}
    ~Destroyed() override { ++*m_count; }

private:
    int* m_count;
};

TEST(TaggedValue, OwnedPointerIsDestroyedOnReleaseAndOnlyByItsOwner) {
    int destroyed = 0;
    TaggedValue owner{};
    owner.ptr = new Destroyed(&destroyed);
    owner.flags = VALUE_FLAG_OWNED;
    owner.kind = VALUE_PTR;
    TaggedValue copy, assigned;
    Value_Copy(&copy, &owner);
    // Value_Assign looks at the old kind of its target, so this one cannot stay uninitialised as
    // copy may.
    Value_InitUndefined(&assigned);
    Value_Assign(&assigned, &owner);
    EXPECT_EQ(copy.ptr, owner.ptr);
    // Both duplicates lost VALUE_FLAG_OWNED when they were made, so releasing them leaves the
    // pointee to owner.
    Value_Release(&copy);
    Value_Release(&assigned);
    EXPECT_EQ(destroyed, 0);
    Value_Release(&owner);
    EXPECT_EQ(destroyed, 1);

    // Lives on the stack, so a delete through the unowned value would be an error. Its own
    // destructor raises the counter only at the end of the test, after the last check.
    Destroyed kept(&destroyed);
    TaggedValue borrowed{};
    borrowed.ptr = &kept;
    borrowed.kind = VALUE_PTR;
    Value_Release(&borrowed);
    EXPECT_EQ(destroyed, 1);
}

TEST(TaggedValue, CopyArgsCopiesAndPointsAtTheCopies) {
    TaggedValue one, two;
    Value_InitReal(&one, 1.0);
    Value_MakeString(&two, "two");
    two.flags = 0;
    TaggedValue* args[] = {&one, &two};
    TaggedValue values[2];
    TaggedValue* pointers[2];
    ValueArgList list{};
    Value_CopyArgs(&list, 2, args, values, pointers);
    EXPECT_EQ(list.count, 2);
    EXPECT_EQ(list.values, pointers);
    EXPECT_EQ(pointers[1], &values[1]);
    EXPECT_EQ(values[0].real, 1.0);
    EXPECT_EQ(two.str->refCount, 2);
    // The copy holds its own reference to the string and is released separately; the number in
    // values[0] needs no release.
    Value_Release(&values[1]);
    Value_Release(&two);
}

TEST(TaggedValue, ReleasesOnAMarkedThreadWaitForTheMainThread) {
    TaggedValue main, dying;
    Value_MakeString(&main, "shared");
    main.flags = 0;
    Value_Copy(&dying, &main);
    std::thread collector([&dying] {
        // The mark is thread-local, so releases on the main thread still take effect at once.
        Value_DeferReleasesOnThisThread();
        Value_Release(&dying);
    });
    collector.join();
    // The reference is still counted, as it only sits in the queue; the join beforehand makes this
    // read free of a race.
    EXPECT_EQ(main.str->refCount, 2);
    Value_ReleaseDeferred();
    EXPECT_EQ(main.str->refCount, 1);
    Value_Release(&main);
}

}  // namespace tagged_value_test
