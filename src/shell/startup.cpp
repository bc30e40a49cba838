/*
 * Brings the runner from launch to a prepared game and takes it down again, so that another pass
 * can follow. Runner_EarlyInit resets the run state and installs the hooks, and Runner_StartUp
 * then loads the game data, opens the window and graphics, shows the splash and hands over to
 * PrepareGame. A quit arrives through OnQuit, which sets run::quitRequested; the start polls that
 * flag between its long stages. Runner_Shutdown frees what the pass built, and
 * Runner_PrepareRelaunch decides whether another game follows and with which command line.
 */
#include "graphics/draw_state.h"
#include "shell/startup.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "audio/legacy_sound.h"
#include "buffers/high_score.h"
#include "core/builtin_function.h"
#include "core/builtin_variables.h"
#include "core/code.h"
#include "core/code_constants.h"
#include "core/console.h"
#include "core/debug_console.h"
#include "core/game_data_flags.h"
#include "core/gc_collector.h"
#include "core/instance_id_map.h"
#include "core/instance_pending_lists.h"
#include "core/memory_manager.h"
#include "core/object_base.h"
#include "core/runner_globals.h"
#include "core/runtime_error.h"
#include "core/shared_string.h"
#include "core/timing.h"
#include "core/variable_access.h"
#include "core/worker_thread.h"
#include "datafile/game_data.h"
#include "datafile/game_data_reader.h"
#include "datafile/options_chunk.h"
#include "ds/crc32.h"
#include "ds/ds_entry_points.h"
#include "ds/ds_secure_map.h"
#include "files/async_request.h"
#include "files/file_tables.h"
#include "graphics/debug_overlay.h"
#include "graphics/device.h"
#include "graphics/draw_primitives.h"
#include "graphics/texture_slots.h"
#include "input/io_state.h"
#include "input/virtual_keys.h"
#include "motion/motion_grid.h"
#include "particles/particle_shapes.h"
#include "particles/particle_system.h"
#include "platform/file_system.h"
#include "platform/platform_info.h"
#include "platform/game_window.h"
#include "platform/process.h"
#include "shell/builtins_registration.h"
#include "shell/command_line.h"
#include "shell/debug_overlay_frame.h"
#include "shell/frame_loop.h"
#include "shell/prepare_game.h"
#include "shell/room_transitions.h"
#include "shell/runner_sink.h"
#include "shell/splash.h"
#include "sprites/sprite_table.h"
#include "text/font_table.h"
#include "text/text.h"
#include "world/background.h"
#include "world/event_dispatch.h"
#include "world/event_lists.h"
#include "world/event_names.h"
#include "world/game_builtins.h"
#include "world/game_speed.h"
#include "world/gestures.h"
#include "world/object.h"
#include "world/room.h"
#include "world/room_draw.h"
#include "world/room_list.h"
#include "world/run_state.h"
#include "world/script.h"
#include "world/step_events.h"
#include "world/timeline.h"

