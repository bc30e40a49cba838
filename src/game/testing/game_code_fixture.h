// For tests of game scripts: the runtime as a game load leaves it for compiled code (the built-in groups the
// game calls, the game's variable table resolved against them, the global object with the game's slots), a save
// area of its own, the debug console's lines collected, and runtime errors collected rather than shown. Scripts
// run with the global object as self, as initialisation code does.
//
// The built-in variables the game reads that the runner does not have yet are stood in here: current_time reads
// the fixture's clock.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/builtin_variables.h"
#include "core/code.h"
#include "core/console.h"
#include "core/game_code.h"
#include "core/testing/builtin_calls.h"
#include "core/testing/raised_errors.h"
#include "data/ds_builtins.h"
#include "data/ds_entry_points.h"
#include "data/file_builtins.h"
#include "data/testing/temp_sandbox.h"
#include "game/game_variables.h"

namespace game_testing {

// What current_time reads while the runner has no such variable.
inline double Clock = 0;

// Adds the stand-ins of built-in variables the runner lacks (after the table is filled).
inline void StandInBuiltinVariables() {
    if (BuiltinVariable_Find("current_time") < 0) {
        BuiltinVariable_Add(
            "current_time",
            [](CInstance*, int32_t, TaggedValue* out) {
                Value_InitReal(out, Clock);
                return true;
            },
            nullptr);
    }
}

class GameCodeTest : public testing::Test {
protected:
    void SetUp() override {
        core_testing::RegisterOnce("string_count", Function_Math_Register);
        core_testing::RegisterOnce("date_get_week", [] { Function_Misc_Register(false); });
        core_testing::RegisterOnce("ds_exists", DataStructureFunctions_Register);
        core_testing::RegisterOnce("file_text_open_append", Function_File_Register);
        BuiltinVariables_Init();
        StandInBuiltinVariables();
        m_link = CompiledCodeLink{
            nullptr,         0, var::kSlotCount, var::kSlotCount, 0, GameVariables(), kzl::BuiltinSlots(), nullptr,
            &ScriptTraceHead};
        Code_SetCompiledLink(&m_link);
        Code_RegisterLinkVariables(false);
        m_savedGlobal = GlobalObject;
        GlobalObject = ZARaziduRira_Alloc(var::kSlotCount, VALUE_UNDEFINED, true);
        std::string error;
        ASSERT_TRUE(Code_ResolveLink(&error)) << error;
        Lines().clear();
        Console_SetLinkHook([](const char* text) { Lines().emplace_back(text); });
        Clock = 0;
        DataStructures_FreeAll();
    }
    void TearDown() override {
        DataStructures_FreeAll();
        Console_SetLinkHook(nullptr);
        ZARaziduRira_Release(GlobalObject, false);
        GlobalObject = m_savedGlobal;
        Code_Free();
        BuiltinVariables_Free();
    }

    // The self of the scripts run here.
    static CInstance* Self() { return reinterpret_cast<CInstance*>(GlobalObject); }

    // Runs a compiled script as game code calls it.
    template <typename... A>
    kzl::Value Run(CompiledScript script, const A&... args) {
        kzl::Scope s(Self(), Self(), "test");
        return kzl::CallScript(s, script, args...);
    }

    // A global variable of the game.
    kzl::Slot Global(var::Slot slot) { return kzl::Slot(GlobalObject, slot); }

    // Each console output so far, line end included.
    static std::vector<std::string>& Lines() {
        static std::vector<std::string> lines;
        return lines;
    }

    TempSandbox sandbox;
    RaisedErrors errors;

private:
    CompiledCodeLink m_link{};
    ZARaziduRira* m_savedGlobal = nullptr;
};

// The text of a value (empty for any kind but string).
inline std::string Text(const kzl::Value& v) { return v.Text() != nullptr ? v.Text() : ""; }

}  // namespace game_testing
