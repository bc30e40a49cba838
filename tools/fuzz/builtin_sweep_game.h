// The sweep's game: one object, ObjSweep, drawn with a 16 x 16 block sprite whose precise mask fills it, and three
// rooms each holding two of its instances over the origin, where the sweep's plausible coordinates land, so that
// collision and motion built-ins meet a real box and mask. Its step, draw, Draw GUI, collision (with its own kind),
// asynchronous (system event), animation update, animation event and Destroy handlers run the part of a sequence
// that waits for one of them, with the event's instance as self; its animation, alarm 0, end of path, Save/Load and
// Create handlers, and its script, run a sequence's handler. ObjSweep is the child of ObjBase, which has no
// events, so that a walk over ObjBase meets ObjSweep's instances through their parent's list. A persistent witness
// (ObjWitness), alone on the frontmost layer, counts its Draw events, so that a frame whose drawing stopped early
// is seen, and its room start events, so that a frame that ended in a room change (and so drew nothing) is known.
// The game also holds a skeleton sprite (bones under IK, transform and path constraints, two skins, one
// with bones and a constraint of its own, clipping, a weighted and a linked mesh, a bounding box, a point, events
// and keys of every kind, and an animation "often" with an event key every hundredth of a second) and a shader
// whose pixel stage takes the skeleton's black tint; the same skeleton is written as files into the save area, for
// the built-ins that add and replace sprites from files.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

#include "core/code_link.h"
#include "core/tagged_value.h"

class CInstance;

namespace builtin_sweep {

// The events a sequence's handler runs in, while the sequence runs: the animation event and Animation Update
// event that a skeleton's pose raises (the batch's two instances then show a skeleton, so that every query that
// refreshes their boxes raises them in its middle), alarm 0, the end of a path, a time-line moment (its script is
// the game's script), the asynchronous Save/Load event and the Create event (of the instances the built-ins make,
// copy and change into the object).
enum class HandlerEvent : int32_t { Pose, Alarm, PathEnd, Moment, SaveLoad, Create };

// Where a sequence's parts run: between two frames, or inside one of the object's events. The animation places
// are those of a skeleton the instance shows and draws; the Destroy place is that of a walk destroying ObjBase's
// instances (instance_destroy(ObjBase)).
enum class Place : int32_t {
    BetweenFrames,
    Step,
    Draw,
    DrawGui,
    Collision,
    Async,
    AnimationUpdate,
    AnimationEvent,
    Destroy
};
constexpr int32_t kPlaceCount = 9;
const char* PlaceName(Place place);

// The room the calls run in, which the sweep gives a physics world (joints need one), and two rooms without one: a
// step that steps a physics world runs no ordinary collision events, so the collision place runs in the plain
// room, by the list of colliding object pairs; the animation places run in the indexed room, where the collision
// pass files the instances in the spatial index first, posing their skeletons to find their boxes.
constexpr int32_t kPhysicsRoom = 0;
constexpr int32_t kPlainRoom = 1;
constexpr int32_t kIndexedRoom = 2;
constexpr int32_t kRoomCount = 3;
// The room a place runs in.
int32_t RoomOf(Place place);

// The objects beside ObjSweep (object 0); object 1 is none, so that the sweep's plausible 1 names no object.
constexpr int32_t kBaseObject = 2;
constexpr int32_t kWitnessObject = 3;
constexpr double kWitnessDepth = -1000000;
// The witness's Draw events, and its room start events, since each count was last taken.
int32_t TakeWitnessDraws();
int32_t TakeWitnessRoomStarts();

// The game's resources beside the object's block sprite (sprite 0); its one script (script 0) is the handler's
// time-line moment.
constexpr int32_t kSkeletonSprite = 1;
constexpr int32_t kSweepShader = 0;
// The skeleton's files in the save area: the skeleton text, its atlas and the atlas's page.
constexpr const char* kSkeletonFile = "sweep_rig.json";

// The game's data file, and the link of its handlers. The game of the older format (layered false) is the same
// game without layers: a room holding instances always has layers in the newer one, and only a room without them
// draws its instances and legacy tiles merged by depth.
std::vector<uint8_t> GameImage(bool layered);
void GameLink(CompiledCodeLink* link);
// Writes the skeleton's files into the running game's save area.
void WriteSkeletonFiles();

// A built-in called with numbers, with self as self and other: its answer (the caller releases it), none when no
// built-in has the name; and that answer as a number (-1 when it is none).
std::optional<TaggedValue> CallWithNumbers(const char* name, std::initializer_list<double> args, CInstance* self);
double CallNumbers(const char* name, std::initializer_list<double> args, CInstance* self = nullptr);

// Gives the part to the next event of the place (not BetweenFrames) among the object's instances, where it runs
// once; for the asynchronous place a system event is queued for it. The Destroy place's part runs at once, in each
// Destroy event (up to a bound) of the walk that destroys ObjBase's instances, one of them made fresh for it.
void AwaitEvent(Place place, std::function<void(CInstance*)> part);
// True while the part has not run; Forget drops it.
bool EventAwaited();
void ForgetAwaited();

// Runs the handler, with the event's instance as self, in each of the events of its kind among the object's
// instances until it is cleared: inside its own runs to the depth given (1: never inside itself), and at most a
// few times between two takes of its count, so that a handler that makes instances stays bounded.
void SetHandler(HandlerEvent event, std::function<void(CInstance*)> handler, int32_t depth);
void ClearHandler();
// The handler's runs since the count was last taken, and whether there were any.
int32_t TakeHandlerRuns();
bool HandlerRan();

}  // namespace builtin_sweep
