// Programs that tests under an X server start beside the runner: the X server itself, a window manager, the tools
// that send input and read the screen.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" char** environ;

namespace shell_testing {

// Starts a program (found on the path) with its arguments, its standard output going to outputFile when one is
// named; its process id, or -1.
inline pid_t Spawn(const std::vector<std::string>& arguments, const std::string& outputFile = "") {
    std::vector<char*> argv;
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!outputFile.empty()) {
        posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    }
    pid_t pid = -1;
    const bool started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    return started ? pid : -1;
}

// Runs a program to its end; its wait status, -1 when it could not start.
inline int RunToEnd(const std::vector<std::string>& arguments) {
    const pid_t pid = Spawn(arguments);
    int status = -1;
    if (pid > 0) waitpid(pid, &status, 0);
    return status;
}

// Runs a program to its end; what it wrote on its standard output, empty when it failed.
inline std::string OutputOf(const std::vector<std::string>& arguments) {
    const std::string file = std::filesystem::temp_directory_path() / ("output_" + std::to_string(getpid()));
    const pid_t pid = Spawn(arguments, file);
    int status = -1;
    if (pid > 0) waitpid(pid, &status, 0);
    std::ifstream in(file, std::ios::binary);
    std::string output((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    std::filesystem::remove(file);
    return status == 0 ? output : std::string();
}

inline bool OnPath(const char* program) { return std::filesystem::exists(std::string("/usr/bin/") + program); }

// A program that runs until the object goes: then it is asked to end and waited for.
class SpawnedProgram {
public:
    explicit SpawnedProgram(const std::vector<std::string>& arguments) : m_pid(Spawn(arguments)) {}
    ~SpawnedProgram() {
        if (m_pid <= 0) return;
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
    SpawnedProgram(const SpawnedProgram&) = delete;
    SpawnedProgram& operator=(const SpawnedProgram&) = delete;
    pid_t Pid() const { return m_pid; }

private:
    pid_t m_pid;
};

}  // namespace shell_testing
