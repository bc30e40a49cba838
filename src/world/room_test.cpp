/*
 * Tests room records, running rooms, room order, layers, cameras, saved rooms and legacy tiles.
 * Many tests build a data file in memory, load it into the global room table with LoadRooms, and
 * compare what the table or a running copy made by CopyFrom then holds. Damaged files and saves go
 * through the same path and must be refused. The room table, camera table, layer mode flag and id
 * counters are globals shared between tests, so tests set the ones they rely on first and clean up
 * at the end.
 */
#include "world/room.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "collision/instance_queries.h"
#include "core/game_data_flags.h"
#include "core/instance.h"
#include "core/instance_id_map.h"
#include "core/testing/instance_world.h"
#include "core/testing/memory_ibuffer.h"
#include "datafile/game_data.h"
#include "datafile/testing/game_data_fixture.h"
#include "room_writer.h"
#include "world/camera.h"
#include "world/instance_lifecycle.h"
#include "world/room_draw.h"
#include "world/room_list.h"
#include "world/saved_values.h"
#include "world/testing/event_world.h"

namespace room_test {

// Layer mode on for the test, and a clean camera table.
class LayerMode {
public:
    LayerMode() {
        LayerModeEnabled = true;
        CameraManager().Reset();
        // Camera ids are handed out from here, so a test can expect its first camera to get id 0
        // and its second id 1.
        CameraManager().SetFirstFree(0);
    }
    // Both the table and the flag outlive the test, so they are put back here. Where a LayerMode
    // is declared after an InstanceWorld it is destroyed first, while that world still exists.
    ~LayerMode() {
        CameraManager().Reset();
        LayerModeEnabled = false;
    }
};

// Loads the ROOM chunk of a file built by the writer into the room table.
bool LoadRooms(const std::vector<datafile::RoomInfo>& rooms) {
    // The rooms are written to a file image, the image becomes the global gameData, and a walk
    // over its chunks hands the one tagged ROOM to Room_LoadChunk, whose result is returned.
    datafile::DataFileWriter writer;
    datafile::WriteRooms(writer, rooms);
    UseFile(gameData, writer);
    gameData.header.formatVersion = 17;
    // Starts as false, so that a walk which meets no ROOM chunk counts as a failed load.
    bool loaded = false;
    GameData_WalkChunks(gameData.image, [&](ChunkReader& chunk) {
        if (std::string(chunk.Tag()) == "ROOM") loaded = Room_LoadChunk(chunk);
    });
    return loaded;
}

// The room most tests load: three instance records, of which two make instances, and one layer at
// depth 100 that lists just those two ids. The records name object 0, so a test that creates the
// instances first adds an object to its world.
datafile::RoomInfo PlacedRoom() {
    datafile::RoomInfo room;
    room.name = "rm_field";
    room.caption = "Field";
    // The width of 320 and border of 200 differ from the record's defaults of 640 and 32, so a
    // view left unread would show up in the round trip test.
    room.views.push_back({true, 10, 20, 320, 240, 0, 0, 640, 480, 200, 32, -1, -1, -1});
    room.instances.push_back({16, 32, 0, 100010});
    room.instances.push_back({48, 64, -1, 100011});  // a negative object makes no instance
    room.instances.push_back({80, 96, 0, 100012});
    datafile::RoomLayerInfo layer;
    layer.name = "Instances";
    layer.id = 10;
    layer.depth = 100;
    layer.instanceIds = {100010, 100012};
    room.layers.push_back(layer);
    return room;
}

TEST(Room, NewRecordHoldsTheDefaults) {
    CRoom room;
    EXPECT_EQ(room.width, 640);
    EXPECT_EQ(room.height, 480);
    EXPECT_EQ(room.speed, 30);
    EXPECT_EQ(room.backgroundColour, 0xC0C0C0);
    EXPECT_TRUE(room.showBackgroundColour);
    EXPECT_FALSE(room.persistent);
    // The whole array is checked, since a default missed in a later slot would not show in the
    // first one.
    for (const RoomView& v : room.views) {
        EXPECT_EQ(v.wview, 640.0f);
        EXPECT_EQ(v.hview, 480.0f);
        EXPECT_EQ(v.wport, 640);
        EXPECT_EQ(v.hport, 480);
        EXPECT_EQ(v.hborder, 32);
        EXPECT_EQ(v.hspeed, -1);
        EXPECT_EQ(v.camera, -1);
        EXPECT_EQ(v.surfaceId, -1);
    }
    for (const RoomBackground& b : room.backgrounds) {
        EXPECT_EQ(b.index, -1);
        EXPECT_TRUE(b.htiled);
        EXPECT_EQ(b.blend, 0xFFFFFF);
    }
}

TEST(RoomChunk, RoundTripsThroughTheWriter) {
    InstanceWorld world;
    world.AddObject();
    LayerMode layers;
    // Keeps the name rm_field, so that rooms 0 and 2 share it and Room_Find has two candidates to
    // choose from.
    datafile::RoomInfo second = PlacedRoom();
    second.width = 1024;
    second.persistent = true;
    datafile::RoomInfo empty;
    // An absent room still takes up its id: Room_Number counts three slots while Room_Count counts
    // the two rooms that exist, and the room after the gap keeps id 2.
    empty.present = false;
    ASSERT_TRUE(LoadRooms({PlacedRoom(), empty, second}));

    EXPECT_EQ(Room_Number(), 3);
    EXPECT_EQ(Room_Count(), 2);
    EXPECT_FALSE(Room_Exists(1));
    EXPECT_STREQ(Room_Name(1), "<undefined>");
    EXPECT_EQ(Room_Find("rm_field"), 0);  // the lower of two ids with that name
    CRoom* room = Room_Get(0);
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->caption, "Field");
    EXPECT_EQ(Room_Get(2)->width, 1024);
    EXPECT_TRUE(Room_Get(2)->persistent);
    ASSERT_EQ(room->instanceRecords->size(), 3u);
    EXPECT_EQ((*room->instanceRecords)[2].x, 80);
    EXPECT_TRUE(room->views[0].visible);
    EXPECT_EQ(room->views[0].hborder, 200);
    // With layer mode on, loading also makes a camera for the view and stores its id in the view.
    // The camera takes over the view's size and border, here 320 and 200.
    const CCamera* camera = CameraManager().GetCamera(room->views[0].camera);
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->ViewWidth, 320.0f);
    EXPECT_EQ(camera->BorderX, 200.0f);

    // The resource lists the instance elements in the reverse of the file's order.
    ASSERT_EQ(room->layers.count, 1);
    const CLayer* layer = room->layers.first;
    EXPECT_EQ(layer->id, 10);
    EXPECT_EQ(layer->name, "Instances");
    ASSERT_EQ(layer->elements.count, 2);
    // The file lists 100010 and then 100012, so the reversed list starts with 100012. The cast
    // holds because this layer was built from instance ids alone.
    EXPECT_EQ(static_cast<CLayerInstanceElement*>(layer->elements.first)->instanceId, 100012);
    // The room table is global, so the test empties it before the next one runs.
    Room_FreeAll();
}

