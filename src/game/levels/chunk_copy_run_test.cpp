// The game's data file of game/testing/chunk_game.h run headless with the game's code: records laid in CfgTileArr
// and CfgObjArr as the capture leaves them are copied onto the game room's board, each where its record says, those
// off the board or naming nothing passed over; a record of the player's own species is judged as its replacement.
#include "game/levels/chunk_copy.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/legacy/legacy_tiles.h"
#include "game/shell/cursor_quality_colours.h"
#include "game/testing/chunk_game.h"
#include "game/testing/game_room.h"
#include "game/testing/room_instances.h"
#include "game/units/unit_codes.h"
#include "game/units/unit_creation.h"
#include "game/utility/text_helpers.h"
#include "game_asset_indices.h"

namespace chunk_copy_run_test {

using kzl::Value;

constexpr const char* kTileSheet = "spr_326_ground_tiles_green";
constexpr int kTileSheetIndex = 326;
constexpr int kStageTop = 64;
constexpr int kStageBottom = 512;

using Fields = std::vector<std::pair<const char*, Value>>;

// In the game room, its board built as the level build leaves it, the view a section wide and Diagn on.
class ChunkCopyRun : public game_testing::ChunkGameTest {
protected:
    void SetUp() override {
        ChunkGameTest::SetUp();
        controller = game_testing::EnterGameRoom(*harness);
        ASSERT_NE(controller, nullptr);
        SetGlobal(var::Diagn, 1);
        kzl::Scope s(controller, controller, "test");
        game_testing::BuildGameRoomBoard(s);
        s.Global(var::RoomViewWidth) = 1024;
    }

