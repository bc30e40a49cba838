// For tests of the menu screens' scripts in the game run headless: the game started in its first room, scripts
// called as its main controller, the room change a call requested taken back (so the run stays where it is), a
// screen's room entered, clicks sent to the window as the platform would send them, the configuration file's place
// and the log lines written since a mark.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/game_code.h"
#include "core/instance.h"
#include "game/game_variables.h"
#include "game/levels/chunk_capture.h"
#include "game/menus/room_navigation.h"
#include "game/shell/config_file.h"
#include "game/shell/player_names.h"
#include "game/testing/pushed_input.h"
#include "game/testing/room_instances.h"
#include "game/testing/started_game.h"
#include "game_asset_indices.h"
#include "world/event_dispatch.h"
#include "world/run_state.h"

namespace game_testing {

// A point of the window; the screens' view shows the room one to one, so it is also a room point.
struct WindowPoint {
    int x;
    int y;
};

class MenuScriptRunTest : public StartedGameTest {
protected:
    static constexpr int32_t kNoRoomRequested = -1;

    void SetUp() override {
        Start();
        ASSERT_EQ(pendingRoomCode, kNoRoomRequested);
    }

    // The main controller as it is now: a room change can give the persistent instance a new record.
    CInstance* Controller() {
        const std::vector<CInstance*> controllers = InstancesOf(objects::ObjMain);
        if (controllers.size() == 1) controller = controllers[0];
        return controller;
    }

    template <typename... A>
    kzl::Value Call(CompiledScript script, const A&... args) {
        CInstance* self = Controller();
        kzl::Scope s(self, self, "test");
        return kzl::CallScript(s, script, args...);
    }

    // The room change requested since the last take (kNoRoomRequested for none), cancelled.
    static int32_t TakeRequestedRoom() {
        const int32_t room = pendingRoomCode;
        pendingRoomCode = kNoRoomRequested;
        return room;
    }

    // Requests the room and runs frames until the run is in it.
    void Enter(int32_t room) {
        Call(kzl_Script_RoomGoto, room);
        for (int frame = 0; frame < 5 && run::currentRoomIndex != room; ++frame) harness->RunFrames(1);
        ASSERT_EQ(run::currentRoomIndex, room) << harness->ConsoleLog();
    }

    // Enters the room, holds the key down until the run leaves it (at most a few frames) and lets go; answers the
    // room the run went to (the same room when it stayed).
    int32_t LeaveWithKey(int32_t room, SDL_Keycode key) {
        Enter(room);
        PushKey(true, key);
        for (int frame = 0; frame < 6 && run::currentRoomIndex == room; ++frame) harness->RunFrames(1);
        const int32_t reached = run::currentRoomIndex;
        PushKey(false, key);
        harness->RunFrames(2);
        // A key still held when the main menu's step runs is its start input, and the level it starts would go on
        // loading from room to room; what comes next starts with no level loading.
        Call(kzl_Script_RoomChunkNameReset);
        return reached;
    }

    // A left click at window point (x, y): the pointer there first, then the button down and up, each followed by
    // two frames. With a mouse the click acts in the step of the press.
    void ClickAt(int x, int y) {
        PushPointerTo(x, y);
        harness->RunFrames(2);
        PushButton(true, x, y);
        harness->RunFrames(2);
        PushButton(false, x, y);
        harness->RunFrames(2);
    }

    // The pointer pressed at one point and released at another, two frames apart; the release is pushed last, for
    // the run to take in a coming frame.
    void PressThenRelease(WindowPoint press, WindowPoint release) {
        PushPointerTo(press.x, press.y);
        harness->RunFrames(2);
        PushButton(true, press.x, press.y);
        harness->RunFrames(2);
        PushPointerTo(release.x, release.y);
        harness->RunFrames(2);
        PushButton(false, release.x, release.y);
    }

    // The middle of the instance's collision box.
    static WindowPoint MaskMiddle(CInstance* instance) {
        kzl::Scope b(instance, instance, "test");
        const double left = b.Var(builtin_var::bbox_left).Real(), right = b.Var(builtin_var::bbox_right).Real();
        const double top = b.Var(builtin_var::bbox_top).Real(), bottom = b.Var(builtin_var::bbox_bottom).Real();
        return {static_cast<int>((left + right) / 2), static_cast<int>((top + bottom) / 2)};
    }

    // The configuration file in the save area, which the game made when it started.
    std::filesystem::path ConfigPath() const {
        const std::string name = Global(var::CfgFile).Text();
        for (const auto& entry : std::filesystem::recursive_directory_iterator(home.Folder())) {
            if (entry.path().filename() == name) return entry.path();
        }
        ADD_FAILURE() << "no configuration file";
        return {};
    }
    void WriteConfig(const std::string& text) const { std::ofstream(ConfigPath(), std::ios::binary) << text; }
    std::string ReadConfig() const {
        std::ifstream file(ConfigPath(), std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

    // The named player (stored, or made when new) becomes the current one, as the players screen leaves it: the main
    // menu then keeps it rather than sending a guest on to the players screen, and its writes keep the other players.
    void BecomePlayer(const std::string& name) {
        SetGlobal(var::CfgFirstTimer, 0);
        Call(kzl_Script_MainCfgReadUser, "", kzl::Value(name.c_str()));
        Call(kzl_Script_MainSetUserName, kzl::Value(name.c_str()));
        SetGlobal(var::NewPlayerName, kzl::Value(name.c_str()));
    }
    // The names of the players the configuration file stores, sorted: the writer may reorder the sections.
    std::vector<std::string> StoredPlayerNames() const {
        const std::string text = ReadConfig();
        const std::string key = "CfgPlayerName=\"";
        std::vector<std::string> names;
        for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1)) {
            const size_t start = at + key.size();
            names.push_back(text.substr(start, text.find('"', start) - start));
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    size_t LogMark() const { return harness->ConsoleLog().size(); }
    std::string LogSince(size_t mark) const { return harness->ConsoleLog().substr(mark); }

    static kzl::Value Global(var::Slot slot) { return kzl::Value(ZARaziduRira_GetSlot(GlobalObject, slot)); }
    static void SetGlobal(var::Slot slot, const kzl::Value& v) {
        Value_Assign(ZARaziduRira_GetSlot(GlobalObject, slot), v.Raw());
    }
};

}  // namespace game_testing
