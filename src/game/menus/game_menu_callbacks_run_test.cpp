// Closing the in-game menus in the game run headless: the pause menu's buttons bring back the saved game state, the
// audio, the parked camera and the food-web button, clear every widget and the menu's controller, and the restart
// and abandon buttons then leave the level (also in a room without a pause button); an unknown id closes the menu
// as "ButtonContinueGame" does; closing the food-web screen brings its button and the pause button back and never
// resumes the audio, restoring the camera only when its button parked one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_code.h"
#include "core/instance.h"
#include "core/instance_id_map.h"
#include "game/game_builtins.h"
#include "game/game_constants.h"
#include "game/game_variables.h"
#include "game/legacy/legacy_views.h"
#include "game/legacy/object_depths.h"
#include "game/menus/game_menu_callbacks.h"
#include "game/menus/testing/menu_script_run.h"
#include "game/testing/builtin_recorder.h"
#include "game/testing/game_room.h"
#include "game/testing/room_instances.h"
#include "game/widgets/widget_creation.h"
#include "game_asset_indices.h"
#include "world/event_dispatch.h"

namespace game_menu_callbacks_run_test {

using game_testing::InstancesOf;
using kzl::Value;

constexpr int kReady = 1;
constexpr int kPaused = 2;
constexpr int kViewX = 0;

// Scripts as the given instance (the main controller, for the callbacks).
template <typename... A>
Value CallAs(CInstance* instance, CompiledScript script, const A&... args) {
    kzl::Scope s(instance, instance, "test");
    return kzl::CallScript(s, script, args...);
}

bool Exists(CInstance* caller, double target) {
    kzl::Scope s(caller, caller, "test");
    return static_cast<bool>(fn::instance_exists(s, target));
}

// Every widget of the light toolkit in the room.
size_t Widgets() {
    size_t count = 0;
    for (int object = objects::obj_lightui_checkbox; object <= objects::obj_lightui_window; ++object)
        count += InstancesOf(object).size();
    return count;
}

// The game room with its two HUD buttons, one of whose menus is open over the level: the game paused, the menu's
// button inactive and its camera parked 500 pixels on, the other button deactivated, the menu's controller and its
// widgets (a plain window where the controller makes none) in the room.
class GameMenuClose : public game_testing::GameRoomTest {
protected:
    void OpenMenu(int button, int otherButton, int menuController) {
        CInstance* hud = OnlyInstance(button);
        ASSERT_NE(hud, nullptr);
        kzl::Scope b(hud, hud, "test");
        b.Self(var::_GameStateSave) = kReady;
        b.Self(var::_active) = 0;
        b.Self(var::_view) = 0;
        b.Self(var::_viewSaveX) = View(kViewX);
        b.Self(var::_viewSaveY) = 0;
        b.Self(var::_viewSaveObj) = kNoone;
        b.SetVar(builtin_var::visible, 0);
        CallAs(controller, kzl_Script___view_set, kViewX, 0, View(kViewX) + 500);
        SetGlobal(var::GState, kPaused);
        kzl::Scope s(controller, controller, "test");
        fn::instance_deactivate_object(s, otherButton);
        menu = game_testing::CreateInstance(controller, menuController, 0, 0);
        // A controller that builds no window of its own gets one, so that there are widgets to clear.
        if (Widgets() == 0) CallAs(controller, kzl_Script_lightui_create_window, 0, 0, 640, 480, "Menu", 0);
        ASSERT_GT(Widgets(), 0u);
    }

    static CInstance* OnlyInstance(int object) {
        const std::vector<CInstance*> found = InstancesOf(object);
        return found.size() == 1 ? found[0] : nullptr;
    }
    double View(int code) { return CallAs(controller, kzl_Script___view_get, code, 0).Real(); }
    static Value Of(CInstance* instance, var::Slot slot) { return Value(kzl::Slot(instance, slot)); }

