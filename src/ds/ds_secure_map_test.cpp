/*
 * Tests the secure map save at two levels: the tag and stored text directly, then the script
 * built-ins through files and buffers. A replaceable machine identifier lets one test save as one
 * machine and load as another. The round trips build a small nested map, store it, load it under a
 * new handle and compare the contents. The refusals cover changed tags, text that is not JSON,
 * missing targets, short buffers and a buffer deleted while the map is being written out.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "buffers/buffer_manager.h"
#include "core/testing/raised_errors.h"
#include "core/testing/test_values.h"
#include "core/testing/to_string_struct.h"
#include "ds/ds_secure_map.h"
#include "ds/testing/ds_calls.h"
#include "files/testing/temp_sandbox.h"

using ds_testing::Call;
using ds_testing::Real;

namespace ds_secure_map_test {

// A stand-in for the machine identifier.
struct FakeMachine {
    // The identifier is asked for at each encode, decode and tag check, so assigning this in the
    // middle of a test takes effect from the next call.
    static inline std::string machine = "machine-one";
    static std::string Id() { return machine; }
};

class DsSecureMapTest : public testing::Test {
protected:
    void SetUp() override {
        DataStructures_FreeAll();
        // The identifier is static and outlives a test, so one that switched machines would
        // otherwise affect the next.
        FakeMachine::machine = "machine-one";
        DsSecure_SetServices(DsSecureServices{FakeMachine::Id});
    }
    void TearDown() override {
        // Puts back the empty services, under which the identifier is "NOT SUPPORTED", so no later
        // test goes on using the fake.
        DsSecure_SetServices(DsSecureServices{});
        DataStructures_FreeAll();
        Buffer_FreeAll();
    }

    // A map {"k": 1, "list": [2]} with the list nested.
    static int SampleMap() {
        const int map = static_cast<int>(Real(Call("ds_map_create")));
        const int list = static_cast<int>(Real(Call("ds_list_create")));
        Call("ds_list_add", {list, 2});
        Call("ds_map_add", {map, "k", 1});
        // Added as a list and not as a plain number, so that its contents are saved with the map.
        Call("ds_map_add_list", {map, "list", list});
        return map;
    }

    // The ASSERT leaves only this helper; the calling test goes on. The nested list is checked by
    // its contents, since its handle differs after a load.
    static void ExpectSample(int map) {
        ASSERT_GE(map, 0);
        EXPECT_EQ(Real(Call("ds_map_find_value", {map, "k"})), 1.0);
        const int list = static_cast<int>(Real(Call("ds_map_find_value", {map, "list"})));
        EXPECT_EQ(Real(Call("ds_list_find_value", {list, 0})), 2.0);
    }

    TempSandbox sandbox;
    RaisedErrors errors;
};

TEST_F(DsSecureMapTest, TheDeviceTagDependsOnlyOnTheIdentifier) {
    const std::string tag = DsSecure_DeviceTagFor("machine-one");
    // Two digests of five words, each word written as 8 hex digits: 2 * 5 * 8 = 80.
    EXPECT_EQ(tag.size(), 80u);
    EXPECT_EQ(tag.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(DsSecure_DeviceTagFor("machine-one"), tag);
    EXPECT_NE(DsSecure_DeviceTagFor("machine-two"), tag);
    // Word 0 of the first digest: SHA-1 of the identifier.
    EXPECT_EQ(DsSecure_DeviceTagFor("abc").substr(0, 8), "a9993e36");

    char* own = DsSecure_DeviceTag();
    EXPECT_EQ(std::string(own), tag);
    EXPECT_TRUE(DsSecure_CheckDeviceTag(own));
    MemoryManager::Free(own);
    // The first five runs of 8 characters match. The sixth, at offset 40, starts on the
    // terminating zero and differs, so the check stops there and reads no further.
    EXPECT_FALSE(DsSecure_CheckDeviceTag(tag.substr(0, 40).c_str()));
}

TEST_F(DsSecureMapTest, TheStoredFormIsTheTagAndTheBase64OfTheTextWithItsZero) {
    const std::string stored = DsSecure_Encode("{ }");
    // The three characters and the zero byte make 4 bytes: the first three encode as "eyB9" and
    // the zero alone as "AA==".
    EXPECT_EQ(stored, DsSecure_DeviceTagFor("machine-one") + "eyB9AA==");
    EXPECT_EQ(DsSecure_Decode(stored), "{ }");

    std::string changedTag = stored;
    // Picks a digit that is sure to differ from the one there, whatever the tag is.
    changedTag[5] = changedTag[5] == '0' ? '1' : '0';
    EXPECT_EQ(DsSecure_Decode(changedTag), "");
    // One character short of a whole tag, so the length test refuses it before any comparison.
    EXPECT_EQ(DsSecure_Decode(stored.substr(0, 79)), "");
    FakeMachine::machine = "machine-two";
    EXPECT_EQ(DsSecure_Decode(stored), "");
}

TEST_F(DsSecureMapTest, SaveAndLoadThroughAFile) {
    const int map = SampleMap();
    EXPECT_EQ(Real(Call("ds_map_secure_save", {map, "save.dat"})), 0.0);
    const std::string stored = TempSandbox::Read(sandbox.SaveFolder() + "save.dat");
    EXPECT_EQ(stored.substr(0, 80), DsSecure_DeviceTagFor("machine-one"));
    const int loaded = static_cast<int>(Real(Call("ds_map_secure_load", {"save.dat"})));
    // The original map is still alive, so the loaded one must have a handle of its own.
    EXPECT_NE(loaded, map);
    ExpectSample(loaded);

    // A handle that names no map stores an empty object, and the answer is still 0.
    EXPECT_EQ(Real(Call("ds_map_secure_save", {99, "empty.dat"})), 0.0);
    const int empty = static_cast<int>(Real(Call("ds_map_secure_load", {"empty.dat"})));
    EXPECT_EQ(Real(Call("ds_map_size", {empty})), 0.0);

    EXPECT_EQ(Real(Call("ds_map_secure_load", {"missing.dat"})), -1.0);
    // Depends on the tag not starting with 0: with an identifier whose tag does, the file would be
    // unchanged and would load.
    sandbox.PutSaveFile("changed.dat", "0" + stored.substr(1));
    EXPECT_EQ(Real(Call("ds_map_secure_load", {"changed.dat"})), -1.0);
    // The tag is right here, so the refusal comes from parsing the text and not from the tag
    // check.
    sandbox.PutSaveFile("not_json.dat", DsSecure_Encode("not json"));
    EXPECT_EQ(Real(Call("ds_map_secure_load", {"not_json.dat"})), -1.0);
    // Comes last because the same file loaded correctly above: only the identifier has changed.
    FakeMachine::machine = "machine-two";
    EXPECT_EQ(Real(Call("ds_map_secure_load", {"save.dat"})), -1.0);
}

TEST_F(DsSecureMapTest, SaveAndLoadThroughABuffer) {
    const int map = SampleMap();
    // Created with size 1, so the save has to make the buffer grow.
    const int32_t handle = Buffer_Create(1, eBuffer_Grow, 1);
    IBuffer* buffer = Buffer_Get(handle);
    EXPECT_EQ(Real(Call("ds_map_secure_save_buffer", {map, handle})), 0.0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer->data), 80), DsSecure_DeviceTagFor("machine-one"));
    EXPECT_EQ(Real(Call("ds_map_secure_load_buffer", {handle})), -1.0);  // not sought back to where the save began
    // The save left the position at its end and loading starts at the current position, so it has
    // to go back first.
    buffer->Seek(eBuffer_SeekStart, 0);
    ExpectSample(static_cast<int>(Real(Call("ds_map_secure_load_buffer", {handle}))));

    EXPECT_EQ(Real(Call("ds_map_secure_load_buffer", {handle + 1})), -1.0);
    // Both calls answer -1, but the save also raises the buffer error, which the next line looks
    // for.
    EXPECT_EQ(Real(Call("ds_map_secure_save_buffer", {map, handle + 1})), -1.0);
    EXPECT_NE(errors.LastReport().find("Illegal Buffer Index " + std::to_string(handle + 1)), std::string::npos);
}

// A key whose toString, run as the map is written out, deletes the buffer the save was given, and in the second run
// makes another, which takes its handle: the save writes to no buffer, as for a missing one, and the game's new
// buffer stays empty.
TEST_F(DsSecureMapTest, ABufferDeletedByAKeysToStringTakesNothing) {
    for (const bool makeBuffer : {false, true}) {
        SCOPED_TRACE(makeBuffer ? "a new buffer made under its handle" : "the buffer deleted");
        const int map = SampleMap();
        int32_t savedTo = -1;
        int32_t made = -1;
        const core_testing::ToStringStruct key("key", [&] {
            // While savedTo is -1 there is no such buffer and the callback does nothing, so a
            // conversion made before the buffer exists is harmless. The lambda captures by
            // reference and so sees the handle assigned later.
            if (Buffer_Get(savedTo) == nullptr) return;
            Buffer_Free(savedTo);
            if (makeBuffer) made = Buffer_Create(16, eBuffer_Grow, 1);
        });
        Call("ds_map_add", {map, key.value, 3});
        savedTo = Buffer_Create(1, eBuffer_Grow, 1);
        // The buffer is held before the map is turned into text and checked after it, so the key's
        // toString runs between the two steps.
        EXPECT_EQ(Real(Call("ds_map_secure_save_buffer", {map, savedTo})), -1.0);
        EXPECT_NE(errors.LastReport().find("Illegal Buffer Index " + std::to_string(savedTo)), std::string::npos);
        if (makeBuffer) {
            // Without the reused handle, this run would not test a new buffer standing in the old
            // one's place.
            ASSERT_EQ(made, savedTo);
            EXPECT_EQ(Buffer_Get(made)->usedSize, 0);
            Buffer_Free(made);
        }
    }
}

TEST_F(DsSecureMapTest, ATruncatedBufferLoadsNothing) {
    const int map = SampleMap();
    const int32_t handle = Buffer_Create(1, eBuffer_Grow, 1);
    Call("ds_map_secure_save_buffer", {map, handle});
    IBuffer* buffer = Buffer_Get(handle);
    const int64_t whole = buffer->usedSize;
    // This map's handle is a marker: a failed load that had still created a map would push the
    // next handle further on.
    const double mapsBefore = Real(Call("ds_map_create"));
    for (int64_t kept : {int64_t{40}, int64_t{80}, whole - 6}) {
        SCOPED_TRACE(kept);
        ASSERT_TRUE(buffer->Resize(kept));
        // The previous load moved the position, so each round has to start from the beginning
        // again. With 40 bytes the read comes back shorter than a tag, and the load gives up
        // before comparing it.
        buffer->Seek(eBuffer_SeekStart, 0);
        EXPECT_EQ(Real(Call("ds_map_secure_load_buffer", {handle})), -1.0);
    }
    // No map was made on the way: the next one takes the handle after the one made before.
    EXPECT_EQ(Real(Call("ds_map_create")), mapsBefore + 1);
}

}  // namespace ds_secure_map_test
