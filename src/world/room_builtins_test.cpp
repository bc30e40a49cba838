/*
 * Checks the room built-ins by calling them by their script names and then reading the room
 * resource they should have changed. The table test reads RoomBuiltins() directly. The other tests
 * share a fixture that gives each of them a single room, whose fields they compare through
 * Resource(). Refused calls matter as much as accepted ones: a missing room, view or background
 * must leave the resource as it was. Tests that need backgrounds, scripts, sprites or shaders load
 * these themselves, because the fixture clears rooms only.
 */
#include "world/room_builtins.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/code_constants.h"
#include "core/testing/builtin_calls.h"
#include "core/testing/raised_errors.h"
#include "datafile/game_data_image.h"
#include "graphics/shader_resource.h"
#include "shader_writer.h"
#include "sprites/testing/written_sprites.h"
#include "world/background.h"
#include "world/room.h"
#include "world/room_list.h"
#include "world/testing/event_world.h"

namespace room_builtins_test {

using core_testing::Arg;
using core_testing::Call;
using core_testing::Cell;
using core_testing::Real;

// A script body that leaves its result untouched. The asset test only looks the script up by name
// and never runs it.
TaggedValue& Nothing(CInstance*, CInstance*, TaggedValue& result, int, TaggedValue**) { return result; }
const CompiledFunction kFunctions[] = {{"kzl_Script_scr_jump", nullptr, Nothing}};

// The room group registered once, a fresh room table with one room, and a clean one afterwards.
class RoomBuiltinsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SetUp runs before every test of the fixture, so the group goes through RegisterOnce
        // rather than being added again each time.
        core_testing::RegisterOnce("room_get_viewport", [] { Function_AddGroup(RoomBuiltins()); });
        Room_Init();
        room = Room_Add();
    }
    void TearDown() override { Room_FreeAll(); }

    // Looks the room up afresh on each call and dereferences it unchecked, so it may be used only
    // while the room made in SetUp exists.
    CRoom& Resource() { return *Room_Get(room); }

    // The id of the only room in the table, which is why the tests can use room + 1 as an id that
    // does not exist.
    int32_t room = -1;
};

// Rows are compared position by position, so a built-in added to the table needs its row at the
// same place here. The counts include the room: room_set_viewport takes 7, being room, view,
// visible and the four port numbers.
TEST(RoomBuiltinsTable, NamesAndArgumentCountsInOrder) {
    const struct {
        const char* name;
        int32_t count;
    } expected[] = {
        {"asset_get_index", 1},
        {"asset_get_type", 1},
        {"room_add", 0},
        {"room_assign", 2},
        {"room_duplicate", 1},
        {"room_exists", 1},
        {"room_get_name", 1},
        {"room_name", 1},
        {"room_get_camera", 2},
        {"room_get_viewport", 2},
        {"room_set_camera", 3},
        {"room_set_viewport", 7},
        {"room_set_view", 16},
        {"room_set_view_enabled", 2},
        {"room_set_background", 12},
        {"room_set_background_color", 3},
        {"room_set_background_colour", 3},
        {"room_set_caption", 2},
        {"room_set_code", 2},
        {"room_set_width", 2},
        {"room_set_height", 2},
        {"room_set_persistent", 2},
        {"room_instance_add", 4},
        {"room_instance_clear", 1},
        {"room_tile_add", 9},
        {"room_tile_add_ext", 12},
        {"room_tile_clear", 1},
    };
    const auto table = RoomBuiltins();
    // A size mismatch has to stop the test here, as the loop would otherwise index past the end of
    // the expected rows.
    ASSERT_EQ(table.size(), std::size(expected));
    for (size_t i = 0; i < table.size(); ++i) {
        EXPECT_STREQ(table[i].name, expected[i].name) << i;
        EXPECT_EQ(table[i].argumentCount, expected[i].count) << expected[i].name;
        EXPECT_NE(table[i].routine, nullptr) << expected[i].name;
    }
}

