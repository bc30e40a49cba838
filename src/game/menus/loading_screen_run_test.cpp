// The loading controller in the game run headless: its step idles while no level is read and otherwise takes exactly
// one loading step; it draws nothing whatever its sprite; and the main menu's play button leads through the loading
// room and the level's chunk rooms, one a frame, into the game room, the same again after abandoning the level, with
// one controller alive at every frame, and rounds of playing and leaving a level free what each level made.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/game_code.h"
#include "core/instance.h"
#include "ds/ds_entry_points.h"
#include "game/game_builtins.h"
#include "game/game_constants.h"
#include "game/game_variables.h"
#include "game/levels/chunk_capture.h"
#include "game/menus/game_menu_callbacks.h"
#include "game/menus/loading_screen.h"
#include "game/menus/room_navigation.h"
#include "game/menus/testing/main_menu_run.h"
#include "game/testing/game_room.h"
#include "game/testing/room_instances.h"
#include "game/testing/saved_screen.h"
#include "game_asset_indices.h"
#include "world/room.h"
#include "world/run_state.h"

namespace loading_screen_run_test {

using game_testing::InstancesOf;
using kzl::Value;

constexpr double kNotReading = 999999999;
constexpr int kSections = 16;
constexpr int kReady = 1;
// Frames of play in a level: long enough for the board to be built and the active region to switch far units off.
constexpr int kPlayFrames = 30;

class LoadingController : public game_testing::MainMenuRunTest {
protected:
    void SetUp() override {
        MainMenuRunTest::SetUp();
        SetGlobal(var::MsgLog, 0);
        SetGlobal(var::Diagn, 0);
        SetGlobal(var::CfgLevel, 1);
        SetGlobal(var::CfgGameTrain, 0);
    }

    static CInstance* Loader() {
        const std::vector<CInstance*> loaders = InstancesOf(objects::ObjRoomLoad);
        EXPECT_EQ(loaders.size(), 1u);
        return loaders.size() == 1 ? loaders[0] : nullptr;
    }
    static size_t Count(const std::string& text, const std::string& line) {
        size_t count = 0;
        for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++count;
        return count;
    }

    // Frames one at a time until the run stands in the game room (a few more than a level's sections at most); the
    // rooms of the frames in between, each frame's checked to hold one loading controller.
    std::vector<int> FramesUntilTheGameRoom() {
        std::vector<int> rooms;
        for (int frame = 0; frame < kSections + 10 && run::currentRoomIndex != rooms::RoomGame; ++frame) {
            harness->RunFrames(1);
            EXPECT_EQ(InstancesOf(objects::ObjRoomLoad).size(), 1u) << "frame " << frame;
            if (run::currentRoomIndex != rooms::RoomGame) rooms.push_back(run::currentRoomIndex);
        }
        EXPECT_EQ(run::currentRoomIndex, rooms::RoomGame);
        return rooms;
    }

    // From the main menu through the loading room: every chunk room of the level's list in order, one per frame,
    // and then the game room with the reading done.
    void PlayALevel() {
        ASSERT_EQ(run::currentRoomIndex, rooms::RoomMainMenu);
        const size_t mark = LogMark();
        Call(kzl_Script_RoomOptionsButtonCallback, "ButtonPlay");
        std::vector<int> rooms = FramesUntilTheGameRoom();
        while (!rooms.empty() && rooms.front() == rooms::RoomMainMenu) rooms.erase(rooms.begin());
        ASSERT_FALSE(rooms.empty());
        EXPECT_EQ(rooms.front(), rooms::RoomLoad);
        rooms.erase(rooms.begin());
        ASSERT_EQ(rooms.size(), static_cast<size_t>(kSections));
        for (int32_t i = 0; i < kSections; ++i) {
            EXPECT_EQ(rooms[i], kzl::Element(Global(var::LevelChunkNameArr), i).Real()) << i;
        }
        EXPECT_EQ(Global(var::LevelChunkCount).Real(), kNotReading);
        const std::string log = LogSince(mark);
        EXPECT_EQ(Count(log, "Reading Room Chunk: "), static_cast<size_t>(kSections)) << log;
        EXPECT_EQ(Count(log, "Reading Room Chunk: ] [1] "), 1u) << log;
        EXPECT_EQ(Count(log, "Game Room Levels Created"), 1u) << log;
    }

