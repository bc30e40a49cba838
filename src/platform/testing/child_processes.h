// For tests of the programs this process starts: its children as /proc shows them, with the state of each (Z for one
// that has ended and is not yet reaped).
#pragma once

#include <dirent.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace platform_testing {

// The children of this process, by pid, with their state letters.
inline std::map<pid_t, char> ChildProcesses() {
    std::map<pid_t, char> children;
    DIR* proc = ::opendir("/proc");
    if (proc == nullptr) return children;
    while (const dirent* entry = ::readdir(proc)) {
        char* end = nullptr;
        const long pid = std::strtol(entry->d_name, &end, 10);
        if (*end != '\0' || pid <= 0) continue;
        std::ifstream file(std::string("/proc/") + entry->d_name + "/stat");
        std::stringstream stat;
        stat << file.rdbuf();
        // "pid (name) state ppid ...": the name may hold blanks and parentheses, so it ends at the last ')'.
        const std::string text = stat.str();
        const size_t name = text.rfind(')');
        if (name == std::string::npos) continue;
        std::istringstream rest(text.substr(name + 1));
        char state = 0;
        long parent = 0;
        if (rest >> state >> parent && parent == ::getpid()) children[static_cast<pid_t>(pid)] = state;
    }
    ::closedir(proc);
    return children;
}

// The one child that start starts; 0 when it starts none, or more than one.
template <typename Start>
pid_t StartedChild(Start start) {
    const std::map<pid_t, char> before = ChildProcesses();
    start();
    pid_t started = 0;
    for (const auto& [pid, state] : ChildProcesses()) {
        if (before.count(pid) != 0) continue;
        if (started != 0) return 0;
        started = pid;
    }
    return started;
}

// Whether the child has ended and waits to be reaped.
inline bool IsZombie(pid_t pid) {
    const std::map<pid_t, char> children = ChildProcesses();
    const auto child = children.find(pid);
    return child != children.end() && child->second == 'Z';
}

inline bool IsGone(pid_t pid) { return ChildProcesses().count(pid) == 0; }

}  // namespace platform_testing
