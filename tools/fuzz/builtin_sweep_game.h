// The sweep's game: one object, ObjSweep, drawn with a 16 x 16 block sprite whose precise mask fills it, and two
// rooms each holding two of its instances over the origin, where the sweep's plausible coordinates land, so that
// collision and motion built-ins meet a real box and mask. Its step, draw, collision (with its own kind) and
// asynchronous (system event) handlers run the part of a sequence that waits for one of them, with the event's
// instance as self.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "core/code_link.h"

class CInstance;

namespace builtin_sweep {

// Where a sequence's parts run: between two frames, or inside one of the object's events.
enum class Place : int32_t { BetweenFrames, Step, Draw, Collision, Async };
constexpr int32_t kPlaceCount = 5;
const char* PlaceName(Place place);

// The room the calls run in, which the sweep gives a physics world (joints need one), and a room without one: a
// step that steps a physics world runs no ordinary collision events, so the collision place runs there.
constexpr int32_t kPhysicsRoom = 0;
constexpr int32_t kPlainRoom = 1;
// The room a place runs in.
int32_t RoomOf(Place place);

// The game's data file, and the link of its handlers.
std::vector<uint8_t> GameImage();
void GameLink(CompiledCodeLink* link);

// Gives the part to the next event of the place (not BetweenFrames) among the object's instances; for the
// asynchronous place a system event is queued for it. The part runs once.
void AwaitEvent(Place place, std::function<void(CInstance*)> part);
// True while the part has not run; Forget drops it.
bool EventAwaited();
void ForgetAwaited();

}  // namespace builtin_sweep