    // The pause menu's abandon button, pressed over the level, takes the run back to the main menu.
    void AbandonTheLevel() {
        // The pause menu open over the level, as its button leaves itself when it opens it: the state to go back to
        // saved, and no camera parked.
        for (CInstance* pause : InstancesOf(objects::ObjButtonPause)) {
            kzl::Slot(pause, var::_GameStateSave) = kReady;
            kzl::Slot(pause, var::_view) = kNoone;
        }
        Call(kzl_Script_RoomGameMenuButtonCallback, "ButtonAbandonGame");
        for (int frame = 0; frame < 5 && run::currentRoomIndex != rooms::RoomMainMenu; ++frame) {
            harness->RunFrames(1);
            EXPECT_EQ(InstancesOf(objects::ObjRoomLoad).size(), 1u) << "frame " << frame;
        }
    }
};

TEST_F(LoadingController, AStepIdlesWhileNoLevelIsReadAndOtherwiseTakesOneLoadingStep) {
    {
        kzl::Scope s(controller, controller, "test");
        kzl::CallScript(s, kzl_Script_RoomChunkNameReset);
    }
    const struct {
        double count;
        int32_t chunk;  // the section whose room is requested; -1: none
    } steps[] = {{kNotReading, -1}, {0, 0}, {5, 5}, {kNotReading, -1}};
    for (const auto& step : steps) {
        SetGlobal(var::LevelChunkCount, step.count);
        const size_t mark = LogMark();
        CInstance* loader = Loader();
        ASSERT_NE(loader, nullptr);
        kzl_Object_ObjRoomLoad_Step_0(loader, loader);
        const int32_t requested = TakeRequestedRoom();
        const std::string log = LogSince(mark);
        if (step.chunk < 0) {
            EXPECT_EQ(requested, kNoRoomRequested) << step.count;
            EXPECT_EQ(Global(var::LevelChunkCount).Real(), kNotReading);
            EXPECT_EQ(Count(log, "Reading Room Chunk: "), 0u) << log;
            continue;
        }
        EXPECT_EQ(requested, kzl::Element(Global(var::LevelChunkNameArr), step.chunk).Real()) << step.count;
        EXPECT_EQ(Global(var::LevelChunkCount).Real(), step.count + 1);
        EXPECT_EQ(Count(log, "Reading Room Chunk: "), 1u) << log;
        EXPECT_EQ(Count(log, "Reading Room Chunk: ] [" + std::to_string(step.chunk + 1) + "] "), 1u) << log;
    }
}

TEST_F(LoadingController, PlayBuildsTheLevelWithOneControllerAndAgainAfterAbandoningIt) {
    EnterMainMenu("Tester");
    CInstance* loader = Loader();
    ASSERT_NE(loader, nullptr);
    const int loaderId = loader->id;
    // In front of everything, for the whole run.
    EXPECT_EQ(Value(kzl::Slot(loader, var::_LayerId)).Real(), -1000000);
    EXPECT_EQ(kzl::Scope(loader, loader, "test").Var(builtin_var::depth).Real(), -1000000);
    PlayALevel();
    AbandonTheLevel();
    harness->RunFrames(1);
    PlayALevel();
    loader = Loader();
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(loader->id, loaderId);
}

// Leaving a level destroys every unit of the board, those the active region had switched off included, and their
// Destroy events free their lists and grids: rounds of playing and leaving level 1 leave the live counts where the
// first round left them.
TEST_F(LoadingController, PlayingAndLeavingALevelAgainKeepsTheLiveListsAndGridsFlat) {
    EnterMainMenu("Tester");
    std::vector<std::array<int32_t, 2>> live;
    for (int round = 0; round < 3; ++round) {
        PlayALevel();
        harness->RunFrames(kPlayFrames);
        ASSERT_GT(CurrentRoom->deactivatedInstances.count, 0) << "no unit was switched off: nothing is checked";
        AbandonTheLevel();
        ASSERT_EQ(run::currentRoomIndex, rooms::RoomMainMenu);
        harness->RunFrames(1);
        live.push_back({DsLists_CountLive(), DsGrids_CountLive()});
    }
    EXPECT_EQ(live[1], live[0]);
    EXPECT_EQ(live[2], live[1]);
}

// The controller given a sprite in the game room: where an instance of an object without a draw event shows the
// same sprite, the controller's place stays as it was.
class LoadingControllerDrawn : public game_testing::GameRoomTest {
protected:
    static void Show(CInstance* instance, double x, double y) {
        kzl::Scope s(instance, instance, "test");
        s.SetVar(builtin_var::sprite_index, sprites::spr_000_polar_bear);
        s.SetVar(builtin_var::x, x);
        s.SetVar(builtin_var::y, y);
        s.SetVar(builtin_var::visible, 1);
    }
    static uint32_t Pixel(const game_testing::SavedScreen& shown, int x, int y) {
        return shown.pixels[static_cast<size_t>(y) * shown.width + x] & 0xFFFFFF;
    }
    // Pixels of the 64 x 64 box at (x, y) that differ between the two frames.
    static int Changed(const game_testing::SavedScreen& a, const game_testing::SavedScreen& b, int x, int y) {
        int changed = 0;
        for (int dy = 0; dy < 64; ++dy) {
            for (int dx = 0; dx < 64; ++dx) changed += Pixel(a, x + dx, y + dy) != Pixel(b, x + dx, y + dy) ? 1 : 0;
        }
        return changed;
    }
};

TEST_F(LoadingControllerDrawn, TheControllerDrawsNothingWhateverItsSprite) {
    const std::vector<CInstance*> loaders = InstancesOf(objects::ObjRoomLoad);
    ASSERT_EQ(loaders.size(), 1u);
    harness->RunFrames(1);
    const game_testing::SavedScreen before = game_testing::SaveScreen(home, "before.png");
    Show(loaders[0], 300, 300);
    Show(game_testing::CreateInstance(controller, objects::ObjUnused150, 600, 300), 600, 300);
    harness->RunFrames(1);
    const game_testing::SavedScreen after = game_testing::SaveScreen(home, "after.png");
    EXPECT_GT(Changed(before, after, 600, 300), 100);
    EXPECT_EQ(Changed(before, after, 300, 300), 0);
}

}  // namespace loading_screen_run_test
