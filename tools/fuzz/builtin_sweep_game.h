// The sweep's game: one object, ObjSweep, drawn with a 16 x 16 block sprite whose precise mask fills it, and two
// rooms each holding two of its instances over the origin, where the sweep's plausible coordinates land, so that
// collision and motion built-ins meet a real box and mask. Its step, draw, Draw GUI, collision (with its own kind)
// and asynchronous (system event) handlers run the part of a sequence that waits for one of them, with the event's
// instance as self. The game also holds a skeleton sprite (bones under IK, transform and path constraints, two
// skins, one with bones and a constraint of its own, clipping, a weighted and a linked mesh, a bounding box, a point,
// an event and keys of every kind) and a shader whose pixel stage takes the skeleton's black tint; the same skeleton
// is written as files into the save area, for the built-ins that add and replace sprites from files.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "core/code_link.h"

class CInstance;

namespace builtin_sweep {

// Where a sequence's parts run: between two frames, or inside one of the object's events.
enum class Place : int32_t { BetweenFrames, Step, Draw, DrawGui, Collision, Async };
constexpr int32_t kPlaceCount = 6;
const char* PlaceName(Place place);

// The room the calls run in, which the sweep gives a physics world (joints need one), and a room without one: a
// step that steps a physics world runs no ordinary collision events, so the collision place runs there.
constexpr int32_t kPhysicsRoom = 0;
constexpr int32_t kPlainRoom = 1;
// The room a place runs in.
int32_t RoomOf(Place place);

// The game's resources beside the object's block sprite (sprite 0).
constexpr int32_t kSkeletonSprite = 1;
constexpr int32_t kSweepShader = 0;
// The skeleton's files in the save area: the skeleton text, its atlas and the atlas's page.
constexpr const char* kSkeletonFile = "sweep_rig.json";

// The game's data file, and the link of its handlers.
std::vector<uint8_t> GameImage();
void GameLink(CompiledCodeLink* link);
// Writes the skeleton's files into the running game's save area.
void WriteSkeletonFiles();

// Gives the part to the next event of the place (not BetweenFrames) among the object's instances; for the
// asynchronous place a system event is queued for it. The part runs once.
void AwaitEvent(Place place, std::function<void(CInstance*)> part);
// True while the part has not run; Forget drops it.
bool EventAwaited();
void ForgetAwaited();

}  // namespace builtin_sweep
