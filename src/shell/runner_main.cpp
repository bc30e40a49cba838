#include "shell/runner_main.h"

#include <filesystem>
#include <memory>

#include "audio/sound_hardware.h"
#include "core/runner_globals.h"
#include "platform/game_window.h"
#include "platform/message_box.h"
#include "platform/paths.h"
#include "shell/command_line.h"
#include "shell/frame_loop.h"
#include "shell/headless_handlers.h"
#include "shell/profiler.h"
#include "shell/startup.h"
#include "world/run_state.h"

namespace {

std::unique_ptr<RunnerSink> g_sink;

}  // namespace

bool Runner_BeginPass(const std::vector<std::string>& commandLine, CompiledLinkSource linkSource) {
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
    if (!Runner_EarlyInit()) return false;
    g_sink = std::make_unique<RunnerSink>(linkSource);
    Runner_StartUp(*g_sink);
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
    Win32_MoveAtPathFiles(std::filesystem::current_path().string());
    do {
        Runner_BeginPass(commandLine, linkSource);
        while (run::gameRunning) Runner_RunFrame();
        Runner_EndPass(&commandLine);
    } while (run::restartRequested);
    return runner::ExitCode;
}
