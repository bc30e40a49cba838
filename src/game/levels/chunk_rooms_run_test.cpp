// The game's data file run headless with the game's code, its first chunk rooms made over so that the capture can
// destroy their board objects (game/testing/chunk_game.h): every chunk room exists under its name with its
// creation code bound, entering one hands it to the chunk capture once, and entering the loading room starts a
// level's reading.
#include "game/levels/chunk_rooms.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/code_link.h"
#include "core/testing/builtin_calls.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/legacy/legacy_tiles.h"
#include "game/shell/code_list.h"
#include "game/testing/chunk_game.h"
#include "game/testing/room_instances.h"
#include "game/testing/scoped_data_home.h"
#include "game_asset_indices.h"
#include "shell/testing/runner_harness.h"
#include "world/room_list.h"

namespace chunk_rooms_run_test {

using kzl::Value;

Value Global(var::Slot slot) { return Value(ZARaziduRira_GetSlot(GlobalObject, slot)); }

class ChunkRoomsRun : public testing::Test {
protected:
    void SetUp() override {
        harness.emplace(game_testing::ChunkGameDataFile(), Code_GetCompiledLink);
        ASSERT_TRUE(harness->Started()) << harness->ConsoleLog();
        harness->RunFrames(3);
    }
    void TearDown() override {
        if (harness) {
            EXPECT_EQ(harness->End(), 0);
        }
    }
    // The room is entered at the end of the frame that runs next. Its units are put to sleep at once: outside a
    // level being built they have no board to step on.
    void Enter(int room) {
        core_testing::Call("room_goto", {room});
        harness->RunFrames(1);
        core_testing::Call("instance_deactivate_all", {0});
    }

    game_testing::ScopedDataHome home;
    std::optional<RunnerHarness> harness;
};

TEST_F(ChunkRoomsRun, EveryChunkRoomExistsWithItsCreationCodeBound) {
    const std::vector<std::string> names = ChunkRoom_Names();
    ASSERT_EQ(names.size(), 211u);
    const std::vector<CompiledFunction> table = GameCode_OrderTable(GameCode_Written());
    const std::span<const char* const> records = GameCode_List();
    for (const std::string& name : names) {
        EXPECT_GE(Room_Find(name.c_str()), 0) << name;
        const std::string record = "kzl_Room_" + name + "_Create";
        size_t i = 0;
        while (i < records.size() && record != records[i]) ++i;
        ASSERT_LT(i, records.size()) << record;
        EXPECT_EQ(table[i].event, kzl_Room_ChunkRoom_Create) << record;
    }
}

// Once: the tile records grow by the room's own tiles, and no more.
TEST_F(ChunkRoomsRun, EnteringAChunkRoomHandsItToTheCaptureOnce) {
    kzl::Scope s(nullptr, nullptr, "test");  // no call here reads an instance
    for (int room : {rooms::RoomGreen_0_00, rooms::RoomGreen_0_01}) {
        kzl::Slot(GlobalObject, var::LevelChunkCount) = 1;
        const Value before = fn::array_length_1d(s, Global(var::CfgTileArr));
        Enter(room);
        const Value tiles = fn::array_length_1d(s, kzl::CallScript(s, kzl_Script_tile_get_ids));
        ASSERT_GT(tiles.Real(), 1) << room;
        EXPECT_EQ(fn::array_length_1d(s, Global(var::CfgTileArr)).Real(), before.Real() + tiles.Real()) << room;
    }
}

TEST_F(ChunkRoomsRun, EnteringTheLoadingRoomStartsALevelsReading) {
    for (double held : {999999999.0, 7.0}) {
        kzl::Slot(GlobalObject, var::LevelChunkCount) = held;
        Enter(rooms::RoomLoad);
        EXPECT_EQ(Global(var::LevelChunkCount).Real(), 0) << held;
        Enter(rooms::RoomGreen_0_00);
    }
}

}  // namespace chunk_rooms_run_test
