/*
 * Tests the sound chunks by building small files and following their offsets by hand. Every test
 * writes through a DataFileWriter, directly or through AudioGroupFile, and reads words back at
 * fixed positions from the first chunk's body. The expected numbers thus spell out the layout that
 * a reader of the file depends on.
 */
#include "sound_writer.h"

#include <gtest/gtest.h>

#include <cstring>

#include "testing/written_words.h"

namespace datafile {
namespace sound_writer_test {

TEST(SoundWriter, SoundRecordsAndAnEmptySlot) {
    DataFileWriter writer;
    SoundInfo sound;
    sound.name = "snd_chirp";
    sound.kind = kSoundDecodeOnLoad;
    sound.fileName = "chirp.ogg";
    sound.volume = 0.75f;
    sound.group = 2;
    sound.entry = 5;
    SoundInfo empty;
    empty.present = false;
    WriteSounds(writer, {empty, sound});
    const std::vector<uint8_t> file = writer.Build();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&file[8]), 4), "SOND");
    EXPECT_EQ(WordAt(file, kFirstChunkBody), 2u);
    EXPECT_EQ(WordAt(file, kFirstChunkBody + 4), 0u);
    const uint32_t record = WordAt(file, kFirstChunkBody + 8);
    // The record follows the count and two slots directly: 4 + 2 * 4 = 12 bytes into the body.
    EXPECT_EQ(record, kFirstChunkBody + 12);
    EXPECT_STREQ(reinterpret_cast<const char*>(&file[WordAt(file, record)]), "snd_chirp");
    // Fields are four bytes each, with texts stored as offsets: kind at 4, file name at 12, volume
    // at 20, group at 28 and entry at 32.
    EXPECT_EQ(WordAt(file, record + 4), 103u);
    EXPECT_STREQ(reinterpret_cast<const char*>(&file[WordAt(file, record + 12)]), "chirp.ogg");
    float volume;
    // Copying the bytes avoids reading a float through a pointer of another type.
    std::memcpy(&volume, &file[record + 20], 4);
    EXPECT_EQ(volume, 0.75f);
    EXPECT_EQ(WordAt(file, record + 28), 2u);
    EXPECT_EQ(WordAt(file, record + 32), 5u);
}

TEST(SoundWriter, AudioEntriesAreALengthAndTheBytesAtAlignedOffsets) {
    DataFileWriter writer;
    // The three-byte entry ends off a four-byte boundary, so the third entry is aligned only if
    // padding was added. The empty one between them must leave its slot at 0 without shifting the
    // third.
    WriteAudio(writer, {{1, 2, 3}, {}, {9, 8, 7, 6, 5}});
    const std::vector<uint8_t> file = writer.Build();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&file[8]), 4), "AUDO");
    EXPECT_EQ(WordAt(file, kFirstChunkBody), 3u);
    EXPECT_EQ(WordAt(file, kFirstChunkBody + 8), 0u);
    const uint32_t first = WordAt(file, kFirstChunkBody + 4);
    const uint32_t third = WordAt(file, kFirstChunkBody + 12);
    EXPECT_EQ(first % 4, 0u);
    EXPECT_EQ(third % 4, 0u);
    EXPECT_EQ(WordAt(file, first), 3u);
    // The bytes begin after the length word, so the third byte of the first entry is at 4 + 2 = 6.
    EXPECT_EQ(file[first + 6], 3);
    EXPECT_EQ(WordAt(file, third), 5u);
    EXPECT_EQ(file[third + 8], 5);
}

TEST(SoundWriter, GroupTableEntriesPointAtTheirNames) {
    DataFileWriter writer;
    WriteAudioGroups(writer, {"audiogroup_default", ""});
    const std::vector<uint8_t> file = writer.Build();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&file[8]), 4), "AGRP");
    EXPECT_EQ(WordAt(file, kFirstChunkBody), 2u);
    const uint32_t first = WordAt(file, kFirstChunkBody + 4);
    EXPECT_STREQ(reinterpret_cast<const char*>(&file[WordAt(file, first)]), "audiogroup_default");
    // The unnamed group still has a slot that leads to an entry; only the word in that entry is 0.
    EXPECT_EQ(WordAt(file, WordAt(file, kFirstChunkBody + 8)), 0u);  // no name
}

TEST(SoundWriter, AGroupFileIsOneAudioChunkWithOffsetsFromItsStart) {
    const std::vector<uint8_t> file = AudioGroupFile({{4, 5}});
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&file[0]), 4), "FORM");
    // Each length leaves out its own header: 8 bytes for the outer form, and 8 more for the chunk
    // inside it.
    EXPECT_EQ(WordAt(file, 4), file.size() - 8);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&file[8]), 4), "AUDO");
    EXPECT_EQ(WordAt(file, 12), file.size() - 16);  // the only chunk: no string table follows
    EXPECT_EQ(WordAt(file, 16), 1u);
    const uint32_t entry = WordAt(file, 20);
    EXPECT_EQ(WordAt(file, entry), 2u);
    EXPECT_EQ(file[entry + 5], 5);
}

}  // namespace sound_writer_test
}  // namespace datafile
