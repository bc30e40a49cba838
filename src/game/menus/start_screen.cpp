#include "game/menus/start_screen.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_constants.h"
#include "game/game_variables.h"
#include "game/hud/named_colours.h"
#include "game/menus/room_navigation.h"
#include "game/shell/canvas_window.h"
#include "game/shell/global_structures.h"
#include "game_asset_indices.h"

using kzl::Value;

namespace {

constexpr int kStartAudioGroup = 1;
constexpr int kStartFadeMsec = 5000;
constexpr double kGroupLoaded = 100;
// The grace time after the fade, in steps of the room's speed but added to a time in milliseconds: a short wait
// (250 ms at speed 50) before the title is shown without its music.
constexpr int kStartGraceSpeeds = 5;
constexpr int kStartPictureY = 96;
constexpr int kStartViewWidth = 1024;
constexpr int kStartViewHeight = 600;

}  // namespace

void kzl_Object_ObjRoomStart_PreCreate_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjRoomStart_PreCreate_0");
    fn::event_inherited(s);
}

// The set-up every later screen relies on happens here, once for the whole run.
void kzl_Object_ObjRoomStart_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjRoomStart_Create_0");
    kzl::CallScript(s, kzl_Script_MainCreateEnums);
    kzl::CallScript(s, kzl_Script_CreateNewColors);
    fn::window_set_colour(s, kBlack);
    s.Self(var::_ImageAlpha) = 0;
    s.Self(var::_TimerStartTime) = s.Var(builtin_var::current_time);
    s.Self(var::_TimerTimeout) = kStartFadeMsec;
    s.Self(var::_TimerEndTime) = Value(s.Self(var::_TimerStartTime)) + s.Self(var::_TimerTimeout);
    fn::audio_group_load(s, kStartAudioGroup);
}

void kzl_Object_ObjRoomStart_Destroy_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjRoomStart_Destroy_0");
}

void kzl_Object_ObjRoomStart_Step_1(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjRoomStart_Step_1");
    kzl::CallScript(s, kzl_Script_MainSetDimensionsView, 0, 0, kStartViewWidth, kStartViewHeight);
}

// The pictures rise during the first half of the timer and fall during the second; the clamp keeps a late step
// (the timer already past) at 0.
void kzl_Object_ObjRoomStart_Step_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjRoomStart_Step_0");
    if (Value(s.Global(var::Debug))) {
        kzl::CallScript(s, kzl_Script_RoomGoto, rooms::RoomTitle);
        return;
    }
    const Value half = kzl::Div(s.Self(var::_TimerTimeout), 2);
    const Value remaining = Value(s.Self(var::_TimerEndTime)) - s.Var(builtin_var::current_time);
    if (remaining > half) {
        s.Self(var::_ImageAlpha) = fn::clamp(s, Value(1) - (remaining - half) / half, 0, 1);
    } else {
        s.Self(var::_ImageAlpha) = fn::clamp(s, remaining / half, 0, 1);
    }
    if (remaining <= 0) {
        const Value progress = fn::audio_group_load_progress(s, kStartAudioGroup);
        if (progress == kGroupLoaded) {
            kzl::CallScript(s, kzl_Script_RoomGoto, rooms::RoomTitle);
        } else if (s.Var(builtin_var::current_time) >
                   Value(s.Self(var::_TimerEndTime)) + Value(kStartGraceSpeeds) * s.Var(builtin_var::room_speed)) {
            kzl::CallScript(s, kzl_Script_RoomGoto, rooms::RoomTitle);
        }
    }
}

// The start picture is only ever half opaque; the controller's own picture follows the fade fully.
void kzl_Object_ObjRoomStart_Draw_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjRoomStart_Draw_0");
    constexpr int kPicture = sprites::spr_291_start_screen_picture;
    const Value alpha = s.Self(var::_ImageAlpha);
    const Value pictureX = kzl::Div(s.Var(builtin_var::room_width) - fn::sprite_get_width(s, kPicture), 2);
    fn::draw_sprite_ext(s, kPicture, 0, pictureX, kStartPictureY, 1, 1, 0, kWhite, alpha / 2);
    fn::draw_sprite_ext(s, s.Var(builtin_var::sprite_index), Value::Int64(s.Var(builtin_var::image_index).Int64()),
                        s.Var(builtin_var::x), s.Var(builtin_var::y), 1, 1, 0, kWhite, alpha);
}
