#include "shell/runner_main.h"

#include <filesystem>
#include <memory>

#include "audio/sound_hardware.h"
#include "core/runner_globals.h"
#include "platform/game_window.h"
#include "platform/message_box.h"
#include "platform/paths.h"
#include "platform/start_transcript.h"
#include "shell/command_line.h"
#include "shell/frame_loop.h"
#include "shell/headless_handlers.h"
#include "shell/profiler.h"
#include "shell/startup.h"
#include "world/run_state.h"

namespace {

std::unique_ptr<RunnerSink> g_sink;
// Set by the program's entry: the first pass that finds its game file arranges the at-sign files of its folder.
bool g_moveAtPathFiles = false;

// The at-sign files are arranged in the game's own folder: the current folder may be anyone's.
void MoveAtPathFilesOfGame() {
    std::error_code error;
    if (!g_moveAtPathFiles || !std::filesystem::is_regular_file(runner::GameFilePath, error)) return;
    g_moveAtPathFiles = false;
    Win32_MoveAtPathFiles(std::filesystem::path(runner::GameFilePath).parent_path().string());
}

}  // namespace

bool Runner_BeginPass(const std::vector<std::string>& commandLine, CompiledLinkSource linkSource) {
    // First of all: an interrupt from here on is a quit that the start and the game take at their next pump.
    Window_CatchInterrupts();
    run::restartRequested = false;
    std::error_code error;
    runner::GameFilePath.clear();
    const std::string beside = platform::ExecutableFolder() + "data.win";
    if (std::filesystem::is_regular_file(beside, error)) runner::GameFilePath = beside;
    CommandLine_ParseTokens(commandLine);
    platform::SetHeadless(runner::Headless);
    if (runner::Headless) Headless_InstallHandlers();
    if (!runner::GameFilePath.empty()) {
        runner::GameFilePath = std::filesystem::absolute(runner::GameFilePath, error).string();
    }
    if (runner::FirstGameFilePath.empty()) runner::FirstGameFilePath = runner::GameFilePath;
    MoveAtPathFilesOfGame();
    if (!Runner_EarlyInit()) return false;
    g_sink = std::make_unique<RunnerSink>(linkSource);
    platform::StartTranscript_Begin();
    const bool started = Runner_StartUp(*g_sink);
    const std::string transcript = platform::StartTranscript_End();
    if (!started) Runner_EndFailedStart(transcript);
    return run::gameRunning;
}

void Runner_RunFrame() {
    Run_Frame();
    Win32_ProcessMessages();
}

void Runner_EndPass(std::vector<std::string>* commandLine) {
    Run_EndGame();
    Profiler::DumpIfRequested();
    Profiler::Free();
    Sound_HardwareQuit();
    Window_PostQuit();
    Runner_Shutdown();
    g_sink.reset();
    const std::string program = commandLine->empty() ? std::string() : commandLine->front();
    std::vector<std::string> next;
    Runner_PrepareRelaunch(&next);
    if (run::restartRequested) {
        next.insert(next.begin(), program);
        *commandLine = std::move(next);
    }
    Runner_ReleaseGameState();
}

int Runner_Main(int argc, char** argv, CompiledLinkSource linkSource) {
    std::vector<std::string> commandLine(argv, argv + argc);
    g_moveAtPathFiles = true;
    do {
        Runner_BeginPass(commandLine, linkSource);
        while (run::gameRunning) Runner_RunFrame();
        Runner_EndPass(&commandLine);
    } while (run::restartRequested);
    return runner::ExitCode;
}
