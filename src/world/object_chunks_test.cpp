/*
 * Builds small game data files with a writer, loads them through the registered chunk loaders and
 * compares the resulting objects, scripts and timelines with the definitions that were written.
 * Some tests patch bytes of the finished image before loading, to check that lengths and counts
 * running past the file make the load fail. The loader table, the resource tables and several mode
 * settings are shared by the whole process, so each test has to leave them as it found them.
 */
#include "world/object_chunks.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/code.h"
#include "core/code_link.h"
#include "core/game_data_flags.h"
#include "ds/memory_stream.h"
#include "ds/script_scramble.h"
#include "datafile/game_data_reader.h"
#include "datafile/options_chunk.h"
#include "datafile/testing/game_data_fixture.h"
#include "header_writer.h"
#include "object_writer.h"
#include "world/event.h"
#include "world/object.h"
#include "world/script.h"
#include "world/timeline.h"

namespace object_chunks_test {

using datafile::DataFileWriter;

// Owns the game data that the loaders read and undoes the global effects of a load after each
// test.
class ObjectChunksTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The OBJT loader holds a reference to this fixture's data member, so it has to leave the
        // table before the fixture is destroyed.
        GameData_SetChunkLoader("OBJT", {});
        GameData_SetChunkLoader("SCPT", {});
        GameData_SetChunkLoader("TMLN", {});
        Object_Free();
        Script_Free();
        TimeLine_Free();
        // Loading a header sets the layer mode and the options reset: the tests after these start as before them.
        LayerModeEnabled = m_savedLayerMode;
        gameOptions = m_savedOptions;
    }

    // Returns false when the chunks are damaged. Tests that patch the image repeat these steps
    // themselves, because the patch has to fall between UseFile and the load.
    bool Load(const DataFileWriter& writer) {
        UseFile(data, writer);
        ObjectChunks_Register(data);
        RecordingSink sink;
        return LoadGameData_Chunks(data, sink);
    }

    static void Header(DataFileWriter& writer, uint8_t formatVersion) {
        datafile::HeaderInfo header;
        header.formatVersion = formatVersion;
        header.gameName = "Thicket_Saga";
        datafile::WriteHeader(writer, header);
    }

    GameData data;

private:
    // These initialisers run when the fixture is constructed, before the test body loads a header,
    // so they hold the values from before the test.
    bool m_savedLayerMode = LayerModeEnabled;
    GameOptions m_savedOptions = gameOptions;
};

