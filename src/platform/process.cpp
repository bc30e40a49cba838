/*
 * Starts other programs and runs work in a forked child. For programs, argument text is split and
 * spawned, and the pid is either polled to its end or put on a list that a later reaping pass
 * works through. For the worker, Run forks a child when it has none, sends a request over a socket
 * pair and polls for the answer while it measures the child's time; the child loops in Serve. When
 * a request loses the child, End charges its time and clears the pid, so the next Run forks again.
 * The pid list and message pump have no lock, so their callers must share one thread.
 */
#include "platform/process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>

#if defined(__SANITIZE_ADDRESS__)
// GCC announces AddressSanitizer with a macro, Clang through __has_feature; both become one name,
// which Serve tests.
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

// Children started without waiting, until Process_ReapEnded finds them ended.
std::vector<pid_t> g_unwaitedChildren;

// Starts argv[0] (searched on PATH) in folder; 0 when it could not be started.
pid_t Spawn(const std::vector<std::string>& argv, const char* folder) {
    // The pointers lead into argv's own strings, so argv must stay unchanged until posix_spawnp
    // returns. The closing null is how the new program finds the end of its arguments.
    std::vector<char*> pointers;
    pointers.reserve(argv.size() + 1);
    for (const std::string& arg : argv) pointers.push_back(const_cast<char*>(arg.c_str()));
    pointers.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The folder change happens in the child before the program is loaded, so this process keeps
    // its own current folder.
    if (folder != nullptr && *folder != '\0') posix_spawn_file_actions_addchdir_np(&actions, folder);
    pid_t pid = 0;
    const int rc = ::posix_spawnp(&pid, pointers[0], &actions, nullptr, pointers.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // A started child has a pid above 0, which leaves 0 free to mean failure.
    return rc == 0 ? pid : 0;
}

void SleepMilliseconds(long ms) {
    timespec delay{ms / 1000, (ms % 1000) * 1000000L};
    // An interrupted sleep writes the time left back into delay, so the loop sleeps only the
    // remainder and not the whole time again.
    while (::clock_nanosleep(CLOCK_MONOTONIC, 0, &delay, &delay) == EINTR) {
    }
}

}  // namespace