namespace {

// The text is passed as an argument and not as the format, so a percent sign in it is printed as
// it stands.
void RaiseAllocFailure(const char* text, bool) { Error_Raise("%s", text); }

// Fills in where the run stood when an error struck. A negative object or room index means there
// is none, and its name is left empty instead of being looked up.
void DescribeError(ErrorReportContext* context) {
    context->objectName = CurrentEvent.eventObject >= 0 ? Object_Name(CurrentEvent.eventObject) : "";
    context->roomName = run::currentRoomIndex >= 0 ? Room_Name(run::currentRoomIndex) : "";
    context->eventType = CurrentEvent.eventType;
    context->eventSubtype = CurrentEvent.eventNumber;
    context->eventName = Event_Name(CurrentEvent.eventType, CurrentEvent.eventNumber);
}

// Changes no run flag itself: the posted quit is left to the quit handler, OnQuit.
void AbortGame() {
    pendingRoomCode = -400;
    Window_PostQuit();
}

void EndGame() { Game_End(0, nullptr); }

// Runs from the message pump. Both flags stay as set here until Runner_InitGameState resets them
// for the next pass.
void OnQuit() {
    run::gameRunning = false;
    run::quitRequested = true;
}

// async_load names the event's map while the event runs.
void DeliverAsync(int32_t subtype, int32_t mapIndex) {
    // Put back afterwards, so an event delivered while another one runs leaves the outer event its
    // own map: with 3 outside and 7 inside, async_load reads 3 again once the inner event returns.
    const int32_t outer = run::asyncLoad;
    run::asyncLoad = mapIndex;
    Async_PerformEvent(subtype);
    run::asyncLoad = outer;
}

// The start's pump between its long stages: a quit asked for meanwhile (an interrupt, the window closed) ends the
// start there, the game never entered.
bool QuitAsked() {
    Win32_ProcessMessages();
    return run::quitRequested;
}

// An empty part, as in "a@@b", or a "." names no new folder, and ".." would climb out of the one
// being filled.
bool PlainComponent(const std::string& part) { return !part.empty() && part != "." && part != ".."; }

void MoveAtPathFile(const std::filesystem::path& folder, const std::string& name) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t at = name.find('@'); at != std::string::npos; at = name.find('@', start)) {
        parts.push_back(name.substr(start, at - start));
        start = at + 1;
    }
    parts.push_back(name.substr(start));
    if (parts.size() < 2 || !std::all_of(parts.begin(), parts.end(), PlainComponent)) return;
    std::error_code error;
    std::filesystem::path target = folder;
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        target /= parts[i];
        // A link in the way would lead out of the folder: stop there.
        if (std::filesystem::is_symlink(target, error)) return;
        std::filesystem::create_directory(target, error);
        // The outcome is judged by what now stands there, not by the error code, since a folder
        // that already existed is fine too. symlink_status does not follow links, so a link or a
        // plain file ends the move.
        if (!std::filesystem::is_directory(std::filesystem::symlink_status(target, error))) return;
    }
    target /= parts.back();
    // Whatever already has the target name wins, even a dangling link, because a rename could
    // replace it. If the rename itself fails, the file keeps its old name and nothing is reported.
    if (std::filesystem::exists(std::filesystem::symlink_status(target, error))) return;
    std::filesystem::rename(folder / name, target, error);
}

}  // namespace

void Win32_MoveAtPathFiles(const std::string& folder) {
    std::error_code error;
    // Names are gathered before any file moves: changing a folder during its own iteration leaves
    // it unspecified which entries the iterator still yields.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        // Only plain files: links are not followed, folders and hidden files stay.
        if (!entry.is_regular_file(error) || entry.is_symlink(error)) continue;
        const std::string name = entry.path().filename().string();
        if (name.empty() || name[0] == '.' || name.find('@') == std::string::npos) continue;
        names.push_back(name);
    }
    for (const std::string& name : names) MoveAtPathFile(folder, name);
}

void Runner_InitGameState() {
    // The caption built-ins put this before the health; the score and lives prefixes start unset.
    TaggedValue healthPrefix;
    Value_MakeString(&healthPrefix, "Health: ");
    // The string outlives this function through the caption pointer; Runner_ReleaseGameState drops
    // the reference.
    run::captionHealth = healthPrefix.str;
    run::gameRunning = false;
    run::debuggerPaused = false;
    // Without this, a pass that follows a quit would end at its first QuitAsked.
    run::quitRequested = false;
    run::score = 0;
    run::lives = -1;
    run::health = 100.0;
    run::cursorSprite = -1;
    run::showScore = true;
    run::showLives = false;
    run::showHealth = false;
    RoomDraw.viewCurrent = 0;
    run::roomTransition = 0;
    // Also clears the -400 that AbortGame may have left.
    pendingRoomCode = -1;
    run::stepCounter = 0;
    drawEventEnabled = true;
}

void Runner_ReleaseGameState() {
    // The loop goes over the addresses of the captions, so each pointer is nulled as its reference
    // is dropped and none is left dangling for the next pass.
    for (SharedString** caption : {&run::captionScore, &run::captionLives, &run::captionHealth}) {
        SharedString_Unref(*caption);
        *caption = nullptr;
    }
    runner::GameDirectory.clear();
    // Runner_PrepareRelaunch stores the next pass's save folder here, so this function must not
    // run after it.
    runner::SaveDirectory.clear();
    runner::WorkingDirectory.clear();
}

