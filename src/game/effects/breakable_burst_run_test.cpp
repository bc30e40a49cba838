// The burst in a running room: a black 200 x 200 room whose one instance makes a burst of a red 32 x 32 sprite
// standing at (84, 84), as a unit's removal makes it. The pieces run their own events and are drawn by the runner.
#include "game/effects/breakable_burst.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/legacy/object_depths.h"
#include "game/link_rows.h"
#include "game/testing/coloured_sprite_game.h"
#include "game/testing/game_code_fixture.h"
#include "game/testing/room_and_objects.h"
#include "game/testing/room_instances.h"
#include "game/utility/with_each.h"
#include "game_asset_indices.h"
#include "core/memory_manager.h"
#include "graphics/device.h"
#include "graphics/readback.h"
#include "shell/testing/runner_harness.h"
#include "world/object.h"

namespace breakable_burst_run_test {

using kzl::Value;

// Opaque black, with alpha in the top byte and red in the lowest; Lit compares whole pixels with
// it.
constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kRed = 0xFF0000FFu;
constexpr int32_t kRoomSize = 200;
constexpr int32_t kSpriteSize = 32;
constexpr int32_t kBurstAt = 84;  // the sprite's centre at (100, 100)

void StarterCreate(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjStarter_Create_0");
    // The pieces' Draw compares y with StageBottom, so it has to be set before the first of them
    // is drawn; at 200 the whole room counts as stage.
    s.Global(var::StageBottom) = kRoomSize;
    const Value burst = kzl::CallScript(s, kzl_Script_instance_create, kBurstAt, kBurstAt, objects::ObjBreakableParent);
    WithEach(s, burst, "kzl_Object_ObjStarter_Create_0", [](kzl::Scope& b) {
        // Set after Create has put in the defaults and before the burst's Begin Step reads them;
        // 255 is red.
        b.SetVar(builtin_var::sprite_index, 0);
        b.Self(var::_BreakBlend) = 255;
    });
}

// The events in BurstGame name these rows by their index, so a row moved or inserted here needs
// the numbers there changed.
constexpr CompiledFunction kFunctions[] = {
    {"kzl_Object_ObjStarter_Create_0", StarterCreate, nullptr},
    CODE_ROW(kzl_Object_ObjBreakableParent_Create_0),
    CODE_ROW(kzl_Object_ObjBreakableParent_Step_1),
    CODE_ROW(kzl_Object_ObjBreakableParent_Draw_0),
    CODE_ROW(kzl_Object_ObjBreakableChunk_Create_0),
    CODE_ROW(kzl_Object_ObjBreakableChunk_Step_0),
    CODE_ROW(kzl_Object_ObjBreakableChunk_Draw_0),
};

std::vector<uint8_t> BurstGame() {
    // Indexed by object number and just long enough for the parent; the numbers not filled in
    // below have no definition.
    std::vector<std::optional<datafile::ObjectDefinition>> objects(objects::ObjBreakableParent + 1);
    objects[0] = game_testing::TestObject("ObjStarter", -1, -1, {datafile::ObjectEvent{EVENT_CREATE, 0, 0}});
    // The middle number is the event's subtype, where step 1 is Begin Step, and the last is the
    // row in kFunctions: 2 is ObjBreakableParent_Step_1.
    objects[objects::ObjBreakableParent] = game_testing::TestObject(
        "ObjBreakableParent", -1, -1,
        {datafile::ObjectEvent{EVENT_CREATE, 0, 1}, datafile::ObjectEvent{EVENT_STEP, 1, 2},
         datafile::ObjectEvent{EVENT_DRAW, 0, 3}});
    objects[objects::ObjBreakableChunk] = game_testing::TestObject(
        "ObjBreakableChunk", -1, -1,
        {datafile::ObjectEvent{EVENT_CREATE, 0, 4}, datafile::ObjectEvent{EVENT_STEP, 0, 5},
         datafile::ObjectEvent{EVENT_DRAW, 0, 6}});
    game_testing::ColouredGameSpace space;
    space.width = space.height = kRoomSize;
    const game_testing::PaintedFrame red{
        kSpriteSize, kSpriteSize, std::vector<uint32_t>(static_cast<size_t>(kSpriteSize * kSpriteSize), kRed)};
    return game_testing::PaintedSpriteGame({{red}}, objects, 0, 0, space);
}

// Pixels of the frame shown, in a square of side 2 r around (100, 100), that are not the room's black.
int Lit(int32_t r) {
    // A side of 2 r makes 4 * r * r pixels: r = 100 reads the whole room, r = 40 the part from 60
    // to 140. A result of -1 means that nothing could be read.
    uint8_t* block = GR_ReadBackBuffer(100 - r, 100 - r, 2 * r, 2 * r);
    if (block == nullptr) return -1;
    const auto* pixels = reinterpret_cast<const uint32_t*>(block);
    int lit = 0;
    for (int32_t i = 0; i < 4 * r * r; ++i) lit += pixels[i] != kBlack ? 1 : 0;
    // The block read back is the caller's to free.
    MemoryManager::Free(block);
    return lit;
}

TEST(BreakableBurstRun, PiecesFlyFromTheSpriteAndAreAllGoneAfterSixtySteps) {
    game_testing::RunFunctions = kFunctions;
    RunnerHarness harness(BurstGame(), game_testing::RunLink);
    ASSERT_TRUE(harness.Started()) << harness.ConsoleLog();
    harness.RunFrames(5);
    EXPECT_TRUE(game_testing::InstancesOf(objects::ObjBreakableParent).empty());
    const size_t pieces = game_testing::InstancesOf(objects::ObjBreakableChunk).size();
    // 11 to 16 pieces are due for a 32 x 32 sprite; the lower bound leaves one to spare.
    EXPECT_GE(pieces, 10u);
    EXPECT_LE(pieces, 16u);
    if (GR_DeviceExists()) {
        EXPECT_GT(Lit(40), 0) << "pieces around the start";
        // In five steps a piece rises at most 16.9, and its rectangle is at most 16 x 16 with a
        // diagonal of 22.6, so it stays within 40 of the centre.
        EXPECT_EQ(Lit(100) - Lit(40), 0) << "no piece far from it yet";
    }
    // 60 frames in all, a few more than the 57 steps a piece takes to fade below 0.2.
    harness.RunFrames(55);
    EXPECT_TRUE(game_testing::InstancesOf(objects::ObjBreakableChunk).empty());
    if (GR_DeviceExists()) {
        EXPECT_EQ(Lit(100), 0);
    }
    EXPECT_EQ(harness.ConsoleLog().find("ERROR"), std::string::npos) << harness.ConsoleLog();
    EXPECT_EQ(harness.End(), 0);
}

}  // namespace breakable_burst_run_test