TEST(RoomChunk, MoreThanEightViewsIsDamage) {
    datafile::RoomInfo room;
    room.name = "rm_views";
    // Nine views, one more than the loader accepts.
    room.views.resize(9);
    EXPECT_FALSE(LoadRooms({room}));
    Room_FreeAll();
}

// Gravity is a float in the file and a whole number in the record. C++ leaves the conversion
// undefined for NaN, infinities and values out of range, such as 3e9 against a 32-bit limit of
// 2147483647, so the load must fail before converting.
TEST(RoomChunk, AGravityNoWholeNumberHoldsIsDamage) {
    for (float gravity : {std::nanf(""), INFINITY, -INFINITY, 3e9f, -3e9f}) {
        datafile::RoomInfo room;
        room.name = "rm_gravity";
        room.gravityY = gravity;
        EXPECT_FALSE(LoadRooms({room})) << gravity;
        Room_FreeAll();
    }
    datafile::RoomInfo room;
    room.name = "rm_gravity";
    // The float nearest to -2147483648 on the side of zero: floats of this size lie 128 apart, and
    // -2147483648 + 128 = -2147483520. It still fits and must be accepted.
    room.gravityX = -2147483520.0f;
    room.gravityY = 2.75f;
    ASSERT_TRUE(LoadRooms({room}));
    EXPECT_EQ(Room_Get(0)->gravityX, -2147483520);
    // The fraction is cut off, not rounded: 2.75 becomes 2.
    EXPECT_EQ(Room_Get(0)->gravityY, 2);
    Room_FreeAll();
}

TEST(RoomChunk, ThePhysicsSettingsComeBackAsWritten) {
    datafile::RoomInfo room;
    room.name = "rm_physics";
    room.physics = true;
    room.gravityX = -3.0f;
    room.gravityY = 12.0f;
    // This is 1/32, which a float holds exactly, so the value read back can be compared for
    // equality.
    room.pixelsToMetres = 0.03125f;
    ASSERT_TRUE(LoadRooms({room}));
    const CRoom* loaded = Room_Get(0);
    EXPECT_TRUE(loaded->physicsWorldEnabled);
    EXPECT_EQ(loaded->gravityX, -3);
    EXPECT_EQ(loaded->gravityY, 12);
    EXPECT_EQ(loaded->pixelsToMetres, 0.03125f);
    Room_FreeAll();
}