bool Runner_EarlyInit() {
    // Comes first, so that an allocation failing in a later step already has its handler.
    MemoryManager::SetOnAllocFail(RaiseAllocFailure);
    Timing_Init();
    GameSpeed_Reset();
    Crc32_InitTable();
    Particles_FreeAll();
    TempDirectory_Init();
    Code_Constant_Init();
    Runner_InitGameState();
    BuiltinVariables_RegisterGroups();
    BuiltinVariables_Init();
    Error_EndedByError = false;
    // Must follow the definitions' order in ErrorHooks, as the members are filled by position; the
    // second is left null.
    Error_SetHooks(ErrorHooks{DescribeError, nullptr, IO_Clear, AbortGame, EndGame});
    PendingInstanceList_Clear(&Instance_ObjectChangeList);
    PendingInstanceList_Clear(&Instance_DepthChangeList);
    Camera_Register();
    AsyncRequests_SetEventHandler(DeliverAsync);
    DsSecure_SetServices(DsSecureServices{Platform_GetMachineId});
    Window_SetQuitHandler(OnQuit);
    Window_SetSizeHandler(GR_Display_OnWindowResized);
    // Both kinds of wait get the pump that QuitAsked uses, so a quit that arrives during one, such
    // as the splash's wait between frames, can reach OnQuit.
    Timing_SetMessagePump(Win32_ProcessMessages);
    Process_SetMessagePump(Win32_ProcessMessages);
    // The quit the pass before left (its end posts one, so may an error's abort) is not this start's; an interrupt
    // that came meanwhile is, and ends it at its first pump.
    Window_ForgetPostedQuit();
    return true;
}

// False means the start failed. True means either that PrepareGame succeeded or that a quit cut
// the start short, so the caller has to look at run::quitRequested before entering the game.
bool Runner_StartUp(RunnerSink& sink) {
    tagIConsole& console = DebugConsole();
    console.Output("Create Error Form\n");
    console.Output("\n***************************************\n*     Quib Games Runner v%d.%d(%d)[r%d]    *\n"
                   "***************************************\t \n",
                   1, 0, 999, 32908);
    MemoryManagerMutex_Create();
    MemoryManager::SetPoolsOn(true);
    Thread_MarkMain();
    if (!RunnerLoadGame(gameData, sink)) return false;
    if (QuitAsked()) return true;
    console.Output("Get Resolution\n");
    RunnerSink_InstallChunkLoaders();
    if (!Code_Load(gameData, sink)) {
        debugOutputConsole.Output("Failed to load the game\n");
        return false;
    }
    if (QuitAsked()) return true;
    const GameHeader& header = gameData.header;
    runner::GameName = header.gameName;
    // A game directory set beforehand is used as the working directory; otherwise the working
    // folder comes from the game file's path.
    if (runner::GameDirectory.empty()) {
        Variable_SetWorkingFolder(runner::GameFilePath.c_str());
    } else {
        runner::WorkingDirectory = runner::GameDirectory;
    }

    console.Output("Create Window\n");
    const auto& args = runner::CommandLineArguments;
    // The argument has to match exactly, case included.
    const bool software = std::find(args.begin(), args.end(), "-software") != args.end();
    // The cursor shows only when both the header flag and the game's option allow it.
    const bool showCursor = (header.infoFlags & kWindowShowCursor) != 0 && gameOptions.showCursor;
    // A failure is only logged here; the null window check before the display is set up is what
    // ends the start.
    if (!Window_Create(static_cast<int32_t>(header.windowWidth), static_cast<int32_t>(header.windowHeight),
                       header.infoFlags, header.displayName, showCursor, runner::Headless, software)) {
        releaseConsole.Output("Failed to create mainwindow\n");
        releaseConsole.Output("%s\n", Window_CreateError().c_str());
    }

    console.Output("Init Graphics\n");
    GR_SetSceneEndHook(DebugOverlay_EndFrame);
    GR_InitCirclePrecision();
    console.Output("GR_D3D_Init()\n");
    // The null test has to stay first, since it keeps GR_D3D_InitDisplay from being given a
    // missing window.
    if (Window_Get() == nullptr ||
        !GR_D3D_InitDisplay(Window_Get(), static_cast<int32_t>(header.windowWidth),
                            static_cast<int32_t>(header.windowHeight), header.infoFlags)) {
        return false;
    }
    console.Output("Background_InitTextures()\n");
    Background_InitTextures();
    console.Output("Sprite_InitTextures()\n");
    console.Output("IO Init\n");
    IO_Init();
    // The callback holds the sink by reference, so it must not be kept beyond the sink's life.
    IO_LoadVirtualButtons([&sink](const std::string& section, const std::string& key) {
        return sink.OptionsKey(section, key);
    });
    console.Output("Process Messages\n");
    if (QuitAsked()) return true;
    console.Output("Splash!\n");
    Splash_Show();
    // Splash_Show has pumped messages after each of its frames, so the flag is read without
    // another pump.
    if (run::quitRequested) return true;
    console.Output("Start Frame\n");
    // Nothing in this function ends this frame, so the particle textures are created and
    // PrepareGame is entered with it open.
    GR_BeginFrame();
    console.Output("Part Create Textures\n");
    ParticleShapes_CreateBuiltin();
    console.Output("Debug Init Remote Interface\n");
    console.Output("VM Init\n");
    console.Output("Create Score Form\n");
    console.Output("Create Load Form\n");
    console.Output("Do The Work\n");
    return PrepareGame(sink);
}

