/*
 * Gives scripts their functions for changing rooms, for ending and restarting the game, and for
 * saving and loading it. The F_ functions read the script arguments and pass them to a command or
 * to the save code, and GameBuiltins hands out the table that binds them to their script names.
 * Room changes, restart and end come down to a value in pendingRoomCode: a room index, or a
 * negative code for anything else. The last value written before the frame loop reads it wins, so
 * the order of writes matters in the functions below.
 */
#include "world/game_builtins.h"

#include <string>

#include "core/builtin_function.h"
#include "core/code.h"
#include "core/runner_globals.h"
#include "core/runtime_error.h"
#include "datafile/game_data.h"
#include "world/event_dispatch.h"
#include "world/game_save.h"
#include "world/instance_lifecycle.h"
#include "world/room_list.h"
#include "world/run_state.h"

namespace {

// Room-change codes read by the frame loop.
constexpr int32_t kEndGame = -100;
constexpr int32_t kRestartGame = -200;
constexpr int32_t kLeaveLoop = -400;

// Set while the game-end code runs: a game_end inside it does not run that code again.
bool g_gameEnding = false;

void F_RoomGoto(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) { Command_RoomGoto(QBGI32(args, 0)); }

// The room of the order beside the current one, or the fatal report when there is none.
void GotoNeighbour(int32_t room, const char* pastTheEnd) {
    // A negative answer means there is no neighbour. It stands in pendingRoomCode during the
    // report, and kLeaveLoop is written afterwards so that it replaces whatever the code held by
    // then.
    if (room < 0) {
        pendingRoomCode = room;
        run::roomTransition = 0;
        Error_Report(pastTheEnd, true);
        pendingRoomCode = kLeaveLoop;
        return;
    }
    Command_RoomGoto(room);
}

void F_RoomGotoNext(TaggedValue&, CInstance*, CInstance*, int, TaggedValue*) {
    GotoNeighbour(Room_Next(run::currentRoomIndex), "Moving to next room after the last room.");
}

void F_RoomGotoPrevious(TaggedValue&, CInstance*, CInstance*, int, TaggedValue*) {
    GotoNeighbour(Room_Previous(run::currentRoomIndex), "Moving to previous room before the first room.");
}

void F_RoomRestart(TaggedValue&, CInstance*, CInstance*, int, TaggedValue*) {
    // Goes through the same existence check as any other room change.
    Command_RoomGoto(run::currentRoomIndex);
}

void F_RoomNext(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Value_InitReal(&result, Room_Next(QBGI32(args, 0)));
}

void F_RoomPrevious(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Value_InitReal(&result, Room_Previous(QBGI32(args, 0)));
}

void F_GameEnd(TaggedValue&, CInstance*, CInstance*, int argc, TaggedValue* args) {
    // The exit code is taken even while the game-end code runs; only the second run of that code
    // is held back.
    if (argc > 0) runner::ExitCode = QBGI32(args, 0);
    if (!g_gameEnding) Command_GameEnd();
}

void F_GameRestart(TaggedValue&, CInstance*, CInstance*, int, TaggedValue*) { Command_GameRestart(); }

void F_GameSave(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) { GameSave_File(QBGS(args, 0)); }

void F_GameLoad(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) { GameLoad_File(QBGS(args, 0)); }

void F_GameSaveBuffer(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    GameSave_Buffer(QBGI32(args, 0));
}

void F_GameLoadBuffer(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    GameLoad_Buffer(QBGI32(args, 0));
}

// The number is how many arguments the function takes; -1 is for game_end, whose exit code is
// optional and which tests argc itself.
constexpr BuiltinSpec kGameBuiltins[] = {
    {"room_goto", F_RoomGoto, 1},
    {"room_goto_previous", F_RoomGotoPrevious, 0},
    {"room_goto_next", F_RoomGotoNext, 0},
    {"room_previous", F_RoomPrevious, 1},
    {"room_next", F_RoomNext, 1},
    {"room_restart", F_RoomRestart, 0},
    {"game_end", F_GameEnd, -1},
    {"game_restart", F_GameRestart, 0},
    {"game_save", F_GameSave, 1},
    {"game_load", F_GameLoad, 1},
    {"game_save_buffer", F_GameSaveBuffer, 1},
    {"game_load_buffer", F_GameLoadBuffer, 1},
};

}  // namespace

// The table is a constant with static lifetime, so the span stays valid for the whole run.
std::span<const BuiltinSpec> GameBuiltins() { return kGameBuiltins; }

void Command_RoomGoto(int32_t room) {
    pendingRoomCode = room;
    run::roomTransition = 0;
    // Checked after the code is set, so a missing room passes through two values: for room 999 the
    // code is 999 during the report and -400 after it.
    if (!Room_Exists(room)) {
        Error_Report(("Unexisting room number: " + std::to_string(room)).c_str(), true);
        pendingRoomCode = kLeaveLoop;
    }
}

void Command_GameRestart() { pendingRoomCode = kRestartGame; }

void Command_GameEnd() {
    // Raised before the loop so that a game_end called by one of these scripts does not enter the
    // loop again and clear the list while it is being walked.
    g_gameEnding = true;
    // The list runs once per run: it is emptied after it ran.
    for (uint32_t index : gameData.gameEndScriptList) {
        CCode code(static_cast<int32_t>(index), 0);
        Code_ExecuteUnbound(&code);
    }
    gameData.gameEndScriptList.clear();
    g_gameEnding = false;
    // Written last, so the end of the game overrides a room change that one of the scripts asked
    // for.
    pendingRoomCode = kEndGame;
}

void Game_End(int argc, TaggedValue** args) {
    // Here args is an array of pointers, so args[0] is already the address of the value, and index
    // 0 reads that value.
    if (argc > 0) runner::ExitCode = QBGI32(args[0], 0);
    if (!g_gameEnding) Command_GameEnd();
}
