#include "platform/process.h"

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cerrno>
#include <ctime>

extern char** environ;

namespace {

void (*g_messagePump)() = nullptr;

// Children started without waiting; they are reaped whenever another program is started.
std::vector<pid_t> g_unwaitedChildren;

void ReapFinishedChildren() {
    std::erase_if(g_unwaitedChildren, [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
}

// Starts argv[0] (searched on PATH) in folder; 0 when it could not be started.
pid_t Spawn(const std::vector<std::string>& argv, const char* folder) {
    std::vector<char*> pointers;
    pointers.reserve(argv.size() + 1);
    for (const std::string& arg : argv) pointers.push_back(const_cast<char*>(arg.c_str()));
    pointers.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (folder != nullptr && *folder != '\0') posix_spawn_file_actions_addchdir_np(&actions, folder);
    pid_t pid = 0;
    const int rc = ::posix_spawnp(&pid, pointers[0], &actions, nullptr, pointers.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : 0;
}

void SleepMilliseconds(long ms) {
    timespec delay{ms / 1000, (ms % 1000) * 1000000L};
    while (::clock_nanosleep(CLOCK_MONOTONIC, 0, &delay, &delay) == EINTR) {
    }
}

}  // namespace

std::vector<std::string> Process_SplitArguments(const char* arguments) {
    std::vector<std::string> result;
    if (arguments == nullptr) return result;
    std::string current;
    bool inQuotes = false;
    bool started = false;
    for (const char* p = arguments; *p != '\0'; ++p) {
        if (*p == '"') {
            inQuotes = !inQuotes;
            started = true;
        } else if ((*p == ' ' || *p == '\t') && !inQuotes) {
            if (started) result.push_back(current);
            current.clear();
            started = false;
        } else {
            current.push_back(*p);
            started = true;
        }
    }
    if (started) result.push_back(current);
    return result;
}

bool Program_Execute(const char* program, const char* arguments, const char* folder, bool wait) {
    if (program == nullptr || *program == '\0') return false;
    ReapFinishedChildren();
    std::vector<std::string> argv{program};
    for (std::string& arg : Process_SplitArguments(arguments)) argv.push_back(std::move(arg));
    const pid_t pid = Spawn(argv, folder);
    if (pid == 0) return false;
    if (!wait) {
        g_unwaitedChildren.push_back(pid);
        return true;
    }
    while (::waitpid(pid, nullptr, WNOHANG) == 0) {
        if (g_messagePump != nullptr) g_messagePump();
        SleepMilliseconds(50);
    }
    return true;
}

bool Shell_Open(const char* file, const char*, const char* folder) {
    if (file == nullptr) return false;
    ReapFinishedChildren();
    const pid_t pid = Spawn({"xdg-open", file}, folder);
    if (pid == 0) return false;
    g_unwaitedChildren.push_back(pid);
    return true;
}

void Process_SetMessagePump(void (*pump)()) { g_messagePump = pump; }

void Process_SetPriority(int32_t level) {
    int niceness = 0;
    switch (level) {
        case -3: niceness = 19; break;
        case -2: niceness = 10; break;
        case -1: niceness = 5; break;
        case 1: niceness = -5; break;
        case 2: niceness = -10; break;
        case 3: niceness = -20; break;
        default: break;
    }
    setpriority(PRIO_PROCESS, 0, niceness);
}