// Two kinds of refusal are covered: a room id that does not exist, and an existing room with a
// slot out of range, 8 or -1.
TEST_F(RoomBuiltinsTest, SettersOnAMissingRoomOrViewChangeNothing) {
    const int32_t missing = room + 1;
    const std::vector<std::vector<Arg>> calls = {
        {"room_set_width", missing, 100},
        {"room_set_height", missing, 100},
        {"room_set_persistent", missing, 1},
        {"room_set_caption", missing, "x"},
        {"room_set_view_enabled", missing, 1},
        {"room_set_background_colour", missing, 0x123456, 0},
        {"room_set_camera", room, 8, 5},
        {"room_set_camera", room, -1, 5},
        {"room_set_viewport", room, 8, 1, 1, 2, 3, 4},
        {"room_set_view", room, 8, 1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13},
        {"room_set_background", room, 8, 1, 1, 3, 1, 2, 0, 0, 1, 1, 0.5},
    };
    // The first cell of each row is the built-in's name and the rest are its arguments. The
    // pointers refer into the rows themselves, so the list must outlive the call.
    for (const std::vector<Arg>& c : calls) {
        const char* name = Value_GetStringText(&c[0].v);
        std::vector<TaggedValue*> args;
        for (size_t i = 1; i < c.size(); ++i) args.push_back(const_cast<TaggedValue*>(&c[i].v));
        core_testing::CallValues(name, args);
    }
    // A default-constructed room supplies the expected values, so this test need not repeat the
    // default sizes and colour.
    const CRoom fresh;
    EXPECT_EQ(Resource().width, fresh.width);
    EXPECT_EQ(Resource().height, fresh.height);
    EXPECT_FALSE(Resource().persistent);
    EXPECT_FALSE(Resource().viewsEnabled);
    EXPECT_EQ(Resource().backgroundColour, fresh.backgroundColour);
    // A refused call that landed on some view after all would show here as visible, as camera 5,
    // or as an xport of 1 or 5.
    for (const RoomView& v : Resource().views) {
        EXPECT_FALSE(v.visible);
        EXPECT_EQ(v.camera, -1);
        EXPECT_EQ(v.xport, 0);
    }
    EXPECT_FALSE(Room_Exists(missing));
}

TEST_F(RoomBuiltinsTest, ViewSettersStoreTheResourcesFields) {
    // After room and view come visible, the view rectangle, the port rectangle, the two borders,
    // the two speeds and the followed object. The 10.5 shows that view positions keep their
    // fraction.
    Call("room_set_view", {room, 2, 1, 10.5, 20, 300, 200, 5, 6, 640, 480, 16, 24, 3, 4, 7});
    const RoomView& v = Resource().views[2];
    EXPECT_TRUE(v.visible);
    EXPECT_EQ(v.xview, 10.5f);
    EXPECT_EQ(v.yview, 20.0f);
    EXPECT_EQ(v.wview, 300.0f);
    EXPECT_EQ(v.hview, 200.0f);
    const int32_t ints[] = {v.xport, v.yport, v.wport, v.hport, v.hborder, v.vborder, v.hspeed, v.vspeed, v.object};
    const int32_t want[] = {5, 6, 640, 480, 16, 24, 3, 4, 7};
    for (size_t i = 0; i < std::size(want); ++i) EXPECT_EQ(ints[i], want[i]) << i;

    Call("room_set_viewport", {room, 2, 0, 1, 2, 3, 4});
    // The cells are visible, x, y, width and height. View 2 returns what was just set and
    // untouched view 0 its default 640 by 480 port, while views 8 and -1 still give an array,
    // filled with zeros.
    const struct {
        int32_t view;
        double cells[5];
    } viewports[] = {{2, {0, 1, 2, 3, 4}}, {0, {0, 0, 0, 640, 480}}, {8, {0, 0, 0, 0, 0}}, {-1, {0, 0, 0, 0, 0}}};
    for (const auto& c : viewports) {
        core_testing::Result r = Call("room_get_viewport", {room, c.view});
        ASSERT_EQ(r.v.kind, VALUE_ARRAY) << c.view;
        for (int32_t k = 0; k < 5; ++k) {
            const TaggedValue* cell = Cell(r.v, 0, k);
            ASSERT_NE(cell, nullptr) << c.view << " " << k;
            EXPECT_EQ(cell->real, c.cells[k]) << c.view << " " << k;
        }
        EXPECT_EQ(Cell(r.v, 0, 5), nullptr);
    }
}