TEST(RoomChunk, AnOffsetOutsideTheFileIsDamage) {
    datafile::DataFileWriter writer;
    datafile::ChunkBuilder& chunk = writer.AddChunk("ROOM");
    // The chunk is written by hand, because the room writer would produce valid offsets: a count
    // of one, then an offset far past the end of this small file.
    chunk.U32(1);
    chunk.U32(0x7FFFFFF0);
    UseFile(gameData, writer);
    // Starts as true, the opposite of LoadRooms, so that the test passes only if the loader is
    // really called and returns false.
    bool loaded = true;
    GameData_WalkChunks(gameData.image, [&](ChunkReader& c) { loaded = Room_LoadChunk(c); });
    EXPECT_FALSE(loaded);
    Room_FreeAll();
}

TEST(RunningRoom, TwoVisitsCreateThePlacedInstancesWithTheSameIds) {
    InstanceWorld world;
    world.AddObject();
    LayerMode layers;
    ASSERT_TRUE(LoadRooms({PlacedRoom()}));
    // The second visit repeats the first from the same record, which shows that leaving the room
    // neither uses up the record nor keeps its ids taken.
    for (int visit = 0; visit < 2; ++visit) {
        auto running = std::make_unique<CRoom>();
        running->CopyFrom(Room_Get(0), false, true);
        CurrentRoom = running.get();
        // The record with the negative object is skipped, so 100011 is missing from the list.
        EXPECT_EQ(running->createdIds, (std::vector<int32_t>{100010, 100012}));
        EXPECT_EQ(Instance_FindById(100012), running->activeInstances.last);
        // The running copy lists the layer's elements in file order, each bound to its instance.
        const CLayer* layer = running->layers.first;
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(static_cast<CLayerInstanceElement*>(layer->elements.first)->instanceId, 100010);
        EXPECT_EQ(Instance_FindById(100010)->layer, 10);
        // The instance takes its depth from the layer that lists it, which is at 100.
        EXPECT_EQ(Instance_FindById(100010)->depth, 100.0f);
        // Clear takes the instances out of the id map, as the lookup below confirms. Were 100010
        // still filed, the next visit could not use it again.
        running->Clear();
        running.reset();
        // CurrentRoom pointed at the room that has just been freed, so it goes back to the world's
        // own room before anything else reads it.
        CurrentRoom = &world.Room();
        EXPECT_EQ(Instance_FindById(100010), nullptr);
    }
    Room_FreeAll();
}

TEST(RunningRoom, AddedInstanceRecordsTakeNewIdsAndComeAfterTheOthers) {
    InstanceWorld world;
    world.AddObject();
    // Sets the global id counter, so that the two records added below get 100501 and 100502
    // whatever ran before.
    Room_SetLastInstanceID(100500);
    const int32_t id = Room_Add();
    CRoom* resource = Room_Get(id);
    EXPECT_EQ(resource->AddInstanceRecord(5.7f, 6.2f, 0), 100501);
    EXPECT_EQ(resource->AddInstanceRecord(1, 1, 0), 100502);
    CRoom running;
    running.CopyFrom(resource, false, true);
    EXPECT_EQ(running.createdIds, (std::vector<int32_t>{100501, 100502}));
    // The record holds whole numbers, so the x of 5.7 given above reaches the instance as 5.
    EXPECT_EQ(running.activeInstances.first->x, 5.0f);
    running.Clear();
    resource->ClearInstanceRecords();
    // Copying again into the same room replaces createdIds: with no records left the list is empty
    // and the two earlier ids are gone.
    running.CopyFrom(resource, false, true);
    EXPECT_TRUE(running.createdIds.empty());
    Room_FreeAll();
}

