// The game's data file with three chunk rooms made over (game/testing/chunk_game.h), run headless: entering a chunk
// room while a level loads turns its board objects and tiles into records moved right by its section, the captured
// instances are destroyed with their Destroy events, and the name reset puts the loading state back to idle.
#include "game/levels/chunk_capture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "core/game_code.h"
#include "core/testing/builtin_calls.h"
#include "ds/ds_entry_points.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/legacy/legacy_tiles.h"
#include "game/legacy/object_depths.h"
#include "game/levels/chunk_copy.h"
#include "game/testing/chunk_game.h"
#include "game/testing/game_code_fixture.h"
#include "game/testing/room_instances.h"
#include "game/utility/text_helpers.h"
#include "game_asset_indices.h"
#include "world/run_state.h"

namespace chunk_capture_run_test {

using kzl::Value;

using game_testing::ChunkPlaced;
using game_testing::kChunkSprout;
using game_testing::kChunkUnitsAndBlock;

constexpr int kRoomWidth = 1024;  // of every chunk room
constexpr double kUnset = 999999999;

// Drives the capture as a level load does, by changing rooms, and reads the records back through
// the globals. The readers open their scope on controller, so it is looked up again after each
// room change.
class ChunkCaptureRun : public game_testing::ChunkGameTest {
protected:
    // The room is entered, and captured, at the end of the frame that runs next.
    void Enter(int room, double section) {
        // Has to come before the room runs: the capture happens inside the frame below and takes
        // its offset from this count.
        SetGlobal(var::LevelChunkCount, section);
        core_testing::Call("room_goto", {room});
        harness->RunFrames(1);
        ASSERT_EQ(run::currentRoomIndex, room);
        FindController();
    }
    // The clean-up's state between levels.
    static void ClearRecords() {
        // No array is left in either global, so its length counts as 0 and the next capture starts
        // again at slot 0.
        SetGlobal(var::CfgObjArr, -4);
        SetGlobal(var::CfgTileArr, -4);
    }
    Value Slots(var::Slot array) {
        kzl::Scope s(controller, controller, "test");
        return fn::array_length_1d(s, Global(array));
    }
    // A slot holds the handle of a ds_map, so the read goes through the array first and the key
    // second.
    Value Field(var::Slot array, int32_t slot, const char* key) {
        kzl::Scope s(controller, controller, "test");
        return fn::ds_map_find_value(s, kzl::Element(Global(array), slot), key);
    }
    bool EmptyRecord(var::Slot array, int32_t slot) {
        kzl::Scope s(controller, controller, "test");
        return static_cast<bool>(fn::ds_map_empty(s, kzl::Element(Global(array), slot)));
    }
    // Formats a place with the script the capture itself logs with, so expected log lines match to
    // the character.
    std::string Place(double x, double y) { return Call(kzl_Script_VectToStr, x, y).Text(); }
};

// Captures one room twice into the same arrays, as section 1 and then as section 4. The second set
// of records must follow the first and differ from it in x alone.
TEST_F(ChunkCaptureRun, TheFirstSectionKeepsItsPlacesAndTheFourthLiesThreeRoomsRight) {
    ClearRecords();
    Enter(rooms::RoomGreen_0_00, 1);
    // These ids are used for both visits, so the checks below rely on the room giving its tiles
    // the same ids in the same order each time it is entered.
    const std::vector<Value> tiles = Tiles();
    // Without tiles the tile loop below would pass without checking anything.
    ASSERT_FALSE(tiles.empty());
    Enter(rooms::RoomGreen_0_00, 4);

    const int32_t units = static_cast<int32_t>(std::size(kChunkUnitsAndBlock));
    ASSERT_EQ(Slots(var::CfgObjArr).Real(), 2 * units);
    for (int32_t visit = 0; visit < 2; ++visit) {
        // Visit 0 is section 1 and gives 0; visit 1 is section 4 and gives 3 × 1024 = 3072.
        const double dx = visit * 3 * kRoomWidth;
        for (int32_t i = 0; i < units; ++i) {
            // The iteration meets the placed instances in the reverse of the table's order, so the
            // first slot of a visit belongs to the table's last entry. With four entries, slot 5
            // would be i = 1 of the second visit and hold entry 2.
            const ChunkPlaced& p = kChunkUnitsAndBlock[units - 1 - i];
            const int32_t slot = visit * units + i;
            EXPECT_STREQ(Field(var::CfgObjArr, slot, "t").Text(), p.name) << slot;
            EXPECT_EQ(Field(var::CfgObjArr, slot, "x").Real(), p.x + dx) << slot;
            EXPECT_EQ(Field(var::CfgObjArr, slot, "y").Real(), p.y) << slot;
            EXPECT_EQ(Field(var::CfgObjArr, slot, "xs").Real(), 1) << slot;
            EXPECT_EQ(Field(var::CfgObjArr, slot, "ys").Real(), 1) << slot;
        }
    }
    for (const ChunkPlaced& p : kChunkUnitsAndBlock) {
        // Both visits log the instance's own place.
        EXPECT_EQ(LinesWith(std::string("@RoomChunkReadObjs() Room: RoomGreen_0_00Reading Obj: ") + p.name + "] [@" +
                            Place(p.x, p.y) + "]")
                      .size(),
                  2u)
            << p.name;
    }
    // The room also holds an ObjMain, which is no board object: it is passed over once on each
    // visit.
    EXPECT_EQ(LinesWith("@RoomChunkReadObjs() Room: RoomGreen_0_00 Skip Invalid Obj: ObjMain").size(), 2u);

    const auto n = static_cast<int32_t>(tiles.size());
    ASSERT_EQ(Slots(var::CfgTileArr).Real(), 2 * n);
    for (int32_t visit = 0; visit < 2; ++visit) {
        const double dx = visit * 3 * kRoomWidth;
        for (int32_t k = 0; k < n; ++k) {
            const Value& t = tiles[static_cast<size_t>(k)];
            const int32_t slot = visit * n + k;
            EXPECT_STREQ(Field(var::CfgTileArr, slot, "tN").Text(), "spr_326_ground_tiles_green") << slot;
            // The one tile fact that moves. It is compared with the getter's answer plus the
            // offset, the others below with the bare answer, y included.
            EXPECT_EQ(Field(var::CfgTileArr, slot, "tX"), Call(kzl_Script_tile_get_x, t) + dx) << slot;
            const struct {
                const char* key;
                CompiledScript getter;
            } kFacts[] = {
                {"tY", kzl_Script_tile_get_y},         {"tL", kzl_Script_tile_get_left},
                {"tT", kzl_Script_tile_get_top},       {"tW", kzl_Script_tile_get_width},
                {"tH", kzl_Script_tile_get_height},    {"tB", kzl_Script_tile_get_blend},
                {"tA", kzl_Script_tile_get_alpha},     {"tD", kzl_Script_tile_get_depth},
                {"tXS", kzl_Script_tile_get_xscale},   {"tYS", kzl_Script_tile_get_yscale},
            };
            for (const auto& fact : kFacts) {
                EXPECT_EQ(Field(var::CfgTileArr, slot, fact.key), Call(fact.getter, t)) << slot << fact.key;
            }
        }
    }
}

// Gives a single unit a different value for each field, so that a default written in place of the
// real value, or two keys swapped, makes the test fail.
TEST_F(ChunkCaptureRun, AnInstanceRecordHoldsItsLookAndFamily) {
    Enter(rooms::RoomGreen_0_02, 2);
    // The arrays are not cleared here, so the new record is looked for right after whatever
    // earlier captures left.
    const int32_t before = static_cast<int32_t>(Slots(var::CfgObjArr).Real());
    {
        kzl::Scope s(controller, controller, "test");
        kzl::CallScript(s, kzl_Script_instance_create, 100, 200, objects::ObjVegi);
        CInstance* vegi = game_testing::InstancesOf(objects::ObjVegi).at(0);
        kzl::Scope v(vegi, vegi, "test");
        v.SetVar(builtin_var::image_xscale, 2);
        v.SetVar(builtin_var::image_yscale, -1);
        v.Self(var::_ImageBlend) = 4210752;
        v.Self(var::_ImageAlpha) = 0.25;
        v.Self(var::_Spec) = 77;
        v.Self(var::_Fam) = 5;
        // Called by hand because the room's own capture ran on entry, before this unit existed.
        // The section is still 2, so the expected x is 100 + 1024 = 1124.
        kzl::CallScript(s, kzl_Script_RoomChunkReadObjs);
    }
    ASSERT_EQ(Slots(var::CfgObjArr).Real(), before + 1);
    const struct {
        const char* key;
        double value;
    } kFields[] = {{"x", 100 + kRoomWidth}, {"y", 200}, {"xs", 2},  {"ys", -1},
                   {"b", 4210752},          {"a", 0.25}, {"s", 77}, {"f", 5}};
    for (const auto& f : kFields) EXPECT_EQ(Field(var::CfgObjArr, before, f.key).Real(), f.value) << f.key;
}

// The room holds an ObjVegi and an instance of an object derived from a unit's object. Only the
// first may be recorded: descent from a board object does not make an object one.
TEST_F(ChunkCaptureRun, AnObjectBelowAUnitsObjectIsPassedOverAndStays) {
    ClearRecords();
    SetGlobal(var::LevelChunkCount, 1);
    core_testing::Call("room_goto", {rooms::RoomGreen_0_01});
    harness->RunFrames(1);
    FindController();
    ASSERT_EQ(Slots(var::CfgObjArr).Real(), 1);
    EXPECT_STREQ(Field(var::CfgObjArr, 0, "t").Text(), "ObjVegi");
    EXPECT_EQ(LinesWith(std::string(" Skip Invalid Obj: ") + kChunkSprout).size(), 1u);
    // The recorded unit is gone, while the one passed over must still be there, since only
    // captured instances are destroyed.
    EXPECT_TRUE(game_testing::InstancesOf(objects::ObjVegi).empty());
    kzl::Scope s(controller, controller, "test");
    const Value sprout = fn::asset_get_index(s, kChunkSprout);
    EXPECT_EQ(game_testing::InstancesOf(Value_GetInt32(sprout.Raw())).size(), 1u);
    // Outside a level being built it has no board to step on.
    fn::instance_deactivate_object(s, sprout);
}

TEST_F(ChunkCaptureRun, ARoomWithoutBoardObjectsOrTilesAddsNoSlot) {
    const Value objectSlots = Slots(var::CfgObjArr);
    const Value tileSlots = Slots(var::CfgTileArr);
    Enter(rooms::RoomGreen_0_02, 3);
    // Compared with the lengths from before the visit, whatever they were, as the arrays are not
    // cleared first.
    EXPECT_EQ(Slots(var::CfgObjArr), objectSlots);
    EXPECT_EQ(Slots(var::CfgTileArr), tileSlots);
    // The [-1] that stands for no tiles must not be taken for a tile with a missing image, which
    // would log this error.
    EXPECT_TRUE(LinesWith("Tilemap Resource is undefined").empty());
}

// Twelve tiles, the third of no image, captured into fresh arrays and copied back onto the emptied room.
TEST_F(ChunkCaptureRun, ATileWithoutImageKeepsAnEmptySlotAndTheCopyCountsEverySlot) {
    ClearRecords();
    // The capture on entry finds nothing in this room, so both arrays are still without slots when
    // the tiles are added by hand.
    Enter(rooms::RoomGreen_0_02, 1);
    kzl::Scope s(controller, controller, "test");
    // The tiles stand 64 apart, at x 0 to 704; the one with k = 2, at x 128, gets background -1
    // and so has no image.
    for (int k = 0; k < 12; ++k) {
        kzl::CallScript(s, kzl_Script_tile_add, k == 2 ? -1 : 326, 0, 0, 32, 32, 64 * k, 300, 10);
    }
    const std::vector<Value> tiles = Tiles();
    ASSERT_EQ(tiles.size(), 12u);
    kzl::CallScript(s, kzl_Script_RoomChunkReadTiles);
    ASSERT_EQ(Slots(var::CfgTileArr).Real(), 12);
    // The slots follow tile_get_ids' order, whatever the order of adding.
    int32_t imageless = -1;
    for (int32_t k = 0; k < 12; ++k) {
        const bool noImage = Call(kzl_Script_tile_get_background, tiles[static_cast<size_t>(k)]) < 0;
        if (noImage) imageless = k;
        EXPECT_EQ(EmptyRecord(var::CfgTileArr, k), noImage) << k;
    }
    // Left at -1, the index would turn into a huge number in the cast to size_t below and read far
    // outside tiles.
    ASSERT_GE(imageless, 0);
    EXPECT_EQ(LinesWith("@RoomChunkReadTiles() Room: RoomGreen_0_02 Tilemap Resource is undefined TileIndex: " +
                        std::string(fn::string(s, tiles[static_cast<size_t>(imageless)]).Text()) + " Skipping...")
                  .size(),
              1u);

    // With the originals deleted, the tiles counted after the copy can only be copies.
    for (const Value& t : tiles) kzl::CallScript(s, kzl_Script_tile_delete, t);
    // The tiles reach x 704 + 32 = 736 and y 300 + 32 = 332, inside the right limit of 992 and the
    // bottom limit of 512.
    s.Global(var::StageRight) = kRoomWidth - 32;
    s.Global(var::StageBottom) = 512;
    s.Global(var::RoomViewWidth) = kRoomWidth;
    kzl::CallScript(s, kzl_Script_RoomChunkWriteTiles);
    // Eleven tiles return, as the empty record makes none, yet the log line counts all twelve
    // slots.
    EXPECT_EQ(Tiles().size(), 11u);
    EXPECT_EQ(LinesWith("@RoomChunkWriteTiles() In Room: RoomGreen_0_02Static Tiles: 12").size(), 1u);
}

// Watches the numbers of live lists, grids and maps over three captures. Lists and grids must come
// back to where they began, while maps may grow only by the records.
TEST_F(ChunkCaptureRun, CapturedInstancesAreDestroyedWithTheirDestroyEventsAndLeaveNoStructuresBehind) {
    {
        // A unit's Create makes lists of its own, which only its Destroy event frees.
        const int32_t before = DsLists_CountLive();
        Call(kzl_Script_instance_create, 0, 0, objects::ObjVegi);
        // Shows that a unit does hold lists while it lives; if it held none, unchanged counts at
        // the end would prove nothing.
        ASSERT_GT(DsLists_CountLive(), before);
        kzl::Scope s(controller, controller, "test");
        fn::instance_destroy(s, objects::ObjVegi);
        ASSERT_EQ(DsLists_CountLive(), before);
    }
    const int32_t lists = DsLists_CountLive();
    const int32_t grids = DsGrids_CountLive();
    const int32_t maps = DsMaps_CountLive();
    const int32_t units = static_cast<int32_t>(std::size(kChunkUnitsAndBlock));
    for (int section = 1; section <= 3; ++section) {
        Enter(rooms::RoomGreen_0_00, section);
        // Counted after the capture, which is possible because the tiles, unlike the units, stay
        // in the room.
        const auto tiles = static_cast<int32_t>(Tiles().size());
        for (const ChunkPlaced& p : kChunkUnitsAndBlock) {
            EXPECT_TRUE(game_testing::InstancesOf(p.object).empty()) << p.name << " " << section;
        }
        // Moving on to the room without board objects or tiles leaves the captured room, so
        // anything its instances had failed to free would still be counted. The arrays are not
        // cleared between sections, so the record maps pile up: after section 2 there are twice as
        // many as after section 1.
        Enter(rooms::RoomGreen_0_02, 999999999);
        // Record maps only, one for each instance and tile captured; the visit of the empty room adds none.
        EXPECT_EQ(DsMaps_CountLive(), maps + section * (units + tiles)) << section;
    }
    // Checked once after all three sections, where a leak on each visit would have added up.
    EXPECT_EQ(DsLists_CountLive(), lists);
    EXPECT_EQ(DsGrids_CountLive(), grids);
}

// Starts from a busy state, a count of 5 and a list of only three other values, so the test passes
// only if the list is both overwritten and brought to its full size.
TEST_F(ChunkCaptureRun, TheNameResetPutsTheLoadingStateBackToIdle) {
    SetGlobal(var::LevelChunkCount, 5);
    SetGlobal(var::LevelChunkNameArr, game_testing::Array({3, 7, -1}));
    kzl::Scope s(controller, controller, "test");
    kzl::CallScript(s, kzl_Script_RoomChunkNameReset);
    EXPECT_EQ(Global(var::LevelChunkCount).Real(), kUnset);
    // Comparing whole vectors checks the length of 16 along with the values.
    EXPECT_EQ(game_testing::Numbers(Global(var::LevelChunkNameArr)), std::vector<double>(16, kUnset));
}

}  // namespace chunk_capture_run_test
