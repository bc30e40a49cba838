#include "builtin_sweep_game.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/builtin_function.h"
#include "files/async_request.h"
#include "files/load_save.h"
#include "graphics/testing/tint_shader.h"
#include "shader_writer.h"
#include "shell/testing/test_game.h"
#include "sprites/testing/skeleton_sprites.h"
#include "world/object.h"
#include "world/room_draw.h"

namespace builtin_sweep {

namespace {

constexpr int32_t kSweepObject = 0;
constexpr int32_t kSystemEvent = 75;
constexpr int32_t kEventPathEnd = 8;
constexpr int32_t kEventSaveLoad = 72;
constexpr int32_t kEventAnimationUpdate = 58;
constexpr int32_t kEventAnimationEvent = 59;
constexpr int32_t kOtherRoomStart = 4;
// The header's feature bit (57 of the 64-bit word) that lists every collision pair.
constexpr uint32_t kFeaturePairListHigh = 1u << 25;

// Over the arm's atlas (the regions "upper" and "lower"), y up as the exporting tool writes it. A clipping square
// clips from the first slot through "skinned"; the arm's two bones reach for "target" (two-bone IK, softened);
// "follower" (no scale inherited) takes half of the forearm's turn and place; "walker" rides the curved path
// "track" in chain mode; the skin "armed" adds the bone "extra" with its own IK and shows the lower image on the
// upper arm. "walk" keys every kind of timeline, with an event half way; "idle" scales the root, mirrored in y;
// "often" turns the arm with an event every hundredth of a second, so that each frame passes one or more.
constexpr char kSweepRig[] = R"({
  "skeleton": {"hash": "sweep", "spine": "3.8.99", "width": 80, "height": 80},
  "bones": [
    {"name": "root"},
    {"name": "upper", "parent": "root", "length": 20},
    {"name": "lower", "parent": "upper", "x": 20, "length": 20},
    {"name": "target", "parent": "root", "x": 20, "y": 20},
    {"name": "follower", "parent": "root", "x": 5, "transform": "noScale"},
    {"name": "walker", "parent": "root", "length": 5},
    {"name": "extra", "parent": "root", "x": 5, "skin": true}
  ],
  "ik": [
    {"name": "arm", "bones": ["upper", "lower"], "target": "target", "softness": 2},
    {"name": "extraIk", "bones": ["extra"], "target": "target", "skin": true}
  ],
  "transform": [{"name": "copy", "bones": ["follower"], "target": "lower", "rotateMix": 0.5, "translateMix": 0.5}],
  "slots": [
    {"name": "clip", "bone": "root", "attachment": "clip"},
    {"name": "back", "bone": "upper", "attachment": "upper"},
    {"name": "front", "bone": "lower", "attachment": "lower", "dark": "204060"},
    {"name": "skinned", "bone": "root", "attachment": "mesh", "blend": "additive"},
    {"name": "track", "bone": "root", "attachment": "track"},
    {"name": "hit", "bone": "root", "attachment": "hit"},
    {"name": "muzzle", "bone": "lower", "attachment": "muzzle"}
  ],
  "path": [{"name": "walk", "bones": ["walker"], "target": "track", "rotateMode": "chain"}],
  "skins": [
    {"name": "default", "attachments": {
      "clip": {"clip": {"type": "clipping", "end": "skinned", "vertexCount": 4,
                        "vertices": [-30, -30, 30, -30, 30, 30, -30, 30]}},
      "back": {"upper": {"x": 10, "width": 20, "height": 8}},
      "front": {"lower": {"x": 10, "width": 20, "height": 8}},
      "skinned": {
        "mesh": {"type": "mesh", "path": "upper", "uvs": [0, 0, 1, 0, 0, 1], "triangles": [0, 1, 2],
                 "vertices": [1, 1, 0, 0, 1, 2, 1, 15, 0, 0.5, 2, 5, 0, 0.5, 1, 2, 5, 0, 1]},
        "linked": {"type": "linkedmesh", "parent": "mesh", "path": "lower"}
      },
      "track": {"track": {"type": "path", "vertexCount": 6, "vertices": [0, 0, 0, 0, 0, 20, 30, 20, 30, 0, 30, 0]}},
      "hit": {"hit": {"type": "boundingbox", "vertices": [-10, -10, 10, -10, 10, 10, -10, 10]}},
      "muzzle": {"muzzle": {"type": "point", "x": 5}}
    }},
    {"name": "armed", "bones": ["extra"], "ik": ["extraIk"], "attachments": {
      "back": {"upper": {"path": "lower", "x": 10, "width": 20, "height": 8}}
    }}
  ],
  "events": {"step": {"int": 1, "float": 0.5, "string": "thud"}},
  "animations": {
    "walk": {
      "bones": {"target": {"translate": [{"time": 0}, {"time": 0.5, "x": 10, "y": 10}, {"time": 1}]},
                "upper": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 170}]}},
      "ik": {"arm": [{"time": 0, "mix": 1}, {"time": 1, "mix": 0.5, "bendPositive": false}]},
      "transform": {"copy": [{"time": 0.5, "rotateMix": 1}]},
      "path": {"walk": {"position": [{"time": 0, "position": 0}, {"time": 1, "position": 1}]}},
      "slots": {"front": {"twoColor": [{"time": 0, "light": "ff0000ff", "dark": "00ff00"},
                                       {"time": 1, "light": "0000ffff", "dark": "0000ff"}]}},
      "deform": {"default": {"skinned": {"mesh": [{"time": 0}, {"time": 1, "offset": 2, "vertices": [4, 2]}]}}},
      "drawOrder": [{"time": 0.5, "offsets": [{"slot": "back", "offset": 1}]}],
      "events": [{"time": 0.5, "name": "step"}]
    },
    "idle": {"bones": {"root": {"scale": [{"time": 0, "x": 1}, {"time": 1, "x": 2, "y": -1}]}}},
    "often": {
      "bones": {"upper": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.1, "angle": 30}]}},
      "events": [{"time": 0, "name": "step"}, {"time": 0.01, "name": "step"}, {"time": 0.02, "name": "step"},
                 {"time": 0.03, "name": "step"}, {"time": 0.04, "name": "step"}, {"time": 0.05, "name": "step"},
                 {"time": 0.06, "name": "step"}, {"time": 0.07, "name": "step"}, {"time": 0.08, "name": "step"},
                 {"time": 0.09, "name": "step"}]
    }
  }
})";