TEST_F(ObjectChunksTest, ObjectsScriptsAndTimelinesLoadBackWithTheirFields) {
    // Version 5 comes back without physics fields, 8 with physics but without friction and the
    // kinematic flag, and 17 with all of them. Nothing is freed between the passes, so the counts
    // checked below also show that a load replaces the earlier tables instead of adding to them.
    for (uint8_t version : {uint8_t{5}, uint8_t{8}, uint8_t{17}}) {
        SCOPED_TRACE(version);
        DataFileWriter writer;
        Header(writer, version);
        datafile::ObjectDefinition parent;
        parent.name = "obj_parent";
        parent.sprite = 4;
        parent.solid = true;
        parent.depth = -20;
        parent.usesPhysics = true;
        parent.density = 0.75f;
        parent.friction = 0.5f;
        parent.kinematic = true;
        parent.shapePoints = {{1.5f, 2.5f}, {3, 4}};
        // The collision subtype is the index of the other object: 2 is the child defined below,
        // which itself inherits this event.
        parent.events = {{EVENT_CREATE, 0, 7}, {EVENT_STEP, 2, 8}, {EVENT_COLLISION, 2, 9}};
        datafile::ObjectDefinition child;
        child.name = "obj_child";
        child.visible = false;
        child.persistent = true;
        child.parent = 0;
        child.mask = 3;
        child.events = {{EVENT_STEP, 2, 10}};
        // The empty optional leaves a gap at index 1. It still takes up an index, so the child is
        // object 2 and the count is 3.
        datafile::WriteObjectChunk(writer, version, {parent, std::nullopt, child});
        datafile::WriteScriptChunk(writer, {datafile::ScriptDefinition{"scr_move", 3}, std::nullopt,
                                            datafile::ScriptDefinition{"scr_move", 5}});
        // The moment at time 10 has no code record; it must still load as a moment, with an event
        // whose code is null.
        datafile::TimeLineDefinition timeline{"tl_intro", {{5, 11}, {10, std::nullopt}, {20, 12}}};
        datafile::WriteTimeLineChunk(writer, {std::nullopt, timeline});
        ASSERT_TRUE(Load(writer));

        ASSERT_EQ(Object_Count(), 3);
        EXPECT_FALSE(Object_Exists(1));
        const CObject* p = Object_Find(0);
        const CObject* c = Object_Find(2);
        ASSERT_NE(p, nullptr);
        ASSERT_NE(c, nullptr);
        EXPECT_STREQ(p->name, "obj_parent");
        EXPECT_EQ(p->spriteIndex, 4);
        EXPECT_EQ(p->depth, -20);
        // Solid was set above and visible is left at its default. The two collision flags are
        // expected on both objects although neither definition mentions them.
        EXPECT_EQ(p->flags, OBJECT_SOLID | OBJECT_VISIBLE | OBJECT_COLLISIONS_ENABLED | OBJECT_COLLISIONS_EXPANDED);
        EXPECT_EQ(c->flags, OBJECT_PERSISTENT | OBJECT_COLLISIONS_ENABLED | OBJECT_COLLISIONS_EXPANDED);
        EXPECT_EQ(c->parent, p);
        EXPECT_EQ(c->maskIndex, 3);
        EXPECT_EQ(p->usesPhysics, version >= 6);
        EXPECT_EQ(p->shapePoints.size(), version >= 6 ? 2u : 0u);
        if (version >= 6) {
            EXPECT_EQ(p->density, 0.75f);
            EXPECT_EQ(p->shapePoints[0].x, 1.5f);
            // Version 8 does not bring back the written 0.5; the object has 0.2 instead, and
            // kinematic reads false although it was written as true.
            EXPECT_EQ(p->friction, version >= 9 ? 0.5f : 0.2f);
            EXPECT_EQ(p->kinematic, version >= 9);
        }
        EXPECT_EQ(p->GetEvent(EVENT_STEP, 2)->code->index, 8);
        // Both objects define this step event, and the child's own one with code 10 wins over the
        // parent's with code 8.
        EXPECT_EQ(c->GetEvent(EVENT_STEP, 2)->code->index, 10);
        // Compares pointers: an inherited event is the parent's event object itself, not a copy.
        EXPECT_EQ(c->GetEvent(EVENT_CREATE, 0), p->GetEvent(EVENT_CREATE, 0));
        EXPECT_EQ(c->GetEvent(EVENT_COLLISION, 2)->owner, 0) << "the parent's event against the child";

        EXPECT_EQ(Script_Count(), 3);
        EXPECT_EQ(Script_Find("scr_move"), 2) << "the last of two scripts with one name";
        EXPECT_EQ(Script_Get(0)->codeIndex, 3);
        // A gap in the script table is counted like a script, and asking for its name gives a
        // placeholder instead of a failure.
        EXPECT_STREQ(Script_GetName(1), "<undefined>");

        EXPECT_EQ(TimeLine_Number(), 2);
        EXPECT_FALSE(TimeLine_Exists(0));
        EXPECT_STREQ(TimeLine_Name(1), "tl_intro");
        const CTimeLine* t = TimeLine_Data(1);
        ASSERT_EQ(t->GetCount(), 3);
        EXPECT_EQ(t->GetTime(2), 20);
        EXPECT_EQ(TimeLineSlot_Event(t->GetEvent(0))->code->index, 11);
        EXPECT_EQ(TimeLineSlot_Event(t->GetEvent(1))->code, nullptr);
    }
}

TEST_F(ObjectChunksTest, EventListsThatRunPastTheFileAreDamage) {
    DataFileWriter writer;
    Header(writer, 17);
    datafile::ObjectDefinition object;
    object.name = "obj";
    object.events = {{EVENT_STEP, 0, 1}};
    datafile::WriteObjectChunk(writer, 17, {object});
    UseFile(data, writer);
    // The record's event type count (after 80 bytes of fields) is made far larger than the file.
    const uint8_t* begin = data.image.Data();
    const uint8_t* end = begin + data.image.Size();
    const char tag[] = "OBJT";
    // Searching up to tag + 4 leaves out the terminating zero of the literal, which does not
    // follow the tag in the file.
    const size_t objt = static_cast<size_t>(std::search(begin, end, tag, tag + 4) - begin);
    uint32_t recordOffset = 0;
    // The first record's offset is stored 12 bytes after the start of the tag. It counts from the
    // start of the file, so it can be used on the image directly.
    ASSERT_TRUE(data.image.ReadU32(objt + 12, recordOffset));
    const uint32_t typeCount = recordOffset + 80;
    // 0x10000000 is 268,435,456 event types, far more than the image could hold, so the loader
    // must stop with a failure and not read on.
    data.image.WriteU32(typeCount, 0x10000000);
    ObjectChunks_Register(data);
    RecordingSink sink;
    EXPECT_FALSE(LoadGameData_Chunks(data, sink));
}

