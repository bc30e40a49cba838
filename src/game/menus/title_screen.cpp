/*
 * Runs the title screen as a small state machine driven from Step. Create starts it invisible with
 * a 20-second alarm; Step keeps its place in _RoomState and changes image_alpha, which Draw then
 * applies to the pictures. Alarm 0 or an input ends the hold, and the last state stops all sound,
 * waits briefly and asks for the menu. The music start runs beside this under its own flag, so a
 * slow load does not delay the screen.
 */
#include "game/menus/title_screen.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_constants.h"
#include "game/game_variables.h"
#include "game/menus/room_navigation.h"
#include "game/shell/game_log.h"
#include "game/shell/player_settings.h"
#include "game/utility/drawing_helpers.h"
#include "game/utility/sound_channels.h"
#include "game/utility/text_helpers.h"
#include "game/utility/time_helpers.h"
#include "game_asset_indices.h"

using kzl::Value;

namespace {

constexpr int kTitleLayer = 1000000;
constexpr int kTitleAudioGroup = 1;
constexpr double kTitleGroupLoaded = 100;
// 143 steps from 0 to 1 and back.
constexpr double kTitleAlphaStep = 0.007;
// Turned into steps through room_speed: at 50 this gives 1000 steps, the first 143 of them taken
// by the fade-in.
constexpr int kTitleHoldSeconds = 20;
// A limit for the fade-out rather than its length. At a room speed of 50 it is 200 steps, more
// than the 143 the fade needs; at 30 it is only 120, so the alarm fires in mid-fade, one step goes
// to arming it again, and the fade goes on from the alpha it had reached.
constexpr int kTitleFadeOutSeconds = 4;
constexpr int kTitleLeaveDelayMsec = 300;

// The screen's states; any value past kTitleFadingOut leaves.
constexpr int kTitleFadingIn = 0;
constexpr int kTitleFadeOutBegins = 1;
constexpr int kTitleFadingOut = 2;
constexpr int kTitleLeaving = 3;

constexpr int kTitleSecondPictureX = 12;
constexpr int kTitleSecondPictureBottom = 64;
constexpr int kTitleFont = 1;
constexpr int kTitleAlignLeft = 0;
constexpr int kTitleAlignTop = 0;
constexpr int kTitleTextX = 20;
constexpr int kTitleAuthorAbove = 70;
constexpr int kTitleCopyrightAbove = 40;
// Red and blue are both full, so the value is magenta in either byte order.
constexpr int kTitleCopyrightColour = 0xFF00FF;

// The title music starts in the first step in which its group is loaded, whatever the screen's state.
void StartTitleMusicOnce(kzl::Scope& s) {
    // The flag is tested first, so the load progress is no longer asked for once the music has
    // started.
    if (Value(s.Self(var::_AudioGroupLoaded)) == 0 &&
        fn::audio_group_load_progress(s, kTitleAudioGroup) == kTitleGroupLoaded) {
        // Has to come before PlayMusic, or it would silence the title music as well.
        fn::audio_stop_all(s);
        kzl::CallScript(s, kzl_Script_PlayMusic, s.Global(var::MusPlayTitle), 1);
        s.Self(var::_AudioGroupLoaded) = 1;
    }
}

// The clamp absorbs the last step's overshoot: 142 steps of 0.007 reach 0.994, and the 143rd would
// give 1.001 but yields 1. Downwards it stops at 0 in the same way.
Value StepAlpha(kzl::Scope& s, const Value& change) {
    return fn::clamp(s, s.Var(builtin_var::image_alpha) + change, 0, 1);
}

}  // namespace

void kzl_Object_ObjRoomTitle_PreCreate_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjRoomTitle_PreCreate_0");
    fn::event_inherited(s);
}

void kzl_Object_ObjRoomTitle_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjRoomTitle_Create_0");
    kzl::CallScript(s, kzl_Script_SetLayerId, kTitleLayer);
    s.SetVar(builtin_var::image_alpha, 0);
    s.Self(var::_AlphaStep) = kTitleAlphaStep;
    s.Self(var::_RoomState) = kTitleFadingIn;
    s.Self(var::_AudioGroupLoaded) = 0;
    s.SetVar(builtin_var::alarm, Value(kTitleHoldSeconds) * s.Var(builtin_var::room_speed), 0);
}

void kzl_Object_ObjRoomTitle_Destroy_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjRoomTitle_Destroy_0");
}

void kzl_Object_ObjRoomTitle_Alarm_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjRoomTitle_Alarm_0");
    // Changes only the state. Alarms run before Step in a frame, so Step already acts on it in the
    // same frame.
    s.Self(var::_RoomState) = kTitleFadeOutBegins;
}

