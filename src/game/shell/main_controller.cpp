/*
 * Gives the game's globals their start values when ObjMain is created and then starts its
 * subsystems one after another. MainCreate first writes plain defaults through three helpers, then
 * runs the configuration, text, sound and structure scripts, and sets up the input devices last.
 * The order carries dependencies: the log needs its level and start time, the random values need
 * the seed, and the structures need the biome. A value that a later script reads must therefore be
 * set before that script's call.
 */
#include "game/shell/main_controller.h"

#include <initializer_list>

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/legacy/object_depths.h"
#include "game/shell/config_file.h"
#include "game/shell/game_log.h"
#include "game/shell/game_state.h"
#include "game/shell/global_structures.h"
#include "game/shell/player_settings.h"
#include "game/shell/text_tables.h"
#include "game/shell/universal_input.h"
#include "game/utility/text_helpers.h"
#include "game/utility/time_helpers.h"
#include "game/widgets/virtual_joystick.h"
#include "game_asset_indices.h"

using kzl::Return;
using kzl::Value;

namespace {

constexpr int kControllerLayer = -9999;
// GameMaker's noone. It also serves as the empty value of globals that hold no instance, such as
// LevelBlend and SavedPresetSpec.
constexpr int kStartNoInstance = -4;
// A number far above any real index or count, so a comparison with it can't mistake it for one; 0
// would be a valid hover index.
constexpr int kStartNotSet = 999999999;
// The paused bit of GState; MainCreate sets it, and the start of the game room replaces it with
// READY.
constexpr int kGamePaused = 2;

// The on-screen joystick of the touch screens: stick 0, its centre and radius.
constexpr int kVStick = 0;
// With a radius of 40 the stick covers x 372 to 452 and y 516 to 596, which just fits into the
// 1024 by 600 view set in SetPlayValues.
constexpr int kVStickX = 412;
constexpr int kVStickY = 556;
constexpr int kVStickRadius = 40;

// Step 1: the log, debug and test switches.
void SetDebugValues(kzl::Scope& s) {
    s.Global(var::RoomSpeed) = 50;
    // Information lines and above are written, while trace and debug lines, such as the one in
    // ObjMain's Room Start event, are dropped. This has to be set before the first log call in
    // MainCreate.
    s.Global(var::MsgLog) = Value::Int64(2);
    for (var::Slot off : {var::Debug, var::Diagn, var::DebugFPS, var::DebugMouse, var::DebugDeact,
                          var::TestQAAllUnits, var::LogOnFile}) {
        s.Global(off) = 0;
    }
    s.Global(var::DebugObj) = kStartNoInstance;
    s.Global(var::DebugRoom) = "";
    s.Global(var::DebugMsg) = "";
    s.Global(var::CfgPlayerName) = "";
    s.Global(var::TestQATimeout) = 0;
    s.Global(var::TestMsecPerFrm) = 0;
}

// Step 4, first half: play, screen, counters and statistics.
void SetPlayValues(kzl::Scope& s) {
    s.Global(var::AIDiversity) = 0.25;
    s.Global(var::AIDifficultyPerc) = 1;
    s.Global(var::ViewWidth) = 0;
    s.Global(var::ViewHeight) = 0;
    s.Global(var::CurrentDisplayWidth) = 0;
    s.Global(var::CurrentDisplayHeight) = 0;
    s.Global(var::IsGameTrainMode) = 0;
    s.Global(var::TrainEventIndex) = Value::Int64(0);
    for (var::Slot counter : {var::HeartBeat, var::RoomHeartBeat, var::OneSecondTask1, var::OneSecondTask2,
                              var::OneSecondTask3, var::OneMinuteTask}) {
        s.Global(counter) = 0;
    }
    s.Global(var::MaxDoruzusSel) = 1;
    // Levels are counted from 0, so the highest is 49; the level access scripts clamp to MaxLevels
    // - 1.
    s.Global(var::MaxLevels) = 50;
    // The T value in each log line is counted from here, so this too must come before the first
    // log call.
    s.Global(var::CfgStatStartTime) = s.Var(builtin_var::current_time);
    s.Global(var::CfgStatTimeSeconds) = 0;
    // StartGameRoom adds one each time the game room starts.
    s.Global(var::CfgStatSessionCount) = 0;
    s.Global(var::CfgStatFullSessionCount) = 0;
    s.Global(var::RoomViewWidth) = 1024;
    s.Global(var::RoomViewHeight) = 600;
}

// Step 4, second half: input, handles, level values (the random percents drawn from the seed of step 3), vital
// rates, names and colours.
void SetRunValues(kzl::Scope& s) {
    for (var::Slot input : {var::UnivX, var::UnivY, var::UnivPressed, var::UnivReleased, var::UnivPressing,
                            var::UnivConfirm, var::UnivStart, var::UnivUp, var::UnivDn, var::UnivLeft, var::UnivRight,
                            var::UnivAnyInputEvent, var::UnivKbSkip, var::KeyboardOdometer}) {
        s.Global(input) = 0;
    }
    s.Global(var::UnivMouseType) = Value::Int64(1);
    for (var::Slot handle : {var::PlayerInst, var::InputBoxNameInst, var::BubbleBoxInst, var::LastMusicInst,
                             var::LastHiSoundInst, var::LastLoSoundInst, var::LastAmbientSoundInst,
                             var::LastHiSoundObj, var::LastLoSoundObj, var::LastHiTimeStamp}) {
        s.Global(handle) = kStartNoInstance;
    }
    s.Global(var::LastLoTimeStamp) = 0;
    s.Global(var::PlayerCreationFlag) = 0;
    // instance_create runs the new object's Create event before it returns. This first value makes
    // sure the global already exists if that code reads it.
    s.Global(var::ToolTipInst) = kStartNoInstance;
    // Created at (-100, -100), outside the visible area.
    s.Global(var::ToolTipInst) = kzl::CallScript(s, kzl_Script_instance_create, -100, -100, objects::ObjToolTip);
    s.Global(var::PreseteSpec) = 242;
    s.Global(var::SavedPresetSpec) = kStartNoInstance;
    s.Global(var::DoruzuHoverIndex) = kStartNotSet;
    s.Global(var::SparkleCountdown) = 0;
    s.Global(var::IsWetWeather) = 0;
    s.Global(var::LevelExitScoreRequired) = 1000;
    // Both ends are included, so the result is a whole number from 1 to 100.
    s.Global(var::FrameRandomPercent) = fn::irandom_range(s, 1, 100);
    s.Global(var::LevelRandomPercent) = fn::irandom_range(s, 1, 100);
    s.Global(var::LevelCatFilter) = Value::Int64(0);
    s.Global(var::LevelBlend) = kStartNoInstance;
    s.Global(var::LevelBlendRatio) = 0.5;
    s.Global(var::LevelMaxSections) = 16;
    s.Global(var::LevelSection) = 0;
    s.Global(var::LevelChunkCount) = kStartNotSet;
    // Only makes the global exist; StartGameRoom writes its eight factors when the game room
    // starts.
    s.Global(var::LevelParallaxArr) = 0;
    // MainCreateStructures hands this to AssignAvatarProperties, so it must be set before that
    // call.
    s.Global(var::LevelBiom) = Value::Int64(1);
    s.Global(var::LevelSubBiom) = Value::Int64(0);
    s.Global(var::LevelEnemyDenSection) = 0;
    s.Global(var::HealthGainRate) = 0;
    s.Global(var::FoodLossRate) = 0;
    s.Global(var::HydrationLossRate) = 0;
    s.Global(var::NewUserFlag) = 0;
    s.Global(var::NameToBeDeleted) = "?X?";
    s.Global(var::SessionStarted) = 1;
    // The channels are packed as red + green * 256 + blue * 65536, so (250, 0, 24) becomes 250 +
    // 1572864 = 1573114. Red sits in the lowest byte, unlike in the usual web notation.
    s.Global(var::HealthColor) = fn::make_colour_rgb(s, 250, 0, 24);
    s.Global(var::FoodColor) = fn::make_colour_rgb(s, 0, 220, 105);
    s.Global(var::HydrationColor) = fn::make_colour_rgb(s, 6, 130, 255);
    s.Global(var::StaminaColor) = 16711935;
    s.Global(var::ScoreColor) = fn::make_colour_rgb(s, 220, 180, 10);
}

}  // namespace

