#include "motion/motion_commands.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "collision/bounding_box.h"
#include "collision/instance_queries.h"
#include "core/instance.h"
#include "core/math_builtins.h"
#include "core/random.h"
#include "core/value_conversion.h"
#include "motion/instance_motion.h"
#include "world/room.h"

namespace {

constexpr int32_t kDefaultSteps = 1000;
bool IsFree(CInstance* self, float x, float y, bool all) {
    return all ? Command_PlaceEmpty(self, x, y, QUERY_ALL) : Command_PlaceFree(self, x, y);
}

int32_t StepLimit(float maximum) {
    return maximum > 0.0f ? Real_TruncateInt32(std::nearbyint(maximum)) : kDefaultSteps;
}

// Whether a step to (x, y) goes somewhere: a place that is not a finite number (a direction or position that is
// not one) is no place to move to, and a step that leaves the instance where it stands (a position so large that a
// pixel no longer changes it) leaves it there every time after. Either ends a move at once, however many steps it
// may take.
bool Steps(const CInstance* self, float x, float y) {
    return std::isfinite(x) && std::isfinite(y) && (x != self->x || y != self->y);
}

// One pixel along direction (degrees; y grows downwards).
void StepOf(float direction, float& dx, float& dy) {
    const double radians = static_cast<double>(direction) * static_cast<double>(kPiF / 180.0f);
    dx = static_cast<float>(std::cos(radians));
    dy = static_cast<float>(-std::sin(radians));
}

// Whether a move of speed along angle a from (x0, y0) is free.
bool FreeAlong(CInstance* self, float x0, float y0, float a, bool all) {
    float dx, dy;
    StepOf(a, dx, dy);
    return IsFree(self, x0 + dx * self->speed, y0 + dy * self->speed, all);
}

void AdvancedBounce(CInstance* self, float x0, float y0, bool all, bool blocked) {
    const float d = std::nearbyint(self->direction / 10.0f) * 10.0f;
    float a = d, b = d;
    for (int32_t n = 0; n < 35; ++n) {
        a -= 10.0f;
        if (FreeAlong(self, x0, y0, a, all)) break;
        blocked = true;
    }
    bool found = false;
    for (int32_t n = 0; n < 35 && !found; ++n) {
        b += 10.0f;
        found = FreeAlong(self, x0, y0, b, all);
        if (!found) blocked = true;
    }
    if (found && !blocked) return;
    CInstance_SetDirection(self, a + b - d + 180.0f);
}

// x / snap rounded (ties to even) times snap.
float Snapped(float v, float snap) { return snap > 0.0f ? std::nearbyint(v / snap) * snap : v; }

int32_t Rounded(float v) { return Real_TruncateInt32(std::nearbyint(v)); }

float RandomIn(int32_t minimum, int32_t maximum, int32_t snap) {
    // An empty range (a mask as wide as the room) leaves only the minimum. The range is reckoned in 64 bits (a bound
    // beyond 32 bits is the indefinite value) and drawn from at most the largest count the generator takes.
    const int64_t range = std::min<int64_t>(int64_t{maximum} - minimum, INT32_MAX);
    float v = static_cast<float>(minimum) +
              (range > 0 ? static_cast<float>(Random_Below(static_cast<int32_t>(range))) : 0.0f);
    if (snap > 0) v = std::floor(v / static_cast<float>(snap)) * static_cast<float>(snap);
    return v;
}

float Wrapped(float v, float size, float margin) {
    if (v < -margin) v = v + size + 2.0f * margin;
    if (v > size + margin) v = v - size - 2.0f * margin;
    return v;
}

}  // namespace

void Command_Bounce(CInstance* self, bool advanced, bool all) {
    bool blocked = false;
    if (!IsFree(self, self->x, self->y, all)) {
        CInstance_SetPosition(self, self->xprevious, self->yprevious);
        blocked = true;
    }
    const float x0 = self->x, y0 = self->y;
    if (advanced) {
        AdvancedBounce(self, x0, y0, all, blocked);
        return;
    }
    const bool h = IsFree(self, x0 + self->hspeed, y0, all);
    const bool v = IsFree(self, x0, y0 + self->vspeed, all);
    const bool hv = IsFree(self, x0 + self->hspeed, y0 + self->vspeed, all);
    const bool reverseH = !h || (v && !hv);
    const bool reverseV = !v || (h && !hv);
    if (reverseH) CInstance_SetHspeed(self, -self->hspeed);
    if (reverseV) CInstance_SetVspeed(self, -self->vspeed);
}

void Command_MoveContact(CInstance* self, float direction, float maximum, bool all) {
    if (!IsFree(self, self->x, self->y, all)) return;
    float dx, dy;
    StepOf(direction, dx, dy);
    for (int32_t n = StepLimit(maximum); n > 0; --n) {
        const float nx = self->x + dx, ny = self->y + dy;
        if (!Steps(self, nx, ny) || !IsFree(self, nx, ny, all)) return;
        CInstance_SetPosition(self, nx, ny);
    }
}

void Command_MoveOutside(CInstance* self, float direction, float maximum, bool all) {
    float dx, dy;
    StepOf(direction, dx, dy);
    for (int32_t n = StepLimit(maximum); n > 0 && !IsFree(self, self->x, self->y, all); --n) {
        const float nx = self->x + dx, ny = self->y + dy;
        if (!Steps(self, nx, ny)) return;
        CInstance_SetPosition(self, nx, ny);
    }
}

void Command_MoveTowardsPoint(CInstance* self, float x, float y, float speed) {
    CInstance_SetHspeed(self, x - self->x);
    CInstance_SetVspeed(self, y - self->y);
    CInstance_SetSpeed(self, speed);
}

void Command_MoveSnap(CInstance* self, float hsnap, float vsnap) {
    CInstance_SetPosition(self, Snapped(self->x, hsnap), Snapped(self->y, vsnap));
}

void Command_MoveRandom(CInstance* self, int32_t hsnap, int32_t vsnap, int32_t tries) {
    if (CurrentRoom == nullptr) return;
    int32_t left = 0, top = 0, right = CurrentRoom->width, bottom = CurrentRoom->height;
    if (Instance_MaskSprite(self) != nullptr) {
        CInstance_FreshBox(self);
        left = Rounded(self->x - static_cast<float>(self->bboxLeft));
        right = Rounded(static_cast<float>(CurrentRoom->width) + self->x - static_cast<float>(self->bboxRight));
        top = Rounded(self->y - static_cast<float>(self->bboxTop));
        bottom = Rounded(static_cast<float>(CurrentRoom->height) + self->y - static_cast<float>(self->bboxBottom));
    }
    for (int32_t n = 0; n < tries; ++n) {
        const float nx = RandomIn(left, right, hsnap);
        const float ny = RandomIn(top, bottom, vsnap);
        if (Command_PlaceFree(self, nx, ny)) {
            CInstance_SetPosition(self, nx, ny);
            return;
        }
    }
}

void Command_MoveWrap(CInstance* self, bool horizontal, bool vertical, float margin) {
    if (CurrentRoom == nullptr) return;
    float x = self->x, y = self->y;
    if (horizontal) x = Wrapped(x, static_cast<float>(CurrentRoom->width), margin);
    if (vertical) y = Wrapped(y, static_cast<float>(CurrentRoom->height), margin);
    CInstance_SetPosition(self, x, y);
}
