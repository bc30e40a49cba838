// builtin_sweep: the sweep of every built-in (builtin_sweep.h), in one of three modes:
//   builtin_sweep --sweep [--from NAME] [--to NAME] [--shard I/N]
//       every call in order, then every sequence, in forked children: a call or sequence that fails a sanitizer
//       check, passes the memory bound or runs past the time bound is reported by its built-in, argument position
//       and value (or its template, place and value), and the sweep goes on from the next one in a fresh child.
//       --from and --to keep the calls of those built-ins and no sequences; --value keeps the calls whose palette
//       value's name holds the text, and no sequences; --template keeps the sequences of the templates whose name
//       holds the text, and no calls. Ends non-zero when any failed.
//   builtin_sweep --sample COUNT --seed SEED [--sequences COUNT]
//       COUNT calls and the sequences drawn from the whole sweep by the seed, in this process (the test command's
//       sample).
//   builtin_sweep --call NUMBER
//       one call or sequence of the sweep by its number, in this process (to see a failure's report again).
//   builtin_sweep --list
//       the table's size, the built-ins swept and those left out with why.
// The user's data folder, and with it the game's save area, is a fresh temporary folder for the run.
#include <signal.h>
#include <sys/prctl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "builtin_sweep.h"
#include "builtin_sweep_game.h"
#include "builtin_sweep_sequences.h"

