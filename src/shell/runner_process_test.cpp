// The runner as a program, run as a process on the game's data file and on damaged copies of it: a start that
// fails ends with a non-zero exit status and names its cause on stderr; a good start runs until it is stopped and
// arranges at-sign files in the game's folder only, never in the current folder; an interrupt at any moment of the
// start ends it with status 0, and a second one ends it even while the start waits on a display that never answers.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/testing/temp_folder.h"

extern "C" char** environ;

namespace runner_process_test {

namespace fs = std::filesystem;
using platform_testing::TempFolder;

// Only a guard against a runner that hangs: a start takes seconds even under the sanitizers on a busy machine.
constexpr auto kPatience = std::chrono::minutes(3);

std::string ReadText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

uint32_t WordAt(const std::string& bytes, size_t at) {
    uint32_t word;
    std::memcpy(&word, bytes.data() + at, sizeof word);
    return word;
}

// The data file with its first room's record moved past the end of the file.
std::string WithDamagedRoom(std::string bytes) {
    for (size_t at = 8; at + 8 <= bytes.size(); at += 8 + WordAt(bytes, at + 4)) {
        if (bytes.compare(at, 4, "ROOM") != 0) continue;
        const uint32_t count = WordAt(bytes, at + 8);
        for (uint32_t i = 0; i < count; ++i) {
            const size_t entry = at + 12 + size_t{i} * 4;
            if (WordAt(bytes, entry) == 0) continue;
            const uint32_t outside = 0xFFFFFF00u;
            std::memcpy(bytes.data() + entry, &outside, sizeof outside);
            return bytes;
        }
    }
    ADD_FAILURE() << "the data file has no room";
    return bytes;
}

// The data file with the tag of its chunk `tag` replaced by four other bytes.
std::string WithChunkTag(std::string bytes, const std::string& tag, const std::string& replacement) {
    for (size_t at = 8; at + 8 <= bytes.size(); at += 8 + WordAt(bytes, at + 4)) {
        if (bytes.compare(at, 4, tag) == 0) return bytes.replace(at, 4, replacement);
    }
    ADD_FAILURE() << "the data file has no chunk " << tag;
    return bytes;
}

// The built runner started in folder (its current folder) without a display, as scripts/run.sh starts it there, or
// on the display given; standard output and error go to files of that folder.
class RunnerProcess {
public:
    RunnerProcess(const std::string& folder, const std::vector<std::string>& arguments, const char* videoDriver,
                  const std::string& display = "")
        : m_folder(folder) {
        std::vector<std::string> argv = {RUNNER_PROGRAM};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        // Without the caller's ASAN_OPTIONS, a sanitized runner runs with the defaults built into it, as when a
        // developer starts it: an ordinary quit ends with status 0 there too.
        std::vector<std::string> env;
        for (char** e = environ; *e != nullptr; ++e) {
            const std::string entry = *e;
            if (entry.rfind("SDL_", 0) != 0 && entry.rfind("ASAN_OPTIONS=", 0) != 0 &&
                entry.rfind("DISPLAY=", 0) != 0) {
                env.push_back(entry);
            }
        }
        if (!display.empty()) env.push_back("DISPLAY=" + display);
        env.push_back(std::string("SDL_VIDEODRIVER=") + videoDriver);
        env.push_back("SDL_AUDIODRIVER=dummy");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
        posix_spawn_file_actions_addopen(&actions, 1, (folder + "/stdout.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_addopen(&actions, 2, (folder + "/stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        if (posix_spawn(&m_pid, argv[0].c_str(), &actions, nullptr, Pointers(argv).data(), Pointers(env).data()) != 0) {
            m_pid = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
    }
    ~RunnerProcess() {
        if (m_pid > 0 && !m_status) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }
    RunnerProcess(const RunnerProcess&) = delete;
    RunnerProcess& operator=(const RunnerProcess&) = delete;

    bool Started() const { return m_pid > 0; }
    bool Running() {
        if (!m_status) Poll();
        return !m_status;
    }
    // The wait status once the process ended; none when it was still running at the end of the patience.
    std::optional<int> Ended() {
        WaitUntil([this] { return !Running(); });
        return m_status;
    }
    // Waits while the process runs until a file of its folder holds text; false when it ended or never did.
    bool Says(const std::string& file, const std::string& text) {
        WaitUntil([&] { return !Running() || ReadText(m_folder + "/" + file).find(text) != std::string::npos; });
        return Running();
    }
    void Stop() { kill(m_pid, SIGTERM); }
    void Interrupt() { kill(m_pid, SIGINT); }
    // Waits while the process runs until it catches SIGINT (its handler is in place); false when it ended or never
    // did.
    bool CatchesInterrupts() {
        WaitUntil([this] { return !Running() || CaughtSignals() & (uint64_t{1} << (SIGINT - 1)); });
        return Running();
    }
    // Sends signal and waits while the process runs until it has taken it and no longer catches that signal. False
    // when it ended or kept catching it.
    bool TakesSignalOnce(int signal) {
        const uint64_t caught = uint64_t{1} << (signal - 1);
        kill(m_pid, signal);
        WaitUntil([&] { return !Running() || (CaughtSignals() & caught) == 0; });
        return Running() && (CaughtSignals() & caught) == 0;
    }
    void Signal(int signal) { kill(m_pid, signal); }
    std::string Stderr() const { return ReadText(m_folder + "/stderr.txt"); }

private:
    static std::vector<char*> Pointers(const std::vector<std::string>& texts) {
        std::vector<char*> pointers;
        for (const std::string& text : texts) pointers.push_back(const_cast<char*>(text.c_str()));
        pointers.push_back(nullptr);
        return pointers;
    }
    // The mask of caught signals the kernel shows for the process.
    uint64_t CaughtSignals() const {
        const std::string status = ReadText("/proc/" + std::to_string(m_pid) + "/status");
        const size_t at = status.find("SigCgt:");
        return at == std::string::npos ? 0 : std::stoull(status.substr(at + 7), nullptr, 16);
    }
    void Poll() {
        int status = 0;
        if (waitpid(m_pid, &status, WNOHANG) == m_pid) m_status = status;
    }
    template <typename Done>
    void WaitUntil(Done done) {
        const auto end = std::chrono::steady_clock::now() + kPatience;
        while (!done() && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }

    std::string m_folder;
    pid_t m_pid = -1;
    std::optional<int> m_status;
};

TEST(RunnerProcess, AStartThatFailsEndsWithAnErrorStatusAndNamesItsCauseOnStderr) {
    const std::string good = ReadText(GAME_DATA_FILE);
    ASSERT_GT(good.size(), 1000u);
    TempFolder folder;
    const std::string games = folder.Path() + "/games";
    fs::create_directory(games);
    const struct {
        const char* what;
        std::optional<std::string> bytes;  // none: the file is not written
        const char* videoDriver;
        const char* cause;
    } cases[] = {
        {"missing", std::nullopt, "offscreen", "Unable to find game!!"},
        {"folder", std::nullopt, "offscreen", "folder.win is a folder, not a game file"},
        {"empty", std::string(), "offscreen", "Damaged game data: the file holds only 0 bytes"},
        {"cut", good.substr(0, 1000), "offscreen", "Damaged game data: the size word says"},
        {"room", WithDamagedRoom(good), "offscreen", "Damaged chunk ROOM"},
        // A tag holding an escape sequence is named escaped, never sent raw to the terminal.
        {"escape", WithChunkTag(good, "ROOM", "\x1b[2J"), "offscreen", "unknown Chunk \\x1B[2J"},
        {"no_video", good, "no-such-driver", "Failed to create mainwindow"},
        // Without DISPLAY the X driver cannot start: the runner says what to set.
        {"no_display", good, "x11",
         "x11 not available: no window can be shown. To show the game, set DISPLAY to an X server's display "
         "(DISPLAY=:0); to run it without showing it, set SDL_VIDEODRIVER=offscreen"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = games + "/" + c.what + ".win";
        if (c.bytes) WriteBytes(file, *c.bytes);
        if (std::string(c.what) == "folder") fs::create_directory(file);
        RunnerProcess runner(folder.Path(), {"-game", file}, c.videoDriver);
        ASSERT_TRUE(runner.Started());
        const std::optional<int> status = runner.Ended();
        ASSERT_TRUE(status.has_value()) << "still running";
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) != 0) << "wait status " << *status;
        EXPECT_NE(runner.Stderr().find(c.cause), std::string::npos) << runner.Stderr();
        EXPECT_EQ(runner.Stderr().find('\x1b'), std::string::npos);
    }
}

TEST(RunnerProcess, AGoodStartRunsUntilStoppedAndMovesAtSignFilesOfTheGameFolderOnly) {
    TempFolder current;
    TempFolder game;
    WriteBytes(current.Path() + "/a@b.txt", "stays");
    WriteBytes(game.Path() + "/c@d.txt", "moves");
    fs::copy_file(GAME_DATA_FILE, game.Path() + "/data.win");
    RunnerProcess runner(current.Path(), {"-game", game.Path() + "/data.win", "-debugoutput", "console.txt"},
                         "offscreen");
    ASSERT_TRUE(runner.Started());
    ASSERT_TRUE(runner.Says("console.txt", "Run_Start\n")) << runner.Stderr();
    EXPECT_TRUE(runner.Running());
    runner.Stop();
    const std::optional<int> status = runner.Ended();
    ASSERT_TRUE(status.has_value()) << "still running after it was stopped";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "wait status " << *status << runner.Stderr();
    EXPECT_EQ(ReadText(current.Path() + "/a@b.txt"), "stays");
    EXPECT_FALSE(fs::exists(current.Path() + "/a"));
    EXPECT_EQ(ReadText(game.Path() + "/c/d.txt"), "moves");
    EXPECT_FALSE(fs::exists(game.Path() + "/c@d.txt"));
}

// A PNG of side x side opaque pixels of one colour, deflated row by row: a quarter of a megabyte that takes seconds
// to decode at the largest side a splash may have.
std::string UniformPng(uint32_t side) {
    const auto bigEndian = [](uint32_t word) {
        return std::string{static_cast<char>(word >> 24), static_cast<char>(word >> 16), static_cast<char>(word >> 8),
                           static_cast<char>(word)};
    };
    const auto chunk = [&](const std::string& type, const std::string& data) {
        const std::string typed = type + data;
        const auto crc = static_cast<uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size())));
        return bigEndian(static_cast<uint32_t>(data.size())) + typed + bigEndian(crc);
    };
    // Filter byte 0, then red, green, blue, alpha for each pixel.
    std::string row(1, '\0');
    for (uint32_t x = 0; x < side; ++x) row += std::string{'\x28', '\x5a', '\xa0', '\xff'};
    z_stream stream{};
    deflateInit(&stream, Z_BEST_SPEED);
    std::string deflated;
    std::vector<char> out(1 << 16);
    for (uint32_t y = 0; y <= side; ++y) {
        const bool last = y == side;
        stream.next_in = reinterpret_cast<Bytef*>(row.data());
        stream.avail_in = last ? 0 : static_cast<uInt>(row.size());
        do {
            stream.next_out = reinterpret_cast<Bytef*>(out.data());
            stream.avail_out = static_cast<uInt>(out.size());
            deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
            deflated.append(out.data(), out.size() - stream.avail_out);
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    const std::string header = bigEndian(side) + bigEndian(side) + std::string{8, 6, 0, 0, 0};
    return "\x89PNG\r\n\x1a\n" + chunk("IHDR", header) + chunk("IDAT", deflated) + chunk("IEND", "");
}

// SIGINT (Ctrl+C) at any moment of the start ends the runner with status 0: as soon as its handler is in place,
// while it loads, and while the splash decodes an image of the largest side, which is given up unfinished. Each
// moment is an event of the run (the handler seen in place, a line of the console) and a wait after it. Interrupts
// before the window was made once ended the process by the signal (or, when started with it ignored, were lost
// until a second one), and one during the splash waited seconds for the whole image.
TEST(RunnerProcess, AnInterruptAtAnyMomentOfTheStartEndsItWithStatusZero) {
    TempFolder folder;
    fs::copy_file(GAME_DATA_FILE, folder.Path() + "/data.win");
    const std::string largeSplash = UniformPng(8192);
    const struct {
        const char* after;  // the console line the interrupt waits for; none: the handler in place
        int delayMs;
        bool largeSplash;
        bool decodeAbandoned;  // the interrupt, sent as the splash begins, finds its decode under way
    } cases[] = {
        {nullptr, 0, false, false},           {nullptr, 300, false, false},      {"Code_Load()\n", 0, false, false},
        {"Create Window\n", 0, true, false}, {"Splash!\n", 0, true, true}, {"Splash!\n", 1000, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.after != nullptr ? c.after : "handler in place") << " + " << c.delayMs
                                        << " ms, large splash " << c.largeSplash);
        const std::string splash = folder.Path() + "/splash.png";
        if (c.largeSplash) {
            WriteBytes(splash, largeSplash);
        } else {
            fs::remove(splash);
        }
        fs::remove(folder.Path() + "/console.txt");
        RunnerProcess runner(folder.Path(), {"-game", "data.win", "-noaudio", "-debugoutput", "console.txt"},
                             "offscreen");
        ASSERT_TRUE(runner.Started());
        if (c.after == nullptr) {
            ASSERT_TRUE(runner.CatchesInterrupts()) << runner.Stderr();
        } else {
            ASSERT_TRUE(runner.Says("console.txt", c.after)) << runner.Stderr();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(c.delayMs));
        runner.Interrupt();
        const std::optional<int> status = runner.Ended();
        ASSERT_TRUE(status.has_value()) << "still running after the interrupt";
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "wait status " << *status << runner.Stderr();
        if (c.decodeAbandoned) {
            EXPECT_NE(runner.Stderr().find("decode abandoned"), std::string::npos) << runner.Stderr();
        }
    }
}

// An X display that takes connections and never answers them: a client's connection waits for the server's
// greeting for ever. It listens where clients look first, the abstract socket of its display number.
class SilentDisplay {
public:
    SilentDisplay() {
        for (int number = 700; number < 800 && m_listener < 0; ++number) {
            const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
            std::memcpy(address.sun_path + 1, path.data(), path.size());
            const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + path.size());
            if (bind(fd, reinterpret_cast<sockaddr*>(&address), length) == 0 && listen(fd, 8) == 0) {
                m_listener = fd;
                m_name = ":" + std::to_string(number);
            } else {
                close(fd);
            }
        }
    }
    ~SilentDisplay() {
        for (int fd : m_clients) close(fd);
        if (m_listener >= 0) close(m_listener);
    }
    SilentDisplay(const SilentDisplay&) = delete;
    SilentDisplay& operator=(const SilentDisplay&) = delete;

