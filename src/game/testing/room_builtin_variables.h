// For tests of game scripts that read the room (room, room_speed, room_height): while it lives, the built-in variable
// table made at each fixture set-up holds the instance group and those room variables. The rest of the global group stays
// out, so the fixture's stood-in clock and platform variables still answer. Declare it as a member of the fixture:
// it is made before SetUp and goes after TearDown.
#pragma once

#include <string_view>
#include <vector>

#include "core/builtin_variables.h"
#include "shell/builtins_registration.h"
#include "world/global_variables.h"

namespace game_testing {

class RoomBuiltinVariables {
public:
    RoomBuiltinVariables() { BuiltinVariables_SetGroups({BuiltinInstanceVariables_Register, AddRoomVariables}); }
    RoomBuiltinVariables(const RoomBuiltinVariables&) = delete;
    RoomBuiltinVariables& operator=(const RoomBuiltinVariables&) = delete;
    ~RoomBuiltinVariables() { BuiltinVariables_SetGroups({}); }

private:
    static void AddRoomVariables() {
        static const std::vector<BuiltinVariableSpec> room = [] {
            std::vector<BuiltinVariableSpec> specs;
            for (const BuiltinVariableSpec& spec : GlobalVariables()) {
                const std::string_view name = spec.name;
                if (name == "room" || name == "room_speed" || name == "room_height") {
                    specs.push_back(spec);
                }
            }
            return specs;
        }();
        BuiltinVariable_AddGroup(room);
    }
};

}  // namespace game_testing
