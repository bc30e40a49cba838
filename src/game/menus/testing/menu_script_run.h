// For tests of the menu screens' scripts in the game run headless: the game started in its first room, scripts
// called as its main controller, the room change a call requested taken back (so the run stays where it is), and
// the log lines written since a mark.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/game_code.h"
#include "core/instance.h"
#include "game/game_variables.h"
#include "game/testing/started_game.h"
#include "world/event_dispatch.h"

namespace game_testing {

class MenuScriptRunTest : public StartedGameTest {
protected:
    static constexpr int32_t kNoRoomRequested = -1;

    void SetUp() override {
        Start();
        ASSERT_EQ(pendingRoomCode, kNoRoomRequested);
    }

    template <typename... A>
    kzl::Value Call(CompiledScript script, const A&... args) {
        kzl::Scope s(controller, controller, "test");
        return kzl::CallScript(s, script, args...);
    }

    // The room change requested since the last take (kNoRoomRequested for none), cancelled.
    static int32_t TakeRequestedRoom() {
        const int32_t room = pendingRoomCode;
        pendingRoomCode = kNoRoomRequested;
        return room;
    }

    size_t LogMark() const { return harness->ConsoleLog().size(); }
    std::string LogSince(size_t mark) const { return harness->ConsoleLog().substr(mark); }

    static kzl::Value Global(var::Slot slot) { return kzl::Value(ZARaziduRira_GetSlot(GlobalObject, slot)); }
    static void SetGlobal(var::Slot slot, const kzl::Value& v) {
        Value_Assign(ZARaziduRira_GetSlot(GlobalObject, slot), v.Raw());
    }
};

}  // namespace game_testing