    const std::string& Name() const { return m_name; }
    // Waits, while runner runs, until a client connects; the connection is kept open and never answered.
    bool Connected(RunnerProcess& runner) {
        const auto end = std::chrono::steady_clock::now() + kPatience;
        while (runner.Running() && std::chrono::steady_clock::now() < end) {
            pollfd waiting{m_listener, POLLIN, 0};
            if (poll(&waiting, 1, 50) == 1) {
                m_clients.push_back(accept(m_listener, nullptr, nullptr));
                return true;
            }
        }
        return false;
    }

private:
    int m_listener = -1;
    std::string m_name;
    std::vector<int> m_clients;
};

// A start waiting on a display that never answers has no pump to take an interrupt: the first asks for a quit, the
// second ends the process at once. Both were once caught and kept for a pump that never came, so neither SIGINT
// (Ctrl+C) nor SIGTERM could end such a start.
TEST(RunnerProcess, ASecondInterruptEndsAStartThatWaitsOnADisplayThatNeverAnswers) {
    TempFolder folder;
    fs::copy_file(GAME_DATA_FILE, folder.Path() + "/data.win");
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(strsignal(signal));
        SilentDisplay display;
        ASSERT_FALSE(display.Name().empty()) << "no display number free";
        RunnerProcess runner(folder.Path(), {"-game", "data.win", "-noaudio"}, "x11", display.Name());
        ASSERT_TRUE(runner.Started());
        ASSERT_TRUE(display.Connected(runner)) << runner.Stderr();
        ASSERT_TRUE(runner.CatchesInterrupts()) << runner.Stderr();
        ASSERT_TRUE(runner.TakesSignalOnce(signal)) << runner.Stderr();
        runner.Signal(signal);
        const std::optional<int> status = runner.Ended();
        ASSERT_TRUE(status.has_value()) << "still running after the second signal";
        EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == signal) << "wait status " << *status;
    }
}

}  // namespace runner_process_test
