#include "shell/prepare_game.h"

#include <cstdlib>

#include "audio/legacy_sound.h"
#include "audio/sound_hardware.h"
#include "core/code_constants.h"
#include "core/console.h"
#include "core/debug_console.h"
#include "core/random.h"
#include "core/runner_globals.h"
#include "datafile/game_data.h"
#include "datafile/game_data_reader.h"
#include "datafile/options_chunk.h"
#include "ds/crc32.h"
#include "platform/game_window.h"
#include "platform/message_box.h"
#include "services/extension.h"
#include "shell/frame_loop.h"
#include "shell/profiler.h"
#include "shell/room_transitions.h"
#include "shell/runner_sink.h"
#include "world/game_speed.h"
#include "world/object.h"
#include "world/room.h"
#include "world/room_list.h"
#include "world/run_state.h"
#include "world/script.h"
#include "world/timeline.h"

namespace {

// Legacy fades count frames at the game's speed when one is set, else at the room's.
double LegacyFrameRate() {
    if (GameSpeed.fps > 0.0) return GameSpeed_GetFPS();
    return CurrentRoom != nullptr ? CurrentRoom->speed : 30.0;
}

bool PrepareSounds() {
    SoundHardware_SetFrameRateSource(LegacyFrameRate);
    Sound_HardwareInit();
    return Sound_Prepare();
}

struct PrepareStep {
    const char* marker;
    bool (*run)();  // none: the area is not built yet and has nothing to prepare
    const char* failure;
};

constexpr PrepareStep kPrepareSteps[] = {
    {"Extension_Prepare() \n", Extension_Prepare, "Failed to prepare extension packages."},
    {"Code_Constant_Prepare() \n", Code_Constant_Prepare, "Failed to define the constants."},
    {"Script_Prepare() \n", Script_Prepare, "Failed to compile the scripts."},
    {"TimeLine_Prepare() \n", TimeLine_Prepare, "Failed to compile the actions in the time lines."},
    {"Object_Prepare() \n", Object_Prepare, "Failed to compile the actions in the objects."},
    {"Room_Prepare() \n", Room_Prepare, nullptr},
    {"Sound_Prepare() \n", PrepareSounds, "Failed to prepare the sounds."},
};

}  // namespace

bool PrepareGame_RunSteps() {
    tagIConsole& console = DebugConsole();
    for (const PrepareStep& step : kPrepareSteps) {
        console.Output("%s", step.marker);
        if (step.run == nullptr) continue;
        if (!step.run() && step.failure != nullptr) {
            platform::ShowMessage("Error", step.failure);
            return false;
        }
    }
    console.Output("InitGraphics() \n");
    console.Output("Finished PrepareGame() \n");
    return true;
}

bool PrepareGame(RunnerSink& sink) {
    std::srand(Random_ClockSeed());
    Crc32_InitTable();
    if (!LoadGameData(gameData, sink) || sink.Failed()) {
        debugOutputConsole.Output("Failed to load the game\n");
        return false;
    }
    DebugConsole().Output("PrepareGame()\n");
    if (!PrepareGame_RunSteps()) return false;
    DebugConsole().Output("Run_Start\n");
    if (!Run_Start()) return false;
    Sound_PostSystemStatus();
    return true;
}

bool Run_Start() {
    // A quit asked for while the game was prepared (an interrupt at any moment of the start) is kept: the game never
    // starts.
    Win32_ProcessMessages();
    if (run::quitRequested) return true;
    if (!run::gameRunning) {
        run::gameRunning = true;
        Run_GameStart();
        if (!run::gameRunning) return false;
    }
    run::debuggerPaused = false;
    Run_MainLoopStart();
    // A dump asked for on the command line is wanted whatever build the data file says it is.
    if (gameData.header.debugBuildByte == 0 || !runner::ProfileDumpFile.empty()) {
        Profiler::Init(runner::ProfileDumpFile.empty() ? nullptr : runner::ProfileDumpFile.c_str(),
                       runner::ProfileDumpSeconds, gameData.header.newFormat);
    }
    return true;
}