TEST(RoomList, OrderNamesAndAssignment) {
    InstanceWorld world;
    // Both values are moved off their defaults first, since otherwise the checks after Room_Init
    // would pass even if it reset nothing.
    RoomDraw.guiDrawing = true;
    RoomDraw.portScaleX = 2.0f;
    Room_Init();
    EXPECT_FALSE(RoomDraw.guiDrawing) << "a new load starts outside the GUI pass";
    EXPECT_EQ(RoomDraw.portScaleX, 1.0f);
    for (int i = 0; i < 3; ++i) Room_Add();
    EXPECT_STREQ(Room_Name(2), "__newroom2");
    // The play order is separate from the ids: room 2 comes first, then 0, then 1. Next and
    // Previous follow this list and give -1 past either end.
    Room_LoadOrder({2, 0, 1});
    EXPECT_EQ(Room_First(), 2);
    EXPECT_EQ(Room_Last(), 1);
    EXPECT_EQ(Room_Next(2), 0);
    EXPECT_EQ(Room_Next(1), -1);
    EXPECT_EQ(Room_Previous(2), -1);
    EXPECT_EQ(Room_Previous(1), 0);
    // Gets id 3, which is not in the loaded order, so it has no neighbour on either side.
    const int32_t added = Room_Add();
    EXPECT_EQ(Room_Next(added), -1);
    EXPECT_EQ(Room_Previous(added), -1);

    Room_Get(1)->width = 999;
    EXPECT_TRUE(Room_Assign(1, 1));  // onto itself: the room survives
    EXPECT_EQ(Room_Get(1)->width, 999);
    EXPECT_STREQ(Room_Name(1), "__newroom1");
    // Room 0 takes on the contents of room 1, including the width of 999 set above.
    EXPECT_TRUE(Room_Assign(0, 1));
    EXPECT_EQ(Room_Get(0)->width, 999);
    // There is no room 40 to copy from, so the call reports failure.
    EXPECT_FALSE(Room_Assign(0, 40));
    // Ids 0 to 3 are taken, so the copy gets 4. Its name is made from the new id instead of being
    // copied from room 1.
    EXPECT_EQ(Room_Duplicate(1), 4);
    EXPECT_STREQ(Room_Name(4), "__newroom4");
    Room_FreeAll();
}

// room_assign from the game's events: a step event assigns room 0, which places two instances, to room 1; the next
// step destroys every instance of the placed object, and its Destroy event assigns the room again. The record that
// is not running makes no instances of its own, so the walk of the destroy meets only the running room's two, and
// replacing the record ends nothing under it.
int32_t g_placed = -1;
// The event functions are plain function pointers and cannot capture anything, so the test passes
// them the object id and the step count through globals.
int32_t g_controllerSteps = 0;

void AssignRoom(CInstance*, CInstance*) { EXPECT_TRUE(Room_Assign(1, 0)); }

// The counter goes up after it is compared, so the first call sees 0 and assigns the room, and
// later calls destroy the placed instances.
void ControllerStep(CInstance* self, CInstance* other) {
    if (g_controllerSteps++ == 0) {
        AssignRoom(self, other);
    } else {
        Instance_Destroy(self, other, g_placed, true);
    }
}

// The last argument of AddEvent in the test below picks an entry by its position: 0 is assign_room
// for the Destroy event, 1 is controller_step for the step.
const CompiledFunction kAssigningFunctions[] = {{"assign_room", AssignRoom, nullptr},
                                                {"controller_step", ControllerStep, nullptr}};

TEST(RoomList, AssigningFromTheGamesEventsMakesNoInstancesOfTheRecord) {
    EventWorld world{kAssigningFunctions};
    g_placed = world.AddObject();
    const int32_t controller = world.AddObject();
    world.AddEvent(g_placed, EVENT_DESTROY, 0, 0);
    world.AddEvent(controller, EVENT_STEP, 0, 1);
    world.Link();
    // Set again here because the global keeps its value if the test runs more than once in a
    // process.
    g_controllerSteps = 0;
    Room_Init();
    // After Room_Init the ids start at 0, so this room is 0 and the next is 1, the two ids that
    // AssignRoom has fixed in its call.
    const int32_t placing = Room_Add();
    Room_Add();
    Room_Get(placing)->AddInstanceRecord(10, 10, g_placed);
    Room_Get(placing)->AddInstanceRecord(50, 10, g_placed);
    CInstance* running[] = {Command_CreateInstance(g_placed, 0, 0), Command_CreateInstance(g_placed, 40, 0)};
    CInstance* self = Command_CreateInstance(controller, 0, 0);

    Perform_Event(self, self, EVENT_STEP, 0);
    EXPECT_EQ(Instance_Number(g_placed), 2) << "the running room's own";
    EXPECT_EQ(Room_Get(1)->activeInstances.count, 0);
    EXPECT_EQ(Room_Get(1)->instanceRecords->size(), 2u) << "entering the room places them";
    Perform_Event(self, self, EVENT_STEP, 0);
    // Destroying marks an instance and leaves it in memory, which is why these pointers can still
    // be read. They must not be used after Room_RemoveMarkedInstances.
    for (const CInstance* instance : running) EXPECT_NE(instance->flags & INSTANCE_MARKED, 0u);
    Room_RemoveMarkedInstances(&world.Room());
    EXPECT_EQ(Instance_Number(g_placed), 0);
    Room_Init();
}

