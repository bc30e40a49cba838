// Plays an input script on the real runner, frame by frame through the harness, in a fresh save area, so that the
// run repeats exactly: frames are not paced; the game's clock reads 1000 x frame / speed milliseconds, plus one for
// every earlier read in the same frame (a busy wait on it ends), and the dates follow it from a fixed start; every
// seed taken from the clock is the replay's seed; an audio group load ends at the tick after the step that asked for
// it; real keyboard, mouse and gamepad input is ignored. The script's events enter where the window's translated
// messages enter, before the frame's step. Every room change is logged as "replay: frame F room R".
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "game/testing/scoped_data_home.h"
#include "shell/runner_sink.h"
#include "shell/testing/replay_script.h"
#include "shell/testing/runner_harness.h"

struct ReplayOptions {
    std::string dataFile;
    std::string shotsFolder;  // empty: shots are not written
    uint32_t seed = 1;
    // The SDL video driver: offscreen needs no display; x11 opens a real window on $DISPLAY.
    const char* videoDriver = "offscreen";
};

class ReplayGamepad;

class ReplayDriver {
public:
    // The log gets the "replay:" lines as they happen.
    ReplayDriver(ReplayOptions options, std::ostream& log);
    ~ReplayDriver();
    ReplayDriver(const ReplayDriver&) = delete;
    ReplayDriver& operator=(const ReplayDriver&) = delete;

    // Plays the script; answers 0 when its end line was reached, else 1 after a line saying what failed.
    int Play(const ReplayScript& script, CompiledLinkSource link);

    // Called after every frame with the number of frames run, while the game is still live (tests look at it).
    std::function<void(int64_t frames)> afterFrame;

    // For a caller that decides its input as the game runs (from afterFrame): a key, mouse, pad or shot line as if the
    // script held it at this frame, and the end of the run after this frame as if the script's end line came (Play
    // answers 0).
    void Inject(const ReplayLine& line);
    void Stop() { m_stopped = true; }

    const std::vector<std::string>& Lines() const { return m_lines; }
    // The save area's root (XDG_DATA_HOME during the run), kept until the driver goes.
    const std::string& SaveRoot() const { return m_saveArea.Folder(); }
    std::string ConsoleLog() const { return m_harness ? m_harness->ConsoleLog() : std::string(); }

    // The game clock's reading now (milliseconds), counting the read; the frame loop's clock (microseconds).
    int64_t ReadGameMillis();
    int64_t FrameMicros() const;

private:
    void Say(const std::string& line);
    int Fail(const std::string& why);
    // Follows the script's lines in the started run.
    int Follow(const ReplayScript& script);
    void Deliver(const ReplayLine& line);
    // Runs one frame; false once the game has ended.
    bool RunFrame();
    bool SaveShot(const std::string& name);

    ReplayOptions m_options;
    std::ostream& m_log;
    std::vector<std::string> m_lines;
    // Declared before the harness: the pass ends before its save area and its pad go.
    game_testing::ScopedDataHome m_saveArea;
    std::unique_ptr<ReplayGamepad> m_gamepad;
    std::optional<RunnerHarness> m_harness;

    int64_t m_frame = 0;  // frames run so far: the number of the frame to run next
    int32_t m_room = -1;
    int64_t m_roomStart = 0;
    // The clock: milliseconds at the frame where the speed last changed, and the speed since.
    int64_t m_speedBaseMillis = 0;
    int64_t m_speedBaseFrame = 0;
    int32_t m_speed = 0;
    int64_t m_readsThisFrame = 0;
    // Input as the script left it.
    int32_t m_pointerX = 0;
    int32_t m_pointerY = 0;
    bool m_keyHeld[256] = {};
    std::vector<std::string> m_pendingShots;
    bool m_failed = false;
    bool m_stopped = false;
};
