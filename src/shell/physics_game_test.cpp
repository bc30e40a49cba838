// A room with a physics world, run headless: a dynamic box placed 100 pixels above a static floor falls under the
// room's gravity, lands, and comes to rest on the floor; its collision event runs from the frame it lands.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "physics/physics_object.h"
#include "physics/physics_world.h"
#include "shell/testing/runner_harness.h"
#include "shell/testing/test_game.h"
#include "world/object.h"
#include "world/room.h"

namespace physics_game_test {

// The handlers report through these globals. The frame number is counted by the box's own Step
// event, and -1 in g_firstHit means that no hit has happened yet.
int32_t g_frame = 0;
int32_t g_firstHit = -1;
int32_t g_hits = 0;
float g_yAtFirstHit = 0.0f;

void BoxStep(CInstance*, CInstance*) { ++g_frame; }
void BoxHitsFloor(CInstance* self, CInstance* other) {
    // Object 0 is the floor, by its place in the object list of FallingBoxGame.
    if (other->objectIndex != 0) return;
    // Only the first contact stores its frame and height; later ones just raise the count.
    if (g_firstHit < 0) {
        g_firstHit = g_frame;
        g_yAtFirstHit = self->y;
    }
    ++g_hits;
}

constexpr CompiledFunction kFunctions[] = {
    {"kzl_Object_ObjBox_Step_0", BoxStep, nullptr},
    {"kzl_Object_ObjBox_Collision_ObjFloor", BoxHitsFloor, nullptr},
};

// The density decides the kind of body: the floor's 0 gives a static one and the box's 0.5 a
// dynamic one, as the test checks.
datafile::ObjectDefinition PhysicsBlock(const char* name, float density) {
    datafile::ObjectDefinition object;
    object.name = name;
    object.sprite = 0;
    object.usesPhysics = true;
    object.collisionShape = 1;  // a box of the sprite's 16 x 16 pixels
    object.shapePoints = {{0.0f, 0.0f}, {16.0f, 0.0f}, {16.0f, 16.0f}, {0.0f, 16.0f}};
    object.density = density;
    // No bounce, so the height at the first hit and the height at rest are both near 184.
    object.restitution = 0.0f;
    object.friction = 0.5f;
    return object;
}

std::vector<uint8_t> FallingBoxGame() {
    TestGame game;
    game.header.roomOrder = {0};
    datafile::ObjectDefinition box = PhysicsBlock("ObjBox", 0.5f);
    // The collision event's middle number is the floor's object index. The last number of each
    // event is the place of its handler in kFunctions, so the two lists must keep the same order.
    box.events = {{EVENT_STEP, 0, 0}, {EVENT_COLLISION, 0, 1}};
    game.objects = {PhysicsBlock("ObjFloor", 0.0f), box};
    datafile::RoomInfo room = TestRoom("room0", {0, 1}, 100001);
    room.physics = true;
    room.gravityX = 0.0f;
    room.gravityY = 10.0f;
    // At this scale the drop of 100 pixels is 10 metres in the physics world.
    room.pixelsToMetres = 0.1f;
    room.instances[0].x = 0;
    room.instances[0].y = 200;
    room.instances[0].xscale = 8.0f;  // a floor 128 pixels wide
    room.instances[1].x = 40;
    // The box spans y 84 to 100 and the floor's top is at 200. At rest the box therefore stands at
    // 200 - 16 = 184, the value the test expects.
    room.instances[1].y = 84;  // its bottom 100 pixels above the floor's top

    datafile::DataFileWriter writer;
    datafile::WriteHeader(writer, game.header);
    TestGame_WriteBlockSprite(writer);
    datafile::WriteObjectChunk(writer, game.header.formatVersion, game.objects);
    datafile::WriteRooms(writer, {room});
    return writer.Build();
}

// Gives the first active instance of the object, or null when there is none; one match is enough
// because the room holds a single instance of each object.
const CInstance* FindInstance(int32_t objectIndex) {
    for (const CInstance* i = CurrentRoom->activeInstances.first; i != nullptr; i = i->next) {
        if (i->objectIndex == objectIndex) return i;
    }
    return nullptr;
}

TEST(PhysicsGame, TheBoxFallsLandsOnTheFloorAndRestsThere) {
    TestGameFunctions = kFunctions;
    // Globals outlive a test, so they are reset before the harness starts the game. The height
    // needs no reset, as it is written together with g_firstHit.
    g_frame = 0;
    g_firstHit = -1;
    g_hits = 0;
    RunnerHarness harness(FallingBoxGame(), TestGame_Link, {"-headless"});
    ASSERT_TRUE(harness.Started());
    ASSERT_NE(CurrentRoom, nullptr);
    ASSERT_NE(CurrentRoom->physicsWorld, nullptr);
    const CInstance* box = FindInstance(1);
    const CInstance* floor = FindInstance(0);
    ASSERT_NE(box, nullptr);
    ASSERT_NE(floor, nullptr);
    ASSERT_NE(box->physicsBody, nullptr);
    ASSERT_NE(floor->physicsBody, nullptr);
    EXPECT_EQ(floor->physicsBody->body->GetType(), b2_staticBody);
    EXPECT_EQ(box->physicsBody->body->GetType(), b2_dynamicBody);

    // Thirty frames are too few to finish the fall, while the 120 in all leave time to land and
    // settle.
    harness.RunFrames(30);
    EXPECT_GT(box->y, 84.0f) << "falling";
    EXPECT_EQ(g_firstHit, -1) << "still in the air";
    harness.RunFrames(90);

    ASSERT_GE(g_firstHit, 0) << "the collision event ran";
    // The tolerance is wider than for the resting height because the box is still moving when the
    // event runs.
    EXPECT_NEAR(g_yAtFirstHit, 184.0f, 2.0f) << "it ran when the box reached the floor";
    EXPECT_NEAR(box->y, 184.0f, 1.0f) << "resting on the floor's top at 200";
    EXPECT_NEAR(box->x, 40.0f, 0.5f);
    EXPECT_NEAR(box->physicsBody->body->GetLinearVelocity().y, 0.0f, 0.05f);
    EXPECT_EQ(floor->y, 200.0f) << "the static floor does not move";
    EXPECT_GT(g_hits, 1) << "a resting contact raises its events every step";
    EXPECT_EQ(harness.End(), 0);
}

}  // namespace physics_game_test
