#include "game/menus/loading_screen.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/levels/level_setup.h"
#include "game/shell/player_settings.h"

using kzl::Value;

namespace {

constexpr int kLoadingControllerLayer = -1000000;
// LevelChunkCount while no level is being read.
constexpr double kLoadingIdle = 999999999;
// LevelSetup's loading step.
constexpr int kLoadingStep = 1;

}  // namespace

void kzl_Object_ObjRoomLoad_PreCreate_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjRoomLoad_PreCreate_0");
    fn::event_inherited(s);
}

void kzl_Object_ObjRoomLoad_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjRoomLoad_Create_0");
    kzl::CallScript(s, kzl_Script_SetLayerId, kLoadingControllerLayer);
}

void kzl_Object_ObjRoomLoad_Step_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjRoomLoad_Step_0");
    // Nothing else advances the reading: a step without a call would stall the level's build.
    if (Value(s.Global(var::LevelChunkCount)) != kLoadingIdle) kzl::CallScript(s, kzl_Script_LevelSetup, kLoadingStep);
}

// Having a draw event at all keeps the runner from drawing the controller with its sprite.
void kzl_Object_ObjRoomLoad_Draw_0(CInstance*, CInstance*) {}
