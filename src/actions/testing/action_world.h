// For tests of the action built-ins: every built-in group registered once, a collision world with the test
// sprites, objects whose events log to a list, and calls made as the calling instance's code makes them.
#pragma once

#include <string>
#include <vector>

#include "actions/action_builtins.h"
#include "collision/testing/collision_world.h"
#include "core/testing/builtin_calls.h"
#include "core/testing/raised_errors.h"
#include "shell/builtins_registration.h"
#include "world/event.h"

class ActionWorld {
public:
    explicit ActionWorld(std::span<const CompiledFunction> functions) : m_world(functions, false) {
        core_testing::RegisterOnce("action_move", Builtins_RegisterAll);
        ActionRelative = false;
    }
    ~ActionWorld() { ActionRelative = false; }
    ActionWorld(const ActionWorld&) = delete;
    ActionWorld& operator=(const ActionWorld&) = delete;

    CollisionWorld& Collision() { return m_world; }
    EventWorld& Events() { return m_world.World(); }

    // Calls the action with self as the calling instance; answers its result as a real (NaN for any other kind).
    static double Call(const char* name, std::initializer_list<core_testing::Arg> args, CInstance* self = nullptr) {
        core_testing::Result r = core_testing::Call(name, args, self);
        return r.v.kind == VALUE_REAL ? r.v.real : std::numeric_limits<double>::quiet_NaN();
    }

    // Whether the last shown report holds the text.
    bool Reported(const std::string& text) const { return m_errors.LastReport().find(text) != std::string::npos; }
    bool NothingReported() const { return m_errors.LastReport().empty(); }

private:
    RaisedErrors m_errors;
    CollisionWorld m_world;
};