// The tests' tint shader whose last pixel register is the skeleton's black tint.
std::optional<datafile::ShaderInfo> SweepShader() {
    datafile::ShaderStageInfo pixel = tint_shader::PixelStage(4);
    pixel.uniforms.pop_back();
    pixel.uniforms.push_back({"zk_SpineTintBlackColour", 0, 64, 16, 3, 4, 1, 0});
    return tint_shader::Shader("shd_sweep", tint_shader::VertexStage(4), pixel);
}

Place g_awaitingPlace = Place::BetweenFrames;
std::function<void(CInstance*)> g_awaited;
int32_t g_witnessDraws = 0;
int32_t g_witnessRoomStarts = 0;

void RunAwaited(Place place, CInstance* self) {
    if (!g_awaited || g_awaitingPlace != place) return;
    // The part may await again (it never does) or end the game: it is taken before it runs.
    const std::function<void(CInstance*)> part = std::exchange(g_awaited, nullptr);
    part(self);
}

void OnStep(CInstance* self, CInstance*) { RunAwaited(Place::Step, self); }
void OnDraw(CInstance* self, CInstance*) {
    CallNumbers("draw_self", {}, self);
    RunAwaited(Place::Draw, self);
}
void OnDrawGui(CInstance* self, CInstance*) { RunAwaited(Place::DrawGui, self); }
void OnCollision(CInstance* self, CInstance*) { RunAwaited(Place::Collision, self); }
void OnAsync(CInstance* self, CInstance*) { RunAwaited(Place::Async, self); }
// The Destroy place's part runs in every Destroy event of the walk that destroys ObjBase's instances, up to a bound
// (a part that makes instances lengthens the walk), so that it also runs for the instances its runs made.
constexpr int32_t kDestroyRuns = 32;
int32_t g_destroyRuns = 0;
std::function<void(CInstance*)> g_destroyPart;

