/*
 * Checks the path resolvers and the whole-file functions against real folders that a TempSandbox
 * sets up for each test. Most resolver tests send a name through Resolve, which runs the read and
 * write resolvers under one stdout capture, and compare both paths and the exact message. The
 * later tests put files in the game or save folder and follow them through lookup, writing and
 * deletion. Switches, parent folder and grants are process-wide globals, so a test that changes
 * them affects whatever runs until they are put back.
 */
#include "files/load_save.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "core/memory_manager.h"
#include "core/runner_globals.h"
#include "files/testing/temp_sandbox.h"
#include "platform/file_system.h"

namespace load_save_test {

// Must match the resolver's message to the last character, line end included, because the tests
// compare captured output for equality.
std::string Refusal(const std::string& path) {
    return "Error! not allowing file operation with filename '" + path + "'.\n";
}

// Both resolutions of a name and what they printed.
struct Resolved {
    std::string read;
    std::string write;
    std::string printed;
};

// The read resolver prints nothing, so printed holds what the write resolver said: one refusal
// line at most for a refused name.
Resolved Resolve(const std::string& name) {
    testing::internal::CaptureStdout();
    Resolved r;
    r.read = LoadSave_ReadPath(name.c_str());
    r.write = LoadSave_WritePath(name.c_str());
    r.printed = testing::internal::GetCapturedStdout();
    return r;
}

class LoadSaveTest : public testing::Test {
protected:
    // Must stay the first member: members are initialised in declaration order, and the references
    // below are bound to folders this object owns.
    TempSandbox sandbox;
    const std::string& game = sandbox.GameFolder();
    const std::string& save = sandbox.SaveFolder();
    const std::string& root = sandbox.Root();
};

TEST_F(LoadSaveTest, NamesResolveIntoTheGameFolderForReadingAndTheSaveAreaForWriting) {
    struct Case {
        std::string name;
        std::string read;
        std::string write;
        std::string printed;
    };
    // None of these files is created, so the read results show that a missing file still resolves
    // to a path. Names are made full before the roots are compared, which is why "./sub/../c.txt"
    // loses its "sub" and "../x" is refused as a path directly under root.
    const Case cases[] = {
        {"a.txt", game + "a.txt", save + "a.txt", ""},
        {"sub\\b.txt", game + "sub/b.txt", save + "sub/b.txt", ""},
        {"./sub/../c.txt", game + "c.txt", save + "c.txt", ""},
        {game + "d.txt", game + "d.txt", save + "d.txt", ""},
        // The save area is a root of the write resolver only.
        {save + "e.txt", "", save + "e.txt", ""},
        {"../x", "", "", Refusal(root + "/x")},
        // A root matches only up to a separator: "<game>2" is not inside the game folder.
        {root + "/game2/f.txt", "", "", Refusal(root + "/game2/f.txt")},
        {"/etc/passwd", "", "", Refusal("/etc/passwd")},
    };
    for (const Case& c : cases) {
        const Resolved r = Resolve(c.name);
        EXPECT_EQ(r.read, c.read) << c.name;
        EXPECT_EQ(r.write, c.write) << c.name;
        EXPECT_EQ(r.printed, c.printed) << c.name;
    }
}

TEST_F(LoadSaveTest, APathInsideTheSaveAreaIsKeptWhenTheCurrentFolderHoldsTheSaveArea) {
    // From here the current folder contains the save area as well. If the write resolver tested
    // the current folder first, it would put the save folder's own path after the save root a
    // second time.
    ASSERT_EQ(::chdir(root.c_str()), 0);
    EXPECT_EQ(LoadSave_WritePath((save + "f.txt").c_str()), save + "f.txt");
    // A name relative to a current folder other than the game folder still reads from the game folder.
    EXPECT_EQ(LoadSave_ReadPath("g.txt"), game + "g.txt");
    EXPECT_EQ(LoadSave_WritePath("g.txt"), save + "g.txt");
}

TEST_F(LoadSaveTest, TheSandboxSwitchAndTheParentSaveAreaAcceptPathsOutsideTheRoots) {
    const std::string outside = root + "/outside/h.txt";
    // The switch is set back right after the call, so the next Resolve runs with the sandbox on
    // again.
    runner::Options_SandboxOff = true;
    Resolved r = Resolve(outside);
    runner::Options_SandboxOff = false;
    EXPECT_EQ(r.read, outside);
    EXPECT_EQ(r.write, outside);
    EXPECT_EQ(r.printed, "");

    // The parent save area is a root for writing only, so the same path stays refused for reading.
    runner::ParentSaveDirectory = root + "/outside/";
    r = Resolve(outside);
    runner::ParentSaveDirectory.clear();
    EXPECT_EQ(r.read, "");
    EXPECT_EQ(r.write, outside);
}

TEST_F(LoadSaveTest, GrantedFoldersAndFilesAreWrittenWhereTheyAre) {
    // The last argument tells a folder entry (true) from a single file (false). The cases below
    // show the difference: a folder covers what lies below it and must match in case, so "GRANTED"
    // is refused, while "chosen.txt" matches the file entry "Chosen.TXT".
    StringList_Push(&LoadSave_WriteGrants, (root + "/granted").c_str(), true);
    StringList_Push(&LoadSave_WriteGrants, (root + "/Chosen.TXT").c_str(), false);
    StringList_Push(&LoadSave_WriteGrants, (game + "picked.txt").c_str(), false);
    StringList_Push(&LoadSave_ReadGrants, (root + "/opened.txt").c_str(), false);
    struct Case {
        std::string name;
        std::string write;
        std::string printed;
    };
    const Case cases[] = {
        {root + "/granted/sub/x.txt", root + "/granted/sub/x.txt", ""},
        {root + "/granted2/x.txt", "", Refusal(root + "/granted2/x.txt")},
        {root + "/GRANTED/x.txt", "", Refusal(root + "/GRANTED/x.txt")},
        {root + "/chosen.txt", root + "/chosen.txt", ""},
        // A file chosen inside the game folder goes to the save area, with a warning.
        {game + "picked.txt", save + "picked.txt",
         "Warning! Save location - redirected to: '" + save + "picked.txt'\n"},
    };
    for (const Case& c : cases) {
        const Resolved r = Resolve(c.name);
        EXPECT_EQ(r.write, c.write) << c.name;
        EXPECT_EQ(r.printed, c.printed) << c.name;
    }
    EXPECT_EQ(LoadSave_ReadPath((root + "/opened.txt").c_str()), root + "/opened.txt");
    // A write grant does not allow reading: the two lists are consulted separately.
    EXPECT_EQ(LoadSave_ReadPath((root + "/chosen.txt").c_str()), "");
    // Only folder entries count for Contains.
    EXPECT_TRUE(StringList_Contains(&LoadSave_WriteGrants, root + "/granted/y"));
    EXPECT_FALSE(StringList_Contains(&LoadSave_WriteGrants, root + "/Chosen.TXT"));
}

TEST_F(LoadSaveTest, TemporaryLocationsAreGrantedOnlyInsideTheSaveAreaOrTheTemporaryFolder) {
    // The process id keeps this name apart from that of another test run at the same time.
    const std::string temp = TempDirectory_Get() + "/temprloc_" + std::to_string(::getpid());
    testing::internal::CaptureStdout();
    EXPECT_TRUE(LoadSave_GrantTempFolder(temp.c_str()));
    EXPECT_TRUE(LoadSave_GrantTempFolder((save + "staging").c_str()));
    EXPECT_FALSE(LoadSave_GrantTempFolder("/etc"));
    EXPECT_FALSE(LoadSave_GrantTempFolder("/usr/share/levels"));
    const std::string printed = testing::internal::GetCapturedStdout();
    // Exactly two refusals, in call order, also proves that the two accepted folders printed
    // nothing.
    EXPECT_EQ(printed, Refusal("/etc") + Refusal("/usr/share/levels"));
    // The grant is stored as a full path and the resolver answers with one, so the expected text
    // is made full too.
    EXPECT_EQ(LoadSave_WritePath((temp + "/x").c_str()), Path_GetFull(temp.c_str()) + "/x");
    testing::internal::CaptureStdout();
    EXPECT_EQ(LoadSave_WritePath("/etc/x"), "");
    testing::internal::GetCapturedStdout();
}

TEST_F(LoadSaveTest, TextBufferResolversRefuseAPathThatDoesNotFit) {
    char buffer[64];
    testing::internal::CaptureStdout();
    // A path that does not fit still returns 0; the emptied buffer is what tells the caller.
    EXPECT_EQ(LoadSave_ResolveWritePath(buffer, 4, "a.txt"), 0);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(buffer[0], '\0');
    EXPECT_EQ(printed, Refusal(save + "a.txt"));

    // Five characters of "a.txt" and the terminator make 6, so the buffer must hold at least that
    // much beyond the game folder. The size game.size() + 5 used below is one byte short, just the
    // terminator, and is refused.
    ASSERT_LT(game.size() + 6, sizeof buffer);
    EXPECT_EQ(LoadSave_ResolveReadPath(buffer, sizeof buffer, "a.txt"), 0);
    EXPECT_EQ(std::string(buffer), game + "a.txt");
    EXPECT_EQ(LoadSave_ResolveReadPath(buffer, static_cast<int32_t>(game.size() + 5), "a.txt"), 0);
    EXPECT_EQ(buffer[0], '\0');
    EXPECT_EQ(LoadSave_ResolveReadPath(buffer, sizeof buffer, nullptr), -1);
    EXPECT_EQ(buffer[0], '\0');
}

TEST_F(LoadSaveTest, GameFilesAreFoundWithoutRegardToCase) {
    sandbox.PutGameFile("Data/Levels.TXT", "levels");
    // "data" is not found as written, so the folder is listed and gives "Data"; the same step
    // inside it gives "Levels.TXT".
    EXPECT_EQ(LoadSave_ReadPath("data/levels.txt"), game + "Data/Levels.TXT");
    EXPECT_TRUE(LoadSave_FileExists("DATA\\LEVELS.txt"));
    // When a later part has no match the whole path comes back as given, so "data" is not turned
    // into "Data" here.
    EXPECT_EQ(LoadSave_ReadPath("data/missing.txt"), game + "data/missing.txt");
    // The save area is the game's own: names there keep their case.
    sandbox.PutSaveFile("Saved.txt", "x");
    EXPECT_FALSE(LoadSave_SaveFileExists("saved.txt"));
}

TEST_F(LoadSaveTest, AFileWrittenByTheGameShadowsTheShippedOne) {
    sandbox.PutGameFile("s.txt", "shipped");
    int32_t size = -1;
    // No saved copy exists yet, so the lookup falls through to the game folder.
    uint8_t* bytes = LoadSave_ReadLookup("s.txt", &size);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), static_cast<size_t>(size)), "shipped");
    MemoryManager::Free(bytes);

    ASSERT_TRUE(LoadSave_WriteFile("s.txt", "saved!", 6));
    EXPECT_EQ(TempSandbox::Read(save + "s.txt"), "saved!");
    EXPECT_EQ(LoadSave_LookupPath("s.txt"), save + "s.txt");
    bytes = LoadSave_ReadLookup("s.txt", &size);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), static_cast<size_t>(size)), "saved!");
    MemoryManager::Free(bytes);

    // Deleting removes the save-area copy and never the shipped file.
    EXPECT_TRUE(LoadSave_DeleteFile("s.txt"));
    // The second delete has no save-area file left to remove, so it fails, and the lookup below
    // finds the shipped file again.
    EXPECT_FALSE(LoadSave_DeleteFile("s.txt"));
    EXPECT_EQ(LoadSave_LookupPath("s.txt"), game + "s.txt");
}

