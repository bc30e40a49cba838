// For tests of game scripts that read global built-in variables (the room's: room, room_speed, room_width,
// room_height; or others a test names): while it lives, the built-in variable table made at each fixture set-up holds
// the instance group and those global variables. The rest of the global group stays out, so the fixture's stood-in
// clock and platform variables still answer. Declare it as a member of the fixture: it is made before SetUp and goes
// after TearDown.
#pragma once

#include <string_view>
#include <vector>

#include "core/builtin_variables.h"
#include "shell/builtins_registration.h"
#include "world/global_variables.h"

namespace game_testing {

// Names::kList: the global built-in variables taken beside the instance group.
template <class Names>
class ChosenBuiltinVariables {
public:
    ChosenBuiltinVariables() { BuiltinVariables_SetGroups({BuiltinInstanceVariables_Register, AddChosen}); }
    ChosenBuiltinVariables(const ChosenBuiltinVariables&) = delete;
    ChosenBuiltinVariables& operator=(const ChosenBuiltinVariables&) = delete;
    ~ChosenBuiltinVariables() { BuiltinVariables_SetGroups({}); }

private:
    static void AddChosen() {
        static const std::vector<BuiltinVariableSpec> chosen = [] {
            std::vector<BuiltinVariableSpec> specs;
            for (const BuiltinVariableSpec& spec : GlobalVariables()) {
                for (std::string_view name : Names::kList) {
                    if (spec.name == name) specs.push_back(spec);
                }
            }
            return specs;
        }();
        BuiltinVariable_AddGroup(chosen);
    }
};

struct RoomVariableNames {
    static constexpr std::string_view kList[] = {"room", "room_speed", "room_width", "room_height"};
};
using RoomBuiltinVariables = ChosenBuiltinVariables<RoomVariableNames>;

}  // namespace game_testing
