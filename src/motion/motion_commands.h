// The motion commands: move the calling instance in relation to obstacles or to the room. With the all flag every
// instance is an obstacle, otherwise only solid ones are.
#pragma once

#include <cstdint>

class CInstance;

void Command_Bounce(CInstance* self, bool advanced, bool all);
// Steps of one pixel along direction while the next position is free, at most the maximum rounded (1000 when the
// maximum is 0 or less). Starting at a blocked position it does not move. A step to a place that is not a finite
// number, or one that would leave the instance where it stands, ends the move.
void Command_MoveContact(CInstance* self, float direction, float maximum, bool all);
// Steps along direction while the position is blocked, at most as many as Command_MoveContact, and ended as it is.
void Command_MoveOutside(CInstance* self, float direction, float maximum, bool all);
void Command_MoveTowardsPoint(CInstance* self, float x, float y, float speed);
// Rounds the position to the grid (ties to even); a snap of 0 or less leaves that axis.
void Command_MoveSnap(CInstance* self, float hsnap, float vsnap);
// Tries up to `tries` random positions inside the room (keeping the whole box inside) on the snap grid and takes
// the first free one; move_random makes 100 tries.
void Command_MoveRandom(CInstance* self, int32_t hsnap, int32_t vsnap, int32_t tries);
// Moves an instance that left the room by more than margin to the other side.
void Command_MoveWrap(CInstance* self, bool horizontal, bool vertical, float margin);