namespace {

using builtin_sweep::CallSite;
using builtin_sweep::Sweep;

constexpr int64_t kCallSeconds = 20;
// In one process the bound only guards against a hang, far beyond what a loaded machine takes: there a call runs
// among all the calls before it, and a slow one (many skeleton draws) may take tens of seconds on two busy cores.
constexpr int64_t kInProcessCallSeconds = 120;
constexpr int64_t kStartSeconds = 120;
constexpr int64_t kMemoryBytes = int64_t{2560} << 20;

// What a child shares with the sweep: the call it is making (or the frame after a built-in) and since when.
struct Progress {
    std::atomic<int64_t> call;
    std::atomic<int64_t> since;  // steady-clock milliseconds; 0 while the child starts
    std::atomic<int32_t> inFrame;
    std::atomic<int64_t> made;  // calls made (not avoided) by the child
    std::atomic<int64_t> avoided;
    std::atomic<int64_t> sequences;          // sequences run whole
    std::atomic<int64_t> sequencesUnplaced;  // sequences with a part that found no event to run in
    std::atomic<int32_t> gameRestarts;
};

int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Runs the sequence, counting it.
void RunSequence(Sweep& sweep, int64_t number, Progress* progress) {
    if (sweep.RunSequence(sweep.Calls().Sequence(number))) {
        ++progress->sequences;
    } else {
        ++progress->sequencesUnplaced;
    }
}

// The calls and sequences a sweep keeps (--value, --template): those whose palette value, or template, has a name
// holding the text.
std::string g_valueText;
std::string g_templateText;

bool Kept(const builtin_sweep::CallTable& calls, int64_t call) {
    if (call >= calls.CallCount()) {
        return calls.sequences[static_cast<size_t>(calls.Sequence(call).sequence)].find(g_templateText) !=
               std::string::npos;
    }
    const CallSite site = calls.Site(call);
    return site.position == -1 ? g_valueText.empty()
                               : calls.values[static_cast<size_t>(site.value)].find(g_valueText) != std::string::npos;
}

// Runs the calls and sequences [from, to) that are kept, a built-in's calls or a sequence a batch, saying which
// before each.
void RunCalls(Sweep& sweep, int64_t from, int64_t to, Progress* progress) {
    const builtin_sweep::CallTable& calls = sweep.Calls();
    int64_t call = from;
    while (call < to) {
        if (!Kept(calls, call)) {
            ++call;
            continue;
        }
        if (call >= calls.CallCount()) {
            progress->call = call;
            progress->since = NowMs();
            RunSequence(sweep, call++, progress);
            progress->gameRestarts = sweep.GameRestarts();
            continue;
        }
        const CallSite first = calls.Site(call);
        const int64_t end = std::min(to, calls.firstCall[static_cast<size_t>(first.builtin) + 1]);
        sweep.BeginBatch();
        for (; call < end; ++call) {
            if (!Kept(calls, call)) continue;
            progress->call = call;
            progress->since = NowMs();
            if (sweep.Call(calls.Site(call))) {
                ++progress->made;
            } else {
                ++progress->avoided;
            }
        }
        progress->call = end - 1;
        progress->inFrame = 1;
        progress->since = NowMs();
        sweep.EndBatch();
        progress->gameRestarts = sweep.GameRestarts();
        progress->inFrame = 0;
    }
}

// The lines of a child's error log that say what failed: the sanitizer's summary and first report line.
std::string Cause(const std::string& logPath) {
    std::ifstream log(logPath);
    std::string line;
    std::string first;
    std::string summary;
    while (std::getline(log, line)) {
        if (first.empty() && (line.find("ERROR: ") != std::string::npos || line.find("runtime error") != std::string::npos)) {
            first = line;
        }
        if (line.starts_with("SUMMARY: ")) summary = line;
    }
    if (!summary.empty() && summary != first) return first + "\n      " + summary;
    return first;
}

int64_t ResidentBytes(pid_t pid) {
    std::ifstream statm("/proc/" + std::to_string(pid) + "/statm");
    int64_t pages = 0;
    int64_t resident = 0;
    statm >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

int SweepMode(const builtin_sweep::CallTable& table, int64_t from, int64_t to, const std::string& logFolder,
              int64_t tableSize) {
    auto* progress = static_cast<Progress*>(
        mmap(nullptr, sizeof(Progress), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    int failures = 0;
    int64_t made = 0;
    int64_t avoided = 0;
    int64_t sequences = 0;
    int64_t sequencesUnplaced = 0;
    int64_t gameRestarts = 0;
    int64_t next = from;
    int child = 0;
    while (next < to) {
        new (progress) Progress{};
        progress->call = next;
        const std::string log = logFolder + "/child-" + std::to_string(child++) + ".log";
        const pid_t pid = fork();
        if (pid == 0) {
            // A child goes with the sweep that watches it.
            setpgid(0, 0);
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (std::freopen(log.c_str(), "w", stderr) == nullptr || std::freopen("/dev/null", "w", stdout) == nullptr) {
                _exit(3);
            }
            Sweep sweep;
            RunCalls(sweep, next, to, progress);
            std::fflush(nullptr);
            _exit(0);
        }
        const int64_t started = NowMs();
        int status = 0;
        std::string failure;
        for (;;) {
            if (waitpid(pid, &status, WNOHANG) == pid) {
                if (!(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
                    failure = WIFSIGNALED(status) ? "signal " + std::to_string(WTERMSIG(status))
                                                  : "exit status " + std::to_string(WEXITSTATUS(status));
                }
                break;
            }
            const int64_t since = progress->since;
            const int64_t now = NowMs();
            if (since == 0 ? now - started > kStartSeconds * 1000 : now - since > kCallSeconds * 1000) {
                failure = "over " + std::to_string(since == 0 ? kStartSeconds : kCallSeconds) + " s";
            } else if (ResidentBytes(pid) > kMemoryBytes) {
                failure = "over 2.5 GB of memory";
            }
            if (!failure.empty()) {
                kill(-pid, SIGKILL);
                waitpid(pid, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        made += progress->made;
        avoided += progress->avoided;
        sequences += progress->sequences;
        sequencesUnplaced += progress->sequencesUnplaced;
        gameRestarts += progress->gameRestarts;
        if (failure.empty()) break;
        ++failures;
        const int64_t call = progress->call;
        const std::string where = progress->since == 0 ? "starting"
                                  : progress->inFrame ? "the frame after " + table.builtins[static_cast<size_t>(
                                                                                 table.Site(call).builtin)]
                                                      : table.Describe(call);
        std::printf("FAILED call %lld (%s): %s\n      %s\n      log: %s\n", static_cast<long long>(call),
                    where.c_str(), failure.c_str(), Cause(log).c_str(), log.c_str());
        std::fflush(stdout);
        // A child that cannot start would fail again.
        next = progress->since == 0 ? to : call + 1;
    }
    std::printf("built-ins in the table: %lld, swept: %lld; calls made: %lld, avoided: %lld; sequences run: %lld (of "
                "%zu templates in %d places with %zu values), with a part that met no event: %lld; games ended by a "
                "fatal error: %lld; failing: %d\n",
                static_cast<long long>(tableSize), static_cast<long long>(table.builtins.size()),
                static_cast<long long>(made), static_cast<long long>(avoided), static_cast<long long>(sequences),
                table.sequences.size(), builtin_sweep::kPlaceCount, table.sequenceValues.size(),
                static_cast<long long>(sequencesUnplaced), static_cast<long long>(gameRestarts), failures);
    return failures == 0 ? 0 : 1;
}

// In one process (the sample, one call) a call or sequence that runs past the time bound is reported on the error
// output as the sweep's own faults are, and ends the process: a built-in that never returns fails the run rather
// than stalling it.
std::atomic<int64_t> g_running{-1};
std::atomic<int64_t> g_runningSince{0};

void Running(int64_t call) {
    g_runningSince = NowMs();
    g_running = call;
}

void WatchForHangs(const builtin_sweep::CallTable& table) {
    std::thread([&table] {
        for (;;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            const int64_t call = g_running;
            if (call < 0 || NowMs() - g_runningSince <= kInProcessCallSeconds * 1000) continue;
            builtin_sweep::ReportFault("call " + std::to_string(call) + " (" + table.Describe(call) + ") ran for over " +
                                       std::to_string(kInProcessCallSeconds) + " s");
        }
    }).detach();
}

// The user's data folder of the run; removed at the exit, after the game has ended (the function is registered
// before the game starts, so it runs after the game's own clean-up).
std::string g_dataFolder;
void RemoveDataFolder() {
    std::error_code error;
    std::filesystem::remove_all(g_dataFolder, error);
}

std::string TemporaryFolder(const char* name) {
    std::string pattern = std::string("/tmp/") + name + "_XXXXXX";
    return mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
}

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    g_dataFolder = TemporaryFolder("builtin_sweep_data");
    if (g_dataFolder.empty()) {
        std::perror("builtin_sweep: temporary folder");
        return 1;
    }
    setenv("XDG_DATA_HOME", g_dataFolder.c_str(), 1);
    std::atexit(RemoveDataFolder);
    std::string mode;
    std::string fromName;
    std::string toName;
    int64_t count = 0;
    int64_t sequenceCount = 0;
    int64_t call = 0;
    uint32_t seed = 1;
    int shard = 0;
    int shards = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--sweep" || arg == "--list") {
            mode = arg;
        } else if (arg == "--call" && hasValue) {
            mode = arg;
            call = std::atoll(argv[++i]);
        } else if (arg == "--sample" && hasValue) {
            mode = arg;
            count = std::atoll(argv[++i]);
        } else if (arg == "--sequences" && hasValue) {
            sequenceCount = std::atoll(argv[++i]);
        } else if (arg == "--seed" && hasValue) {
            seed = static_cast<uint32_t>(std::atoll(argv[++i]));
        } else if (arg == "--from" && hasValue) {
            fromName = argv[++i];
        } else if (arg == "--to" && hasValue) {
            toName = argv[++i];
        } else if (arg == "--value" && hasValue) {
            g_valueText = argv[++i];
        } else if (arg == "--template" && hasValue) {
            g_templateText = argv[++i];
        } else if (arg == "--shard" && hasValue && std::sscanf(argv[i + 1], "%d/%d", &shard, &shards) == 2 &&
                   shards > 0 && shard >= 0 && shard < shards) {
            ++i;
        } else {
            mode.clear();
            break;
        }
    }
    if (mode.empty()) {
        std::fprintf(stderr,
                     "usage: %s --sweep [--from NAME] [--to NAME] [--value TEXT] [--template TEXT] [--shard I/N] | --sample COUNT [--seed SEED] "
                     "[--sequences COUNT] | "
                     "--call NUMBER | --list\n",
                     argv[0]);
        return 2;
    }
    int result = 0;
    if (mode == "--sweep") {
        // The children's logs stay for the reader of the report.
        const std::string folder = TemporaryFolder("builtin_sweep_logs");
        if (folder.empty()) {
            std::perror("builtin_sweep: temporary folder");
            return 1;
        }
        // The table comes from a child, so that this process starts no game of its own and can fork clean ones.
        const std::string tableFile = folder + "/calls.txt";
        int32_t tableSize = 0;
        const pid_t pid = fork();
        if (pid == 0) {
            if (std::freopen("/dev/null", "w", stdout) == nullptr) _exit(3);
            Sweep sweep;
            std::ofstream(tableFile) << sweep.TableSize() << '\n' << sweep.Calls().Text();
            _exit(0);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        std::ifstream in(tableFile);
        in >> tableSize;
        in.ignore();
        const builtin_sweep::CallTable table =
            builtin_sweep::CallTable::FromText(std::string(std::istreambuf_iterator<char>(in), {}));
        if (table.builtins.empty()) {
            std::fprintf(stderr, "builtin_sweep: the small game did not start\n");
            return 1;
        }
        size_t first = 0;
        size_t last = table.builtins.size() - 1;
        for (size_t b = 0; b < table.builtins.size(); ++b) {
            if (fromName == table.builtins[b]) first = b;
            if (toName == table.builtins[b]) last = b;
        }
        // Named built-ins, or a value, keep to the calls; a template to the sequences; the whole sweep makes both.
        const bool named = !fromName.empty() || !toName.empty() || !g_valueText.empty();
        const int64_t start = g_templateText.empty() ? table.firstCall[first] : table.CallCount();
        const int64_t size = (named ? table.firstCall[last + 1] : table.Count()) - start;
        result = SweepMode(table, start + size * shard / shards, start + size * (shard + 1) / shards, folder,
                           tableSize);
        std::printf("children's logs: %s\n", folder.c_str());
        return result;
    }
    {
        Sweep sweep;
        if (mode == "--list") {
            std::printf("built-ins in the table: %d, swept: %d, palette: %d values, calls: %lld, sequences: %lld\n",
                        sweep.TableSize(), sweep.BuiltinCount(), sweep.PaletteSize(),
                        static_cast<long long>(sweep.Calls().CallCount()),
                        static_cast<long long>(sweep.Calls().SequenceCount()));
            for (const builtin_sweep::LeftOut& out : builtin_sweep::LeftOutBuiltins()) {
                std::printf("left out: %s (%s)\n", out.name, out.reason);
            }
        } else if (mode == "--call" && (call < 0 || call >= sweep.Calls().Count())) {
            std::fprintf(stderr, "builtin_sweep: no call %lld (the sweep has %lld)\n", static_cast<long long>(call),
                         static_cast<long long>(sweep.Calls().Count()));
            result = 2;
        } else if (mode == "--call") {
            std::fprintf(stderr, "call %lld: %s\n", static_cast<long long>(call), sweep.Calls().Describe(call).c_str());
            WatchForHangs(sweep.Calls());
            Running(call);
            if (call >= sweep.Calls().CallCount()) {
                if (!sweep.RunSequence(sweep.Calls().Sequence(call))) {
                    std::fprintf(stderr, "a part of the sequence, or its handler, met no event to run in\n");
                }
                std::fprintf(stderr, "the sequence's handler ran %d times\n", sweep.HandlerRuns());
            } else if (call < sweep.Calls().CallCount()) {
                sweep.BeginBatch();
                sweep.Call(sweep.Calls().Site(call));
                sweep.EndBatch();
            }
        } else {
            WatchForHangs(sweep.Calls());
            std::mt19937_64 random(seed);
            std::vector<int64_t> calls(static_cast<size_t>(count));
            const uint64_t total = static_cast<uint64_t>(sweep.Calls().CallCount());
            for (int64_t& call : calls) call = static_cast<int64_t>(random() % total);
            std::sort(calls.begin(), calls.end());
            int32_t batch = -1;
            for (int64_t call : calls) {
                const CallSite site = sweep.Calls().Site(call);
                if (site.builtin != batch) {
                    if (batch >= 0) sweep.EndBatch();
                    sweep.BeginBatch();
                    batch = site.builtin;
                }
                Running(call);
                sweep.Call(site);
            }
            if (batch >= 0) sweep.EndBatch();
            const uint64_t sequences = static_cast<uint64_t>(sweep.Calls().SequenceCount());
            for (int64_t i = 0; i < sequenceCount; ++i) {
                const int64_t number = sweep.Calls().CallCount() + static_cast<int64_t>(random() % sequences);
                Running(number);
                sweep.RunSequence(sweep.Calls().Sequence(number));
            }
            g_running = -1;
            std::printf("%lld calls of %d built-ins made, %lld sequences run\n", static_cast<long long>(count),
                        sweep.BuiltinCount(), static_cast<long long>(sequenceCount));
        }
    }
    return result;
}
