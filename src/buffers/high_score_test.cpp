// The high-score table and its file.
#include "buffers/high_score.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "files/testing/temp_sandbox.h"

namespace high_score_test {

// Copies the number's bytes as they lie in memory, so the result matches the file's little-endian
// words on a little-endian machine.
std::string Word(uint32_t n) { return std::string(reinterpret_cast<const char*>(&n), 4); }

// With an empty name and score 0 this yields the two zero words of a nameless entry; with another
// score the second word would not be zero.
std::string Entry(const std::string& name, int32_t score) {
    // The outer remainder turns a padding of 4 into 0: "abcde" (5 bytes) gets 3 bytes, "abcd" (4
    // bytes) gets none.
    std::string padding((4 - name.size() % 4) % 4, '\xF0');
    return Word(static_cast<uint32_t>(name.size())) + name + padding + Word(static_cast<uint32_t>(score));
}

// A file of the given entries; a length of 0 stores the real length.
std::string File(const std::string& entries, uint32_t length = 0) {
    std::string body = entries;
    // The 8 counts the magic and the length word itself, as the stored length covers the whole
    // file.
    return "HISC" + Word(length != 0 ? length : static_cast<uint32_t>(8 + body.size())) + body;
}

class HighScoreTest : public testing::Test {
protected:
    void SetUp() override {
        // The table outlives a single test, so the default name is put back before the reset,
        // which fills the entries with whatever name is set at that moment.
        HighScore_SetDefaultName("<nobody>");
        HighScore_Reset();
        HighScore_Load("");  // forgets any change an earlier test made
    }
    // An absent file reads as "<missing>", which the tests compare against to show that nothing
    // was written.
    std::string SavedFile() const { return TempSandbox::Read(sandbox.SaveFolder() + "hiscore.dat"); }

