/*
 * Checks GameHeader_Read against header chunks made in memory. Most tests fill a HeaderInfo, let
 * Read turn it into a file image and walk its chunks, and compare the fields that come back with
 * what went in; the two damage tests build a chunk by hand and look for the message on standard
 * output. The command line switches are process-wide variables that change the result, so the
 * fixture puts them back after each test.
 */
#include "datafile/game_data_header.h"

#include <gtest/gtest.h>

#include "core/runner_globals.h"
#include "datafile/testing/game_data_fixture.h"
#include "header_writer.h"

namespace game_data_header_test {

// read stays false when the walk never reaches a header chunk, so a test that asserts it also
// checks that the walk got that far.
struct ReadBack {
    bool read = false;
    GameHeader header;
};

ReadBack Read(const datafile::HeaderInfo& info) {
    datafile::DataFileWriter writer;
    datafile::WriteHeader(writer, info);
    GameData data;
    UseFile(data, writer);
    ReadBack result;
    GameData_WalkChunks(data.image, [&](ChunkReader& chunk) {
        if (chunk.TagWord() != ChunkTag_Word("STRG")) result.read = GameHeader_Read(chunk, result.header);
    });
    return result;
}

// Each value differs from the default in GameHeader, so a field the reader passes over shows up as
// a mismatch.
datafile::HeaderInfo FullHeader(uint8_t version) {
    datafile::HeaderInfo info;
    info.formatVersion = version;
    info.debugBuildByte = 1;
    info.headerTitle = "Thicket";
    info.configName = "Default";
    info.lastInstanceId = 100123;
    info.lastTileId = 10000456;
    info.gameId = 0xC0FFEE;
    for (uint8_t i = 0; i < 16; ++i) info.gameGuid[i] = static_cast<uint8_t>(i + 1);
    info.gameName = "Thicket_Saga";
    info.majorVersion = 2;
    info.windowWidth = 1280;
    info.windowHeight = 720;
    info.infoFlags = 0x8000 | 0x1000 | 0x1;
    info.displayName = "Thicket Saga";
    info.featureLow = 0x12345678;
    info.featureHigh = 0x9;
    info.steamAppId = 4321;
    info.roomOrder = {4, 0, 7};
    info.gameSpeed = 45.5f;
    return info;
}

class GameHeaderTest : public ::testing::Test {
protected:
    // Runs after a failed assertion too, so a switch set by one test cannot change the headers
    // read by the next.
    void TearDown() override {
        runner::InAWindow = false;
        runner::SteamRequested = false;
    }
};

TEST_F(GameHeaderTest, ReadsBackEveryFieldTheWriterWrote) {
    const datafile::HeaderInfo info = FullHeader(17);
    const ReadBack back = Read(info);
    ASSERT_TRUE(back.read);
    const GameHeader& h = back.header;
    EXPECT_EQ(h.generation, 800u);
    EXPECT_EQ(h.debugBuildByte, 1);
    EXPECT_EQ(h.formatVersion, 17);
    EXPECT_EQ(h.headerTitle, "Thicket");
    EXPECT_EQ(h.configName, "Default");
    EXPECT_EQ(h.lastInstanceId, 100123u);
    EXPECT_EQ(h.lastTileId, 10000456u);
    EXPECT_EQ(h.gameId, 0xC0FFEEu);
    // gameId is stored low byte first: 0x00C0FFEE begins with 0xEE, and the 16 bytes of the guid,
    // 1 to 16, follow at indices 4 to 19.
    EXPECT_EQ(h.gameIdBytes[0], 0xEE);
    EXPECT_EQ(h.gameIdBytes[4], 1);
    EXPECT_EQ(h.gameIdBytes[19], 16);
    EXPECT_EQ(h.gameName, "Thicket_Saga");
    EXPECT_TRUE(h.newFormat);
    EXPECT_EQ(h.windowWidth, 1280u);
    EXPECT_EQ(h.windowHeight, 720u);
    EXPECT_EQ(h.infoFlags, 0x9001u);
    EXPECT_TRUE(h.objectCollectorMode);
    EXPECT_TRUE(h.steamServicesWanted);
    EXPECT_EQ(h.displayName, "Thicket Saga");
    EXPECT_EQ(h.HeaderFeatureWord, 0x0000000912345678ull);
    EXPECT_EQ(h.steamAppId, 4321u);
    EXPECT_EQ(h.roomOrder, (std::vector<uint32_t>{4, 0, 7}));
    EXPECT_EQ(h.gameSpeed, 45.5f);
}

TEST_F(GameHeaderTest, ReadsOnlyTheFieldsEachVersionHas) {
    struct Case {
        uint8_t version;
        bool window;
        bool displayName;
        bool feature;
        bool steamApp;
        bool speed;
    };
    // The versions stand on both sides of each step: 9 and 10 for the display name, 11 and 12 for
    // the feature word, 12 and 13 for the Steam id, 13 and 14 for the game speed.
    for (Case c : {Case{8, true, false, false, false, false}, Case{9, true, false, false, false, false},
                   Case{10, true, true, false, false, false}, Case{11, true, true, false, false, false},
                   Case{12, true, true, true, false, false}, Case{13, true, true, true, true, false},
                   Case{14, true, true, true, true, true}, Case{16, true, true, true, true, true}}) {
        // Without the cast the version would print as a character, a line break for version 10.
        SCOPED_TRACE(static_cast<int>(c.version));
        const ReadBack back = Read(FullHeader(c.version));
        ASSERT_TRUE(back.read);
        const GameHeader& h = back.header;
        EXPECT_EQ(h.windowWidth, c.window ? 1280u : 0u);
        EXPECT_EQ(h.displayName, c.displayName ? "Thicket Saga" : kDefaultDisplayName);
        EXPECT_EQ(h.HeaderFeatureWord, c.feature ? 0x0000000912345678ull : ~0ull);
        EXPECT_EQ(h.steamAppId, c.steamApp ? 4321u : 0u);
        EXPECT_EQ(h.roomOrder, (std::vector<uint32_t>{4, 0, 7}));
        EXPECT_EQ(h.gameSpeed, c.speed ? 45.5f : 0.0f);
    }
}

// FullHeader asks for a window 1280 wide and flags of 0x9001, yet version 7 must give 0 for both,
// while the game name is still read.
TEST_F(GameHeaderTest, OldHeadersHaveNoWindowOrFlags) {
    datafile::HeaderInfo info = FullHeader(7);
    info.roomOrder.clear();
    const ReadBack back = Read(info);
    ASSERT_TRUE(back.read);
    EXPECT_EQ(back.header.windowWidth, 0u);
    EXPECT_EQ(back.header.infoFlags, 0u);
    EXPECT_FALSE(back.header.objectCollectorMode);
    EXPECT_TRUE(back.header.roomOrder.empty());
    EXPECT_EQ(back.header.gameName, "Thicket_Saga");
}

TEST_F(GameHeaderTest, Gen7AndGenlHeadersAreGeneration700) {
    for (const char* tag : {"GEN7", "GENL"}) {
        datafile::HeaderInfo info = FullHeader(16);
        info.tag = tag;
        const ReadBack back = Read(info);
        ASSERT_TRUE(back.read);
        EXPECT_EQ(back.header.generation, 700u) << tag;
        EXPECT_EQ(back.header.gameName, "Thicket_Saga");
    }
}

// 0x80000004 has its top bit set, so as a signed 32-bit number it is negative and widening it to
// 64 bits fills the upper half with ones. The high word of 0 does not clear them.
TEST_F(GameHeaderTest, WidensTheLowFeatureWordAsASignedNumber) {
    datafile::HeaderInfo info = FullHeader(17);
    info.featureLow = 0x80000004u;
    info.featureHigh = 0;
    EXPECT_EQ(Read(info).header.HeaderFeatureWord, 0xFFFFFFFF80000004ull);
}

// Only the fullscreen bit is in the file. InAWindow clears it, leaving 0, and without the Steam
// bit the services are wanted only once SteamRequested is set; each Read sees the switches as they
// are at that moment.
TEST_F(GameHeaderTest, CommandLineSwitchesShapeTheFlags) {
    datafile::HeaderInfo info = FullHeader(17);
    info.infoFlags = 0x1;
    runner::InAWindow = true;
    EXPECT_EQ(Read(info).header.infoFlags, 0u);
    EXPECT_FALSE(Read(info).header.steamServicesWanted);
    runner::SteamRequested = true;
    EXPECT_TRUE(Read(info).header.steamServicesWanted);
}

// Version 17 is high enough for a game speed, but that field also needs the new format, which
// major version 1 does not give.
TEST_F(GameHeaderTest, OldFormatWordGivesNoGameSpeed) {
    datafile::HeaderInfo info = FullHeader(17);
    info.majorVersion = 1;
    const ReadBack back = Read(info);
    ASSERT_TRUE(back.read);
    EXPECT_FALSE(back.header.newFormat);
    EXPECT_EQ(back.header.gameSpeed, 0.0f);
}

// Two bytes and 62 zeros make a body of 64, whose last whole word starts at 60, so the word at 64
// is refused. The name set beforehand shows that the failed read left it alone.
TEST_F(GameHeaderTest, ReportsAHeaderTooShortForItsVersion) {
    datafile::DataFileWriter writer;
    datafile::ChunkBuilder& chunk = writer.AddChunk("GEN8");
    chunk.U8(0);
    chunk.U8(17);
    chunk.Zeros(62);  // ends before the window height
    GameData data;
    UseFile(data, writer);
    GameHeader header;
    header.gameName = "unchanged";
    testing::internal::CaptureStdout();
    GameData_WalkChunks(data.image, [&](ChunkReader& c) { EXPECT_FALSE(GameHeader_Read(c, header)); });
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_NE(output.find("Damaged chunk GEN8: the word at 64 lies past the end of its 64 bytes"), std::string::npos)
        << output;
    EXPECT_EQ(header.gameName, "unchanged");
}

TEST_F(GameHeaderTest, ReportsATextOffsetOutsideTheFile) {
    datafile::DataFileWriter writer;
    datafile::ChunkBuilder& chunk = writer.AddChunk("GEN8");
    chunk.U8(0);
    chunk.U8(17);
    chunk.Zeros(2);
    chunk.U32(0x7FFFFFFF);  // the title
    // Enough zeros that the body is not what runs out: the read must fail on the title's offset.
    chunk.Zeros(200);
    GameData data;
    UseFile(data, writer);
    GameHeader header;
    testing::internal::CaptureStdout();
    GameData_WalkChunks(data.image, [&](ChunkReader& c) { EXPECT_FALSE(GameHeader_Read(c, header)); });
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Damaged chunk GEN8: the text at file offset 2147483647"),
              std::string::npos);
}

