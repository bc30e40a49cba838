/*
 * Sets the game state and prepares each room as it starts. ObjMain's Room Start event leads to
 * MainRoomStart, which applies the settings common to all rooms and, in the game room, hands over
 * to StartGameRoom. That helper resets the room's counters and moves the music on before it
 * switches the state through MainSetGState. All results are left in globals, so those set up by
 * MainCreate must exist before the first room starts.
 */
#include "game/shell/game_state.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/hud/state_names.h"
#include "game/shell/canvas_window.h"
#include "game/shell/game_log.h"
#include "game/shell/player_settings.h"
#include "game/utility/drawing_helpers.h"
#include "game_asset_indices.h"

using kzl::Return;
using kzl::Value;

namespace {

constexpr int kGameReady = 1;
constexpr int kParallaxLayers = 8;

// The game room's own start: its parallax factors, heartbeat, session count, game speed and track, then READY.
void StartGameRoom(kzl::Scope& s) {
    for (int layer = 0; layer < kParallaxLayers; ++layer) s.Global(var::LevelParallaxArr).SetElement(layer, 1);
    // Reset before the state changes below, so the "Game State" log line already shows F:0.
    s.Global(var::RoomHeartBeat) = 0;
    s.Global(var::CfgStatSessionCount) = s.Global(var::CfgStatSessionCount) + 1;
    kzl::CallScript(s, kzl_Script_MainSetGameSpeed, s.Global(var::CfgGameSpeed), 0);
    // Advanced before use: after MainCreateSound leaves 0, the first game room takes entry 1 of
    // the list. With six entries, 5 becomes 6 and goes back to 0.
    s.Global(var::MusIndex) = s.Global(var::MusIndex) + 1;
    if (s.Global(var::MusIndex) >= fn::array_length_1d(s, s.Global(var::MusPlayArr))) s.Global(var::MusIndex) = 0;
    kzl::CallScript(s, kzl_Script_MainSetGState, kGameReady);
    if (Value(s.Global(var::DebugFPS))) fn::show_debug_overlay(s, true);
}

}  // namespace

TaggedValue& kzl_Script_MainSetGState(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                      TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_MainSetGState");
    // Stored before the log call, because GameStateToStr gets no argument and has to find the new
    // state in the global.
    s.Global(var::GState) = kzl::Argument(argc, args, 0);
    kzl::CallScript(s, kzl_Script_ILog,
                    Value("Game State: ") + kzl::CallScript(s, kzl_Script_GameStateToStr));
    return Return(result, 0);
}

TaggedValue& kzl_Script_MainRoomStart(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_MainRoomStart");
    kzl::CallScript(s, kzl_Script_MainScaleCanvas, 1);
    kzl::CallScript(s, kzl_Script_MainSetRoomSpeed, s.Global(var::RoomSpeed));
    s.Global(var::RoomStartTime) = s.Var(builtin_var::current_time);
    fn::window_set_colour(s, 0);
    // The game room's part follows the common settings, so what it sets is not overwritten by
    // them.
    if (s.Var(builtin_var::room) == rooms::RoomGame) StartGameRoom(s);
    kzl::CallScript(s, kzl_Script_SetDefaultAlignment);
    return Return(result, 0);
}

void kzl_Object_ObjMain_Other_4(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjMain_Other_4");
    kzl::CallScript(s, kzl_Script_TLog, "Main Room Starts");
    kzl::CallScript(s, kzl_Script_MainRoomStart);
}