    CInstance* menu = nullptr;
};

TEST_F(GameMenuClose, ContinuingOrAnUnknownIdResumesTheLevelWhereItWas) {
    for (const char* id : {"ButtonContinueGame", "SomethingElse"}) {
        const double viewX = View(kViewX);
        OpenMenu(objects::ObjButtonPause, objects::ObjButtonFoodWeb, objects::ObjRoomPopupGameMenu);
        kzl::Slot(OnlyInstance(objects::ObjButtonPause), var::_DisplayPopupGameMenu) = 1;
        const int menuId = menu->id;
        game_testing::BuiltinRecorder audio({}, {"audio_resume_all"});
        CallAs(controller, kzl_Script_RoomGameMenuButtonCallback, id);
        EXPECT_EQ(audio.Calls(), std::vector<std::string>{"audio_resume_all()"}) << id;
        CInstance* pause = OnlyInstance(objects::ObjButtonPause);
        EXPECT_EQ(Of(pause, var::_active).Real(), 1) << id;
        EXPECT_EQ(Of(pause, var::_DisplayPopupGameMenu).Real(), 0) << id;
        EXPECT_EQ(Global(var::GState).Real(), kReady) << id;
        EXPECT_EQ(View(kViewX), viewX) << id;
        CInstance* foodWeb = OnlyInstance(objects::ObjButtonFoodWeb);
        ASSERT_NE(foodWeb, nullptr) << id;
        EXPECT_TRUE(Exists(controller, objects::ObjButtonFoodWeb)) << id;
        EXPECT_EQ(Widgets(), 0u) << id;
        EXPECT_FALSE(Exists(controller, menuId)) << id;
        EXPECT_EQ(pendingRoomCode, -1) << id;
    }
}

TEST_F(GameMenuClose, ClosingTheFoodWebScreenNeverResumesTheAudio) {
    OpenMenu(objects::ObjButtonFoodWeb, objects::ObjButtonPause, objects::ObjRoomFoodWeb);
    CInstance* foodWeb = OnlyInstance(objects::ObjButtonFoodWeb);
    kzl::Slot(foodWeb, var::_EnableFoodWebMenu) = 1;
    const double savedX = Of(foodWeb, var::_viewSaveX).Real();
    const int menuId = menu->id;
    {
        game_testing::BuiltinRecorder audio{"audio_resume_all"};
        CallAs(controller, kzl_Script_RoomFoodWebButtonCallback, "ButtonContinueFoodWeb");
        EXPECT_TRUE(audio.Calls().empty());
    }
    EXPECT_EQ(Of(foodWeb, var::_active).Real(), 1);
    EXPECT_EQ(Of(foodWeb, var::_EnableFoodWebMenu).Real(), 0);
    EXPECT_TRUE(kzl::Scope(foodWeb, foodWeb, "test").Var(builtin_var::visible));
    EXPECT_EQ(Global(var::GState).Real(), kReady);
    EXPECT_EQ(View(kViewX), savedX);
    EXPECT_TRUE(Exists(controller, objects::ObjButtonPause));
    EXPECT_EQ(Widgets(), 0u);
    EXPECT_FALSE(Exists(controller, menuId));

    // A button that parked no camera leaves the camera where it is.
    OpenMenu(objects::ObjButtonFoodWeb, objects::ObjButtonPause, objects::ObjRoomFoodWeb);
    kzl::Slot(foodWeb, var::_view) = kNoone;
    const double parkedX = View(kViewX);
    CallAs(controller, kzl_Script_RoomFoodWebButtonCallback, "Anything");
    EXPECT_EQ(View(kViewX), parkedX);
    EXPECT_EQ(Of(foodWeb, var::_active).Real(), 1);
}

// The lost screen's buttons, in a room with no pause button: the level is left all the same.
class GameMenuWithoutPauseButton : public game_testing::MenuScriptRunTest {};

TEST_F(GameMenuWithoutPauseButton, RestartingCleansUpShowsTheFoodWebButtonAndGoesToTheLoadingRoom) {
    const struct {
        const char* id;
        int room;
    } buttons[] = {{"ButtonRestartGame", rooms::RoomLoad}, {"ButtonAbandonGame", rooms::RoomMainMenu}};
    ASSERT_TRUE(InstancesOf(objects::ObjButtonPause).empty());
    for (const auto& button : buttons) {
        CInstance* foodWeb = game_testing::CreateInstance(controller, objects::ObjButtonFoodWeb, 896, 8);
        ASSERT_NE(foodWeb, nullptr);
        kzl::Scope(foodWeb, foodWeb, "test").SetVar(builtin_var::visible, 0);
        Call(kzl_Script_lightui_create_window, 0, 0, 640, 480, "Lost", 0);
        {
            kzl::Scope s(controller, controller, "test");
            fn::instance_deactivate_object(s, objects::ObjButtonFoodWeb);
        }
        ASSERT_EQ(Widgets(), 1u);
        Call(kzl_Script_RoomGameMenuButtonCallback, button.id);
        EXPECT_EQ(TakeRequestedRoom(), button.room) << button.id;
        EXPECT_TRUE(Exists(controller, foodWeb->id)) << button.id;
        EXPECT_TRUE(kzl::Scope(foodWeb, foodWeb, "test").Var(builtin_var::visible)) << button.id;
        EXPECT_EQ(Widgets(), 0u) << button.id;
        kzl::Scope s(controller, controller, "test");
        fn::instance_destroy(s, foodWeb->id);
    }
}

}  // namespace game_menu_callbacks_run_test
