// A test program's own save area: started without XDG_DATA_HOME and with a home folder of the test's, the program
// (this one, started again on this test alone) saves a game's file, and nothing lands in the user's data folder.
#include "files/save_area.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/runner_globals.h"
#include "game/testing/scoped_data_home.h"
#include "platform/testing/temp_folder.h"

extern char** environ;

namespace save_area_test {

// Set in the program started again: the home folder it was given.
constexpr const char* kProbeHome = "SAVE_AREA_TEST_HOME";

// The environment of this process without XDG_DATA_HOME, with HOME and the probe's mark naming the folder.
std::vector<std::string> EnvironmentWithHome(const std::string& home) {
    std::vector<std::string> entries;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        if (text.starts_with("XDG_DATA_HOME=") || text.starts_with("HOME=")) continue;
        entries.push_back(text);
    }
    entries.push_back("HOME=" + home);
    entries.push_back(std::string(kProbeHome) + "=" + home);
    return entries;
}

// Runs this program on one test with the environment; answers its wait status, or -1 when it could not start.
int RunSelf(const std::string& test, const std::vector<std::string>& environment) {
    const std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string filter = "--gtest_filter=" + test;
    std::vector<char*> argv = {const_cast<char*>(program.c_str()), const_cast<char*>(filter.c_str()), nullptr};
    std::vector<char*> envp;
    for (const std::string& entry : environment) envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
    int status = -1;
    waitpid(pid, &status, 0);
    return status;
}

TEST(SaveArea, ATestProgramSavesOutsideTheUsersDataFolderEvenWithoutXdgDataHome) {
    if (const char* home = std::getenv(kProbeHome)) {
        const std::string keptName = runner::GameName, keptArea = runner::SaveDirectory;
        runner::GameName = "save_area_probe";
        runner::SaveDirectory.clear();
        const std::string area = Game_GetSaveDirectory();
        EXPECT_FALSE(area.starts_with(std::string(home) + "/")) << area;
        std::filesystem::create_directories(area);
        std::ofstream(area + "settings.cfg") << "saved\n";
        EXPECT_TRUE(std::filesystem::exists(area + "settings.cfg")) << area;
        runner::GameName = keptName;
        runner::SaveDirectory = keptArea;
        return;
    }
    platform_testing::TempFolder home;
    ASSERT_FALSE(home.Path().empty());
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    const int status =
        RunSelf(std::string(test->test_suite_name()) + "." + test->name(), EnvironmentWithHome(home.Path()));
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::vector<std::string> written;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(home.Path())) {
        written.push_back(entry.path().string());
    }
    EXPECT_EQ(written, std::vector<std::string>{});
}

// A name that cannot be one folder (no header read, a damaged one) never makes the data folder itself, or a folder
// outside it, the save area: the game gets a folder of its own in the data folder instead.
TEST(SaveArea, IsAlwaysOneFolderInsideTheDataFolder) {
    const game_testing::ScopedDataHome dataHome;
    const std::string keptName = runner::GameName, keptArea = runner::SaveDirectory;
    const struct {
        std::string name;
        std::string folder;
    } cases[] = {
        {"Thicket_Saga", "Thicket_Saga"},
        {"", "unnamed_game"},
        {".", "unnamed_game"},
        {"..", "unnamed_game"},
        {"a/b", "unnamed_game"},
        {"../x", "unnamed_game"},
        {"/", "unnamed_game"},
        {"\x1b[2J", "unnamed_game"},
        {"a\nb", "unnamed_game"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        runner::GameName = c.name;
        runner::SaveDirectory.clear();
        EXPECT_EQ(Game_GetSaveDirectory(), dataHome.Folder() + "/" + c.folder + "/");
    }
    runner::GameName = keptName;
    runner::SaveDirectory = keptArea;
}

}  // namespace save_area_test
