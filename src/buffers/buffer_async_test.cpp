// Asynchronous buffer saves and loads: single requests, groups, their errors and their events.
#include "buffers/buffer_async.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "buffers/testing/buffer_calls.h"
#include "core/testing/raised_errors.h"
#include "ds/ds_common.h"
#include "ds/ds_map.h"
#include "files/async_request.h"
#include "files/load_save.h"
#include "files/testing/temp_sandbox.h"

using buffer_testing::BufferCall;
using buffer_testing::Number;

namespace buffer_async_test {

// One delivered event, with the values copied out of its map while the handler runs.
struct Event {
    int32_t subtype;
    double id;
    double status;
    double error;
};

// At namespace level because the handler is a plain function that cannot reach the fixture; SetUp
// empties it for each test.
std::vector<Event> g_events;

// A missing key answers -999, which no test expects, so the comparison in the test fails. The
// value is read as a real without a check of its kind.
double MapReal(const CDS_Map* map, const char* key) {
    TaggedValue k;
    Value_InitUndefined(&k);
    Value_MakeString(&k, key);
    const DsMapEntry* entry = map->Find(&k);
    Value_Release(&k);
    return entry != nullptr ? entry->value.real : -999.0;
}

// The lock is held across both the lookup and the reads of the map. A failed ASSERT leaves only
// this handler, so the test then sees too few events.
void Collect(int32_t subtype, int32_t mapIndex) {
    NamedMutexLock lock(DsMutex());
    const CDS_Map* map = dsMaps.Find(mapIndex);
    ASSERT_NE(map, nullptr);
    g_events.push_back(Event{subtype, MapReal(map, "id"), MapReal(map, "status"), MapReal(map, "error")});
}

class BufferAsyncTest : public testing::Test {
protected:
    void SetUp() override {
        g_events.clear();
        AsyncRequests_SetEventHandler(Collect);
    }
    // Requests a test left undelivered are cleared before the handler goes and before the buffers
    // their entries refer to are freed.
    void TearDown() override {
        AsyncRequests_Clear();
        AsyncRequests_SetEventHandler(nullptr);
        Buffer_FreeAll();
    }

    // A growing buffer that starts empty with alignment 1, so its block ends up exactly as long as
    // the text; the range tests count on that.
    int Text(const char* text) {
        const int b = Number(BufferCall("buffer_create", {0, eBuffer_Grow, 1}));
        BufferCall("buffer_write", {b, eBuffer_Text, text});
        return b;
    }
    std::string Saved(const std::string& name) const { return TempSandbox::Read(sandbox.SaveFolder() + name); }
    // Shows the whole block, zero bytes included, and needs a handle that still exists.
    static std::string Contents(int b) {
        const IBuffer* buffer = Buffer_Get(b);
        return std::string(reinterpret_cast<const char*>(buffer->data), buffer->size);
    }