// Writes with fputs, so percent signs in the transcript are not taken for conversions, and flushes
// so that the text is out before the process goes on to end.
void Runner_EndFailedStart(const std::string& transcript) {
    runner::ExitCode = 1;
    std::fputs(transcript.c_str(), stderr);
    std::fflush(stderr);
}

void Runner_Shutdown() {
    // The collector releases every object but the instances first; the instances are deleted once, below.
    GC_InstanceFlush();
    IO_End();
    Gesture_Shutdown();
    DataStructures_FreeAll();
    MotionGrid_DestroyAll();
    GC_Flush();
    HighScore_SaveIfChanged();
    Code_Constant_Free();
    Function_FreeTable();
    // The running rooms go before the room table.
    Run_FreeRunningRooms();
    Room_FreeAll();
    Sprite_FreeAll();
    Background_Free();
    Particles_FreeAll();
    ParticleShapes_Free();
    Sound_FreeAll();
    Instance_FreeAll();
    Run_FreeCarriedInstances();
    // Nulled after the release, so that neither the next pass nor a second shutdown touches the
    // old object.
    if (GlobalObject != nullptr) {
        ZARaziduRira_Release(GlobalObject, false);
        GlobalObject = nullptr;
    }
    Object_FreeEventLists();
    Object_Free();
    Font_ReleaseTextures();
    Text_Shutdown();
    GR_Texture_FreeAll();
    Script_Free();
    BuiltinVariables_Free();
    FileText_CloseAll();
    TimeLine_Free();
    Code_Free();
    // A start that ended before the display was set up has no device to finalise. The order undoes
    // the start: textures above, then the device, then the window it was initialised on.
    if (GR_DeviceExists()) GR_Finalise();
    Window_Destroy();
    // The next pass reads its own header.
    RunnerHeader_GCEnabled = false;
    Instance_ObjectResults = false;
    LayerModeEnabled = false;
}

// A requested game change goes first, then the exit game; with neither, the command line and
// run::restartRequested are left as they were.
void Runner_PrepareRelaunch(std::vector<std::string>* commandLine) {
    run::GameChangeRequest& request = run::gameChangeRequest;
    if (!request.file.empty()) {
        *commandLine = CommandLine_RelaunchTokens(request.file, request.exitFile);
        if (!request.exitFile.empty()) {
            std::printf("-game \"%s\" -exit \"%s\"\n", request.file.c_str(), request.exitFile.c_str());
        }
        runner::RelaunchedByChange = true;
        run::restartRequested = true;
        runner::SaveDirectory = request.saveFolder;
        // The request is a reference to the global, so this clears it for the next pass; the save
        // folder has to be copied out before.
        request = run::GameChangeRequest{};
    } else if (!runner::ExitGameFile.empty()) {
        // The exit game is started even when an error ended this one, and the mark of that error
        // does not go with it.
        Error_EndedByError = false;
        *commandLine = CommandLine_RelaunchTokens(runner::ExitGameFile, "");
        runner::RelaunchedByChange = false;
        request.saveFolder.clear();
        run::restartRequested = true;
        // Cleared once its name is in the command line, so the exit game is launched a single time
        // and not again when it ends.
        runner::ExitGameFile.clear();
        runner::SaveDirectory.clear();
        runner::GameName.clear();
    }
}