// A file without code records holds each script's source text, scrambled: it loads back as written, and a block
// whose length runs past the file (the last word of the file made huge) is damage.
TEST_F(ObjectChunksTest, ScriptSourceTextsLoadUnscrambled) {
    // Saved by hand, since TearDown does not restore this setting.
    const bool savedMode = CompiledCodeMode;
    CompiledCodeMode = false;
    Code_SetRecordCount(0, false);
    // Mixes a newline, a tab, quotes, two-byte UTF-8 characters and a final FF byte, which is not
    // valid UTF-8. The text must therefore come back byte for byte, without being interpreted.
    const std::string text = std::string("var a = 1;\n\tshow(\"\xC3\xA9t\xC3\xA9\");") + '\xFF';
    DataFileWriter writer;
    Header(writer, 17);
    datafile::ScriptDefinition withText{"scr_text", 0, text};
    datafile::ScriptDefinition empty{"scr_empty", 0, std::string()};
    datafile::WriteScriptChunk(writer, {withText, empty});
    EXPECT_TRUE(Load(writer));
    ASSERT_EQ(Script_Count(), 2);
    EXPECT_EQ(std::string(Script_Get(0)->GetText()), text);
    EXPECT_STREQ(Script_Get(1)->GetText(), "");
    EXPECT_STREQ(Script_GetName(0), "scr_text");

    // The stored bytes are not the text.
    const std::vector<uint8_t> bytes = writer.Build();
    // std::search gives the end iterator when nothing is found, so equality means that the plain
    // text appears nowhere in the file.
    EXPECT_EQ(std::search(bytes.begin(), bytes.end(), text.begin(), text.end()), bytes.end());

    DataFileWriter cut;
    Header(cut, 17);
    // A single script, so that the first record found below is the one whose block gets damaged.
    datafile::WriteScriptChunk(cut, {datafile::ScriptDefinition{"scr_last", 0, std::string("x")}});
    UseFile(data, cut);
    // The script's block: its key, then the scrambled length. Scrambled FF bytes unscramble to the byte that the
    // key's permutation sends to FF: any but 0 makes a length far past the end.
    const uint8_t* begin = data.image.Data();
    const char tag[] = "SCPT";
    const auto scpt = static_cast<uint32_t>(std::search(begin, begin + data.image.Size(), tag, tag + 4) - begin);
    uint32_t record = 0;
    uint32_t block = 0;
    ASSERT_TRUE(data.image.ReadU32(scpt + 12, record));
    // The record's second word is the offset of the source block, again counted from the start of
    // the file.
    ASSERT_TRUE(data.image.ReadU32(record + 4, block));
    uint32_t key = 0;
    ASSERT_TRUE(data.image.ReadU32(block, key));
    uint8_t permutation[256];
    CStream_BuildPermutation(key, permutation);
    // If the permutation sent 0 to FF, the four FF bytes would unscramble to length 0 and the
    // block would not be damaged. Otherwise the smallest possible result is 0x01010101, which is
    // 16,843,009 bytes.
    ASSERT_NE(permutation[0], 0xFF);
    // The key in the first word stays intact, so the length is unscrambled with the permutation
    // checked above.
    data.image.WriteU32(block + 4, 0xFFFFFFFF);
    ObjectChunks_Register(data);
    RecordingSink sink;
    EXPECT_FALSE(LoadGameData_Chunks(data, sink));

    CompiledCodeMode = savedMode;
}

TEST_F(ObjectChunksTest, EveryPhysicsFieldComesBackAsWritten) {
    DataFileWriter writer;
    // Version 17 is used because friction and kinematic are not read back from files before
    // version 9.
    Header(writer, 17);
    datafile::ObjectDefinition object;
    object.name = "obj_body";
    object.usesPhysics = true;
    object.isSensor = true;
    object.collisionShape = 2;
    // The fractions in this test are sums of powers of two, which a float holds exactly, so the
    // checks below can compare for equality without a tolerance.
    object.density = 0.25f;
    object.restitution = 0.75f;
    object.collisionGroup = -3;
    object.linearDamping = 0.5f;
    object.angularDamping = 1.5f;
    object.friction = 0.125f;
    object.awake = false;
    object.kinematic = true;
    object.shapePoints = {{0, 0}, {16, 0}, {16, -8.5f}};
    datafile::WriteObjectChunk(writer, 17, {object});
    ASSERT_TRUE(Load(writer));
    const CObject* o = Object_Find(0);
    ASSERT_NE(o, nullptr);
    EXPECT_TRUE(o->usesPhysics);
    EXPECT_TRUE(o->isSensor);
    EXPECT_EQ(o->collisionShape, 2);
    EXPECT_EQ(o->density, 0.25f);
    EXPECT_EQ(o->restitution, 0.75f);
    EXPECT_EQ(o->collisionGroup, -3);
    EXPECT_EQ(o->linearDamping, 0.5f);
    EXPECT_EQ(o->angularDamping, 1.5f);
    EXPECT_EQ(o->friction, 0.125f);
    EXPECT_FALSE(o->awake);
    EXPECT_TRUE(o->kinematic);
    ASSERT_EQ(o->shapePoints.size(), 3u);
    EXPECT_EQ(o->shapePoints[2].x, 16.0f);
    EXPECT_EQ(o->shapePoints[2].y, -8.5f);
}

}  // namespace object_chunks_test
