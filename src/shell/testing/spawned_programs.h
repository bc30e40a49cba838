// Programs that tests under an X server start beside the runner: the X server itself, a window manager, the tools
// that send input and read the screen.
#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

extern "C" char** environ;

namespace shell_testing {

// Starts a program (found on the path) with its arguments; its process id, or -1.
inline pid_t Spawn(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    return posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) == 0 ? pid : -1;
}

// Runs a program to its end; its wait status, -1 when it could not start.
inline int RunToEnd(const std::vector<std::string>& arguments) {
    const pid_t pid = Spawn(arguments);
    int status = -1;
    if (pid > 0) waitpid(pid, &status, 0);
    return status;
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