TEST(Layers, RunTimeIdsStartAboveTheDataFilesHighest) {
    InstanceWorld world;
    LayerMode layers;
    // Both counters are global and other tests raise them, so they start from 0 to make the ids
    // below exact.
    Layer_HighestDataLayerId = 0;
    Layer_LastRuntimeLayerId = 0;
    datafile::RoomInfo room = PlacedRoom();
    room.layers[0].id = 100;
    ASSERT_TRUE(LoadRooms({room}));
    CRoom running;
    // The file's highest layer id is 100, so the first one made at run time is 101. The next is
    // 102 although it goes into another room, as the rooms share one counter.
    EXPECT_EQ(Layer_Create(&running, 0, "a")->id, 101);
    EXPECT_EQ(Layer_CreateDynamic(Room_Get(0), 5)->id, 102);
    Room_FreeAll();
}

TEST(Layers, InstanceDepthChangesMoveOrReplaceItsDynamicLayer) {
    InstanceWorld world;
    const int32_t object = world.AddObject();
    LayerMode layers;
    CRoom& room = world.Room();
    struct Case {
        float newDepth;
        bool keepsLayer;
    };
    // From depth 100, a change of 10 moves the instance's own layer along with it, while a change
    // of 30 puts the instance on a new layer with a new id.
    for (const Case c : {Case{110.0f, true}, Case{130.0f, false}}) {
        CInstance* instance = world.Create(object, 100.0f);
        Layer_AddInstanceToRoom(&room, instance);
        const int32_t layerId = instance->layer;
        ASSERT_NE(Layer_FindById(&room, layerId), nullptr);
        instance->depth = c.newDepth;
        Layer_UpdateInstanceDepth(&room, instance);
        const CLayer* layer = Layer_FindById(&room, instance->layer);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->depth, static_cast<int32_t>(c.newDepth));
        EXPECT_TRUE(layer->dynamic);
        EXPECT_EQ(instance->layer == layerId, c.keepsLayer);
        if (!c.keepsLayer) {
            EXPECT_EQ(Layer_FindById(&room, layerId), nullptr);  // the emptied layer is gone
        }
        // The instance was the last element of its dynamic layer, so the layer goes too and the
        // next case starts with an empty room.
        Layer_RemoveInstance(&room, instance);
        EXPECT_EQ(room.layers.count, 0);
    }
    Layer_FreeAllLayers(&room);
}

// A destroyed instance leaves its layer with it: the layer pass must never meet a freed instance.
TEST(Layers, RemovingAMarkedInstanceTakesItOffItsLayer) {
    InstanceWorld world;
    const int32_t object = world.AddObject();
    LayerMode layers;
    CRoom& room = world.Room();
    CInstance* staying = world.Create(object, 100.0f);
    CInstance* leaving = world.Create(object, 100.0f);
    Layer_AddInstanceToRoom(&room, staying);
    Layer_AddInstanceToRoom(&room, leaving);
    // Both instances are at depth 100 and share one dynamic layer. The pointer stays good after
    // the removal because the staying instance keeps the layer from becoming empty.
    CLayer* layer = Layer_FindById(&room, leaving->layer);
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(layer->elements.count, 2);
    // This only marks the instance. It leaves the room's lists and its layer in the next call.
    Command_Destroy(leaving);
    Room_RemoveMarkedInstances(&room);
    EXPECT_EQ(layer->elements.count, 1);
    EXPECT_EQ(static_cast<CLayerInstanceElement*>(layer->elements.first)->instance, staying);
    Layer_FreeAllLayers(&room);
}

// The step passes over layers of instances alone, so it keeps count of what it animates through every way an
// element comes and goes: sprites beside instances still animate, merged ones too, and none once they are removed.
TEST(Layers, TheStepAnimatesSpritesBesideInstancesThroughAddsMergesAndRemovals) {
    InstanceWorld world;
    LayerMode layers;
    CRoom room;
    CLayer* shared = Layer_CreateDynamic(&room, 100);
    // An instance element stays on the layer to the end, so the layer survives when both sprites
    // have been removed.
    Layer_AddElement(&room, shared, ElementPool_Alloc(eLayerElement_Instance), false);
    shared->hspeed = 2.0f;
    // With these two settings a sprite moves on by one frame per step, so the image index equals
    // the number of steps it was animated for.
    const auto addSprite = [&room](CLayer* layer) {
        auto* sprite = static_cast<CLayerSpriteElement*>(ElementPool_Alloc(eLayerElement_Sprite));
        sprite->imageSpeed = 1.0f;
        sprite->speedType = 1;
        Layer_AddElement(&room, layer, sprite, true);
        return sprite;
    };
    CLayerSpriteElement* own = addSprite(shared);
    CLayerSpriteElement* merged = addSprite(Layer_CreateDynamic(&room, 90));
    // Raising the layer from 90 to 100 merges it into the shared layer. Its sprite moves across
    // and its layer pointer must follow.
    Layer_SetDepth(&room, merged->layer, 100, true);
    ASSERT_EQ(merged->layer, shared);
    ASSERT_EQ(shared->elements.count, 3);

    room.StepLayers();
    EXPECT_EQ(own->imageIndex, 1.0f);
    EXPECT_EQ(merged->imageIndex, 1.0f);
    Layer_RemoveElement(&room, shared, own, false);
    room.StepLayers();
    EXPECT_EQ(merged->imageIndex, 2.0f) << "the merged sprite animates once its neighbour is gone";
    Layer_RemoveElement(&room, shared, merged, false);
    // The count of animated elements has to fall to exactly 0 here. A wrong count would make the
    // step skip a layer with sprites or walk one without them.
    EXPECT_EQ(shared->elements.animated, 0);
    room.StepLayers();
    // Three steps at a speed of 2 give 6, the last of them taken with no sprite left on the layer.
    EXPECT_EQ(shared->x, 6.0f) << "a layer of instances alone still moves";
    Layer_FreeAllLayers(&room);
}