    TempSandbox sandbox;
    RaisedErrors errors;
};

TEST_F(BufferAsyncTest, ASingleSaveGoesIntoTheDefaultFolderAtTheNextStage) {
    const int b = Text("0123456789");
    // Offset 2 and size 5 take the characters at 2 to 6, "23456".
    const int id = Number(BufferCall("buffer_save_async", {b, "slot.sav", 2, 5}));
    BufferCall("buffer_write", {b, eBuffer_Text, "later"});  // the bytes were taken at the call
    EXPECT_EQ(Saved("default/slot.sav"), "<missing>");
    AsyncRequests_Deliver();
    EXPECT_EQ(Saved("default/slot.sav"), "23456");
    ASSERT_EQ(g_events.size(), 1u);
    EXPECT_EQ(g_events[0].subtype, 72);
    EXPECT_EQ(g_events[0].id, id);
    EXPECT_EQ(g_events[0].status, 1.0);
    EXPECT_EQ(g_events[0].error, 0.0);
}

// The block has 6 bytes. Offset 4 leaves 2 of the 1000 asked for; offset 1000 is cut to 6, which
// leaves none but still writes an empty file; offset -3 becomes 0 and size -1 means up to the end.
TEST_F(BufferAsyncTest, ASaveRangeIsCutToTheBuffer) {
    const int b = Text("abcdef");
    BufferCall("buffer_save_async", {b, "tail.sav", 4, 1000});
    BufferCall("buffer_save_async", {b, "none.sav", 1000, 1000});
    BufferCall("buffer_save_async", {b, "rest.sav", -3, -1});
    AsyncRequests_Deliver();
    EXPECT_EQ(Saved("default/tail.sav"), "ef");
    EXPECT_EQ(Saved("default/none.sav"), "");
    EXPECT_EQ(Saved("default/rest.sav"), "abcdef");
}

// "in.sav" is found as "default/in.sav" in the save area. "default/bare.sav" exists in neither
// place, so the second load falls back to "bare.sav", which the game folder has.
TEST_F(BufferAsyncTest, ALoadLooksInTheFolderThenForTheBareNameAndHoldsTheBuffer) {
    sandbox.PutSaveFile("default/in.sav", "folder");
    sandbox.PutGameFile("bare.sav", "bare");
    const int first = Number(BufferCall("buffer_create", {0, eBuffer_Grow, 1}));
    const int second = Number(BufferCall("buffer_create", {4, eBuffer_Fixed, 1}));
    BufferCall("buffer_load_async", {first, "in.sav", 0, -1});
    // For a load the offset is a place in the buffer: from 1, a block of 4 has room for 3 bytes,
    // "bar", and byte 0 stays zero.
    BufferCall("buffer_load_async", {second, "bare.sav", 1, -1});
    BufferCall("buffer_delete", {first});
    EXPECT_EQ(errors.Last(), "Cannot delete buffer, it's in use by 1 others");
    EXPECT_NE(Buffer_Get(first), nullptr);
    AsyncRequests_Deliver();
    EXPECT_EQ(Contents(first), "folder");
    EXPECT_EQ(Contents(second), std::string("\0bar", 4));  // a fixed buffer takes what fits
    ASSERT_EQ(g_events.size(), 2u);
    EXPECT_EQ(g_events[1].status, 1.0);
    // Building the event gave back the load's reference, so the same delete now succeeds.
    BufferCall("buffer_delete", {first});
    EXPECT_EQ(Buffer_Get(first), nullptr);
}

TEST_F(BufferAsyncTest, AFailedFileClearsTheStatusButTheEventStillComes) {
    const int b = Number(BufferCall("buffer_create", {0, eBuffer_Grow, 1}));
    BufferCall("buffer_load_async", {b, "missing.sav", 0, -1});
    AsyncRequests_Deliver();
    ASSERT_EQ(g_events.size(), 1u);
    EXPECT_EQ(g_events[0].status, 0.0);
    // The reference is given back when the event is built, whether or not the file was read.
    EXPECT_EQ(Buffer_Get(b)->refCount, 0);
}

TEST_F(BufferAsyncTest, AGroupSavesEveryFileIntoItsFolderWithOneEvent) {
    const int a = Text("one");
    const int b = Text("two");
    BufferCall("buffer_async_group_begin", {"profile"});
    // Inside a group a call only queues its file and answers -1; the request and its id come from
    // the end of the group.
    EXPECT_EQ(Number(BufferCall("buffer_save_async", {a, "a.sav", 0, -1})), -1);
    EXPECT_EQ(Number(BufferCall("buffer_save_async", {b, "b.sav", 0, -1})), -1);
    BufferCall("buffer_load_async", {a, "a.sav", 0, -1});
    EXPECT_EQ(errors.Last(), "mixing async save and loads in the same group");
    // The load was refused before it took its reference, and the two queued saves stay as they
    // were.
    EXPECT_EQ(Buffer_Get(a)->refCount, 0);
    const int id = Number(BufferCall("buffer_async_group_end"));
    EXPECT_GE(id, 0);
    AsyncRequests_Deliver();
    EXPECT_EQ(Saved("profile/a.sav"), "one");
    EXPECT_EQ(Saved("profile/b.sav"), "two");
    ASSERT_EQ(g_events.size(), 1u);
    EXPECT_EQ(g_events[0].id, id);
    EXPECT_EQ(g_events[0].status, 1.0);
}

TEST_F(BufferAsyncTest, GroupMisuseIsReported) {
    BufferCall("buffer_async_group_begin", {"my group"});
    EXPECT_EQ(errors.Last(), "Group name should not contain whitespace or slash characters.");
    // The refused name opened no group, so there is none to end.
    EXPECT_EQ(Number(BufferCall("buffer_async_group_end")), -1);
    EXPECT_EQ(errors.Last(), "no matching buffer_group_begin");
    BufferCall("buffer_async_group_begin", {"g"});
    BufferCall("buffer_async_group_begin", {"h"});
    EXPECT_EQ(errors.Last(), "only one buffer group at a time");
    // The refused "h" left "g" open, and it is "g" that ends here with nothing in it.
    EXPECT_EQ(Number(BufferCall("buffer_async_group_end")), -1);
    EXPECT_EQ(errors.Last(), "no content in group to save");
    BufferCall("buffer_async_group_begin", {"g"});  // the empty group was closed
    // Still the message from before: the new begin raised nothing.
    EXPECT_EQ(errors.Last(), "no content in group to save");
    // The open group is state of the program, not of the fixture, so it must be closed before
    // another test runs.
    BufferCall("buffer_async_group_end");
}

TEST_F(BufferAsyncTest, ALoadGroupMayNotMixGameFilesWithSavedOnes) {
    sandbox.PutGameFile("shipped.sav", "x");
    const int b = Number(BufferCall("buffer_create", {0, eBuffer_Grow, 1}));
    BufferCall("buffer_async_group_begin", {"g"});
    BufferCall("buffer_load_async", {b, "shipped.sav", 0, -1});
    BufferCall("buffer_load_async", {b, "elsewhere.sav", 0, -1});
    // Each queued load takes its own reference, even when both name the same buffer.
    EXPECT_EQ(Buffer_Get(b)->refCount, 2);
    // One of the two files is in the game folder, so the group counts as mixed and no request is
    // made.
    EXPECT_EQ(Number(BufferCall("buffer_async_group_end")), -1);
    EXPECT_EQ(errors.Last(), "Do not mix buffer loads from bundle and savedata in one group.");
    // No load will come, so the buffer is free to go.
    EXPECT_EQ(Buffer_Get(b)->refCount, 0);
    AsyncRequests_Deliver();
    EXPECT_TRUE(g_events.empty());
}

TEST_F(BufferAsyncTest, TheTemporaryLocationOptionGrantsWrites) {
    const std::string outside = sandbox.Root() + "/temp_location/";
    // Checked before the grant, so that the success at the end can only come from the option.
    EXPECT_EQ(LoadSave_WritePath((outside + "x.sav").c_str()), "");
    EXPECT_EQ(Number(BufferCall("buffer_async_group_option", {"showdialog", 0})), 1);
    // This option sets no result, unlike "showdialog", which answers 1.
    EXPECT_TRUE(ds_testing::IsUndefined(BufferCall("buffer_async_group_option", {"temprloc", outside.c_str()})));
    EXPECT_EQ(LoadSave_WritePath((outside + "x.sav").c_str()), outside + "x.sav");
}

// The folder lies in neither the save area nor the temporary folder, so the option grants nothing
// and the write path stays empty.
TEST_F(BufferAsyncTest, TheTemporaryLocationOptionCannotGrantWritesElsewhere) {
    BufferCall("buffer_async_group_option", {"temprloc", "/etc/"});
    EXPECT_EQ(LoadSave_WritePath("/etc/x.sav"), "");
}

}  // namespace buffer_async_test
