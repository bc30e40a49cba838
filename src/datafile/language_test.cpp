/*
 * Builds LANG chunks word by word, loads them through the chunk walk and inspects the global
 * table. One test covers a full table with missing texts, the other empty and impossible counts.
 * The image is passed in by the caller because the table's texts point into it.
 */
#include "datafile/language.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data_file_writer.h"
#include "datafile/game_data_image.h"

namespace language_test {

// Builds a LANG chunk from words, each either a number or a text, and loads it.
struct Word {
    uint32_t number;
    const char* text;  // non-null: the word is the text's offset ("" gives 0)
};

bool LoadLanguages(const std::vector<Word>& words, GameDataImage& image) {
    datafile::DataFileWriter writer;
    datafile::ChunkBuilder& chunk = writer.AddChunk("LANG");
    for (const Word& w : words) {
        if (w.text != nullptr) {
            chunk.Text(w.text);
        } else {
            chunk.U32(w.number);
        }
    }
    image = GameDataImage(writer.Build());
    // Stays false when the walk meets no LANG chunk, so a badly built file cannot pass as loaded.
    bool loaded = false;
    GameData_WalkChunks(image, [&](ChunkReader& reader) {
        if (reader.TagWord() == ChunkTag_Word("LANG")) loaded = Language_Load(reader);
    });
    return loaded;
}

TEST(LanguageTest, KeepsNamesRegionsAndTexts) {
    GameDataImage image;
    // The words follow the chunk's order: one that the loader skips, the two counts, two entry
    // names, then name, region and two texts for each language.
    ASSERT_TRUE(LoadLanguages({{0, nullptr}, {2, nullptr}, {2, nullptr},
                               {0, "greeting"}, {0, "farewell"},
                               {0, "English"}, {0, "GB"}, {0, "Hello"}, {0, "Bye"},
                               {0, "Deutsch"}, {0, ""}, {0, "Hallo"}, {0, ""}},
                              image));
    const LanguageTable& table = Language_Get();
    EXPECT_EQ(table.languageCount, 2);
    EXPECT_EQ(table.entryCount, 2);
    EXPECT_EQ(table.current, 0);
    EXPECT_STREQ(table.entryNames[1], "farewell");
    EXPECT_STREQ(table.languages[0].region, "GB");
    EXPECT_STREQ(table.languages[0].texts[1], "Bye");
    EXPECT_STREQ(table.languages[1].name, "Deutsch");
    EXPECT_EQ(table.languages[1].region, nullptr);  // offset 0: no text
    EXPECT_EQ(table.languages[1].texts[1], nullptr);
    // The table is global while the image is local, so it is emptied before its texts go away.
    Language_Free();
}

TEST(LanguageTest, EmptyOrDamagedChunksKeepNothing) {
    GameDataImage image;
    // Either count being zero is enough to give an empty table.
    for (auto counts : {std::pair<uint32_t, uint32_t>{0, 3}, {2, 0}}) {
        ASSERT_TRUE(LoadLanguages({{0, nullptr}, {counts.first, nullptr}, {counts.second, nullptr}}, image));
        EXPECT_EQ(Language_Get().languageCount, 0);
        EXPECT_EQ(Language_Get().entryCount, 0);
        EXPECT_EQ(Language_Get().current, -1);
    }
    // Counts that the chunk cannot hold are refused before anything is allocated for them.
    EXPECT_FALSE(LoadLanguages({{0, nullptr}, {0x7FFFFFFF, nullptr}, {0x7FFFFFFF, nullptr}}, image));
    EXPECT_EQ(Language_Get().current, -1);
}

}  // namespace language_test
