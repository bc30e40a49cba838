// The game's own assets manifest, built by the data-file writer and read back by the runner with the game's link:
// every chunk known, every code record bound, the global scripts run, the start screen entered with its
// controllers; the level chunks' ground tiles as the chunk capture reads them; the buttons' precise faces.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/code_link.h"
#include "core/game_code.h"
#include "core/instance.h"
#include "core/instance_id_map.h"
#include "core/object_base.h"
#include "core/testing/source_path.h"
#include "core/value_array.h"
#include "game/game_variables.h"
#include "game/legacy/legacy_backgrounds.h"
#include "game/legacy/legacy_tiles.h"
#include "game/testing/step_clock.h"
#include "manifest.h"
#include "shell/testing/runner_harness.h"
#include "world/layer.h"
#include "world/object.h"
#include "world/room.h"
#include "world/room_list.h"
#include "world/run_state.h"

namespace game_manifest_test {

using kzl::Value;

const kzl::Builtin room_goto("room_goto");
const kzl::Builtin asset_get_index("asset_get_index");
const kzl::Builtin instance_create_depth("instance_create_depth");
const kzl::Builtin collision_point("collision_point");
const kzl::Builtin array_length_1d("array_length_1d");

// The last level chunk; the screens follow.
constexpr int32_t kLastChunkRoom = 210;
constexpr int32_t kNoOne = -4;
constexpr int32_t kObjMain = 45;

// The assets folder of the source tree: src/shell/../../assets.
const std::filesystem::path kAssets =
    core_testing::SourcePath(__FILE__).parent_path().parent_path().parent_path() / "assets";

// The game's manifest and its data file, built once for every test here.
const datafile::Manifest& Game() {
    static const datafile::Manifest manifest = datafile::Manifest_Load(kAssets.string());
    return manifest;
}
const std::vector<uint8_t>& GameImage() {
    static const std::vector<uint8_t> image = datafile::Manifest_Build(Game());
    return image;
}

// A game script called as the compiled code calls it, with numbers or texts for arguments.
template <typename... Args>
Value CallScript(CompiledScript script, Args... args) {
    Value values[] = {Value(args)..., Value()};
    TaggedValue* pointers[sizeof...(Args) + 1];
    for (size_t i = 0; i <= sizeof...(Args); ++i) pointers[i] = values[i].Raw();
    Value result;
    script(nullptr, nullptr, *result.Raw(), static_cast<int>(sizeof...(Args)), pointers);
    return result;
}

TEST(GameManifest, TheRunnerEntersTheFirstScreenAndRunsFrames) {
    const datafile::Manifest& manifest = Game();
    // The start screen fades for five seconds of the game clock: counted in steps, it is still fading after 30
    // steps however long a loaded machine takes to run them.
    game_testing::StepClock clock;
    RunnerHarness harness(GameImage(), Code_GetCompiledLink);
    ASSERT_TRUE(harness.Started()) << harness.ConsoleLog();
    // The global scripts ran before the first room: the legacy object depth table is filled.
    const TaggedValue* depths = ZARaziduRira_GetSlot(GlobalObject, var::objectDepths);
    ASSERT_EQ(depths->kind & VALUE_KIND_MASK, static_cast<uint32_t>(VALUE_ARRAY));
    EXPECT_EQ(depths->arr->rows[0].length, 168);
    ASSERT_NE(CurrentRoom, nullptr);
    EXPECT_STREQ(Room_Name(run::currentRoomIndex), "RoomStart");
    const datafile::RoomInfo& title = manifest.rooms[static_cast<size_t>(run::currentRoomIndex)];
    EXPECT_EQ(CurrentRoom->width, title.width);
    EXPECT_EQ(CurrentRoom->height, title.height);
    EXPECT_EQ(CurrentRoom->speed, title.speed);
    // The placed instances, and the tooltip the main controller makes at start-up.
    ASSERT_EQ(CurrentRoom->activeInstances.count, static_cast<int32_t>(title.instances.size()) + 1);
    for (const datafile::RoomInstanceInfo& placed : title.instances) {
        const CInstance* instance = Instance_FindById(placed.id);
        ASSERT_NE(instance, nullptr) << placed.id;
        // The main controller's start-up builds the unit catalogue, whose unit creation moves the creator off the
        // board.
        if (placed.object != kObjMain) {
            EXPECT_EQ(instance->x, static_cast<float>(placed.x));
            EXPECT_EQ(instance->y, static_cast<float>(placed.y));
        }
        EXPECT_STREQ(Object_Name(placed.object), manifest.objects[static_cast<size_t>(placed.object)]->name.c_str());
    }
    harness.RunFrames(30);
    EXPECT_EQ(run::stepCounter, 30);
    EXPECT_STREQ(Room_Name(run::currentRoomIndex), "RoomStart");
    const std::string log = harness.ConsoleLog();
    EXPECT_EQ(log.find("unknown Chunk"), std::string::npos) << log;
    EXPECT_EQ(harness.End(), 0);
}

// Every chunk room is loaded with its ground tiles on a layer; in a chunk room the tiles read as the chunk capture
// reads them (every tile id, each tile's background by name), and each name leads back to its biome's sheet.
TEST(GameManifest, ChunkRoomsCarryGroundTilesThatTheCaptureFindsByName) {
    const datafile::Manifest& manifest = Game();
    RunnerHarness harness(GameImage(), Code_GetCompiledLink);
    ASSERT_TRUE(harness.Started()) << harness.ConsoleLog();
    for (int32_t index = 0; index <= kLastChunkRoom; ++index) {
        const datafile::RoomInfo& written = manifest.rooms[static_cast<size_t>(index)];
        ASSERT_EQ(written.layers.size(), 1u) << written.name;
        const int32_t sheet = written.layers[0].tiles.at(0).background;
        size_t tiles = 0;
        for (const CLayer* layer = Room_Get(index)->layers.first; layer != nullptr; layer = layer->next) {
            for (const CLayerElement* e = layer->elements.first; e != nullptr; e = e->next) {
                if (e->kind != eLayerElement_Tile) continue;
                ++tiles;
                EXPECT_EQ(static_cast<const CLayerTileElement*>(e)->index, sheet) << written.name;
            }
        }
        EXPECT_EQ(tiles, written.layers[0].tiles.size()) << written.name;
    }

    const int32_t chunk = 120;  // a farm chunk
    const datafile::RoomInfo& written = manifest.rooms[chunk];
    const int32_t sheet = written.layers[0].tiles[0].background;
    const std::string sheetName = manifest.sprites[static_cast<size_t>(sheet)]->name;
    {
        kzl::Scope s(nullptr, nullptr, "test");
        room_goto(s, chunk);
    }
    harness.RunFrames(1);
    ASSERT_STREQ(Room_Name(run::currentRoomIndex), written.name.c_str());
    kzl::Scope s(nullptr, nullptr, "test");
    const Value ids = CallScript(kzl_Script_tile_get_ids);
    const auto count = static_cast<int32_t>(array_length_1d(s, ids).Real());
    ASSERT_EQ(count, static_cast<int32_t>(written.layers[0].tiles.size()));
    for (int32_t k = 0; k < count; ++k) {
        const Value id = kzl::Element(ids, k);
        const Value name = CallScript(kzl_Script_background_get_name, CallScript(kzl_Script_tile_get_background, id));
        ASSERT_STREQ(name.Text(), sheetName.c_str());
        EXPECT_EQ(asset_get_index(s, name).Real(), sheet);
        EXPECT_EQ(CallScript(kzl_Script_tile_get_depth, id).Real(), written.layers[0].depth);
    }
    // Back to the start screen before the game ends: a chunk room's board objects are only ever read, never run
    // to the game's end.
    room_goto(s, manifest.header.roomOrder.at(0));
    harness.RunFrames(1);
    EXPECT_EQ(harness.End(), 0);
}

// A precise button face answers a precise point test over its painted disc and not over a transparent corner of
// its box, which a test of the box alone still counts.
TEST(GameManifest, PreciseButtonFacesCollideByTheirPaintedPixels) {
    const datafile::Manifest& manifest = Game();
    RunnerHarness harness(GameImage(), Code_GetCompiledLink);
    ASSERT_TRUE(harness.Started()) << harness.ConsoleLog();
    kzl::Scope s(nullptr, nullptr, "test");
    const int32_t button = Object_FindByName("ObjBButton");
    ASSERT_GE(button, 0);
    const datafile::SpriteRecipe& face = *manifest.sprites[static_cast<size_t>(manifest.objects[button]->sprite)];
    ASSERT_TRUE(face.precise);
    const double x = 300, y = 200;
    const double id = instance_create_depth(s, x, y, 0, button).Real();
    const double w = face.width, h = face.height;
    EXPECT_EQ(collision_point(s, x + w / 2, y + h / 2, button, true, false).Real(), id);
    EXPECT_EQ(collision_point(s, x + 1, y + 1, button, true, false).Real(), kNoOne);
    EXPECT_EQ(collision_point(s, x + 1, y + 1, button, false, false).Real(), id) << "the box holds the corner";
    EXPECT_EQ(harness.End(), 0);
}

}  // namespace game_manifest_test