void OnDestroy(CInstance* self, CInstance*) {
    if (!g_destroyPart || g_destroyRuns >= kDestroyRuns) return;
    ++g_destroyRuns;
    const std::function<void(CInstance*)> part = g_destroyPart;
    part(self);
}
void OnWitnessDraw(CInstance*, CInstance*) { ++g_witnessDraws; }
void OnWitnessRoomStart(CInstance*, CInstance*) { ++g_witnessRoomStarts; }

// A handler that makes instances, or queries that pose skeletons, would raise its events again: it runs this many
// times at most between two takes of its count, and inside its own runs only to the depth its template gives.
constexpr int32_t kHandlerRuns = 8;
HandlerEvent g_handlerEvent = HandlerEvent::Pose;
std::function<void(CInstance*)> g_handler;
int32_t g_handlerDepth = 0;  // the handler's runs under way, one inside another
int32_t g_handlerDepthLimit = 1;
int32_t g_handlerRuns = 0;

void RunHandler(HandlerEvent event, CInstance* self) {
    if (!g_handler || g_handlerEvent != event || g_handlerDepth >= g_handlerDepthLimit ||
        g_handlerRuns >= kHandlerRuns) {
        return;
    }
    ++g_handlerRuns;
    ++g_handlerDepth;
    // The handler may clear itself (the game ending): it is kept alive until it returns.
    const std::function<void(CInstance*)> handler = g_handler;
    handler(self);
    --g_handlerDepth;
}

void OnAnimationUpdate(CInstance* self, CInstance*) {
    RunAwaited(Place::AnimationUpdate, self);
    RunHandler(HandlerEvent::Pose, self);
}
void OnAnimationEvent(CInstance* self, CInstance*) {
    RunAwaited(Place::AnimationEvent, self);
    RunHandler(HandlerEvent::Pose, self);
}
void OnCreate(CInstance* self, CInstance*) { RunHandler(HandlerEvent::Create, self); }
void OnAlarm(CInstance* self, CInstance*) { RunHandler(HandlerEvent::Alarm, self); }
void OnPathEnd(CInstance* self, CInstance*) { RunHandler(HandlerEvent::PathEnd, self); }
void OnSaveLoad(CInstance* self, CInstance*) { RunHandler(HandlerEvent::SaveLoad, self); }
TaggedValue& OnScript(CInstance* self, CInstance*, TaggedValue& result, int, TaggedValue**) {
    RunHandler(HandlerEvent::Moment, self);
    return result;
}

constexpr CompiledFunction kHandlers[] = {
    {"kzl_Object_ObjSweep_Step_0", OnStep, nullptr},
    {"kzl_Object_ObjSweep_Draw_0", OnDraw, nullptr},
    {"kzl_Object_ObjSweep_Collision_ObjSweep", OnCollision, nullptr},
    {"kzl_Object_ObjSweep_Other_75", OnAsync, nullptr},
    {"kzl_Object_ObjSweep_Draw_64", OnDrawGui, nullptr},
    {"kzl_Object_ObjSweep_Other_58", OnAnimationUpdate, nullptr},
    {"kzl_Object_ObjSweep_Other_59", OnAnimationEvent, nullptr},
    {"kzl_Object_ObjSweep_Destroy_0", OnDestroy, nullptr},
    {"kzl_Object_ObjWitness_Draw_0", OnWitnessDraw, nullptr},
    {"kzl_Object_ObjSweep_Alarm_0", OnAlarm, nullptr},
    {"kzl_Object_ObjSweep_Other_8", OnPathEnd, nullptr},
    {"kzl_Object_ObjSweep_Other_72", OnSaveLoad, nullptr},
    {"kzl_Script_scr_sweep", nullptr, OnScript},
    {"kzl_Object_ObjWitness_Other_4", OnWitnessRoomStart, nullptr},
    {"kzl_Object_ObjSweep_Create_0", OnCreate, nullptr},
};

}  // namespace

