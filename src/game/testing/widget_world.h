// For tests of the light widget toolkit's scripts: a running room whose object table reaches the toolkit's sixteen
// objects (131 to 146) under their own names, the objects before them nameless, none with events of its own (so a
// new widget starts with no variable set). Scripts run as the instance a test gives; the pointer starts off the room.
#pragma once

#include <cstdint>
#include <iterator>
#include <vector>

#include "core/game_code.h"
#include "core/instance.h"
#include "core/instance_id_map.h"
#include "game/game_variables.h"
#include "game/legacy/object_depths.h"
#include "game/testing/instance_builtin_variables.h"
#include "game/testing/layer_game_code_fixture.h"
#include "game_asset_indices.h"
#include "world/object.h"

namespace game_testing {

// The toolkit's objects from 131 on, by name.
inline constexpr const char* kWidgetObjectNames[] = {
    "obj_lightui_checkbox",
    "obj_lightui_container",
    "obj_lightui_icon_button",
    "obj_lightui_label",
    "obj_lightui_label_right_align",
    "obj_lightui_level_button",
    "obj_lightui_level_complete_badge",
    "obj_lightui_menu_button",
    "obj_lightui_panel",
    "obj_lightui_panel_container",
    "obj_lightui_radio",
    "obj_lightui_scroll_box",
    "obj_lightui_scroll_box_dummy",
    "obj_lightui_slider",
    "obj_lightui_toggle",
    "obj_lightui_window",
};

class WidgetWorldTest : public LayerGameCodeTest {
protected:
    void SetUp() override {
        LayerGameCodeTest::SetUp();
        for (int32_t i = 0; i <= objects::obj_lightui_window; ++i) world.AddObject();
        for (int32_t i = 0; i < static_cast<int32_t>(std::size(kWidgetObjectNames)); ++i)
            Object_Find(objects::obj_lightui_checkbox + i)->SetName(kWidgetObjectNames[i]);
        Global(var::UnivX) = -100;
        Global(var::UnivY) = -100;
    }

    // A new instance of the object at (0, 0), as the game makes one.
    CInstance* Make(int32_t object) { return Of(Run(kzl_Script_instance_create, 0, 0, object)); }
    // The live instance an id names (null for none).
    static CInstance* Of(const kzl::Value& id) { return Instance_FindById(Value_GetInt32(id.Raw())); }
    static kzl::Slot Var(CInstance* instance, var::Slot slot) { return kzl::Slot(instance, slot); }
    // An instance's built-in variable.
    static kzl::Value Builtin(CInstance* instance, const VariableRecord& variable) {
        kzl::Scope s(instance, instance, "test");
        return s.Var(variable);
    }
    static void SetBuiltin(CInstance* instance, const VariableRecord& variable, const kzl::Value& value) {
        kzl::Scope s(instance, instance, "test");
        s.SetVar(variable, value);
    }
    // The active instances of an object, in room order.
    std::vector<CInstance*> InstancesOf(int32_t object) {
        std::vector<CInstance*> found;
        for (CInstance* i = Room().activeInstances.first; i != nullptr; i = i->next) {
            if (i->objectIndex == object && Instance_IsActive(i)) found.push_back(i);
        }
        return found;
    }

    InstanceBuiltinVariables instanceVariables;
};

}  // namespace game_testing