    // The shell's array (its empty record in slot 0) with the number 0 in slot 1, then a map of each field list.
    void Lay(var::Slot array, const std::vector<Fields>& records) {
        kzl::Scope s(controller, controller, "test");
        s.Global(array).SetElement(1, 0);
        int32_t slot = 2;
        for (const Fields& fields : records) {
            const Value record = fn::ds_map_create(s);
            for (const auto& [key, value] : fields) fn::ds_map_add(s, record, key, value);
            s.Global(array).SetElement(slot++, record);
        }
    }
};

Fields TileRecord(double x, double y, double depth, const char* image = kTileSheet) {
    return {{"tN", image}, {"tX", x},   {"tY", y},    {"tL", 32},  {"tT", 64},   {"tW", 32},
            {"tH", 16},    {"tB", 255}, {"tA", 0.5}, {"tD", depth}, {"tXS", 2}, {"tYS", 0.5}};
}

TEST_F(ChunkCopyRun, TileRecordsOnTheStageBecomeTilesWithDepthsOrderedByTheirRows) {
    const double right = Value(Global(var::StageRight)).Real();
    const struct {
        double x, y, depth;
        double addedAt;  // the depth the tile lands at; 1 for none
    } kCases[] = {
        {100, 200, 0, -201},      {132, 200, -1000, -1201},  {164, 200, 100, 100},  {right, 300, 0, -301},
        {-1, 300, 0, 1},          {right + 1, 300, 0, 1},    {200, -1, 0, 1},       {200, kStageBottom, 5, 5},
        {200, kStageBottom + 1, 5, 1},
    };
    std::vector<Fields> records;
    for (const auto& c : kCases) records.push_back(TileRecord(c.x, c.y, c.depth));
    records.push_back({});
    records.push_back(TileRecord(300, 300, 0, "spr_no_such_sheet"));
    const std::vector<Value> before = Tiles();
    Lay(var::CfgTileArr, records);
    Call(kzl_Script_RoomChunkWriteTiles);

    const std::vector<Value> tiles = Tiles();
    ASSERT_EQ(tiles.size(), before.size() + 5);
    const Value blend = Call(kzl_Script_MainGetBlendedColor, 255);
    for (const auto& c : kCases) {
        if (c.addedAt == 1) continue;
        int found = 0;
        for (const Value& t : tiles) {
            if (Call(kzl_Script_tile_get_x, t) != c.x || Call(kzl_Script_tile_get_y, t) != c.y) continue;
            ++found;
            EXPECT_EQ(Call(kzl_Script_tile_get_depth, t).Real(), c.addedAt) << c.x << ", " << c.y;
            EXPECT_EQ(Call(kzl_Script_tile_get_background, t).Real(), kTileSheetIndex);
            const double region[] = {Call(kzl_Script_tile_get_left, t).Real(), Call(kzl_Script_tile_get_top, t).Real(),
                                     Call(kzl_Script_tile_get_width, t).Real(),
                                     Call(kzl_Script_tile_get_height, t).Real()};
            EXPECT_EQ(std::vector<double>(std::begin(region), std::end(region)), std::vector<double>({32, 64, 32, 16}));
            EXPECT_EQ(Call(kzl_Script_tile_get_blend, t), blend);
            EXPECT_EQ(Call(kzl_Script_tile_get_alpha, t).Real(), 0.5);
            EXPECT_EQ(Call(kzl_Script_tile_get_xscale, t).Real(), 2);
            EXPECT_EQ(Call(kzl_Script_tile_get_yscale, t).Real(), 0.5);
        }
        EXPECT_EQ(found, 1) << c.x << ", " << c.y;
    }
    EXPECT_EQ(LinesWith("Diagn: Skip OffScreen Tile: " + std::string(kTileSheet)).size(), 4u);
    // The section of x, for the one case right of the stage.
    const int lastSection = static_cast<int>(right + 1) / 1024;
    EXPECT_EQ(LinesWith("[ Sect: " + std::to_string(lastSection) + "]").size(), lastSection == 0 ? 4u : 1u);
    EXPECT_EQ(LinesWith("@RoomChunkWriteTiles() In Room: RoomGame Tilemap Resource is undefined: spr_no_such_sheet")
                  .size(),
              1u);
    // Every slot counts: the shell's empty record, the 0, the cases, the empty map and the missing sheet.
    EXPECT_EQ(LinesWith("@RoomChunkWriteTiles() In Room: RoomGameStatic Tiles: 13").size(), 1u);
}

Fields ObjectRecord(const char* object, double x, double y) {
    return {{"t", object}, {"x", x},   {"y", y},   {"xs", 1.5},          {"ys", 0.75},
            {"b", 255},    {"a", 0.6}, {"s", unit::kAnyLook}, {"f", 3}};
}

TEST_F(ChunkCopyRun, ObjectRecordsWithinTheStageRowsBecomeUnitsTakingTheRecordsLook) {
    SetGlobal(var::LevelShadowScale, 2);
    const Value beyondRight = Value(Global(var::StageRight)) + 24;
    const struct {
        double x, y;
        bool written;
    } kCases[] = {
        {300, kStageTop, true},        {400, kStageBottom, true},      {beyondRight.Real(), 200, true},
        {500, kStageTop - 1, false},   {600, kStageBottom + 1, false},
    };
    std::vector<Fields> records;
    for (const auto& c : kCases) records.push_back(ObjectRecord("ObjVegi", c.x, c.y));
    records.push_back({});
    records.push_back(ObjectRecord("ObjNoSuchUnit", 300, 300));
    records.push_back(ObjectRecord("ObjMain", 300, 300));
    Lay(var::CfgObjArr, records);
    // A unit made as the level's units writer makes it, first in the room's order: its own shadow scale.
    {
        kzl::Scope s(controller, controller, "test");
        kzl::CallScript(s, kzl_Script_UnitCreate, 700, 300, objects::ObjVegi, unit::kAnyLook);
    }
    Call(kzl_Script_RoomChunkWriteObjs);

    const std::vector<CInstance*> units = game_testing::InstancesOf(objects::ObjVegi);
    ASSERT_EQ(units.size(), 4u);
    const double ownShadow = Value(ZARaziduRira_GetSlot(units[0], var::_ShadowScale)).Real();
    const Value blend = Call(kzl_Script_MainGetBlendedColor, 255);
    size_t u = 1;
    for (const auto& c : kCases) {
        if (!c.written) continue;
        kzl::Scope i(units[u], units[u], "test");
        ++u;
        EXPECT_EQ(i.Var(builtin_var::x).Real(), c.x);
        EXPECT_EQ(i.Var(builtin_var::y).Real(), c.y);
        EXPECT_EQ(i.Var(builtin_var::image_xscale).Real(), 1.5);
        EXPECT_EQ(i.Var(builtin_var::image_yscale).Real(), 0.75);
        EXPECT_EQ(Value(i.Self(var::_ImageBlend)), blend);
        EXPECT_EQ(Value(i.Self(var::_ImageAlpha)).Real(), 0.6);
        EXPECT_EQ(Value(i.Self(var::_ShadowScale)).Real(), 2 * ownShadow);
    }
    EXPECT_EQ(LinesWith("DIAGN (normal): Skipping OffScreen Object :ObjVegi").size(), 2u);
    EXPECT_EQ(LinesWith("Diagn: Resourse not found. Needs cleanup. Skipping Obj ...").size(), 1u);
    EXPECT_EQ(LinesWith("@RoomChunkWriteObjs() Room: RoomGame  Skip Writing Invalid Object: ObjMain").size(), 1u);
    EXPECT_EQ(LinesWith("@RoomChunkWriteObjs() Room: RoomGame Writing Obj ObjVegi").size(), 3u);
    EXPECT_EQ(LinesWith("@RoomChunkWriteObjs() Room: RoomGame Static Units: 10").size(), 1u);
    EXPECT_EQ(game_testing::InstancesOf(objects::ObjMain).size(), 1u);
}

TEST_F(ChunkCopyRun, WithoutDiagnAMissingObjectMakesNoLineAndNoUnit) {
    SetGlobal(var::Diagn, 0);
    Lay(var::CfgObjArr, {ObjectRecord("ObjNoSuchUnit", 300, 300), ObjectRecord("ObjVegi", 300, kStageTop - 1)});
    Call(kzl_Script_RoomChunkWriteObjs);
    EXPECT_TRUE(LinesWith("Resourse not found").empty());
    EXPECT_TRUE(LinesWith("Skipping OffScreen Object").empty());
    EXPECT_TRUE(game_testing::InstancesOf(objects::ObjVegi).empty());
    EXPECT_EQ(LinesWith("Static Units: 4").size(), 1u);
}

// The fox's one replacement is the bobcat, which this data file takes out of the board objects: the record is
// judged, and passed over, as the bobcat at the fox's place.
TEST_F(ChunkCopyRun, ARecordOfThePlayersOwnSpeciesIsJudgedAsItsReplacement) {
    {
        kzl::Scope s(controller, controller, "test");
        fn::ds_map_set(s, s.Global(var::SelectObj), s.Global(var::CfgDoruzuIndex), objects::ObjFox);
    }
    Lay(var::CfgObjArr, {ObjectRecord("ObjFox", 320, 288)});
    Call(kzl_Script_RoomChunkWriteObjs);
    EXPECT_TRUE(game_testing::InstancesOf(objects::ObjFox).empty());
    EXPECT_TRUE(game_testing::InstancesOf(objects::ObjBobcat).empty());
    const std::string place = Call(kzl_Script_VectToStr, 320, 288).Text();
    EXPECT_EQ(LinesWith(" Skip Writing Invalid Object: ObjBobcat" + place).size(), 1u);
}

}  // namespace chunk_copy_run_test