TEST(Layers, DynamicLayersMergeOnlyWhenTheDepthRises) {
    InstanceWorld world;
    LayerMode layers;
    CRoom room;
    CLayer* fifty = Layer_CreateDynamic(&room, 50);
    CLayer* forty = Layer_CreateDynamic(&room, 40);
    CLayer* sixty = Layer_CreateDynamic(&room, 60);
    // One sprite on each layer makes a merge visible: the layer that takes in another goes from
    // one element to two.
    for (CLayer* l : {fifty, forty, sixty}) {
        auto* sprite = ElementPool_Alloc(eLayerElement_Sprite);
        Layer_AddElement(&room, l, sprite, true);
    }
    const int32_t fortyId = forty->id;
    // From 40 up to 50 is a rise, so the layer merges into the one already at 50 and its id
    // disappears.
    Layer_SetDepth(&room, forty, 50, true);
    EXPECT_EQ(Layer_FindById(&room, fortyId), nullptr);
    EXPECT_EQ(fifty->elements.count, 2);
    // From 60 down to 50 is a fall, so the layer is kept. Two separate layers now lie at depth 50,
    // with the moved one first in the list.
    Layer_SetDepth(&room, sixty, 50, true);
    EXPECT_EQ(room.layers.first, sixty);
    EXPECT_EQ(room.layers.count, 2);
}

TEST(Camera, FollowingKeepsBordersAndRoomEdges) {
    InstanceWorld world;
    const int32_t object = world.AddObject();
    struct Case {
        float roomWidth, viewWidth, border, speed, startX, targetX, expectedX;
    };
    // Centring gives target - width / 2: 700 - 160 = 540. Otherwise the view moves just enough to
    // keep the border: 600 + 32 - 320 = 312, or 4 under a speed limit of 4. In a room 300 wide, a
    // view of 400 ends at 300 - 400 = -100.
    const Case cases[] = {
        {2000, 320, 200, -1, 0, 700, 540},  // 2 x border >= width: always centred
        {2000, 320, 200, -1, 0, 900, 740},
        {300, 400, 32, -1, 0, 150, -100},   // wider than the room: ends at a negative x
        {2000, 320, 32, 4, 0, 600, 4},      // the speed limit
        {2000, 320, 32, -1, 0, 600, 312},   // no limit: at once
    };
    for (const Case& c : cases) {
        world.Room().width = static_cast<int32_t>(c.roomWidth);
        world.Room().height = 2000;
        CInstance* target = world.Create(object, 0.0f, c.targetX, 100.0f);
        CCamera camera;
        camera.ViewWidth = c.viewWidth;
        camera.ViewHeight = 200;
        camera.ViewX = c.startX;
        camera.BorderX = c.border;
        camera.BorderY = 32;
        camera.SpeedX = c.speed;
        camera.SpeedY = -1;
        camera.Target = target->id;
        camera.Update();
        EXPECT_EQ(camera.ViewX, c.expectedX) << c.targetX;
        // A marked target counts as gone. The 7 set next is none of the expected positions, so any
        // following would change it.
        target->flags |= INSTANCE_MARKED;
        camera.ViewX = 7;
        camera.Update();
        EXPECT_EQ(camera.ViewX, 7.0f);  // nothing to follow: the rectangle stays
    }
}