// The game name becomes the save area's folder: a name that is not one folder name is refused, and named escaped.
TEST_F(GameHeaderTest, RefusesAGameNameThatCannotNameAFolder) {
    // A name with a shown text must be refused and quoted in that form. A doubled backslash stands
    // for one printed backslash, so the tab is expected as the four characters \x09.
    const struct {
        const char* name;
        const char* shown;  // none: the name is read
    } cases[] = {
        {"Thicket_Saga", nullptr},
        {"Thicket Saga 2", nullptr},
        {"", "\"\""},
        {".", "\".\""},
        {"..", "\"..\""},
        {"a/b", "\"a/b\""},
        {"../x", "\"../x\""},
        {"/", "\"/\""},
        {"\x1b[2J", "\"\\x1B[2J\""},
        {"a\tb", "\"a\\x09b\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        datafile::HeaderInfo info = FullHeader(17);
        info.gameName = c.name;
        testing::internal::CaptureStdout();
        const ReadBack back = Read(info);
        const std::string output = testing::internal::GetCapturedStdout();
        if (c.shown == nullptr) {
            ASSERT_TRUE(back.read) << output;
            EXPECT_EQ(back.header.gameName, c.name);
            continue;
        }
        EXPECT_FALSE(back.read);
        const std::string reason = std::string("the game name ") + c.shown + " cannot name a folder";
        EXPECT_NE(output.find("Damaged chunk GEN8: " + reason), std::string::npos) << output;
        EXPECT_EQ(output.find('\x1b'), std::string::npos);
    }
}

}  // namespace game_data_header_test
