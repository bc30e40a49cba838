#include "shell/testing/runner_harness.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/builtin_variables.h"
#include "core/random.h"
#include "core/runner_globals.h"
#include "graphics/device.h"
#include "shell/runner_main.h"
#include "world/run_state.h"

namespace {

std::string MakeHarnessFolder() {
    char pattern[] = "/tmp/runner_harness_XXXXXX";
    return mkdtemp(pattern);
}

// The seeds randomize takes in a pass whose caller fixed none: 1, 2, 3 and so on from the pass's start, so that
// whatever the game draws at random comes out alike in every run of a test.
uint32_t g_passSeeds = 0;
uint32_t PassSeed() { return ++g_passSeeds; }

}  // namespace

RunnerHarness::RunnerHarness(const std::vector<uint8_t>& image, CompiledLinkSource link,
                             std::vector<std::string> arguments)
    : m_savedDebugOutput(runner::DebugOutputFile), m_savedReleaseOutput(runner::ReleaseOutputFile) {
    m_folder = MakeHarnessFolder();
    const std::string file = m_folder + "/data.win";
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(image.data()),
                                                 static_cast<std::streamsize>(image.size()));
    Begin(file, link, arguments);
}

RunnerHarness::RunnerHarness(const std::string& dataFile, CompiledLinkSource link, std::vector<std::string> arguments)
    : m_savedDebugOutput(runner::DebugOutputFile), m_savedReleaseOutput(runner::ReleaseOutputFile) {
    m_folder = MakeHarnessFolder();
    Begin(dataFile, link, arguments);
}

void RunnerHarness::Begin(const std::string& dataFile, CompiledLinkSource link,
                          const std::vector<std::string>& arguments) {
    setenv("SDL_VIDEODRIVER", VideoDriver, 1);
    runner::ExitCode = 0;
    // A device left by a drawing test of the program (on its own window) goes, as no device is there in a fresh
    // process: the pass makes its own on the game's window.
    if (GR_DeviceExists()) GR_Finalise();
    // The switches live for the process (a pass only adds to them); each harness starts as a fresh process would.
    runner::Headless = false;
    // A caller that fixed the seeds itself (a replay's) keeps them.
    if (Random_GetClockSeedSource() == nullptr) {
        g_passSeeds = 0;
        Random_SetClockSeedSource(PassSeed);
        m_fixedSeeds = true;
    }
    // Both consoles write to the one file, so the log holds the game's debug messages among the runner's lines.
    const std::string console = m_folder + "/console.txt";
    m_commandLine = {"runner", "-game", dataFile, "-debugoutput", console, "-output", console};
    m_commandLine.insert(m_commandLine.end(), arguments.begin(), arguments.end());
    m_started = Runner_BeginPass(m_commandLine, link);
}

// What the pass set for the process goes back as a fresh process has it: the consoles write where they wrote
// before (the file of this pass is gone), and the built-in variable table has no registrars until a start-up
// registers them.
RunnerHarness::~RunnerHarness() {
    End();
    runner::DebugOutputFile = m_savedDebugOutput;
    runner::ReleaseOutputFile = m_savedReleaseOutput;
    BuiltinVariables_SetGroups({});
    if (m_fixedSeeds && Random_GetClockSeedSource() == PassSeed) Random_SetClockSeedSource(nullptr);
    std::error_code error;
    std::filesystem::remove_all(m_folder, error);
}

void RunnerHarness::RunFrames(int count) {
    for (int i = 0; i < count && run::gameRunning; ++i) Runner_RunFrame();
}

int RunnerHarness::End() {
    if (!m_ended) {
        m_ended = true;
        Runner_EndPass(&m_commandLine);
    }
    return runner::ExitCode;
}

std::string RunnerHarness::ConsoleLog() const {
    std::ifstream file(m_folder + "/console.txt", std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}