// Quotes only switch blank-splitting off and on; they do not end an argument. The text a "b c"d ""
// gives three arguments: a, then b cd, then an empty one. A quote left open runs to the end of the
// text, and null gives no arguments.
std::vector<std::string> Process_SplitArguments(const char* arguments) {
    std::vector<std::string> result;
    if (arguments == nullptr) return result;
    std::string current;
    bool inQuotes = false;
    bool started = false;
    for (const char* p = arguments; *p != '\0'; ++p) {
        if (*p == '"') {
            inQuotes = !inQuotes;
            // Set at the quote itself, so that "" counts as an argument although no character is
            // added; a run of blanks leaves it false and yields nothing.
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
    std::vector<std::string> argv{program};
    for (std::string& arg : Process_SplitArguments(arguments)) argv.push_back(std::move(arg));
    const pid_t pid = Spawn(argv, folder);
    if (pid == 0) return false;
    if (!wait) {
        g_unwaitedChildren.push_back(pid);
        return true;
    }
    // 0 means the child still runs. Its pid or an error both leave the loop, so a child that was
    // already collected elsewhere cannot hold the caller here. This pid is not put on the unwaited
    // list, so Process_ReapEnded does not take it if the pump calls it.
    while (::waitpid(pid, nullptr, WNOHANG) == 0) {
        if (g_messagePump != nullptr) g_messagePump();
        SleepMilliseconds(50);
    }
    return true;
}

bool Shell_Open(const char* file, const char*, const char* folder) {
    if (file == nullptr) return false;
    const pid_t pid = Spawn({"xdg-open", file}, folder);
    if (pid == 0) return false;
    g_unwaitedChildren.push_back(pid);
    return true;
}

void Process_ReapEnded() {
    // Each pid is asked for by itself, since waiting for any child would also collect those of
    // WorkerProcess and of other code. An error drops the pid too, as there is nothing left to
    // wait for.
    std::erase_if(g_unwaitedChildren, [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
}

void Process_SetMessagePump(void (*pump)()) { g_messagePump = pump; }

void Process_SetPriority(int32_t level) {
    int niceness = 0;
    // Niceness runs against level: a higher level needs a lower number, so 2 becomes -10 and -2
    // becomes 10.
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
    // The first field of statm is the total program size in pages, the same quantity that
    // RLIMIT_AS bounds, so Start can add to it directly.
    const bool read = std::fscanf(file, "%llu", &pages) == 1;
    std::fclose(file);
    return read ? pages * static_cast<uint64_t>(sysconf(_SC_PAGESIZE)) : 0;
}

int64_t MonotonicMs() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1000000;
}

bool SendAll(int socket, const char* data, size_t size) {
    while (size > 0) {
        // A send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a vanished
        // peer into an error return; without it SIGPIPE would end the process.
        const ssize_t n = ::send(socket, data, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool ReceiveAll(int socket, char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::recv(socket, data, size, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// A request or an answer goes as its length (32 bits) and its bytes.
bool SendFrame(int socket, const std::string& bytes) {
    // The length stays in the machine's own byte order, as both ends are one program on one
    // machine. A size over 32 bits is refused before anything is sent: 4294967301 bytes would be
    // cut to 5, which differs from the real size.
    const auto length = static_cast<uint32_t>(bytes.size());
    return bytes.size() == length && SendAll(socket, reinterpret_cast<const char*>(&length), sizeof length) &&
           SendAll(socket, bytes.data(), bytes.size());
}

// The child's side: the default action for every fault (the parent's crash report is not the child's), its prints
// sent nowhere, the bounds, then each request's answer until the parent closes the socket; its end runs none of the
// parent's exit handlers.
[[noreturn]] void Serve(const std::function<std::string(const std::string&)>& work, int socket, uint64_t memoryLimit,
                        int64_t cpuMs) {
    for (int fault : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT}) std::signal(fault, SIG_DFL);
#ifdef RUNNER_ADDRESS_SANITIZER
    // A sanitizer's report of the child (its memory bound reached) ends the child alone: the parent's last words
    // (a fuzzer keeping the input as a finding, say) are not the child's.
    __sanitizer_set_death_callback(nullptr);
#endif
    const int nowhere = ::open("/dev/null", O_WRONLY);
    if (nowhere >= 0) {
        ::dup2(nowhere, STDOUT_FILENO);
        ::dup2(nowhere, STDERR_FILENO);
        ::close(nowhere);
    }
    // The parent ends a child past its bounds; the system's own bound ends one the parent no longer watches.
    const auto seconds = static_cast<rlim_t>(cpuMs / 1000 + 1);
    // Whole seconds, rounded past the bound: 350 ms gives 1 s and 10000 ms gives 11 s, so the
    // parent's finer count is reached first.
    const rlimit cpu = {seconds, seconds};
    setrlimit(RLIMIT_CPU, &cpu);
    if (memoryLimit != 0) {
        const rlimit memory = {static_cast<rlim_t>(memoryLimit), static_cast<rlim_t>(memoryLimit)};
        setrlimit(RLIMIT_AS, &memory);
    }
    std::string request;
    for (;;) {
        uint32_t length = 0;
        // Fails when the parent closes its end, which is the normal way out of the loop.
        if (!ReceiveAll(socket, reinterpret_cast<char*>(&length), sizeof length)) break;
        request.resize(length);
        // An empty request is valid: with length 0 ReceiveAll succeeds at once and work gets an
        // empty string.
        if (!ReceiveAll(socket, request.data(), length) || !SendFrame(socket, work(request))) break;
    }
    _exit(0);
}

}  // namespace

WorkerProcess::WorkerProcess(std::function<std::string(const std::string&)> work, const Bounds& bounds)
    : m_work(std::move(work)), m_bounds(bounds) {}

// Kills without waiting for work in progress, then reaps, so no zombie remains.
WorkerProcess::~WorkerProcess() {
    if (m_pid == 0) return;
    ::kill(m_pid, SIGKILL);
    ::close(m_socket);
    while (::waitpid(m_pid, nullptr, 0) < 0 && errno == EINTR) {
    }
}

bool WorkerProcess::Start() {
    const uint64_t held = AddressSpaceBytes();
    int ends[2];
    // Each side closes the end it does not use. If the parent kept the child's end, its recv would
    // not see the child's death; if the child kept the parent's, it would not see the parent
    // close. SOCK_CLOEXEC keeps both out of programs started later.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return false;
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(ends[0]);
        ::close(ends[1]);
        return false;
    }
    if (pid == 0) {
        ::close(ends[0]);
        // The fork begins with everything the parent holds, so the allowance goes on top: 300 MiB
        // held and 256 MiB allowed make a limit of 556 MiB. When the held size is unknown, 0
        // leaves memory unbounded.
        Serve(m_work, ends[1], held != 0 ? held + m_bounds.memoryBytes : 0, m_bounds.totalCpuMs);
    }
    ::close(ends[1]);
    m_socket = ends[0];
    m_pid = pid;
    ++m_childrenStarted;
    return true;
}

int64_t WorkerProcess::ChildCpuNs() const {
    clockid_t clock;
    timespec used;
    if (clock_getcpuclockid(m_pid, &clock) != 0 || clock_gettime(clock, &used) != 0) return 0;
    return int64_t{used.tv_sec} * 1000000000 + used.tv_nsec;
}

// Without kill the child must already be ending, because the wait below blocks.
void WorkerProcess::End(bool kill) {
    if (kill) ::kill(m_pid, SIGKILL);
    ::close(m_socket);
    rusage usage = {};
    while (::wait4(m_pid, nullptr, 0, &usage) < 0 && errno == EINTR) {
    }
    // User and system time together over the child's whole life; earlier requests were charged
    // already, so a total of 110 ms with 40 ms at the request's start adds 70 ms.
    const int64_t childNs = (int64_t{usage.ru_utime.tv_sec} + usage.ru_stime.tv_sec) * 1000000000 +
                            (int64_t{usage.ru_utime.tv_usec} + usage.ru_stime.tv_usec) * 1000;
    m_cpuUsedNs += std::max<int64_t>(childNs - m_childCpuAtRequestNs, 0);
    m_socket = -1;
    m_pid = 0;
}

WorkerProcess::Outcome WorkerProcess::Run(const std::string& request, std::string& answer) {
    answer.clear();
    const int64_t leftNs = m_bounds.totalCpuMs * 1000000 - m_cpuUsedNs;
    if (leftNs <= 0) return Outcome::Spent;
    if (m_pid == 0 && !Start()) return Outcome::NotStarted;
    m_childCpuAtRequestNs = ChildCpuNs();
    if (!SendFrame(m_socket, request)) {
        End(true);
        return Outcome::Faulted;
    }
    // The worker's remainder can be the tighter bound: with 100 ms per request, 350 ms in all and
    // 300 ms used, this request gets 50 ms.
    const int64_t limitNs = std::min(m_bounds.requestCpuMs * 1000000, leftNs);
    const int64_t wallStart = MonotonicMs();
    std::string received;
    for (;;) {
        const int64_t usedNs = ChildCpuNs() - m_childCpuAtRequestNs;
        const int64_t wallLeft = m_bounds.requestWallMs - (MonotonicMs() - wallStart);
        if (usedNs >= limitNs || wallLeft <= 0) {
            End(true);
            return Outcome::PastBound;
        }
        // The child cannot use more CPU time than the wall-clock time that passes, so this wait ends before any
        // bound is passed by much.
        pollfd wait = {m_socket, POLLIN, 0};
        // The added millisecond keeps a remainder under 1 ms from becoming a zero timeout and a
        // busy loop. With 30 of 100 ms used the wait is 71 ms, or less if the wall-clock guard is
        // nearer.
        const int64_t waitMs = std::min((limitNs - usedNs) / 1000000 + 1, wallLeft);
        const int ready = ::poll(&wait, 1, static_cast<int>(waitMs));
        if (ready <= 0) continue;
        char block[65536];
        const ssize_t n = ::recv(m_socket, block, sizeof block, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            End(false);
            return Outcome::Faulted;
        }
        received.append(block, static_cast<size_t>(n));
        uint32_t length = 0;
        // The answer may come in pieces, so both the 4-byte length and the bytes it announces are
        // awaited: a 3-byte answer is complete at 7 bytes.
        if (received.size() < sizeof length) continue;
        std::memcpy(&length, received.data(), sizeof length);
        if (received.size() - sizeof length < length) continue;
        answer.assign(received, sizeof length, length);
        // The child stays alive for the next request. A failed clock reading gives 0, and the
        // floor keeps that from lowering the total.
        m_cpuUsedNs += std::max<int64_t>(ChildCpuNs() - m_childCpuAtRequestNs, 0);
        return Outcome::Answered;
    }
}
