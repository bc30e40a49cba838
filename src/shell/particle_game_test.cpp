// A game with a backdrop and a burst of particles, run headless: the room's background layer tiles its sprite over
// the view, an object's Create event bursts particles that draw over it, and the particles are gone once their
// lives end. The data file carries a background resource too, read back from its BGND chunk.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "background_writer.h"
#include "core/memory_manager.h"
#include "graphics/device.h"
#include "graphics/image_decode.h"
#include "graphics/readback.h"
#include "particles/particle_system.h"
#include "particles/particle_type.h"
#include "shell/testing/runner_harness.h"
#include "shell/testing/test_game.h"
#include "sprite_writer.h"
#include "texture_writer.h"
#include "world/background.h"
#include "world/object.h"
#include "world/room.h"

namespace particle_game_test {

constexpr uint32_t kGreen = 0xFF00FF00u;  // RGBA bytes in memory
constexpr uint32_t kRed = 0xFF0000FFu;
// Serves as both the shortest and the longest life, so the whole burst ends together, well within
// the ten frames the test runs.
constexpr int32_t kLife = 5;

// Set by the Create handler and read by the test, since a handler cannot return the system it
// made.
int32_t g_system = -1;

// A 4 by 4 picture, hence 16 pixels. The encoder's block belongs to the caller and is copied into
// the vector before it is freed.
std::vector<uint8_t> GreenSquarePng() {
    const std::vector<uint32_t> pixels(16, kGreen);
    uint32_t size = 0;
    uint8_t* block = PNG_EncodeToMemory(reinterpret_cast<const uint8_t*>(pixels.data()), 4, 4, size);
    std::vector<uint8_t> png(block, block + size);
    MemoryManager::Free(block);
    return png;
}

// Fifty red squares of about 6 pixels at the middle of the room, living kLife steps.
void CreateBursts(CInstance*, CInstance*) {
    g_system = ParticleSystem_Create(-1, true);
    const int32_t type = ParticleType_Create();
    ParticleType_SetShape(type, 2);
    ParticleType_SetSize(type, 0.1f, 0.1f, 0.0f, 0.0f);
    ParticleType* t = ParticleType_Get(type);
    // Draw colours hold red in the low byte, so this value comes out on screen as kRed.
    t->colours[0] = 0x0000FF;
    t->lifeMin = t->lifeMax = kLife;
    Particles_Create(g_system, 32, 24, type, 50);
}

constexpr CompiledFunction kFunctions[] = {{"kzl_Object_ObjBurst_Create_0", CreateBursts, nullptr}};

// Writes the chunks one by one instead of using the test game's own Build, because the game needs
// layers and a background resource.
std::vector<uint8_t> ParticleGame() {
    TestGame game;
    datafile::ObjectDefinition object;
    object.name = "ObjBurst";
    object.events = {datafile::ObjectEvent{EVENT_CREATE, 0, 0}};
    datafile::RoomInfo room = TestRoom("room0", {0}, 100001);
    room.width = 64;
    room.height = 48;
    room.colour = 0x000000;
    datafile::RoomLayerInfo backdrop;
    backdrop.name = "Backdrop";
    backdrop.id = 1;
    backdrop.type = 1;
    backdrop.depth = 100;
    backdrop.sprite = 0;
    backdrop.htiled = backdrop.vtiled = true;
    datafile::RoomLayerInfo instances;
    instances.name = "Instances";
    instances.id = 2;
    // The id must be the one given to TestRoom above, as it ties the room's single instance to
    // this layer.
    instances.instanceIds = {100001};
    room.layers = {backdrop, instances};
    game.header.roomOrder = {0};

    datafile::DataFileWriter writer;
    datafile::WriteHeader(writer, game.header);
    // The texture entries are written first because the marks returned here are what the sprite
    // and the background refer to; both share the same 4 by 4 area.
    const std::vector<datafile::Mark> entries =
        datafile::WriteTexturePageEntries(writer, {{0, 0, 4, 4, 0, 0, 4, 4, 4, 4, 0}});
    datafile::WriteTexturePages(writer, true, {{true, 0, GreenSquarePng()}});
    datafile::SpriteInfo sprite;
    sprite.name = "spr_grass";
    sprite.width = sprite.height = 4;
    sprite.frames = entries;
    datafile::WriteSprites(writer, true, {sprite});
    datafile::BackgroundInfo background;
    background.name = "bg_grass";
    background.entry = entries[0];
    // The empty first slot pushes bg_grass to index 1, which is the index the test looks up.
    datafile::WriteBackgrounds(writer, {std::nullopt, background});
    datafile::WriteObjectChunk(writer, game.header.formatVersion, {object});
    datafile::WriteRooms(writer, {room});
    return writer.Build();
}

TEST(ParticleGame, ABurstShowsOverTheBackdropUntilItsParticlesDie) {
    TestGameFunctions = kFunctions;
    g_system = -1;
    RunnerHarness harness(ParticleGame(), TestGame_Link);
    ASSERT_TRUE(harness.Started());
    EXPECT_EQ(Background_FindByName("bg_grass"), 1);
    EXPECT_EQ(Background_Get(1)->width, 4);
    // The Create event has already run while the harness started, so the system and its fifty
    // particles exist before the first frame.
    ASSERT_TRUE(ParticleSystem_Exists(g_system));
    EXPECT_EQ(Particles_Count(g_system), 50);
    // The checks above need no drawing and run even without a device; only the pixel checks below
    // are skipped.
    if (!GR_DeviceExists()) GTEST_SKIP() << "no OpenGL device";
    harness.RunFrames(1);
    EXPECT_EQ(Particles_Count(g_system), 50);
    uint8_t* block = GR_ReadBackBuffer(0, 0, 64, 48);
    ASSERT_NE(block, nullptr);
    const auto* frame = reinterpret_cast<const uint32_t*>(block);
    // Pixels are indexed as row * 64 + column: this one is column 32, row 24, the spot where the
    // burst was created. The next two lie far enough away to show the backdrop alone.
    EXPECT_EQ(frame[24 * 64 + 32], kRed);
    EXPECT_EQ(frame[5 * 64 + 5], kGreen);
    EXPECT_EQ(frame[40 * 64 + 60], kGreen);
    // The read-back block is the caller's to free, once per read.
    MemoryManager::Free(block);

    // With the frame before, this makes ten frames against a life of five steps. The centre pixel
    // must then show the backdrop again.
    harness.RunFrames(9);
    EXPECT_EQ(Particles_Count(g_system), 0);
    block = GR_ReadBackBuffer(0, 0, 64, 48);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<const uint32_t*>(block)[24 * 64 + 32], kGreen);
    MemoryManager::Free(block);
    EXPECT_EQ(harness.End(), 0);
}

}  // namespace particle_game_test
