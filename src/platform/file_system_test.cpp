#include "platform/file_system.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "core/memory_manager.h"
#include "platform/process.h"

namespace {

// A fresh temporary folder (real path, no trailing "/"), removed at the end.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = TempDirectory_Get() + "/fs_XXXXXX";
        char* made = ::mkdtemp(pattern.data());
        char* real = made != nullptr ? ::realpath(made, nullptr) : nullptr;
        m_path = real != nullptr ? real : "";
        std::free(real);
    }
    ~TempFolder() { Directory_DeleteRecursive(m_path.c_str()); }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

TEST(FileSystem, FullPathsFoldDotsAndSeparators) {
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
    const std::string deep = temp.Path() + "/one/two/";
    EXPECT_TRUE(Directory_CreateRecursive(deep.c_str()));
    EXPECT_TRUE(Directory_Exists((temp.Path() + "/one/two").c_str()));
    EXPECT_FALSE(Directory_CreateRecursive(""));
    File_CreateParentDirectory((temp.Path() + "/three/four/file.txt").c_str());
    EXPECT_TRUE(Directory_Exists((temp.Path() + "/three/four").c_str()));
    EXPECT_FALSE(File_Exists((temp.Path() + "/three").c_str()));

    std::ofstream(temp.Path() + "/one/two/f.txt") << "x";
    EXPECT_TRUE(File_Exists((temp.Path() + "/one/two/f.txt").c_str()));
    EXPECT_EQ(File_Attributes((temp.Path() + "/one/two/f.txt").c_str()), kFileAttrArchive);
    EXPECT_EQ(File_Attributes((temp.Path() + "/one").c_str()), kFileAttrFolder);
    EXPECT_TRUE(Directory_DeleteRecursive((temp.Path() + "/one").c_str()));
    EXPECT_FALSE(Directory_Exists((temp.Path() + "/one").c_str()));
}

TEST(FileSystem, WholeFileReadsEndInANul) {
    TempFolder temp;
    const std::string path = temp.Path() + "/data.bin";
    std::ofstream(path, std::ios::binary) << std::string("ab\0c", 4);
    int32_t size = 0;
    uint8_t* bytes = File_ReadWhole(path.c_str(), &size);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(size, 4);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), 5), std::string("ab\0c\0", 5));
    MemoryManager::Free(bytes);
    EXPECT_EQ(File_ReadWhole(temp.Path().c_str(), &size), nullptr);
    EXPECT_FALSE(File_CanOpen(temp.Path().c_str()));
}

TEST(Process, ArgumentTextsSplitAtBlanksOutsideQuotes) {
    struct Case {
        const char* text;
        std::vector<std::string> arguments;
    };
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
    EXPECT_TRUE(Program_Execute("touch", "made", temp.Path().c_str(), true));
    EXPECT_TRUE(File_Exists((temp.Path() + "/made").c_str()));
    EXPECT_FALSE(Program_Execute("no-such-program-here", "", nullptr, true));
}

}  // namespace