// Must run with ObjMain as self, because the last loop writes to the calling instance and not to
// globals.
TaggedValue& kzl_Script_MainCreate(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_MainCreate");
    SetDebugValues(s);
    kzl::CallScript(s, kzl_Script_SetLayerId, kControllerLayer);
    fn::random_set_seed(s, s.Var(builtin_var::current_time));
    // Has to precede SetRunValues. Without it the percents drawn there would come from the
    // runtime's fixed default seed and be the same at every start.
    fn::randomize(s);
    SetPlayValues(s);
    SetRunValues(s);
    // Follows the defaults, so whatever it sets is not overwritten by the helpers above. The next
    // log line reads CfgGameId, which those helpers do not set.
    kzl::CallScript(s, kzl_Script_MainCfgInit);
    fn::show_debug_message(s, ".");
    kzl::CallScript(s, kzl_Script_ILog,
                    s.Global(var::CfgGameId) + " Started at " + kzl::CallScript(s, kzl_Script_GetTodayString));
    // The literal is wrapped in Value so that + joins game strings; a bare C string would not do
    // so. The start time goes through string because the runtime does not join text and numbers
    // with +.
    kzl::CallScript(s, kzl_Script_ILog,
                    Value("@MainCreate() Start... System: ") + kzl::CallScript(s, kzl_Script_OsToStr) +
                        fn::string(s, s.Global(var::CfgStatStartTime)));
    // The game begins paused and stays so through the set-up below, until a room start or another
    // script changes the state.
    kzl::CallScript(s, kzl_Script_MainSetGState, kGamePaused);
    kzl::CallScript(s, kzl_Script_MainCreateCfg);
    kzl::CallScript(s, kzl_Script_MainCreateText);
    kzl::CallScript(s, kzl_Script_MainCreateSound);
    kzl::CallScript(s, kzl_Script_MainCfgApply);
    // Copied only after the configuration scripts have run; SetDebugValues left CfgPlayerName
    // empty, and an earlier copy would take that empty name.
    s.Global(var::NewPlayerName) = s.Global(var::CfgPlayerName);
    kzl::CallScript(s, kzl_Script_MainCreateStructures);
    // Cleared before MainSetGamepad, so that script starts from known values and nothing it finds
    // out is reset afterwards.
    s.Global(var::MachineKeyboardPresent) = 0;
    s.Global(var::MachineGamepadPresent) = 0;
    s.Global(var::MachineGamepadAsMouse) = 0;
    kzl::CallScript(s, kzl_Script_MainSetGamepad, 1, s.Global(var::CfgGamepadEnabled));
    // Skipped when the setting is off, in which case stick 0 is never initialised here.
    if (Value(s.Global(var::CfgVStickEnable))) {
        kzl::CallScript(s, kzl_Script_vstick_init, kVStick, kVStickX, kVStickY, kVStickRadius, 0, kStartNoInstance,
                        kStartNoInstance);
    }
    fn::device_mouse_dbclick_enable(s, true);
    s.Global(var::BorderlessWindow) = 0;
    // These five are written through Self and so belong to the ObjMain instance; another instance
    // cannot read them as globals.
    for (var::Slot drag : {var::_Mx, var::_My, var::_PosX, var::_PosY, var::_MsDrag}) s.Self(drag) = 0;
    return Return(result, 0);
}

// Does no work and answers 0, as do the two scripts after it.
TaggedValue& kzl_Script_macros(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_macros");
    return Return(result, 0);
}

TaggedValue& kzl_Script_DocDesign(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_DocDesign");
    return Return(result, 0);
}

TaggedValue& kzl_Script_DocPortNotes(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_DocPortNotes");
    return Return(result, 0);
}

// Runs the parent object's Pre-Create code, which would otherwise be skipped because this event
// replaces it.
void kzl_Object_ObjMain_PreCreate_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjMain_PreCreate_0");
    fn::event_inherited(s);
}

void kzl_Object_ObjMain_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjMain_Create_0");
    kzl::CallScript(s, kzl_Script_MainCreate);
}