void kzl_Object_ObjRoomTitle_Step_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjRoomTitle_Step_0");
    // A debugging run skips the screen, but this step's own work still runs.
    if (Value(s.Global(var::Debug))) kzl::CallScript(s, kzl_Script_RoomOptionsButtonCallback, "ButtonOK");
    if (Value(s.Global(var::HeartBeat)) == 1) {
        kzl::CallScript(s, kzl_Script_ILog, Value(" Operating System: ") + kzl::CallScript(s, kzl_Script_OsToStr));
    }
    StartTitleMusicOnce(s);
    // Read once, before the branches: a state set below takes effect in the next step.
    const Value state = s.Self(var::_RoomState);
    const bool anyInput = static_cast<bool>(Value(s.Global(var::UnivAnyInputEvent)));
    if (state == kTitleFadingIn) {
        s.SetVar(builtin_var::image_alpha, StepAlpha(s, s.Self(var::_AlphaStep)));
        // An alarm of -1 is not running, so the hold also ends when no alarm is left to end it.
        // The next step arms the same alarm with the fade-out's time.
        if (anyInput || s.Var(builtin_var::alarm, 0) == -1) {
            s.SetVar(builtin_var::alarm, -1, 0);
            s.SetVar(builtin_var::image_alpha, 1);
            s.Self(var::_RoomState) = kTitleFadeOutBegins;
        }
    } else if (state == kTitleFadeOutBegins) {
        s.SetVar(builtin_var::alarm, Value(kTitleFadeOutSeconds) * s.Var(builtin_var::room_speed), 0);
        s.Self(var::_RoomState) = kTitleFadingOut;
    } else if (state == kTitleFadingOut) {
        s.SetVar(builtin_var::image_alpha, StepAlpha(s, Value(0) - s.Self(var::_AlphaStep)));
        // An input cuts the fade short at any alpha, because the leaving state sets it to 0
        // itself.
        if (s.Var(builtin_var::image_alpha) <= 0 || anyInput) s.Self(var::_RoomState) = kTitleLeaving;
    } else {
        // The wait lets the stopped music fall silent before the menu's own starts.
        s.SetVar(builtin_var::image_alpha, 0);
        kzl::CallScript(s, kzl_Script_SetDefaultAlignment);
        fn::audio_stop_all(s);
        // The wait takes place inside this step and holds up the game, so the sound has to be
        // stopped before it.
        kzl::CallScript(s, kzl_Script_TimeDelayMsec, kTitleLeaveDelayMsec);
        kzl::CallScript(s, kzl_Script_RoomOptionsButtonCallback, "ButtonOK");
    }
}

// The pictures fade; the two text lines keep the draw alpha.
void kzl_Object_ObjRoomTitle_Draw_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjRoomTitle_Draw_0");
    constexpr int kSecondPicture = sprites::spr_293_title_screen_second_picture;
    const Value alpha = s.Var(builtin_var::image_alpha);
    const Value roomHeight = s.Var(builtin_var::room_height);
    fn::draw_sprite_ext(s, s.Var(builtin_var::sprite_index), Value::Int64(s.Var(builtin_var::image_index).Int64()),
                        s.Var(builtin_var::x), s.Var(builtin_var::y), 1, 1, 0, kWhite, alpha);
    // Placed up from the bottom edge: a picture 100 high in a room 600 high goes to y = 600 - 100
    // - 64 = 436.
    fn::draw_sprite_ext(s, kSecondPicture, 0, kTitleSecondPictureX,
                        roomHeight - fn::sprite_get_height(s, kSecondPicture) - kTitleSecondPictureBottom, 1, 1, 0,
                        kWhite, alpha);
    fn::draw_set_font(s, kTitleFont);
    fn::draw_set_halign(s, kTitleAlignLeft);
    fn::draw_set_valign(s, kTitleAlignTop);
    fn::draw_set_colour(s, fn::make_colour_rgb(s, 240, 240, 240));
    // A # in the text becomes a line break, so "By#someone" is drawn as two lines.
    fn::draw_text(s, kTitleTextX, roomHeight - kTitleAuthorAbove, fn::string_hash_to_newline(s, s.Global(var::TextAuthor)));
    fn::draw_set_colour(s, kTitleCopyrightColour);
    fn::draw_text(s, kTitleTextX, roomHeight - kTitleCopyrightAbove,
                  fn::string_hash_to_newline(s, s.Global(var::TextCopyright)));
}