std::optional<TaggedValue> CallWithNumbers(const char* name, std::initializer_list<double> args, CInstance* self) {
    int32_t index = -1;
    if (!Function_Find(name, index)) return std::nullopt;
    std::vector<TaggedValue> values(args.size());
    std::vector<TaggedValue*> pointers;
    for (const double arg : args) {
        Value_InitReal(&values[pointers.size()], arg);
        pointers.push_back(&values[pointers.size()]);
    }
    TaggedValue result;
    Value_InitUndefined(&result);
    Builtin_CallByIndex(self, self, result, static_cast<int>(pointers.size()), index, pointers.data());
    return result;
}

double CallNumbers(const char* name, std::initializer_list<double> args, CInstance* self) {
    std::optional<TaggedValue> result = CallWithNumbers(name, args, self);
    if (!result) return -1;
    const int32_t kind = result->kind & VALUE_KIND_MASK;
    const double answer = kind == VALUE_REAL || kind == VALUE_BOOL ? result->real : -1;
    Value_Release(&*result);
    return answer;
}

const char* PlaceName(Place place) {
    switch (place) {
        case Place::BetweenFrames: return "between frames";
        case Place::Step: return "step event";
        case Place::Draw: return "draw event";
        case Place::DrawGui: return "Draw GUI event";
        case Place::Collision: return "collision event";
        case Place::Async: return "asynchronous event";
        case Place::AnimationUpdate: return "animation update event";
        case Place::AnimationEvent: return "animation event";
        case Place::Destroy: return "Destroy event";
    }
    return "";
}

int32_t RoomOf(Place place) {
    switch (place) {
        case Place::Collision: return kPlainRoom;
        case Place::AnimationUpdate:
        case Place::AnimationEvent: return kIndexedRoom;
        default: return kPhysicsRoom;
    }
}

int32_t TakeWitnessDraws() { return std::exchange(g_witnessDraws, 0); }
int32_t TakeWitnessRoomStarts() { return std::exchange(g_witnessRoomStarts, 0); }

