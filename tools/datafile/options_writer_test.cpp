/*
 * Writes a data file holding a single OPTN chunk and reads words back at fixed offsets from the
 * start of that chunk's body. The two tests cover the two layouts, so moving a field or changing a
 * zero run in the writer shows up as a wrong word here.
 */
#include "options_writer.h"

#include <gtest/gtest.h>

#include "testing/written_words.h"

namespace datafile {
namespace options_writer_test {

// OPTN is the only chunk added, so its body starts at kFirstChunkBody.
std::vector<uint8_t> Options(const OptionsInfo& options) {
    DataFileWriter writer;
    WriteOptions(writer, options);
    return writer.Build();
}

// Switches are set against their defaults where possible, so a writer that ignored the fields
// would fail.
TEST(OptionsWriter, LayoutAKeepsTheOptionsAsFlagBits) {
    OptionsInfo options;
    options.useNewAudio = true;
    options.showCursor = false;
    options.allowFullscreenSwitch = false;
    options.freezeWhenInactive = true;
    options.fileSandboxOff = true;
    options.windowColour = 0x123456;
    options.resolutionCode = 3;
    options.constants = {{"VersionMajor", "2"}};
    const std::vector<uint8_t> file = Options(options);
    EXPECT_LT(static_cast<int32_t>(WordAt(file, kFirstChunkBody)), 0);
    EXPECT_EQ(WordAt(file, kFirstChunkBody + 4), 2u);
    // New audio, freeze when inactive and sandbox off give 0x10008004; the hidden cursor and the
    // barred fullscreen switch must leave bits 4 and 9 clear.
    EXPECT_EQ(WordAt(file, kFirstChunkBody + 8), (1u << 2) | (1u << 15) | (1u << 28));
    EXPECT_EQ(WordAt(file, kFirstChunkBody + 12), 0u);
    EXPECT_EQ(WordAt(file, kFirstChunkBody + 20), 0x123456u);
    EXPECT_EQ(WordAt(file, kFirstChunkBody + 28), 3u);
    // The constants follow the 60 bytes of fixed fields: a count, then a name word and a value
    // word for each.
    EXPECT_EQ(WordAt(file, kFirstChunkBody + 60), 1u);
    // A text word holds the position of the characters in the whole file, so it indexes the file
    // directly.
    EXPECT_STREQ(reinterpret_cast<const char*>(&file[WordAt(file, kFirstChunkBody + 64)]), "VersionMajor");
    EXPECT_STREQ(reinterpret_cast<const char*>(&file[WordAt(file, kFirstChunkBody + 68)]), "2");
}

TEST(OptionsWriter, LayoutBKeepsOneWordPerOption) {
    OptionsInfo options;
    options.layout = OptionsInfo::Layout::B;
    options.useNewAudio = true;
    options.showCursor = true;
    options.windowColour = 0xABCDEF;
    options.setDisplayMode = true;
    options.frequencyCode = 4;
    options.allowFullscreenSwitch = true;
    options.freezeWhenInactive = true;
    options.errorsShowExtra = true;
    const std::vector<uint8_t> file = Options(options);
    // Here the first word is the fullscreen switch, which must not look like the negative marker
    // of layout A.
    EXPECT_GE(static_cast<int32_t>(WordAt(file, kFirstChunkBody)), 0);
    EXPECT_EQ(WordAt(file, kFirstChunkBody + 8), 1u);
    EXPECT_EQ(WordAt(file, kFirstChunkBody + 16), 1u);
    EXPECT_EQ(WordAt(file, kFirstChunkBody + 32), 0xABCDEFu);
    EXPECT_EQ(WordAt(file, kFirstChunkBody + 36), 1u);
    EXPECT_EQ(WordAt(file, kFirstChunkBody + 48), 4u);
    EXPECT_EQ(WordAt(file, kFirstChunkBody + 60), 1u);
    EXPECT_EQ(WordAt(file, kFirstChunkBody + 88), 1u);
    EXPECT_EQ(WordAt(file, kFirstChunkBody + 128), 1u);
    // No constants were given, so the count that closes the fixed 140 bytes is 0.
    EXPECT_EQ(WordAt(file, kFirstChunkBody + 140), 0u);
}

}  // namespace options_writer_test
}  // namespace datafile
