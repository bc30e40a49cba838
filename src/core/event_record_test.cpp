/*
 * Writes events to temporary files and compares the files' bytes with records that the helper
 * Record builds on its own, so a change of tag, byte order or length shows. Reading the file while
 * the stream is still open tells held bytes from written ones.
 */
#include "core/event_record.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "core/testing/temp_files.h"

namespace event_record_test {

// Builds the expected bytes: "key 27" becomes the tag, 6 0 0 0 and the text, 14 bytes in all. The
// length is added with an explicit count because it contains zero bytes.
std::string Record(const std::string& text) {
    const uint32_t n = static_cast<uint32_t>(text.size());
    const char length[4] = {static_cast<char>(n), static_cast<char>(n >> 8), static_cast<char>(n >> 16),
                            static_cast<char>(n >> 24)};
    return "EVNT" + std::string(length, 4) + text;
}

TEST(EventRecordTest, NothingIsWrittenWhileTheStreamIsClosed) {
    const std::string path = core_testing::TempFile("core", "events");
    Record_WriteEvent("lost %d", 1);
    EXPECT_FALSE(Record_IsOpen());
    EXPECT_EQ(core_testing::ReadFile(path), "");
}

TEST(EventRecordTest, UnbufferedRecordsAppendAtOnce) {
    const std::string path = core_testing::TempFile("core", "events");
    // The temporary stream closes at the end of this statement, so "old" is on disk before the
    // first record.
    std::ofstream(path, std::ios::binary) << "old";
    Record_Open(path.c_str(), 0);
    Record_WriteEvent("key %d", 27);
    EXPECT_EQ(core_testing::ReadFile(path), "old" + Record("key 27"));
    // An empty text still makes a record, the 8-byte header alone.
    Record_WriteEvent("%s", "");
    Record_Close();
    EXPECT_EQ(core_testing::ReadFile(path), "old" + Record("key 27") + Record(""));
}

TEST(EventRecordTest, BufferedRecordsReachTheFileWhenTheBufferFillsAndAtClose) {
    const std::string path = core_testing::TempFile("core", "events");
    Record_Open(path.c_str(), 32);
    Record_WriteEvent("first");  // 13 bytes held
    Record_WriteEvent("second");  // 8 more would reach 21 and then 27: still held
    EXPECT_EQ(core_testing::ReadFile(path), "");
    Record_WriteEvent("third");  // the header would reach 35: the buffer goes first
    EXPECT_EQ(core_testing::ReadFile(path), Record("first") + Record("second"));
    // The 13 bytes of "third" are still in the buffer until this call.
    Record_Close();
    EXPECT_EQ(core_testing::ReadFile(path), Record("first") + Record("second") + Record("third"));
}

TEST(EventRecordTest, LongTextsAreCutTo511Bytes) {
    const std::string path = core_testing::TempFile("core", "events");
    Record_Open(path.c_str(), 0);
    Record_WriteEvent("%s", std::string(600, 'k').c_str());
    Record_Close();
    EXPECT_EQ(core_testing::ReadFile(path), Record(std::string(511, 'k')));
}

}  // namespace event_record_test
