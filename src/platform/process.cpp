#include "platform/process.h"

#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <ctime>

#if defined(__SANITIZE_ADDRESS__)
#define RUNNER_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RUNNER_ADDRESS_SANITIZER 1
#endif
#endif
#ifdef RUNNER_ADDRESS_SANITIZER
#include <sanitizer/common_interface_defs.h>
#endif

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

namespace {

// The address space this process holds now, in bytes; 0 when unknown.
uint64_t AddressSpaceBytes() {
    FILE* file = std::fopen("/proc/self/statm", "r");
    if (file == nullptr) return 0;
    unsigned long long pages = 0;
    const bool read = std::fscanf(file, "%llu", &pages) == 1;
    std::fclose(file);
    return read ? pages * static_cast<uint64_t>(sysconf(_SC_PAGESIZE)) : 0;
}

// The child's side: the default action for every fault (the parent's crash report is not the child's), the bounds,
// the work, its answer down the pipe, and an end that runs none of the parent's exit handlers.
[[noreturn]] void RunChild(const std::function<std::string()>& work, int32_t seconds, uint64_t limit, int out) {
    for (int fault : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT}) std::signal(fault, SIG_DFL);
#ifdef RUNNER_ADDRESS_SANITIZER
    // A sanitizer's report of the child (its memory bound reached) ends the child alone: the parent's last words
    // (a fuzzer keeping the input as a finding, say) are not the child's.
    __sanitizer_set_death_callback(nullptr);
#endif
    const rlimit cpu = {static_cast<rlim_t>(seconds), static_cast<rlim_t>(seconds)};
    setrlimit(RLIMIT_CPU, &cpu);
    if (limit != 0) {
        const rlimit memory = {static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
        setrlimit(RLIMIT_AS, &memory);
    }
    const std::string answer = work();
    size_t written = 0;
    while (written < answer.size()) {
        const ssize_t n = ::write(out, answer.data() + written, answer.size() - written);
        if (n <= 0 && errno != EINTR) _exit(1);
        if (n > 0) written += static_cast<size_t>(n);
    }
    _exit(0);
}

}  // namespace

bool Process_RunApart(const std::function<std::string()>& work, int32_t seconds, uint64_t memoryBytes,
                      std::string& out) {
    const uint64_t held = AddressSpaceBytes();
    int ends[2];
    if (::pipe(ends) != 0) return false;
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(ends[0]);
        ::close(ends[1]);
        return false;
    }
    if (pid == 0) {
        ::close(ends[0]);
        RunChild(work, seconds, held != 0 ? held + memoryBytes : 0, ends[1]);
    }
    ::close(ends[1]);
    out.clear();
    const timespec start = [] {
        timespec t;
        clock_gettime(CLOCK_MONOTONIC, &t);
        return t;
    }();
    bool late = false;
    for (;;) {
        timespec now;
        clock_gettime(CLOCK_MONOTONIC, &now);
        const int64_t waited = (now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000;
        if (waited >= int64_t{seconds} * 1000) {
            late = true;
            break;
        }
        pollfd wait = {ends[0], POLLIN, 0};
        const int ready = ::poll(&wait, 1, static_cast<int>(int64_t{seconds} * 1000 - waited));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) continue;
        char block[4096];
        const ssize_t n = ::read(ends[0], block, sizeof block);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        out.append(block, static_cast<size_t>(n));
    }
    ::close(ends[0]);
    if (late) ::kill(pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return !late && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
