// Runs the runner in-process on a data file image (built by the data-file writer): start-up, N frames, the end
// of the pass. The debug and release consoles go to a file whose text the test can read. Unless the caller fixed the
// seeds itself, randomize in a pass takes the same seeds in every run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "shell/runner_sink.h"

class RunnerHarness {
public:
    // Writes the image to a fresh temporary folder and starts a pass on it with the extra arguments.
    RunnerHarness(const std::vector<uint8_t>& image, CompiledLinkSource link, std::vector<std::string> arguments = {});
    // Starts a pass on a data file where it lies, so that the files beside it (the audio groups) serve it; the
    // temporary folder holds only the console's file.
    RunnerHarness(const std::string& dataFile, CompiledLinkSource link, std::vector<std::string> arguments = {});
    ~RunnerHarness();
    RunnerHarness(const RunnerHarness&) = delete;
    RunnerHarness& operator=(const RunnerHarness&) = delete;

    // The SDL video driver the next harness starts with: offscreen, or x11 for tests under a real X server.
    inline static const char* VideoDriver = "offscreen";

    bool Started() const { return m_started; }
    void RunFrames(int count);
    // Ends the pass (game end, shut-down); answers the exit code.
    int End();
    // The temporary folder holding the data file (the game folder of the pass) or, for a file run in place, the
    // console's file.
    const std::string& Folder() const { return m_folder; }
    // Everything the debug console wrote so far.
    std::string ConsoleLog() const;

private:
    void Begin(const std::string& dataFile, CompiledLinkSource link, const std::vector<std::string>& arguments);

    std::string m_savedDebugOutput;
    std::string m_savedReleaseOutput;
    std::string m_folder;
    std::vector<std::string> m_commandLine;
    bool m_started = false;
    bool m_ended = false;
    bool m_fixedSeeds = false;  // the pass's seeds are the harness's own
};
