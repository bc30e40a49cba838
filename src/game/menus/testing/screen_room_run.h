// For tests of a screen in the game run headless: its room entered, the screen's controller and its widget window
// found there, the screen built again (a new controller, nothing run since its Create), and the window's widgets
// read back in order or by id.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_code.h"
#include "core/instance.h"
#include "core/instance_id_map.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/menus/room_navigation.h"
#include "game/menus/testing/menu_script_run.h"
#include "game/testing/game_room.h"
#include "game/testing/room_instances.h"
#include "game/widgets/widget_tree.h"
#include "game_asset_indices.h"
#include "world/run_state.h"

namespace game_testing {

class ScreenRoomRunTest : public MenuScriptRunTest {
protected:
    void EnterRoom(int room, int screenObject) {
        screenObjectIndex = screenObject;
        Call(kzl_Script_RoomGoto, room);
        harness->RunFrames(2);
        ASSERT_EQ(run::currentRoomIndex, room) << harness->ConsoleLog();
        FindScreen();
    }

    // Every widget and the controller go, and a new controller is made.
    void BuildAgain() {
        Call(kzl_Script_lightui_destroy_instances);
        {
            kzl::Scope s(screen, screen, "test");
            fn::instance_destroy(s);
        }
        CreateInstance(controller, screenObjectIndex, 0, 0);
        FindScreen();
    }

    // The window's widgets, in its child order.
    std::vector<CInstance*> Children() const {
        std::vector<CInstance*> children;
        const kzl::Value ids = kzl::Slot(window, var::_children);
        kzl::Scope s(window, window, "test");
        const int count = static_cast<int>(fn::array_length_1d(s, ids).Real());
        for (int i = 0; i < count; ++i) children.push_back(Of(kzl::Element(ids, i)));
        return children;
    }

    // The icon button of the id (null when there is none or more than one).
    static CInstance* IconButton(const std::string& id) {
        CInstance* found = nullptr;
        int count = 0;
        for (CInstance* button : InstancesOf(objects::obj_lightui_icon_button)) {
            if (Of(button, var::_id) == id.c_str()) {
                found = button;
                ++count;
            }
        }
        return count == 1 ? found : nullptr;
    }

    static CInstance* Of(const kzl::Value& id) { return Instance_FindById(Value_GetInt32(id.Raw())); }
    static kzl::Value Of(CInstance* instance, var::Slot slot) { return kzl::Value(kzl::Slot(instance, slot)); }
    static void Put(CInstance* instance, var::Slot slot, const kzl::Value& v) { kzl::Slot(instance, slot) = v; }

    CInstance* screen = nullptr;
    CInstance* window = nullptr;

private:
    // The main controller goes on in each room as an instance of that room.
    void FindScreen() {
        const std::vector<CInstance*> controllers = InstancesOf(objects::ObjMain);
        ASSERT_EQ(controllers.size(), 1u);
        controller = controllers[0];
        const std::vector<CInstance*> screens = InstancesOf(screenObjectIndex);
        const std::vector<CInstance*> windows = InstancesOf(objects::obj_lightui_window);
        ASSERT_EQ(screens.size(), 1u);
        ASSERT_EQ(windows.size(), 1u);
        screen = screens[0];
        window = windows[0];
    }

    int screenObjectIndex = -1;
};

}  // namespace game_testing