TEST(CameraManager, IdsSlotsAndDestruction) {
    InstanceWorld world;
    LayerMode layers;
    CCameraManager& manager = CameraManager();
    CCamera* a = manager.CreateCamera();
    CCamera* b = manager.CreateCamera();
    EXPECT_EQ(a->Id, 0);
    EXPECT_EQ(b->Id, 1);
    // Camera b is both the default and the active one, so destroying it has to clear the active
    // camera and slot 0 as well as its entry in the table.
    DefaultCameraID = b->Id;
    manager.SetActiveCamera(b->Id);
    manager.RefreshSlots();
    EXPECT_EQ(manager.GetSlot(0), b);
    manager.DestroyCamera(b->Id);
    EXPECT_EQ(manager.GetActiveCamera(), nullptr);
    EXPECT_EQ(manager.GetSlot(0), nullptr);
    EXPECT_EQ(manager.GetCamera(1), nullptr);
    EXPECT_EQ(manager.CreateCamera()->Id, 1);  // the lowest free id is reused
    manager.EndRoom();
}

TEST(CameraManager, SavedCamerasRoundTripAndABadSaveFails) {
    LayerMode layers;
    CCameraManager& manager = CameraManager();
    CCamera* camera = manager.CreateCamera();
    camera->ViewX = 12;
    camera->ViewWidth = 320;
    camera->ViewHeight = 240;
    camera->UpdateScript = 4;
    camera->Cloned = true;
    camera->Rebuild();
    // Copied by value, so that the matrix can be compared after the table has been reset and read
    // back.
    const Matrix4x4 view = camera->ViewMatrix;
    // Leaves ids 1 to 4 empty, which shows that a save keeps cameras at their ids and does not
    // close the gaps. The manager takes over the new camera.
    manager.InsertAt(new CCamera(), 5);
    MemoryIBuffer buffer;
    manager.Serialise(&buffer);
    const size_t size = buffer.Size();
    manager.Reset();
    buffer.Rewind();
    ASSERT_TRUE(manager.Deserialise(&buffer));
    const CCamera* loaded = manager.GetCamera(0);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->ViewX, 12.0f);
    EXPECT_EQ(loaded->UpdateScript, 4);
    // The mark set before saving does not come back: a loaded camera is not a clone.
    EXPECT_FALSE(loaded->Cloned);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(loaded->ViewMatrix.m[i], view.m[i]);
    EXPECT_NE(manager.GetCamera(5), nullptr);

    // The same save with its last 10 bytes cut off must make the read fail.
    buffer.Truncate(size - 10);
    buffer.Rewind();
    EXPECT_FALSE(manager.Deserialise(&buffer));
}

