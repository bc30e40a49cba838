/*
 * Builds files that hold a single header chunk and compares the chunk's body with literal offsets
 * and sizes. HeaderBody does the building and cuts the body out of the file, and the tests then
 * read single words from it. The expected offsets are written out here, not taken from
 * HeaderRoomOrderOffset, so a wrong change there shows up.
 */
#include "header_writer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

#include "testing/written_words.h"

namespace datafile {
namespace header_writer_test {

// The header body of a file built with one header chunk and its texts.
std::vector<uint8_t> HeaderBody(const HeaderInfo& header) {
    DataFileWriter writer;
    WriteHeader(writer, header);
    const std::vector<uint8_t> file = writer.Build();
    uint32_t size;
    // The chunk's size word sits at byte 12 of the file and its body starts at 16.
    std::memcpy(&size, &file[12], 4);
    return std::vector<uint8_t>(file.begin() + 16, file.begin() + 16 + size);
}

TEST(HeaderWriter, PutsTheRoomOrderWhereEachVersionKeepsIt) {
    struct Case {
        uint8_t version;
        uint32_t countAt;
    };
    // 8 and 9 share an offset, as do 14 and 17; each version between them moves the list.
    for (Case c : {Case{8, 100}, Case{9, 100}, Case{10, 104}, Case{11, 112}, Case{12, 120}, Case{13, 124},
                   Case{14, 128}, Case{17, 128}}) {
        HeaderInfo header;
        header.formatVersion = c.version;
        header.roomOrder = {5, 3};
        const std::vector<uint8_t> body = HeaderBody(header);
        SCOPED_TRACE(static_cast<int>(c.version));
        // The count and two rooms take 12 bytes. The assertion ends the test before a short body
        // could be read past its end.
        ASSERT_GE(body.size(), c.countAt + 12);
        EXPECT_EQ(body[1], c.version);
        EXPECT_EQ(WordAt(body, c.countAt), 2u);
        EXPECT_EQ(WordAt(body, c.countAt + 4), 5u);
        EXPECT_EQ(WordAt(body, c.countAt + 8), 3u);
    }
}

TEST(HeaderWriter, PutsTheGameSpeedFortyBytesAfterTheRoomOrder) {
    HeaderInfo header;
    header.formatVersion = 14;
    header.roomOrder = {0};
    header.gameSpeed = 30.0f;
    const std::vector<uint8_t> body = HeaderBody(header);
    // 8 bytes for the count and one room, the 40 between, and 4 for the speed. The exact size also
    // shows that nothing follows the speed.
    ASSERT_EQ(body.size(), 128u + 8 + 40 + 4);
    float speed;
    std::memcpy(&speed, &body[128 + 8 + 40], 4);
    EXPECT_EQ(speed, 30.0f);
}

TEST(HeaderWriter, WritesNoGameSpeedInTheOldFormat) {
    HeaderInfo header;
    header.formatVersion = 14;
    header.majorVersion = 1;
    // The body ends with the room order's zero count, at 128.
    EXPECT_EQ(HeaderBody(header).size(), 128u + 4);
}

TEST(HeaderWriter, RefusesARoomOrderBeforeVersion8) {
    DataFileWriter writer;
    HeaderInfo header;
    // 7 is the highest version that refuses a room order.
    header.formatVersion = 7;
    header.roomOrder = {1};
    EXPECT_THROW(WriteHeader(writer, header), std::invalid_argument);
}

TEST(HeaderWriter, WritesTheFixedFieldsAtTheirOffsets) {
    HeaderInfo header;
    // The lowest version that holds all the fields checked below, the one at 120 being the last to
    // arrive.
    header.formatVersion = 13;
    header.debugBuildByte = 1;
    header.lastInstanceId = 100007;
    header.lastTileId = 10000002;
    header.gameId = 0x1234;
    header.majorVersion = 2;
    header.windowWidth = 1024;
    header.windowHeight = 768;
    header.infoFlags = 0x8001;
    header.featureLow = 0x80000000u;
    header.featureHigh = 4;
    header.steamAppId = 99;
    const std::vector<uint8_t> body = HeaderBody(header);
    EXPECT_EQ(body[0], 1);
    EXPECT_EQ(WordAt(body, 12), 100007u);
    EXPECT_EQ(WordAt(body, 16), 10000002u);
    EXPECT_EQ(WordAt(body, 20), 0x1234u);
    EXPECT_EQ(WordAt(body, 44), 2u);
    EXPECT_EQ(WordAt(body, 60), 1024u);
    EXPECT_EQ(WordAt(body, 64), 768u);
    EXPECT_EQ(WordAt(body, 68), 0x8001u);
    EXPECT_EQ(WordAt(body, 112), 0x80000000u);
    EXPECT_EQ(WordAt(body, 116), 4u);
    EXPECT_EQ(WordAt(body, 120), 99u);
}

}  // namespace header_writer_test
}  // namespace datafile