TEST_F(LoadSaveTest, WholeFileReadsAndWrites) {
    sandbox.PutGameFile("empty.txt", "");
    int32_t size = -1;
    uint8_t* bytes = LoadSave_ReadFile("empty.txt", &size);
    // An empty file gives a block holding just the terminator, so null is left to mean that the
    // file did not open.
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(size, 0);
    EXPECT_EQ(bytes[0], 0);
    MemoryManager::Free(bytes);

    // 77 is an arbitrary marker: a failed read must leave the caller's size untouched.
    size = 77;
    EXPECT_EQ(LoadSave_ReadFile("missing.txt", &size), nullptr);
    EXPECT_EQ(size, 77);
    // A folder is not a file.
    sandbox.PutGameFile("folder/inner.txt", "x");
    EXPECT_FALSE(LoadSave_FileExists("folder"));

    // Writing makes the folders, inside the save area.
    ASSERT_TRUE(LoadSave_WriteFile("deep/er/w.bin", "\0\1\2", 3));
    // The length is given because the data starts with a 0 byte, which would otherwise end the
    // string at once.
    EXPECT_EQ(TempSandbox::Read(save + "deep/er/w.bin"), std::string("\0\1\2", 3));
    testing::internal::CaptureStdout();
    // The name resolves to an empty path, so the function returns before it creates a folder or
    // opens a file.
    EXPECT_FALSE(LoadSave_WriteFile("../w.bin", "x", 1));
    testing::internal::GetCapturedStdout();
}

}  // namespace load_save_test
