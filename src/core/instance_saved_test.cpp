/*
 * Checks the saved-instance record by writing an instance to a memory buffer and reading it into
 * another instance. The reader is often built with id 1 and no object and read with link off, so
 * what it ends up with comes from the record or from the object the record names. Two tests change
 * the Variable_InstanceCount global, which sets how many slots the instances made next have, so
 * the order of those assignments and constructions matters. Damaged input is made by truncating,
 * by appending a count or by saving depths out of range.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <string>

#include "core/instance.h"
#include "core/shared_string.h"
#include "core/testing/instance_world.h"
#include "core/testing/memory_ibuffer.h"
#include "world/object.h"

namespace instance_saved_test {

class InstanceSavedTest : public ::testing::Test {
protected:
    // Three instance variables, so an instance made here has three slots. The world must stand
    // before object, whose initialiser uses it.
    InstanceWorld world{3};
    int32_t object = world.AddObject();
};

TEST_F(InstanceSavedTest, RecordRoundTrips) {
    // The fractions used here are exact in binary, so the values can be compared with plain
    // equality after the trip through 32-bit floats.
    CInstance* saved = world.Create(object, -4.0f, 10.5f, 20.25f);
    saved->imageIndex = 2.5f;
    saved->imageBlend = 0x123456;
    saved->direction = 45.0f;
    saved->vspeed = -3.0f;
    saved->bboxLeft = 1;
    saved->bboxRight = 2;
    saved->bboxTop = 3;
    saved->bboxBottom = 4;
    saved->alarms[7] = 30;
    saved->layer = 6;
    saved->flags |= INSTANCE_CREATED | INSTANCE_PERSISTENT;
    InstancePathState* path = CInstance_PathState(saved);
    path->pathIndex = 2;
    path->pathPosition = 0.5f;
    path->pathEndAction = 3;
    path->pathOriginX = 8.0f;
    path->timelineIndex = 1;
    // Slot 1 stays unset between a number and a string, so a gap has to keep its place for slot 2
    // to come back right.
    Value_InitReal(ZARaziduRira_GetOrAddMember(saved, 0), 7.0);
    Value_MakeString(ZARaziduRira_GetOrAddMember(saved, 2), "carried");

    MemoryIBuffer stream;
    CInstance_WriteSaved(saved, &stream);
    stream.Rewind();
    CInstance loaded(0.0f, 0.0f, 1, -1, false);
    ASSERT_TRUE(CInstance_ReadSaved(&loaded, &stream, false));
    // Nothing is left over: reader and writer agree on the record's length as well as its values.
    EXPECT_EQ(stream.BytesLeft(), 0);

    EXPECT_EQ(loaded.id, saved->id);
    EXPECT_EQ(loaded.objectIndex, object);
    EXPECT_EQ(loaded.object, Object_Find(object));
    EXPECT_EQ(loaded.flags, saved->flags);
    EXPECT_EQ(loaded.x, 10.5f);
    EXPECT_EQ(loaded.ystart, 20.25f);
    EXPECT_EQ(loaded.depth, -4.0f);
    EXPECT_EQ(loaded.imageIndex, 2.5f);
    EXPECT_EQ(loaded.imageBlend, 0x123456u);
    EXPECT_EQ(loaded.direction, 45.0f);
    EXPECT_EQ(loaded.vspeed, -3.0f);
    // Not set above: this is the default, as are alarm 0 and the timeline speed further down.
    EXPECT_EQ(loaded.gravityDirection, 270.0f);
    EXPECT_EQ(loaded.bboxLeft, 1);
    EXPECT_EQ(loaded.bboxRight, 2);
    EXPECT_EQ(loaded.bboxTop, 3);
    EXPECT_EQ(loaded.bboxBottom, 4);
    EXPECT_EQ(loaded.alarms[7], 30);
    EXPECT_EQ(loaded.alarms[0], -1);
    EXPECT_EQ(loaded.layer, 6);
    ASSERT_NE(loaded.pathState, nullptr);
    EXPECT_EQ(loaded.pathState->pathIndex, 2);
    EXPECT_EQ(loaded.pathState->pathPosition, 0.5f);
    EXPECT_EQ(loaded.pathState->pathEndAction, 3);
    EXPECT_EQ(loaded.pathState->pathOriginX, 8.0f);
    EXPECT_EQ(loaded.pathState->timelineIndex, 1);
    EXPECT_EQ(loaded.pathState->timelineSpeed, 1.0f);
    EXPECT_EQ(ZARaziduRira_FindMember(&loaded, 0)->real, 7.0);
    EXPECT_EQ(ZARaziduRira_FindMember(&loaded, 1)->kind, VALUE_UNSET);
    EXPECT_STREQ(Value_GetStringText(ZARaziduRira_FindMember(&loaded, 2)), "carried");
    EXPECT_EQ(Object_Find(object)->instances.count, 1);  // not linked
}

TEST_F(InstanceSavedTest, ReadingWithoutPathStateKeepsTheReadersAndClampsPositions) {
    CInstance* plain = world.Create(object);
    MemoryIBuffer withoutPath;
    CInstance_WriteSaved(plain, &withoutPath);

    CInstance* reader = world.Create(object);
    // Gives the reader a path state of its own, which the record without one must leave alone.
    CInstance_PathState(reader)->pathIndex = 4;
    withoutPath.Rewind();
    ASSERT_TRUE(CInstance_ReadSaved(reader, &withoutPath, true));
    ASSERT_NE(reader->pathState, nullptr);
    EXPECT_EQ(reader->pathState->pathIndex, 4);

    // The call creates plain's path state, which lets the next line use the pointer directly. Both
    // positions lie outside 0 to 1 and are stored so; the read clamps them.
    CInstance_PathState(plain)->pathPosition = 1.7f;
    plain->pathState->pathPositionPrevious = -0.5f;
    MemoryIBuffer withPath;
    CInstance_WriteSaved(plain, &withPath);
    withPath.Rewind();
    ASSERT_TRUE(CInstance_ReadSaved(reader, &withPath, true));
    EXPECT_EQ(reader->pathState->pathPosition, 1.0f);
    EXPECT_EQ(reader->pathState->pathPositionPrevious, 0.0f);
}

TEST_F(InstanceSavedTest, PersistentComesFromTheRecordSolidAndVisibleFromTheObject) {
    CObject* o = Object_Find(object);
    CInstance* saved = world.Create(object);
    // The record says solid, not visible and not persistent, the opposite on all three of what the
    // object is given below.
    saved->flags = (saved->flags & ~(INSTANCE_VISIBLE | INSTANCE_PERSISTENT)) | INSTANCE_SOLID;
    MemoryIBuffer stream;
    CInstance_WriteSaved(saved, &stream);

    o->flags = OBJECT_VISIBLE | OBJECT_PERSISTENT;  // the object now says visible, persistent, not solid
    CInstance loaded(0.0f, 0.0f, 1, -1, false);
    stream.Rewind();
    ASSERT_TRUE(CInstance_ReadSaved(&loaded, &stream, false));
    // Visible is set and solid cleared by the object; persistent stays off because the record's
    // own word is applied after the binding.
    EXPECT_EQ(loaded.flags & (INSTANCE_SOLID | INSTANCE_VISIBLE | INSTANCE_PERSISTENT), INSTANCE_VISIBLE);
}

TEST_F(InstanceSavedTest, BookkeepingBitsOfTheRecordAreIgnored) {
    CInstance* saved = world.Create(object);
    saved->flags |= INSTANCE_ON_LAYER | INSTANCE_IN_COLLISION_TREE | 0x40000000u;
    MemoryIBuffer stream;
    CInstance_WriteSaved(saved, &stream);

    // The reading instance is in no index: the record's filing says nothing of it.
    CInstance loaded(0.0f, 0.0f, 1, -1, false);
    stream.Rewind();
    ASSERT_TRUE(CInstance_ReadSaved(&loaded, &stream, false));
    EXPECT_EQ(loaded.flags & INSTANCE_ON_LAYER, 0u);
    EXPECT_EQ(loaded.flags & INSTANCE_IN_COLLISION_TREE, 0u);
    EXPECT_EQ(loaded.flags & 0x40000000u, 0u);
}

TEST_F(InstanceSavedTest, AnotherVariableCountWarnsAndReadsEveryValue) {
    // Five while wide is built, so that its record holds five values; back to three before the
    // reader is made.
    Variable_InstanceCount = 5;
    CInstance wide(0.0f, 0.0f, 9, object, false);
    Value_InitReal(ZARaziduRira_GetOrAddMember(&wide, 4), 44.0);
    MemoryIBuffer stream;
    CInstance_WriteSaved(&wide, &stream);
    Variable_InstanceCount = 3;

    CInstance* loaded = world.Create(object);
    stream.Rewind();
    ::testing::internal::CaptureStdout();
    // Kept in a variable because a failing ASSERT here would leave the test with the output
    // capture still running.
    const bool ok = CInstance_ReadSaved(loaded, &stream, false);
    const std::string out = ::testing::internal::GetCapturedStdout();
    ASSERT_TRUE(ok);
    EXPECT_EQ(out, "WARNING! game_load variable mismatch - unpredictable results!");
    // Slot 4 lies beyond the reader's three slots, yet its value is stored.
    EXPECT_EQ(ZARaziduRira_FindMember(loaded, 4)->real, 44.0);
    EXPECT_EQ(stream.BytesLeft(), 0);
}

TEST_F(InstanceSavedTest, DamagedRecordsAnswerFalse) {
    CInstance* saved = world.Create(object);
    MemoryIBuffer whole;
    CInstance_WriteSaved(saved, &whole);

    // Cut short at every few bytes: in the numbers, at the count, inside the values.
    for (size_t length : {size_t{0}, size_t{6}, size_t{60}, whole.Size() - 20, whole.Size() - 1}) {
        // Truncating spoils the buffer, so each length starts from a fresh record.
        MemoryIBuffer cut;
        CInstance_WriteSaved(saved, &cut);
        cut.Truncate(length);
        CInstance loaded(0.0f, 0.0f, 1, -1, false);
        EXPECT_FALSE(CInstance_ReadSaved(&loaded, &cut, false)) << length;
    }

    // A variable count larger than the bytes that follow could hold.
    MemoryIBuffer huge;
    // With no slots the writer leaves out the count, so the record ends where the test can append
    // its own.
    Variable_InstanceCount = 0;
    CInstance none(0.0f, 0.0f, 1, object, false);
    Variable_InstanceCount = 3;
    CInstance_WriteSaved(&none, &huge);
    TaggedValue count;
    Value_InitReal(&count, 0x7FFFFFFF);
    huge.Write(eBuffer_S32, &count);
    CInstance loaded(0.0f, 0.0f, 1, -1, false);
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(CInstance_ReadSaved(&loaded, &huge, false));
    ::testing::internal::GetCapturedStdout();
}

// A saved depth that is not a number or lies beyond 32 bits is damage: the record is refused, so that a load never
// places the instance on a layer at a depth no layer's integer depth holds. Depths up to the ends of the range load.
TEST_F(InstanceSavedTest, ADepthNoLayerCanHoldFailsTheRead) {
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    // Just below 2^31 floats lie 128 apart, so 2147483520 is the largest one under the limit and
    // 2147483648 the first refused. The lower end, -2147483648, is itself an int32 and loads.
    const struct {
        float depth;
        bool read;
    } cases[] = {{std::numeric_limits<float>::quiet_NaN(), false},
                 {kInfinity, false},
                 {-kInfinity, false},
                 {2147483648.0f, false},
                 {-3e9f, false},
                 {2147483520.0f, true},
                 {-2147483648.0f, true},
                 {-16000.5f, true}};
    for (const auto& c : cases) {
        CInstance* saved = world.Create(object);
        saved->depth = c.depth;
        MemoryIBuffer stream;
        CInstance_WriteSaved(saved, &stream);
        stream.Rewind();
        CInstance loaded(0.0f, 0.0f, 1, -1, false);
        EXPECT_EQ(CInstance_ReadSaved(&loaded, &stream, false), c.read) << c.depth;
    }
}

}  // namespace instance_saved_test
