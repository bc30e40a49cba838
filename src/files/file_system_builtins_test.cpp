/*
 * Calls the file-system built-ins by name, as game code would, and compares their answers with
 * what is on disk afterwards. Files are planted straight into the game folder or the save folder,
 * which lets a test tell the two-place lookup apart from the rule that changes happen only in the
 * save area. Further tests cover attribute filters, taking names apart, starting programs, the
 * environment and the command line.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <set>
#include <string>

#include "core/runner_globals.h"
#include "core/testing/raised_errors.h"
#include "files/testing/file_calls.h"
#include "files/testing/temp_sandbox.h"
#include "platform/file_system.h"

using file_testing::FileCall;
using file_testing::Number;
using file_testing::Real;
using file_testing::Text;

namespace file_system_builtins_test {

// The search of file_find_first is shared by the whole program, but FindAll closes each one it
// starts, so no TearDown is needed here.
class FileSystemBuiltinsTest : public testing::Test {
protected:
    TempSandbox sandbox;
    RaisedErrors errors;
};

TEST_F(FileSystemBuiltinsTest, FilesAreFoundInEitherPlaceButDeletedOnlyFromTheSaveArea) {
    sandbox.PutGameFile("shipped.txt", "g");
    sandbox.PutSaveFile("saved.txt", "s");
    EXPECT_EQ(Real(FileCall("file_exists", {"shipped.txt"})), 1.0);
    EXPECT_EQ(Real(FileCall("file_exists", {"saved.txt"})), 1.0);
    EXPECT_EQ(Real(FileCall("file_exists", {"nowhere.txt"})), 0.0);

    EXPECT_EQ(Real(FileCall("file_delete", {"shipped.txt"})), 0.0);
    // The answer 0 alone would not show that the shipped file is still there with its text.
    EXPECT_EQ(TempSandbox::Read(sandbox.GameFolder() + "shipped.txt"), "g");
    EXPECT_EQ(Real(FileCall("file_rename", {"shipped.txt", "moved.txt"})), 0.0);
    EXPECT_EQ(Real(FileCall("file_rename", {"saved.txt", "moved.txt"})), 1.0);
    EXPECT_EQ(Real(FileCall("file_delete", {"moved.txt"})), 1.0);
    EXPECT_EQ(Real(FileCall("file_exists", {"moved.txt"})), 0.0);
}

TEST_F(FileSystemBuiltinsTest, CopiesLandInTheSaveAreaAndACopyOntoItselfKeepsTheFile) {
    sandbox.PutGameFile("src.txt", "content");
    EXPECT_EQ(Real(FileCall("file_copy", {"src.txt", "sub/dst.txt"})), 0.0);
    // The folder "sub" did not exist before; the copy had to make it.
    EXPECT_EQ(TempSandbox::Read(sandbox.SaveFolder() + "sub/dst.txt"), "content");
    EXPECT_EQ(Real(FileCall("file_copy", {"sub/dst.txt", "sub/dst.txt"})), 0.0);
    EXPECT_EQ(TempSandbox::Read(sandbox.SaveFolder() + "sub/dst.txt"), "content");

    testing::internal::CaptureStdout();
    EXPECT_EQ(Real(FileCall("file_copy", {"nowhere.txt", "x.txt"})), -1.0);
    // Here the source is readable, so the call gets as far as the destination, and the message
    // names that instead of the source.
    EXPECT_EQ(Real(FileCall("file_copy", {"src.txt", "../x.txt"})), -1.0);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("Unable to open source file nowhere.txt\n"), std::string::npos);
    EXPECT_NE(printed.find("Unable to open destination file ../x.txt\n"), std::string::npos);
}

// Every name a find walk gives, each checked to come once.
std::set<std::string> FindAll(const char* mask, double filter) {
    std::set<std::string> names;
    std::string name = Text(FileCall("file_find_first", {mask, filter}));
    while (!name.empty()) {
        // insert reports false in second for a name already in the set, so a repeated name fails
        // here, where the finished set would hide it.
        EXPECT_TRUE(names.insert(name).second) << name;
        name = Text(FileCall("file_find_next"));
    }
    // The walk is already over; asking once more has to give an empty text again and not an old
    // name.
    EXPECT_EQ(Text(FileCall("file_find_next")), "");
    FileCall("file_find_close");
    return names;
}

TEST_F(FileSystemBuiltinsTest, AFindListsEachMatchingNameOnce) {
    sandbox.PutGameFile("both.txt", "g");
    sandbox.PutSaveFile("both.txt", "s");
    sandbox.PutGameFile("game.TXT", "g");
    sandbox.PutSaveFile("save.txt", "s");
    sandbox.PutGameFile("other.dat", "g");
    // Planting a file inside it makes "folder.txt" a folder whose own name fits the mask.
    sandbox.PutSaveFile("folder.txt/inner", "s");
    sandbox.PutSaveFile("locked.txt", "s");
    // Taking away the write permission is what gives this file the attribute that filter 1 asks
    // for.
    ASSERT_EQ(::chmod((sandbox.SaveFolder() + "locked.txt").c_str(), 0444), 0);
    const std::set<std::string> files{"both.txt", "game.TXT", "save.txt", "locked.txt"};
    // The set holds "both.txt" once although it lies in both folders, and "game.TXT" although its
    // case differs from the mask. The folder is absent because filter 0 lacks the folder bit.
    EXPECT_EQ(FindAll("*.txt", 0), files);
    std::set<std::string> withFolder = files;
    withFolder.insert("folder.txt");
    // 16 is the folder bit: it adds folders and does not hide the plain files.
    EXPECT_EQ(FindAll("*.txt", 16), withFolder);
    EXPECT_EQ(FindAll("*.txt", 1), std::set<std::string>{"locked.txt"});
    EXPECT_EQ(FindAll("*.none", 0), std::set<std::string>{});
}

TEST_F(FileSystemBuiltinsTest, AFilterOutsideThe32BitRangeIsReadAsTheOtherBitMasks) {
    sandbox.PutSaveFile("plain.txt", "s");
    sandbox.PutSaveFile("folder.txt/inner", "s");
    const std::set<std::string> plain{"plain.txt"};
    const std::set<std::string> both{"plain.txt", "folder.txt"};
    // The filter is cut to its low 32 bits. 2^32 + 16 leaves 16, which adds the folder, and 2^53
    // leaves 0, the same as no filter. -16 becomes 0xFFFFFFF0, which still takes the plain file
    // through bit 0x20, the one bit of 0x37 outside the low four and the folder bit.
    const struct {
        double filter;
        std::set<std::string> names;
    } cases[] = {
        {-1.0, both},                 // every bit
        {-16.0, both},                // every bit but the low four
        {std::nan(""), plain},        // no bit
        {1.0 / 0.0, plain},
        {-1.0 / 0.0, {}},             // the top bit alone, which no entry has
        {9007199254740992.0, plain},  // 2^53: no bit in the low 32
        {4294967312.0, both},         // 2^32 + 16: the folder bit
    };
    for (const auto& c : cases) EXPECT_EQ(FindAll("*.txt", c.filter), c.names) << c.filter;
}

TEST_F(FileSystemBuiltinsTest, FileNamesAreTakenApart) {
    struct Case {
        const char* builtin;
        const char* name;
        const char* result;
    };
    // Both kinds of slash part a name. The extension runs from the last dot of the whole text,
    // hence ".v2/file", and a drive letter gives an empty text. A bare name that exists nowhere
    // has no folder.
    const Case cases[] = {
        {"filename_name", "a\\b/c.txt", "c.txt"},
        {"filename_name", "plain", "plain"},
        {"filename_ext", "dir.v2/file", ".v2/file"},
        {"filename_ext", "none", ""},
        {"filename_drive", "C:\\x", ""},
        {"filename_path", "a/b/c.txt", "a/b/"},
        {"filename_dir", "a/b\\c.txt", "a/b"},
        {"filename_dir", "nowhere.txt", ""},
        {"filename_path", "nowhere.txt", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Text(FileCall(c.builtin, {c.name})), c.result) << c.builtin << " " << c.name;

    sandbox.PutGameFile("here.txt", "x");
    // Once the file exists the bare name is looked up, and the answer is the full game folder with
    // its closing slash.
    EXPECT_EQ(Text(FileCall("filename_path", {"here.txt"})), sandbox.GameFolder());
    const std::string folder = sandbox.GameFolder().substr(0, sandbox.GameFolder().size() - 1);
    EXPECT_EQ(Text(FileCall("filename_dir", {"here.txt"})), folder);

    struct Change {
        const char* name;
        const char* extension;
        const char* result;
    };
    // Covers names with and without a dot, each with an extension that does or does not bring its
    // own.
    for (const Change& c : {Change{"a.txt", "ini", "aini"}, Change{"a.txt", ".ini", "a.ini"},
                            Change{"a", "ini", "a.ini"}, Change{"a", ".ini", "a.ini"}, Change{"a", "", "a"}})
        EXPECT_EQ(Text(FileCall("filename_change_ext", {c.name, c.extension})), c.result) << c.name;
}

TEST_F(FileSystemBuiltinsTest, FoldersAreMadeInTheSaveAreaAndDestroyedWithReadOnlyFiles) {
    EXPECT_EQ(Real(FileCall("directory_create", {"one/two"})), 1.0);
    EXPECT_TRUE(Directory_Exists((sandbox.SaveFolder() + "one/two").c_str()));
    EXPECT_EQ(Real(FileCall("directory_exists", {"one"})), 1.0);
    sandbox.PutGameFile("shipped_dir/x", "x");
    EXPECT_EQ(Real(FileCall("directory_exists", {"shipped_dir"})), 1.0);

    sandbox.PutSaveFile("one/two/locked.txt", "x");
    ASSERT_EQ(::chmod((sandbox.SaveFolder() + "one/two/locked.txt").c_str(), 0444), 0);
    // The file goes in and is locked before its folder is, since a folder without write permission
    // takes no new entries. It also refuses to give any up, so the destroy has to get past both
    // locks.
    ASSERT_EQ(::chmod((sandbox.SaveFolder() + "one/two").c_str(), 0555), 0);
    FileCall("directory_destroy", {"one"});
    EXPECT_EQ(Real(FileCall("directory_exists", {"one"})), 0.0);
}

TEST_F(FileSystemBuiltinsTest, ProgramsGetTheirArgumentsWithoutAShell) {
    // The quotes make "a b;c" one argument, and $HOME stays as written where a shell would put in
    // its value, so touch makes two files with just these names. The 1 waits for the program to
    // end, so both exist when they are read.
    EXPECT_EQ(Real(FileCall("execute_program", {"touch", "\"a b;c\" $HOME", 1})), 0.0);
    // An empty text means the file is there and empty. Finding it in the game folder shows that
    // this is where the program ran.
    EXPECT_EQ(TempSandbox::Read(sandbox.GameFolder() + "a b;c"), "");
    EXPECT_EQ(TempSandbox::Read(sandbox.GameFolder() + "$HOME"), "");

    testing::internal::CaptureStdout();
    EXPECT_EQ(Real(FileCall("execute_program", {"no-such-program-here", "", 1})), -1.0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Cannot execute no-such-program-here\n");
}

TEST_F(FileSystemBuiltinsTest, EnvironmentAndParameters) {
    ::setenv("FILE_BUILTINS_TEST", "value", 1);
    EXPECT_EQ(Text(FileCall("environment_get_variable", {"FILE_BUILTINS_TEST"})), "value");
    EXPECT_EQ(Text(FileCall("environment_get_variable", {"FILE_BUILTINS_TEST_MISSING"})), "");

    // The argument list is a global, so it is put back at the end. The checks in between are
    // EXPECT and not ASSERT, which would return before that line on a failure.
    const auto saved = runner::CommandLineArguments;
    runner::CommandLineArguments = {"/opt/runner", "-game", "x.win"};
    // The program's own name counts as a parameter and has index 0. Of three entries the last
    // index is 2, so 3 and -1 both give an empty text.
    EXPECT_EQ(Real(FileCall("parameter_count")), 3.0);
    EXPECT_EQ(Text(FileCall("parameter_string", {1})), "-game");
    EXPECT_EQ(Text(FileCall("parameter_string", {3})), "");
    EXPECT_EQ(Text(FileCall("parameter_string", {-1})), "");
    runner::CommandLineArguments = saved;
}

}  // namespace file_system_builtins_test