TEST_F(RoomBuiltinsTest, RoomSettersStoreTheirFields) {
    Call("room_set_width", {room, 1024});
    Call("room_set_height", {room, 768});
    Call("room_set_persistent", {room, 1});
    Call("room_set_view_enabled", {room, 1});
    Call("room_set_background_color", {room, 0x112233, 0});
    // The arguments after the slot are visible, foreground, background index, x, y, the two tiling
    // flags, the two speeds and alpha. No scale is passed, so both scales are expected to stay 1.
    Call("room_set_background", {room, 3, 1, 1, 9, 4.5, 5, 0, 1, 2, -3, 0.25});
    EXPECT_EQ(Resource().width, 1024);
    EXPECT_EQ(Resource().height, 768);
    EXPECT_TRUE(Resource().persistent);
    EXPECT_TRUE(Resource().viewsEnabled);
    EXPECT_EQ(Resource().backgroundColour, 0x112233);
    EXPECT_FALSE(Resource().showBackgroundColour);
    const RoomBackground& b = Resource().backgrounds[3];
    EXPECT_TRUE(b.visible && b.foreground);
    EXPECT_EQ(b.index, 9);
    EXPECT_EQ(b.x, 4.5f);
    EXPECT_EQ(b.y, 5.0f);
    EXPECT_FALSE(b.htiled);
    EXPECT_TRUE(b.vtiled);
    EXPECT_EQ(b.hspeed, 2.0f);
    EXPECT_EQ(b.vspeed, -3.0f);
    EXPECT_EQ(b.alpha, 0.25f);
    EXPECT_EQ(b.xscale, 1.0f);
    EXPECT_EQ(b.yscale, 1.0f);
}

TEST_F(RoomBuiltinsTest, AssigningAMissingRoomReportsAndChangesNothing) {
    RaisedErrors errors;
    // Set to a known width first, so that an assignment that went ahead or reset the room would be
    // noticed.
    Call("room_set_width", {room, 320});
    Call("room_assign", {room, room + 1});
    EXPECT_NE(errors.LastReport().find("Error assigning a room."), std::string::npos) << errors.LastReport();
    EXPECT_EQ(Resource().width, 320);
}

TEST_F(RoomBuiltinsTest, RoomSetCodeStoresTheTextAndKeepsTheCompiledCode) {
    // Only the pointer is compared: setting the text must neither replace nor drop the compiled
    // code.
    CCode* compiled = Resource().creationCode;
    Call("room_set_code", {room, "x = 1"});
    EXPECT_EQ(Resource().creationCodeName, "x = 1");
    EXPECT_EQ(Resource().creationCode, compiled);
    Call("room_set_code", {room + 1000, "y = 2"});
    EXPECT_EQ(Resource().creationCodeName, "x = 1") << "a missing room changes nothing";
}