    TempSandbox sandbox;
};

TEST_F(HighScoreTest, EqualScoresStayAheadOfTheNewcomer) {
    HighScore_Add("first", 50);
    HighScore_Add("best", 70);
    HighScore_Add("second", 50);
    EXPECT_STREQ(HighScore_Name(1), "best");
    EXPECT_STREQ(HighScore_Name(2), "first");
    EXPECT_STREQ(HighScore_Name(3), "second");
    // The newcomer is third in the table: index 3 for HighScore_Name, which counts from 1, but 2
    // here, counted from 0.
    EXPECT_EQ(HighScore_LastInsertion(), 2);
    const int32_t scores[] = {70, 50, 50, 0, 0, 0, 0, 0, 0, 0};
    for (int32_t i = 0; i < kHighScoreCount; ++i) EXPECT_EQ(HighScore_Value(i + 1), scores[i]) << i;
    EXPECT_STREQ(HighScore_Name(4), "<nobody>");
    EXPECT_EQ(HighScore_Name(0), nullptr);
    EXPECT_EQ(HighScore_Value(11), 0);
}

TEST(HighScoreTextsTest, TheDisplayTextsHaveTheirStartValues) {
    const HighScoreTexts& texts = HighScore_Texts();
    EXPECT_STREQ(texts.caption, "Top Ten Players");
    EXPECT_STREQ(texts.escapeHint, "press <Escape> to close");
    EXPECT_STREQ(texts.fontName, "Times New Roman");
}

TEST_F(HighScoreTest, TheTenthEntryFallsOff) {
    // Scores rise, so each newcomer goes to the front. The tenth pushes out the last default
    // entry, and the eleventh pushes out "1".
    for (int32_t i = 1; i <= 11; ++i) HighScore_Add(std::to_string(i).c_str(), i);
    EXPECT_STREQ(HighScore_Name(1), "11");
    EXPECT_STREQ(HighScore_Name(10), "2");
}

TEST_F(HighScoreTest, AClearedTableIsWrittenOnlyAfterAnAddition) {
    HighScore_Add("zero", 0);  // not above any score: nothing changes
    HighScore_SaveIfChanged();
    EXPECT_EQ(SavedFile(), "<missing>");
    // Clearing changes entries without marking the table, so the save after it must still write
    // nothing.
    HighScore_Clear();
    HighScore_SaveIfChanged();
    EXPECT_EQ(SavedFile(), "<missing>");
    HighScore_Add("fox", 5);
    HighScore_SaveIfChanged();
    EXPECT_NE(SavedFile(), "<missing>");
}

TEST_F(HighScoreTest, AClearedTableFileHoldsTenPaddedDefaultNames) {
    // Saves directly, because SetUp leaves the table unmarked and HighScore_SaveIfChanged would
    // write no file.
    HighScore_Save((sandbox.SaveFolder() + "hiscore.dat").c_str());
    std::string expected;
    for (int i = 0; i < kHighScoreCount; ++i) expected += Entry("<nobody>", 0);
    expected = File(expected);
    // An entry takes 4 bytes of length, 8 of name and 4 of score, so 8 + 10 * 16 = 168.
    EXPECT_EQ(expected.size(), 168u);
    EXPECT_EQ(SavedFile(), expected);
}

TEST_F(HighScoreTest, NamesArePaddedWithF0AndMissingNamesAreTwoZeroWords) {
    HighScore_SetDefaultName(nullptr);
    // A new default name reaches the entries only through a clear or reset. With none set, they
    // hold an empty name and not null.
    HighScore_Clear();
    EXPECT_STREQ(HighScore_Name(1), "");
    HighScore_Add("abcde", 9);
    HighScore_Add("abcd", 8);
    HighScore_Add(nullptr, 3);
    HighScore_SaveIfChanged();
    const std::string file = SavedFile();
    // The first entry starts after the 8-byte header and takes 4 + 8 + 4 = 16 bytes, the second 4
    // + 4 + 4 = 12, which puts the third at 36.
    EXPECT_EQ(file.substr(8, 16), Word(5) + "abcde\xF0\xF0\xF0" + Word(9));
    EXPECT_EQ(file.substr(24, 12), Word(4) + "abcd" + Word(8));
    EXPECT_EQ(file.substr(36, 16), Word(0) + Word(0) + Word(0) + Word(0));  // no name; then an empty name
    HighScore_LoadFile();
    EXPECT_EQ(HighScore_Name(3), nullptr);
    // The score 3 given with the null name was never written, since such an entry is stored as two
    // zero words; it comes back as 0.
    EXPECT_EQ(HighScore_Value(3), 0);
}

TEST_F(HighScoreTest, LoadingRoundTripsTheTable) {
    HighScore_Add("owl", 300);
    HighScore_Add("moth", 20);
    HighScore_SaveIfChanged();
    // Emptying the table first makes sure that the values checked below come from the file.
    HighScore_Clear();
    HighScore_LoadFile();
    EXPECT_STREQ(HighScore_Name(1), "owl");
    EXPECT_EQ(HighScore_Value(1), 300);
    EXPECT_STREQ(HighScore_Name(2), "moth");
    EXPECT_EQ(HighScore_Value(2), 20);
    HighScore_SaveIfChanged();  // loading leaves the table unchanged-marked
}

TEST_F(HighScoreTest, DamagedFilesAreReadOnlyAsFarAsTheyAreSound) {
    // Two names are enough to tell a file refused as a whole (both "<nobody>") from one read up to
    // the damage (only the first replaced).
    struct Case {
        const char* name;
        std::string file;
        const char* firstName;  // what entry 1 holds afterwards
        const char* secondName;
    };
    const std::string two = Entry("bat", 7) + Entry("eel", 6);
    const Case cases[] = {
        {"sound", File(two), "bat", "eel"},
        {"wrong magic", "HISX" + File(two).substr(4), "<nobody>", "<nobody>"},
        {"stored length beyond the file", File(two, 1000), "<nobody>", "<nobody>"},
        {"shorter than its header", "HISC", "<nobody>", "<nobody>"},
        {"a name above 256 bytes stops the reading", File(Entry("bat", 7) + Word(257) + std::string(260, 'x')), "bat",
         "<nobody>"},
        {"an entry running past the end", File(Entry("bat", 7) + Word(200) + "short"), "bat", "<nobody>"},
        {"a score cut off", File(Entry("bat", 7) + Word(3) + "eel\xF0" + "\x01\x02"), "bat", "<nobody>"},
    };
    for (const Case& c : cases) {
        // Without this, a refused file would leave the entries of the case before it in place.
        HighScore_Clear();
        sandbox.PutSaveFile("hiscore.dat", c.file);
        HighScore_LoadFile();
        EXPECT_STREQ(HighScore_Name(1), c.firstName) << c.name;
        EXPECT_STREQ(HighScore_Name(2), c.secondName) << c.name;
    }
}

}  // namespace high_score_test
