/*
 * Runs the list and file scripts through the game code fixture and checks both directions: text to
 * codes and back, list to file and back. The file cases work in the sandbox's folders and also
 * look at what must stay unchanged or unreported, such as the caller's i and the error log.
 */
#include "game/storage/code_lists.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/testing/game_code_fixture.h"

namespace code_lists_test {

using game_testing::Text;
using kzl::Value;

class CodeLists : public game_testing::GameCodeTest {
protected:
    // Unpacks the script list into plain doubles, so a whole list can be compared in one
    // expectation.
    std::vector<double> Codes(const Value& list) {
        std::vector<double> codes;
        for (const Value& item : game_testing::Items(list)) codes.push_back(item.Real());
        return codes;
    }
};

TEST_F(CodeLists, TextsBecomeTheirCodePointsAndComeBack) {
    const struct {
        const char* text;
        std::vector<double> codes;
    } cases[] = {
        {"", {}},
        {"Ab1", {65, 98, 49}},
        {"\xC3\xA9\xE2\x82\xAC", {0xE9, 0x20AC}},
        {"a\xF0\x9F\x90\xBB", {97, 0x1F43B}},
    };
    for (const auto& c : cases) {
        // An element stands for a character and not for a byte: the four UTF-8 bytes F0 9F 90 BB
        // come back as the one code 0x1F43B.
        const Value list = Run(kzl_Script_stringToList, c.text);
        EXPECT_EQ(Codes(list), c.codes) << c.text;
        EXPECT_EQ(Text(Run(kzl_Script_listToString, list)), c.text);
    }
    // A 0 adds nothing; the list is not destroyed.
    const Value list = game_testing::List({104, 0, 105});
    EXPECT_EQ(Text(Run(kzl_Script_listToString, list)), "hi");
    EXPECT_EQ(game_testing::Items(list).size(), 3u);
}

TEST_F(CodeLists, ListToFileWritesTheLowestEightBitsAndFileToListReadsThemBack) {
    // 300 does not fit in a byte: its lowest 8 bits are 300 - 256 = 44, or 0x2C.
    Run(kzl_Script_list_to_file, "bytes.bin", game_testing::List({300, 0, 255, 65}));
    // The length 4 is given because the second byte is 0, where a plain literal would end.
    EXPECT_EQ(TempSandbox::Read(sandbox.SaveFolder() + "bytes.bin"), std::string("\x2C\x00\xFF\x41", 4));
    // Starts i at a value the read cannot leave behind, so the 4 below must come from the loop.
    Global(var::i) = 99;
    EXPECT_EQ(Codes(Run(kzl_Script_file_to_list, "bytes.bin")), (std::vector<double>{44, 0, 255, 65}));
    EXPECT_EQ(Value(Global(var::i)).Real(), 4);  // the caller's i counted the bytes

    // The file is replaced, not added to.
    Run(kzl_Script_list_to_file, "bytes.bin", game_testing::List({1}));
    // Writing over the old four bytes in place would have left three of them after this one.
    EXPECT_EQ(TempSandbox::Read(sandbox.SaveFolder() + "bytes.bin"), "\x01");
    EXPECT_TRUE(errors.All().empty());
}

// A place outside the save area does not open: the bytes are not written on to the failed handle, one complaint
// each.
TEST_F(CodeLists, ListToFileWritesNothingWhenTheFileDoesNotOpen) {
    const std::string outside = sandbox.Root() + "/outside.bin";
    // The script answers 0 on success too, so the check that follows is the one that shows nothing
    // was written.
    EXPECT_EQ(Run(kzl_Script_list_to_file, outside.c_str(), game_testing::List({1, 2, 3})).Real(), 0);
    EXPECT_EQ(TempSandbox::Read(outside), "<missing>");
    EXPECT_TRUE(errors.All().empty());
    EXPECT_EQ(errors.LastReport(), "");
}

TEST_F(CodeLists, FileToListOfAMissingFileIsEmptyAndLeavesI) {
    // The loop that sets i to 0 runs only for a file that exists, so 7 must survive.
    Global(var::i) = 7;
    EXPECT_TRUE(game_testing::Items(Run(kzl_Script_file_to_list, "missing.bin")).empty());
    EXPECT_EQ(Value(Global(var::i)).Real(), 7);
}

TEST_F(CodeLists, FileTextReadAllKeepsEveryLineEnd) {
    sandbox.PutGameFile("lines.txt", "one\r\ntwo\nthree");
    EXPECT_EQ(Text(Run(kzl_Script_file_text_read_all, "lines.txt")), "one\r\ntwo\nthree");
    // An empty file gives the same text as a missing one; the absence of a log line tells them
    // apart.
    sandbox.PutGameFile("empty.txt", "");
    EXPECT_EQ(Text(Run(kzl_Script_file_text_read_all, "empty.txt")), "");
    EXPECT_TRUE(Lines().empty());

    EXPECT_EQ(Text(Run(kzl_Script_file_text_read_all, "missing.txt")), "");
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Could not load file: missing.txt\n"}));
}

}  // namespace code_lists_test
