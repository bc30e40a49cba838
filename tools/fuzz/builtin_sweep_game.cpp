#include "builtin_sweep_game.h"

#include <string>
#include <utility>

#include "core/builtin_function.h"
#include "files/async_request.h"
#include "shell/testing/test_game.h"
#include "world/object.h"

namespace builtin_sweep {

namespace {

constexpr int32_t kSweepObject = 0;
constexpr int32_t kSystemEvent = 75;

Place g_awaitingPlace = Place::BetweenFrames;
std::function<void(CInstance*)> g_awaited;

void Call(const char* name, CInstance* self) {
    int32_t index = -1;
    if (!Function_Find(name, index)) return;
    TaggedValue result;
    Value_InitUndefined(&result);
    Builtin_CallByIndex(self, self, result, 0, index, nullptr);
    Value_Release(&result);
}

void RunAwaited(Place place, CInstance* self) {
    if (!g_awaited || g_awaitingPlace != place) return;
    // The part may await again (it never does) or end the game: it is taken before it runs.
    const std::function<void(CInstance*)> part = std::exchange(g_awaited, nullptr);
    part(self);
}

void OnStep(CInstance* self, CInstance*) { RunAwaited(Place::Step, self); }
void OnDraw(CInstance* self, CInstance*) {
    Call("draw_self", self);
    RunAwaited(Place::Draw, self);
}
void OnCollision(CInstance* self, CInstance*) { RunAwaited(Place::Collision, self); }
void OnAsync(CInstance* self, CInstance*) { RunAwaited(Place::Async, self); }

constexpr CompiledFunction kHandlers[] = {
    {"kzl_Object_ObjSweep_Step_0", OnStep, nullptr},
    {"kzl_Object_ObjSweep_Draw_0", OnDraw, nullptr},
    {"kzl_Object_ObjSweep_Collision_ObjSweep", OnCollision, nullptr},
    {"kzl_Object_ObjSweep_Other_75", OnAsync, nullptr},
};

}  // namespace

const char* PlaceName(Place place) {
    switch (place) {
        case Place::BetweenFrames: return "between frames";
        case Place::Step: return "step event";
        case Place::Draw: return "draw event";
        case Place::Collision: return "collision event";
        case Place::Async: return "asynchronous event";
    }
    return "";
}

int32_t RoomOf(Place place) { return place == Place::Collision ? kPlainRoom : kPhysicsRoom; }

std::vector<uint8_t> GameImage() {
    TestGame game;
    game.header.gameId = 7;
    datafile::ObjectDefinition sweep;
    sweep.name = "ObjSweep";
    sweep.sprite = 0;  // the block sprite, with its precise mask
    sweep.events = {{EVENT_STEP, 0, 0},
                    {EVENT_DRAW, 0, 1},
                    {EVENT_COLLISION, kSweepObject, 2},
                    {EVENT_OTHER, kSystemEvent, 3}};
    game.objects = {sweep};
    game.header.roomOrder = {kPhysicsRoom, kPlainRoom};
    // The two rooms are alike: two overlapping instances over the origin.
    std::vector<datafile::RoomInfo> rooms;
    for (const int32_t index : {kPhysicsRoom, kPlainRoom}) {
        datafile::RoomInfo& room = rooms.emplace_back(
            TestRoom("room" + std::to_string(index), {kSweepObject, kSweepObject}, 100001 + 2 * index));
        room.instances[1].x = 4;
        room.instances[1].y = 4;
    }
    return TestGame_BuildWithBlockSprite(game, rooms);
}

void GameLink(CompiledCodeLink* link) {
    TestGameFunctions = kHandlers;
    TestGame_Link(link);
}

void AwaitEvent(Place place, std::function<void(CInstance*)> part) {
    g_awaitingPlace = place;
    g_awaited = std::move(part);
    if (place != Place::Async) return;
    int32_t create = -1;
    if (!Function_Find("ds_map_create", create)) return;
    TaggedValue map;
    Value_InitUndefined(&map);
    Builtin_CallByIndex(nullptr, nullptr, map, 0, create, nullptr);
    AsyncRequest_Create(static_cast<int32_t>(map.real), kSystemEvent);
}

bool EventAwaited() { return static_cast<bool>(g_awaited); }

void ForgetAwaited() { g_awaited = nullptr; }

}  // namespace builtin_sweep
