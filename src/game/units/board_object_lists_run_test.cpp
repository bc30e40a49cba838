// The game data's tree of board objects: every object under ObjGrandParent inherits the Create that makes its look
// list, so a Destroy somewhere on its line must free that list, or each instance the level builder makes and
// removes keeps it for the rest of the run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ds/ds_entry_points.h"
#include "game/game_builtins.h"
#include "game/testing/game_room.h"
#include "game_asset_indices.h"
#include "world/object.h"

namespace board_object_lists_run_test {

class BoardObjectLists : public game_testing::GameRoomTest {};

bool IsBoardObject(int32_t index) {
    for (const CObject* object = Object_Find(index); object != nullptr; object = Object_Find(object->parentIndex)) {
        if (object->parentIndex == objects::ObjGrandParent) return true;
    }
    return false;
}

// Each board object made on the board and destroyed again leaves as many lists and grids as were live before.
TEST_F(BoardObjectLists, EveryBoardObjectDestroyedFreesTheListsAndGridsItsCreateMade) {
    kzl::Scope s(controller, controller, "test");
    game_testing::BuildGameRoomBoard(s);
    std::vector<std::string> kept;
    int checked = 0;
    for (int32_t index = 0; index < Object_Count(); ++index) {
        if (!IsBoardObject(index)) continue;
        const int32_t lists = DsLists_CountLive();
        const int32_t grids = DsGrids_CountLive();
        CInstance* made = game_testing::CreateInstance(controller, index, 320, 320);
        ASSERT_NE(made, nullptr);
        fn::instance_destroy(s, made->id);
        ++checked;
        if (DsLists_CountLive() != lists || DsGrids_CountLive() != grids) {
            kept.push_back(std::string(Object_Name(index)) + " keeps " + std::to_string(DsLists_CountLive() - lists) +
                           " lists, " + std::to_string(DsGrids_CountLive() - grids) + " grids");
        }
    }
    EXPECT_GT(checked, 100);
    EXPECT_EQ(kept, std::vector<std::string>{});
}

}  // namespace board_object_lists_run_test
