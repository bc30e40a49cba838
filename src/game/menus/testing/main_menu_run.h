// For tests of the main menu in the game run headless: a stored current player (written to the configuration file
// as the players screen would) entering the main menu room, the menu's controller and window found there, the
// screen built again for other settings, and the widgets read back by id.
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
#include "game/shell/config_file.h"
#include "game/shell/player_names.h"
#include "game/testing/game_room.h"
#include "game/testing/room_instances.h"
#include "game/widgets/widget_tree.h"
#include "game_asset_indices.h"
#include "world/run_state.h"

namespace game_testing {

class MainMenuRunTest : public MenuScriptRunTest {
protected:
    // The player becomes the stored current player (the first run over) and the main menu room is entered.
    void EnterMainMenu(const char* player) {
        SetGlobal(var::CfgFirstTimer, 0);
        Call(kzl_Script_MainCfgReadUser, "", player);
        Call(kzl_Script_MainSetUserName, player);
        SetGlobal(var::NewPlayerName, player);
        Call(kzl_Script_RoomGoto, rooms::RoomMainMenu);
        harness->RunFrames(2);
        ASSERT_EQ(run::currentRoomIndex, rooms::RoomMainMenu) << harness->ConsoleLog();
        FindMenu();
    }

    // The screen built anew for the settings as they are now: every widget and the controller go, and a new
    // controller is made.
    void BuildAgain() {
        Call(kzl_Script_lightui_destroy_instances);
        {
            kzl::Scope s(menu, menu, "test");
            fn::instance_destroy(s);
        }
        CreateInstance(controller, objects::ObjRoomMainMenu, 0, 0);
        FindMenu();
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

    CInstance* menu = nullptr;
    CInstance* window = nullptr;

private:
    // The main controller goes on in each room as an instance of that room.
    void FindMenu() {
        const std::vector<CInstance*> controllers = InstancesOf(objects::ObjMain);
        ASSERT_EQ(controllers.size(), 1u);
        controller = controllers[0];
        const std::vector<CInstance*> menus = InstancesOf(objects::ObjRoomMainMenu);
        const std::vector<CInstance*> windows = InstancesOf(objects::obj_lightui_window);
        ASSERT_EQ(menus.size(), 1u);
        ASSERT_EQ(windows.size(), 1u);
        menu = menus[0];
        window = windows[0];
    }
};

}  // namespace game_testing