TEST(SavedRoom, RoundTripsTilesLayersAndViews) {
    InstanceWorld world;
    LayerMode layers;
    CRoom room;
    room.caption = "Saved";
    room.width = 800;
    room.views[2].xview = 10.75f;
    room.views[2].camera = 3;
    RuntimeTile tile;
    tile.depth = 5;
    for (int i = 0; i < 3; ++i) room.AddTile(tile);
    // Puts the ids out of ascending order, so a reader that numbered the tiles afresh would not
    // match the check below.
    std::swap(room.tiles[0].id, room.tiles[2].id);
    CLayer* layer = Layer_Create(&room, 20, "Assets");
    auto* sprite = static_cast<CLayerSpriteElement*>(ElementPool_Alloc(eLayerElement_Sprite));
    sprite->sprite = 3;
    sprite->imageIndex = 2;
    Layer_AddElement(&room, layer, sprite, true);
    Layer_CreateDynamic(&room, 40);

    MemoryIBuffer buffer;
    room.WriteSaved(&buffer);
    const int32_t lastTile = Room_LastTileId;
    CRoom loaded;
    buffer.Rewind();
    ASSERT_TRUE(loaded.ReadSaved(&buffer, false));
    // Reading takes the ids from the save and draws none from the global counter.
    EXPECT_EQ(Room_LastTileId, lastTile);
    EXPECT_EQ(loaded.caption, "Saved");
    EXPECT_EQ(loaded.width, 800);
    // The view position is saved as a whole number, so 10.75 comes back as 10.
    EXPECT_EQ(loaded.views[2].xview, 10.0f);
    EXPECT_EQ(loaded.views[2].camera, 3);
    ASSERT_EQ(loaded.tiles.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(loaded.tiles[i].id, room.tiles[i].id);
    ASSERT_EQ(loaded.layers.count, 2);
    EXPECT_EQ(loaded.layers.first->name, "Assets");
    EXPECT_TRUE(loaded.layers.last->dynamic);
    const auto* back = static_cast<CLayerSpriteElement*>(loaded.layers.first->elements.first);
    EXPECT_EQ(back->sprite, 3);
    // The frame is not restored: the sprite was at 2 when saved and starts again at 0.
    EXPECT_EQ(back->imageIndex, 0.0f);

    const size_t size = buffer.Size();
    // The cuts fall near the end, in the middle and in the first bytes. They get shorter each time
    // because all three shorten the same buffer.
    for (size_t cut : {size - 3, size / 2, size_t{10}}) {
        buffer.Truncate(cut);
        buffer.Rewind();
        CRoom damaged;
        EXPECT_FALSE(damaged.ReadSaved(&buffer, false)) << cut;
    }
}

// A saved instance whose id is negative, repeats one earlier in the save or is already filed damages the save:
// the read fails and leaves the id map and the room's lists as they were (under the sanitizers a stray entry would
// be freed twice when the world is cleared).
TEST(SavedRoom, ADamagedInstanceIdFailsTheReadAndFilesNothing) {
    InstanceWorld world;
    const int32_t object = world.AddObject();
    const CInstance* filed = world.Create(object);
    // The bad id comes last in each case, after the good id 100050, so the read has already
    // accepted an instance when it fails and must take it back.
    const std::vector<int32_t> cases[] = {{100050, -3}, {100050, 100051, 100050}, {100050, filed->id}};
    for (const std::vector<int32_t>& ids : cases) {
        MemoryIBuffer buffer;
        {
            CRoom source;
            for (int32_t id : ids) {
                InstanceList_InsertByDepth(&source.activeInstances, new CInstance(0.0f, 0.0f, id, object, false));
            }
            source.WriteSaved(&buffer);
        }
        // Counted after the source room has ended and just before the read, so a difference can
        // come only from the read.
        const int32_t count = Instance_IdMap()->count;
        CRoom loaded;
        buffer.Rewind();
        EXPECT_FALSE(loaded.ReadSaved(&buffer, true)) << ids.back();
        EXPECT_EQ(Instance_IdMap()->count, count);
        EXPECT_EQ(loaded.activeInstances.first, nullptr);
        EXPECT_EQ(Instance_FindById(100050), nullptr);
    }
    // Good ids are read and filed.
    MemoryIBuffer buffer;
    {
        CRoom source;
        InstanceList_InsertByDepth(&source.activeInstances, new CInstance(0.0f, 0.0f, 100050, object, false));
        source.WriteSaved(&buffer);
    }
    CRoom loaded;
    buffer.Rewind();
    ASSERT_TRUE(loaded.ReadSaved(&buffer, true));
    EXPECT_EQ(Instance_FindById(100050), loaded.activeInstances.first);
}

// A saved camera id beyond the saved table is damage, not a slot to grow the table to (it once asked for gigabytes).
TEST(CameraManager, ASavedCameraIdBeyondTheTableFailsTheRead) {
    LayerMode layers;
    // Id 1 is the first one outside a saved table of one slot. The other is so large that growing
    // the table to reach it would take gigabytes.
    for (int32_t id : {1, 0x7FFFFFF0}) {
        MemoryIBuffer buffer;
        Saved_WriteS32(&buffer, 1);
        Saved_WriteS32(&buffer, 1);
        CCamera camera;
        camera.Id = id;
        camera.Serialise(&buffer);
        buffer.Rewind();
        EXPECT_FALSE(CameraManager().Deserialise(&buffer)) << id;
        EXPECT_LE(CameraManager().GetCapacity(), 64);
    }
}

TEST(RoomTiles, DeletingFindingAndSorting) {
    CRoom room;
    RuntimeTile t;
    t.width = 10;
    t.height = 10;
    for (float depth : {100.0f, 200.0f, 100.0f}) {
        t.depth = depth;
        room.AddTile(t);
    }
    const int32_t firstId = room.tiles[0].id;
    room.SortTiles();
    EXPECT_EQ(room.tiles[0].depth, 200.0f);
    // The sort keeps the order of equal depths, so the tile added first at depth 100 now sits at
    // index 1, ahead of the other.
    EXPECT_EQ(room.tiles[1].id, firstId);
    // Index 3 is one past the last tile and is ignored.
    room.DeleteTile(3);
    EXPECT_EQ(room.tiles.size(), 3u);
    EXPECT_EQ(room.FindTileAt(100.0f, 5, 5), 1);  // equal candidates: the earlier one
    EXPECT_EQ(room.FindTileAt(100.0f, 10, 5), -1);  // the right edge is outside
    // Mirrored about x = 0, this tile now covers -10 to 0 while the one at index 1 still covers 0
    // to 10, so the point at x = -5 picks just the mirrored tile.
    room.tiles[2].xscale = -1;
    room.DeleteTilesAt(100.0f, -5, 5);
    EXPECT_EQ(room.tiles.size(), 2u);
    room.DeleteTilesAtDepth(100.0f);
    room.DeleteTilesAtDepth(200.0f);
    // Deleting the last tile also gives back the array's memory.
    EXPECT_EQ(room.tiles.capacity(), 0u);
}

}  // namespace room_test
