/*
 * Builds data files in memory with a single EXTN chunk, walks them with Extension_Load and
 * compares the loader's answer, the outcome of the walk and the console text. Whatever the chunk
 * holds, a lookup must still give -1.
 */
#include "services/extension.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/testing/captured_stdout.h"
#include "data_file_writer.h"
#include "datafile/game_data_image.h"

namespace extension_test {

struct ChunkCase {
    const char* name;
    std::vector<uint32_t> words;  // the EXTN chunk's body
    bool loaded;
    const char* output;  // what the debug output console says ("" for nothing)
};

TEST(ExtensionLoad, ReadsTheCountWithinTheChunkAndKeepsNoPackage) {
    // {3, 64} is 8 bytes, while a count of 3 needs 4 + 3 * 4 = 16. For 0xFFFFFFFF the same sum is
    // 2^34, which would wrap to 0 in 32 bits.
    const std::vector<ChunkCase> cases = {
        {"no packages", {0}, true, ""},
        {"two packages", {2, 64, 128}, true, ""},
        {"a count past the end", {3, 64}, false, "Damaged chunk EXTN: a list of 3 words at 0 does not fit in its 8 bytes"},
        {"a huge count", {0xFFFFFFFFu}, false, "Damaged chunk EXTN: a list of 4294967295 words"},
    };
    for (const ChunkCase& c : cases) {
        datafile::DataFileWriter writer;
        datafile::ChunkBuilder& chunk = writer.AddChunk("EXTN");
        for (uint32_t word : c.words) chunk.U32(word);
        GameDataImage image(writer.Build());
        bool loaded = false;
        ChunkWalk walk = ChunkWalk::Done;
        const std::string output = CapturedStdout([&] {
            walk = GameData_WalkChunks(image, [&](ChunkReader& reader) { loaded = Extension_Load(reader); });
        });
        EXPECT_EQ(loaded, c.loaded) << c.name;
        EXPECT_EQ(walk, c.loaded ? ChunkWalk::Done : ChunkWalk::Stopped) << c.name;
        // Position 0 asks for a prefix: the message may go on after the expected text.
        EXPECT_EQ(output.find(c.output), 0u) << c.name << ": " << output;
        EXPECT_EQ(Extension_FindFunction("MyExtensionFunction"), -1) << c.name;
    }
}

}  // namespace extension_test
