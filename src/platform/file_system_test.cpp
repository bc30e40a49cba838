/*
 * Tests the file-system layer and, beside it, the splitting of argument texts and the running of
 * programs. The path tests are tables of input and expected text, while the folder and program
 * tests work on the real disk inside a temporary folder. The program test uses File_Exists to see
 * what the started program left behind.
 */
#include "platform/file_system.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "core/memory_manager.h"
#include "platform/process.h"
#include "platform/testing/temp_folder.h"

namespace file_system_test {

using platform_testing::TempFolder;

TEST(FileSystem, FullPathsFoldDotsAndSeparators) {
    // Relative names are expected under whatever folder the tests were started in.
    const std::string cwd = GetWorkingDirectoryUtf8();
    struct Case {
        const char* name;
        std::string full;
    };
    const Case cases[] = {
        {"a.txt", cwd + "/a.txt"},
        {"a\\b\\c.txt", cwd + "/a/b/c.txt"},
        {"./a/./b/../c", cwd + "/a/c"},
        {"/x//y/", "/x/y/"},
        {"/../../x", "/x"},
        {"/", "/"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Path_GetFull(c.name), c.full) << c.name;
}

TEST(FileSystem, FileNamePartsTakeEitherSeparator) {
    struct Case {
        const char* name;
        const char* path;
        const char* file;
        const char* ext;
    };
    // The last row shows that the extension is cut at the last dot of the whole text, even when
    // that dot belongs to a folder.
    const Case cases[] = {
        {"dir/sub\\file.txt", "dir/sub", "file.txt", ".txt"},
        {"/root.txt", "", "root.txt", ".txt"},
        {"plain", "", "plain", ""},
        {"v1.2/name", "v1.2", "name", ".2/name"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Filename_Path(c.name), c.path) << c.name;
        EXPECT_EQ(Filename_Name(c.name), c.file) << c.name;
        EXPECT_EQ(Filename_Ext(c.name), c.ext) << c.name;
    }
    EXPECT_EQ(Filename_StripBackslash("a\\"), "a");
    EXPECT_EQ(Filename_StripBackslash("/"), "/");
}

TEST(FileSystem, FoldersAreMadeAndRemovedWhole) {
    TempFolder temp;
    // The trailing separator must not count as one more, nameless folder.
    const std::string deep = temp.Path() + "/one/two/";
    EXPECT_TRUE(Directory_CreateRecursive(deep.c_str()));
    EXPECT_TRUE(Directory_Exists((temp.Path() + "/one/two").c_str()));
    EXPECT_FALSE(Directory_CreateRecursive(""));
    File_CreateParentDirectory((temp.Path() + "/three/four/file.txt").c_str());
    EXPECT_TRUE(Directory_Exists((temp.Path() + "/three/four").c_str()));
    // The folder exists, but a folder does not count as a file.
    EXPECT_FALSE(File_Exists((temp.Path() + "/three").c_str()));

    std::ofstream(temp.Path() + "/one/two/f.txt") << "x";
    EXPECT_TRUE(File_Exists((temp.Path() + "/one/two/f.txt").c_str()));
    // Equality also proves the other bits absent: the file is neither hidden nor read-only.
    EXPECT_EQ(File_Attributes((temp.Path() + "/one/two/f.txt").c_str()), kFileAttrArchive);
    EXPECT_EQ(File_Attributes((temp.Path() + "/one").c_str()), kFileAttrFolder);
    EXPECT_TRUE(Directory_DeleteRecursive((temp.Path() + "/one").c_str()));
    EXPECT_FALSE(Directory_Exists((temp.Path() + "/one").c_str()));
}

TEST(Process, ArgumentTextsSplitAtBlanksOutsideQuotes) {
    struct Case {
        const char* text;
        std::vector<std::string> arguments;
    };
    // Quotes may open in the middle of a word, so the blank in the fourth row stays inside one
    // argument. The semicolon is plain text, as no shell reads it. A pair of quotes makes one
    // empty argument, whereas an empty text makes none.
    const Case cases[] = {
        {"", {}},
        {"  a  b ", {"a", "b"}},
        {"\"two words\" x", {"two words", "x"}},
        {"say\" \"this ; rm", {"say this", ";", "rm"}},
        {"\"\"", {""}},
    };
    for (const Case& c : cases) EXPECT_EQ(Process_SplitArguments(c.text), c.arguments) << c.text;
}

TEST(Process, AProgramRunsInTheGivenFolderAndIsWaitedFor) {
    TempFolder temp;
    // "made" is a relative name, so it lands in the temporary folder only if the program was
    // started there. Waiting for its end guarantees that the next line finds the file.
    EXPECT_TRUE(Program_Execute("touch", "made", temp.Path().c_str(), true));
    EXPECT_TRUE(File_Exists((temp.Path() + "/made").c_str()));
    EXPECT_FALSE(Program_Execute("no-such-program-here", "", nullptr, true));
}

}  // namespace file_system_test