std::vector<uint8_t> GameImage(bool layered) {
    TestGame game;
    game.header.gameId = 7;
    game.header.majorVersion = layered ? 2 : 1;
    datafile::ObjectDefinition sweep;
    sweep.name = "ObjSweep";
    sweep.sprite = 0;  // the block sprite, with its precise mask
    sweep.parent = kBaseObject;
    sweep.events = {{EVENT_STEP, 0, 0},
                    {EVENT_DRAW, 0, 1},
                    {EVENT_COLLISION, kSweepObject, 2},
                    {EVENT_OTHER, kSystemEvent, 3},
                    {EVENT_DRAW, kDrawGUI, 4},
                    {EVENT_OTHER, kEventAnimationUpdate, 5},
                    {EVENT_OTHER, kEventAnimationEvent, 6},
                    {EVENT_DESTROY, 0, 7},
                    {EVENT_ALARM, 0, 9},
                    {EVENT_OTHER, kEventPathEnd, 10},
                    {EVENT_OTHER, kEventSaveLoad, 11},
                    {EVENT_CREATE, 0, 14}};
    datafile::ObjectDefinition base;
    base.name = "ObjBase";
    datafile::ObjectDefinition witness;
    witness.name = "ObjWitness";
    witness.persistent = true;
    witness.events = {{EVENT_DRAW, 0, 8}, {EVENT_OTHER, kOtherRoomStart, 13}};
    game.objects = {sweep, std::nullopt, base, witness};
    game.scripts = {datafile::ScriptDefinition{"scr_sweep", 12}};
    // Each collision pair is listed whether or not the spatial index is in use, as the sweep turns it on and off.
    game.header.featureHigh = kFeaturePairListHigh;
    game.header.roomOrder = {kPhysicsRoom, kPlainRoom, kIndexedRoom};
    // The rooms are alike: two overlapping instances over the origin.
    std::vector<datafile::RoomInfo> rooms;
    for (int32_t index = 0; index < kRoomCount; ++index) {
        datafile::RoomInfo& room = rooms.emplace_back(
            TestRoom("room" + std::to_string(index), {kSweepObject, kSweepObject}, 100001 + 2 * index));
        room.instances[1].x = 4;
        room.instances[1].y = 4;
    }
    datafile::DataFileWriter writer;
    datafile::WriteHeader(writer, game.header);
    datafile::SpriteInfo skeleton = SkeletonSprite(kSweepRig);
    skeleton.name = "spr_rig";
    datafile::WriteSprites(writer, layered, {TestGame_BlockSprite(writer), skeleton});
    datafile::WriteShaders(writer, {SweepShader()});
    datafile::WriteObjectChunk(writer, game.header.formatVersion, game.objects);
    datafile::WriteScriptChunk(writer, game.scripts);
    datafile::WriteRooms(writer, rooms);
    return writer.Build();
}

void WriteSkeletonFiles() {
    const auto write = [](const char* name, const uint8_t* bytes, size_t size) {
        LoadSave_WriteFile(name, bytes, static_cast<int32_t>(size));
    };
    const std::string_view rig = kSweepRig, atlas = kArmAtlas;
    write(kSkeletonFile, reinterpret_cast<const uint8_t*>(rig.data()), rig.size());
    write("sweep_rig.atlas", reinterpret_cast<const uint8_t*>(atlas.data()), atlas.size());
    const datafile::SkeletonTexture page = ArmPage();
    write("arm.png", page.image.data(), page.image.size());
}

void GameLink(CompiledCodeLink* link) {
    TestGameFunctions = kHandlers;
    TestGame_Link(link);
}

void AwaitEvent(Place place, std::function<void(CInstance*)> part) {
    g_awaitingPlace = place;
    g_awaited = std::move(part);
    if (place == Place::Destroy) {
        // A fresh instance, so that the walk meets one whatever the parts destroyed before.
        CallNumbers("instance_create_depth", {0, 0, 0, kSweepObject});
        g_destroyPart = std::exchange(g_awaited, nullptr);
        g_destroyRuns = 0;
        CallNumbers("instance_destroy", {kBaseObject});
        // A walk that met no instance made no part: it is left awaited, and so counted.
        if (g_destroyRuns == 0) g_awaited = std::move(g_destroyPart);
        g_destroyPart = nullptr;
    }
    if (place != Place::Async) return;
    AsyncRequest_Create(static_cast<int32_t>(CallNumbers("ds_map_create", {})), kSystemEvent);
}

bool EventAwaited() { return static_cast<bool>(g_awaited); }

void ForgetAwaited() { g_awaited = nullptr; }

void SetHandler(HandlerEvent event, std::function<void(CInstance*)> handler, int32_t depth) {
    g_handlerEvent = event;
    g_handler = std::move(handler);
    g_handlerDepthLimit = depth;
    g_handlerRuns = 0;
}

void ClearHandler() { g_handler = nullptr; }

int32_t TakeHandlerRuns() { return std::exchange(g_handlerRuns, 0); }

bool HandlerRan() { return g_handlerRuns > 0; }

}  // namespace builtin_sweep