TEST_F(RoomBuiltinsTest, TileRecordsNeedABackgroundAndTakeTheirAlphaClamped) {
    RaisedErrors errors;
    // With the backgrounds freed, index 0 names nothing, so the add must fail with -1 and a
    // report.
    Background_Free();
    EXPECT_EQ(Real("room_tile_add", {room, 0, 0, 0, 16, 16, 0, 0, 0}), -1.0);
    EXPECT_NE(errors.LastReport().find("Background does not exist."), std::string::npos) << errors.LastReport();
    Background_Create();
    // Read after the failed add; the successful ones must then return the next ids in turn.
    const int32_t before = Room_LastTileId;
    EXPECT_EQ(Real("room_tile_add", {room, 0, 1, 2, 16, 8, 5, 6, 7}), before + 1);
    // The last argument is alpha, kept in the top byte of the colour: 2 is clamped to 1 and gives
    // 0xFFFFFFFF, while -1 in the next call is clamped to 0 and gives 0x00FFFFFF.
    EXPECT_EQ(Real("room_tile_add_ext", {room, 0, 0, 0, 16, 16, 0, 0, 0, 2, 3, 2}), before + 2);
    EXPECT_EQ(Real("room_tile_add_ext", {room, 0, 0, 0, 16, 16, 0, 0, 0, 1, 1, -1}), before + 3);
    EXPECT_EQ(Real("room_tile_add", {room + 1, 0, 0, 0, 16, 16, 0, 0, 0}), -1.0);
    const RoomTileRecords& records = *Resource().tileRecords;
    // Three records also prove that neither refused add left one behind. The test stops here on a
    // mismatch, since the lines below index the records.
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].colour, 0xFFFFFFFFu);
    EXPECT_EQ(records[0].sourceLeft, 1);
    EXPECT_EQ(records[0].depth, 7);
    EXPECT_EQ(records[1].colour, 0xFFFFFFFFu);
    EXPECT_EQ(records[1].xscale, 2.0f);
    EXPECT_EQ(records[2].colour, 0x00FFFFFFu);
    Background_Free();
}

TEST_F(RoomBuiltinsTest, AssetsAreFoundByExactNameWithTheirTypes) {
    EventWorld world{kFunctions};
    GameDataImage image;
    LoadScripts(image, {{"scr_jump", 0}});
    const int32_t object = world.AddObject();
    const std::string objectName = Object_Name(object);
    // Sprite 1 shares the object's name: the index lookup finds the sprite, the type lookup the object.
    datafile::SpriteInfo sprite, twin;
    sprite.name = "spr_fox";
    twin.name = objectName;
    WrittenSprites sprites({1, 1, {0xFFFFFFFFu}}, {sprite, twin});
    const std::string roomName = Room_Name(room);
    Code_Constant_AddReal("ROOM_TEST_CONSTANT", 42);
    datafile::DataFileWriter shaderWriter;
    datafile::ShaderInfo water;
    water.name = "shd_water";
    // The shader carries an error text, yet it must still be found by name and type.
    water.vertexError = "not for this device";
    datafile::WriteShaders(shaderWriter, {water});
    GameDataImage shaderImage(shaderWriter.Build());
    // Only the shader chunk of this second image is loaded.
    GameData_WalkChunks(shaderImage, [](ChunkReader& chunk) {
        if (chunk.TagWord() == ChunkTag_Word("SHDR")) SHDR_Load(chunk);
    });
    const struct {
        const char* name;
        int32_t index;
        int32_t type;
    } cases[] = {
        {roomName.c_str(), room, 3},
        {"scr_jump", 0, 6},
        {"spr_fox", 0, 1},
        {"shd_water", 0, 10},
        {"SCR_JUMP", -1, -1},                // names match exactly
        {"ROOM_TEST_CONSTANT", 42, -1},       // constants answer the index lookup only
        {"no_such_asset", -1, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Real("asset_get_index", {c.name}), c.index) << c.name;
        EXPECT_EQ(Real("asset_get_type", {c.name}), c.type) << c.name;
    }
    EXPECT_EQ(Real("asset_get_index", {objectName.c_str()}), 1);
    EXPECT_EQ(Real("asset_get_type", {objectName.c_str()}), 0);
    // TearDown frees only the rooms, so the shaders and scripts loaded here are released by the
    // test itself.
    Shader_FreeAll();
    Script_Free();
}

}  // namespace room_builtins_test
