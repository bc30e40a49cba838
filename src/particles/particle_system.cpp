/*
 * Runs the particle simulation over a table of systems whose indices are the handles. Particles
 * enter a system through CreateInto, which cuts the count to its bounds, whether they come from a
 * direct call, an emitter or another particle. An update ages particles and lets them spawn or
 * die, moves and animates the survivors, and lets the streaming emitters add theirs last. Types
 * are looked up by index at each use, so a particle may outlive its type. Results with a fixed
 * seed depend on the order of the random draws, and the emitter count is kept by hand beside the
 * table.
 */
#include "particles/particle_system.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/console.h"
#include "core/debug_builtins.h"
#include "core/math_builtins.h"
#include "core/random.h"
#include "core/resource_hold.h"
#include "core/runtime_error.h"
#include "particles/effect.h"
#include "particles/particle_colour.h"
#include "particles/particle_type.h"

namespace {

// The least growth of a particle array: one particle made in an empty system reserves 100, and the
// next growths reserve 200, 400 and 800.
constexpr size_t kParticleGrowth = 100;
// The most particles one creation, burst or stream step makes: a larger count makes this many, so that no count a
// script gives asks for more memory than the busiest effect needs.
constexpr int32_t kMostParticlesAtOnce = 100000;
// A system holds at most this many particles: two types that spawn each other at every step would otherwise grow it
// without end, since particles made during an update spawn in that same update.
constexpr size_t kMostParticlesInASystem = 1000000;

// The entries own their systems through pointers, so a ParticleSystem* stays good while the table
// grows. A null entry is a free slot.
std::vector<std::unique_ptr<ParticleSystem>>& Systems() {
    static std::vector<std::unique_ptr<ParticleSystem>> systems;
    return systems;
}

// The emitters in use over all systems. Creating or destroying an emitter must change it in step
// with inUse; freeing a slot does not touch it.
int32_t emittersInUse = 0;

int32_t CountEmittersInUse() { return emittersInUse; }

// The debug statistics count the live systems, types and emitters.
[[maybe_unused]] const bool countersRegistered = [] {
    Debug_SetResourceCounter(CountedResource::ParticleSystems, ParticleSystem_CountExisting);
    Debug_SetResourceCounter(CountedResource::ParticleTypes, ParticleType_CountExisting);
    Debug_SetResourceCounter(CountedResource::ParticleEmitters, CountEmittersInUse);
    return true;
}();

// Room for count more particles, as many as the system may still take. The array grows at least by
// kParticleGrowth and at least doubles, so particles made a few at a time (a type that spawns another at each step,
// in an update that fills the system) copy it a number of times that grows with the logarithm of the count.
void MakeRoom(std::vector<Particle>& particles, size_t count) {
    // Only the reservation is cut here. The caller must keep its own count within the bound, as
    // CreateInto does.
    const size_t wanted = std::min(particles.size() + count, kMostParticlesInASystem);
    if (wanted <= particles.capacity()) return;
    const size_t grown = std::max(2 * particles.capacity(), particles.capacity() + kParticleGrowth);
    particles.reserve(std::max(wanted, std::min(grown, kMostParticlesInASystem)));
}

double Random1() { return Random_Real(1.0); }

// A real in [a, b]: a + random(1) x (b - a) when b - a > 0, else a.
double RandomIn(double a, double b) { return b - a > 0 ? a + Random1() * (b - a) : a; }

int32_t RandomBelow(int32_t n) { return static_cast<int32_t>(Random_Below(n)); }

// One in |n| when n < 0: true when the whole part of random(1) x |n| is 0.
bool OneIn(int32_t n) { return static_cast<int64_t>(Random1() * -static_cast<double>(n)) == 0; }

// Rolls a particle's starting values from its type. The order of the draws decides what a given
// seed yields, so moving one line changes the values of those after it.
Particle NewParticle(const ParticleType& t, int32_t type, float x, float y) {
    Particle p;
    p.type = type;
    p.x = x;
    p.y = y;
    p.speed = static_cast<float>(RandomIn(t.speedMin, t.speedMax));
    p.direction = static_cast<float>(RandomIn(t.directionMin, t.directionMax));
    p.angle = static_cast<float>(RandomIn(t.angleMin, t.angleMax));
    // The cast drops the fraction: a range of 10 to 20 gives whole lives of 10 to 19, and 20
    // itself comes only from a range where both ends are 20.
    p.life = static_cast<int32_t>(RandomIn(t.lifeMin, t.lifeMax));
    switch (t.colourMode) {
        // Each channel has its own pair of ends in colours, red in the first pair. The mask keeps
        // one byte, so 300 becomes 44.
        case 3: {
            const auto channel = [&](int i) {
                return static_cast<int32_t>(RandomIn(t.colours[i * 2], t.colours[i * 2 + 1])) & 0xFF;
            };
            // Separate declarators are evaluated in order, so red is drawn first, then green, then
            // blue. As arguments of one call, their order would be left to the compiler.
            const int32_t r = channel(0), g = channel(1), b = channel(2);
            p.colour = r | g << 8 | b << 16;
            break;
        }
        // The pairs are hue, saturation and value here, and a channel out of range is held at the
        // nearest end: 300 becomes 255.
        case 4: {
            const auto channel = [&](int i) {
                return std::clamp(static_cast<int32_t>(RandomIn(t.colours[i * 2], t.colours[i * 2 + 1])), 0, 255);
            };
            const int32_t h = channel(0), s = channel(1), v = channel(2);
            p.colour = Colour_FromHSV(h, s, v);
            break;
        }
        case 5: p.colour = Colour_Merge(t.colours[0], t.colours[1], static_cast<float>(Random1())); break;
        // Modes 1 and 2 begin at their first colour too; Animate blends them onward from the next
        // update.
        default: p.colour = t.colours[0]; break;
    }
    p.alpha = t.alphaStart;
    p.size = static_cast<float>(RandomIn(t.sizeMin, t.sizeMax));
    p.imageOffset = t.randomImage ? RandomBelow(10000) : 0;
    // Shifts the phase of both wiggles in Move, so that particles born together do not swing in
    // step. Four times the seed stays far within an int32.
    p.seed = RandomBelow(100000);
    return p;
}

void CreateInto(ParticleSystem& system, float x, float y, int32_t type, int32_t count) {
    const ParticleType* t = ParticleType_Get(type);
    if (t == nullptr) {
        releaseConsole.Output("part_particles_create :: particle type does not exist!\n");
        return;
    }
    count = std::min(count, kMostParticlesAtOnce);
    const size_t held = system.particles.size();
    // Cuts the count to the space left: with 999990 held, a request for 50 makes 10. Testing held
    // first keeps the unsigned subtraction from wrapping.
    count = held >= kMostParticlesInASystem ? 0 : std::min(count, static_cast<int32_t>(kMostParticlesInASystem - held));
    // A negative count must stop here, before the cast to size_t would turn it into a huge one.
    if (count <= 0) return;
    MakeRoom(system.particles, static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) system.particles.push_back(NewParticle(*t, type, x, y));
}

// A sample of the standard normal distribution cut to [-3, 3).
double NormalSample() {
    for (;;) {
        const double x = 6.0 * (Random1() - 0.5);
        if (Random1() < std::exp(-x * x / 2.0)) return x;
    }
}

// Gives a place along one side of the region as a fraction from 0 to 1. Distribution 1 gathers
// around 0.5. Distribution 2 swaps the halves of the bell, so values gather at both ends: a sample
// of -1.5 gives 0.75, and 1.5 gives 0.25.
double RandomFraction(int32_t distribution) {
    if (distribution == 1) return (NormalSample() + 3.0) / 6.0;
    if (distribution == 2) {
        const double x = NormalSample();
        return (x < 0 ? x + 6.0 : x) / 6.0;
    }
    return Random1();
}

// Tests a point of the unit square around its centre; 0.25 is the square of the radius 0.5. The
// point (0.2, 0.2) lies in the ellipse, as 0.09 + 0.09 = 0.18, but not in the diamond, as 0.3 +
// 0.3 = 0.6.
bool ShapeAccepts(int32_t shape, double a, double b) {
    if (shape == 1) return (a - 0.5) * (a - 0.5) + (b - 0.5) * (b - 0.5) <= 0.25;
    if (shape == 2) return std::fabs(a - 0.5) + std::fabs(b - 0.5) <= 0.5;
    return true;
}

// Draws points in the unit square until enough fall inside the shape, then stretches each to the
// region. A negative number makes one particle with a chance of one in its size, and zero makes
// none.
void EmitInto(ParticleSystem& system, const ParticleEmitter& e, int32_t type, int32_t number) {
    if (number < 0) {
        // -INT32_MIN is no int32: the least count reads as one in INT32_MAX.
        if (RandomBelow(number == INT32_MIN ? INT32_MAX : -number) != 0) return;
        number = 1;
    }
    number = std::min(number, kMostParticlesAtOnce);
    MakeRoom(system.particles, static_cast<size_t>(number));
    for (int32_t made = 0; made < number;) {
        double a = RandomFraction(e.distribution), b = RandomFraction(e.distribution);
        // With both fractions drawn towards the ends, points would gather in the four corners;
        // making one of them uniform spreads them along all four sides. A line is left out, since
        // its b is replaced by a below.
        if (e.distribution == 2 && e.shape != 3) {
            if (Random1() < 0.5) {
                a = Random1();
            } else {
                b = Random1();
            }
        }
        if (e.shape == 3) b = a;
        if (!ShapeAccepts(e.shape, a, b)) continue;
        CreateInto(system, static_cast<float>(e.xmin + a * (e.xmax - e.xmin)),
                   static_cast<float>(e.ymin + b * (e.ymax - e.ymin)), type, 1);
        // Counts accepted points, not particles added: CreateInto adds nothing to a full system,
        // and the loop must still end.
        ++made;
    }
}

// The particles a type makes: n of them for n > 0, one in |n| for n < 0.
void Spawn(ParticleSystem& system, float x, float y, int32_t type, int32_t number) {
    if (number > 0) {
        CreateInto(system, x, y, type, number);
    } else if (number < 0 && OneIn(number)) {
        CreateInto(system, x, y, type, 1);
    }
}

void AgeAndSpawn(ParticleSystem& system) {
    // Particles made during the pass are aged in the same pass; the array may move, so every access goes by index.
    for (size_t i = 0; i < system.particles.size(); ++i) {
        // This reference is good only until Spawn, which may move the array. That is why the
        // position and the type are copied out first.
        Particle& p = system.particles[i];
        ++p.age;
        const ParticleType* t = ParticleType_Get(p.type);
        const float x = p.x, y = p.y;
        const int32_t own = p.type;
        // Age is raised before this test, so a life of 2 lasts through one update and ends in the
        // second, and a life of 0 or 1 ends in the first.
        if (p.age >= p.life) {
            p.inUse = false;
            if (t != nullptr) Spawn(system, x, y, t->deathType, t->deathNumber);
            continue;
        }
        if (t == nullptr || t->stepNumber == 0) continue;
        // Only spawning at each step is refused for the particle's own type; a death may make the
        // same type again.
        if (t->stepType == own) {
            Error_Report("Error: a particle cannot spawn another of the same type", false);
            continue;
        }
        Spawn(system, x, y, t->stepType, t->stepNumber);
    }
    // The dead keep their places until the pass is over. Indices therefore do not shift, and the
    // dead still count towards the bound, which is what ends a chain of spawns. The survivors stay
    // in order, oldest first.
    std::erase_if(system.particles, [](const Particle& p) { return !p.inUse; });
}

// Applies the increments, then gravity, then takes one step. Directions are in degrees with y
// growing downwards, so sines are subtracted: 90 moves up and 270 moves down.
void Move(Particle& p, const ParticleType& t) {
    p.speed = std::max(0.0f, p.speed + t.speedIncrement);
    p.direction += t.directionIncrement;
    p.angle += t.angleIncrement;
    if (t.gravity != 0.0f) {
        const float d = p.direction * kRadiansPerDegreeF, gd = t.gravityDirection * kRadiansPerDegreeF;
        const float vx = p.speed * std::cos(d) + t.gravity * std::cos(gd);
        const float vy = -(p.speed * std::sin(d)) - t.gravity * std::sin(gd);
        p.speed = std::sqrt(vx * vx + vy * vy);
        // Without any velocity there is no angle to take, so the particle keeps its old direction.
        if (vx != 0.0f || vy != 0.0f) {
            const float degrees = std::atan2(vy, vx) / kRadiansPerDegreeF;
            // Turns the angle of atan2 back into a direction: a fall has vy > 0, which gives 90
            // degrees and so 270. The fold below matters when a tiny angle rounds 360 - degrees up
            // to 360, which becomes 0.
            float direction = degrees <= 0.0f ? -degrees : 360.0f - degrees;
            direction -= std::floor(direction / 360.0f) * 360.0f;
            p.direction = direction;
        }
    }
    // The wiggles change this step alone and are not stored, so they do not add up in speed or
    // direction. A speed wiggle larger than the speed moves the particle backwards for a while.
    const float drawn = p.direction + t.directionWiggle * Particle_Wiggle(p.age + 3 * p.seed, 24);
    const float distance = p.speed + t.speedWiggle * Particle_Wiggle(p.age + 4 * p.seed, 20);
    p.x += std::cos(drawn * kRadiansPerDegreeF) * distance;
    p.y -= std::sin(drawn * kRadiansPerDegreeF) * distance;
}

// Relies on AgeAndSpawn having run first: a particle left by it has an age of at least 1 that is
// below its life, so the divisions by life have a divisor of 2 or more.
void Animate(Particle& p, const ParticleType& t) {
    p.size = std::max(0.0f, p.size + t.sizeIncrement);
    const float age = static_cast<float>(p.age), life = static_cast<float>(p.life);
    if (t.colourMode == 1) {
        p.colour = Colour_Merge(t.colours[0], t.colours[1], std::min(1.0f, age / life));
    } else if (t.colourMode == 2) {
        const float s = std::min(2.0f, 2.0f * age / life);
        p.colour = s < 1.0f ? Colour_Merge(t.colours[0], t.colours[1], s)
                            : Colour_Merge(t.colours[1], t.colours[2], s - 1.0f);
    }
    // Runs from 0 to 2 over the life, with the middle value reached at 1. With alphas 1, 0.5 and 0
    // and a life of 10, age 3 gives s = 0.6 and alpha 0.7.
    const float s = p.life < 1 ? 1.0f : 2.0f * age / life;
    p.alpha = s < 1.0f ? (1.0f - s) * t.alphaStart + s * t.alphaMiddle
                       : (2.0f - s) * t.alphaMiddle + (s - 1.0f) * t.alphaEnd;
}

}  // namespace

float Particle_Wiggle(int32_t k, int32_t p) {
    // The second remainder is for a negative k, where % gives a negative result: k = -6 with p =
    // 24 becomes 18. p must not be 0. Over 24 steps the wave is -1 at 0, 0 at 6, 1 at 12 and 0
    // again at 18.
    float t = 4.0f * static_cast<float>(((k % p) + p) % p) / static_cast<float>(p);
    if (t > 2.0f) t = 4.0f - t;
    return t - 1.0f;
}

ParticleSystem* ParticleSystem_Get(int32_t index) {
    auto& systems = Systems();
    return index >= 0 && index < static_cast<int32_t>(systems.size()) ? systems[static_cast<size_t>(index)].get()
                                                                       : nullptr;
}

bool ParticleSystem_Exists(int32_t index) { return ParticleSystem_Get(index) != nullptr; }

// Takes the lowest empty slot, so an old handle may name a new system as soon as one is made.
int32_t ParticleSystem_NewSlot() {
    auto& systems = Systems();
    for (size_t i = 0; i < systems.size(); ++i) {
        if (systems[i] == nullptr) {
            systems[i] = std::make_unique<ParticleSystem>();
            return static_cast<int32_t>(i);
        }
    }
    systems.push_back(std::make_unique<ParticleSystem>());
    return static_cast<int32_t>(systems.size()) - 1;
}

// The slot names nothing from now on; a pass or built-in that holds the system keeps a sound record until its end.
void ParticleSystem_FreeSlot(int32_t index) { Resource_RetireDeleted(Systems()[static_cast<size_t>(index)].release()); }

int32_t ParticleSystem_CountSlots() { return static_cast<int32_t>(Systems().size()); }

void ParticleSystem_Destroy(int32_t index) {
    if (!ParticleSystem_Exists(index)) return;
    // Clearing goes by index, so it has to come while the slot still names the system.
    ParticleSystem_Clear(index);
    ParticleSystem_FreeSlot(index);
}

void ParticleSystem_SetPosition(int32_t index, float x, float y) {
    if (ParticleSystem* s = ParticleSystem_Get(index)) {
        s->x = x;
        s->y = y;
    }
}

void ParticleSystem_SetDrawOrder(int32_t index, bool oldToNew) {
    if (ParticleSystem* s = ParticleSystem_Get(index)) s->oldToNew = oldToNew;
}

void ParticleSystem_SetAutomaticUpdate(int32_t index, bool automatic) {
    if (ParticleSystem* s = ParticleSystem_Get(index)) s->automaticUpdate = automatic;
}

void ParticleSystem_SetAutomaticDraw(int32_t index, bool automatic) {
    if (ParticleSystem* s = ParticleSystem_Get(index)) s->automaticDraw = automatic;
}

// Streams come last, so their particles show at the place and age they were made with and first
// move in the next update. Particles spawned during ageing are moved and animated in this one. A
// particle whose type is gone still ages and dies, but stands still.
void ParticleSystem_Update(int32_t index) {
    ParticleSystem* system = ParticleSystem_Get(index);
    if (system == nullptr) return;
    AgeAndSpawn(*system);
    for (Particle& p : system->particles) {
        if (const ParticleType* t = ParticleType_Get(p.type)) Move(p, *t);
    }
    for (Particle& p : system->particles) {
        if (const ParticleType* t = ParticleType_Get(p.type)) Animate(p, *t);
    }
    for (size_t i = 0; i < system->emitters.size(); ++i) {
        const ParticleEmitter e = system->emitters[i];
        if (e.inUse && e.streamNumber != 0) EmitInto(*system, e, e.streamType, e.streamNumber);
    }
}

void ParticleSystem_UpdateAll() {
    for (size_t i = 0; i < Systems().size(); ++i) {
        const ParticleSystem* system = Systems()[i].get();
        if (system != nullptr && system->automaticUpdate) ParticleSystem_Update(static_cast<int32_t>(i));
    }
}

int32_t ParticleSystem_CountExisting() {
    int32_t count = 0;
    for (const auto& system : Systems()) count += system != nullptr;
    return count;
}

void Particles_Create(int32_t system, float x, float y, int32_t type, int32_t count) {
    ParticleSystem* s = ParticleSystem_Get(system);
    if (s == nullptr) {
        releaseConsole.Output("part_particles_create :: particle system does not exist!\n");
        return;
    }
    CreateInto(*s, x, y, type, count);
}

// New particles are appended, so those from the old size on are the ones to colour; if none were
// made, nothing changes. With colour modes 1 and 2 the next update replaces this colour by the
// type's own blend.
void Particles_CreateColour(int32_t system, float x, float y, int32_t type, int32_t colour, int32_t count) {
    ParticleSystem* s = ParticleSystem_Get(system);
    const size_t before = s != nullptr ? s->particles.size() : 0;
    Particles_Create(system, x, y, type, count);
    if (s == nullptr) return;
    for (size_t i = before; i < s->particles.size(); ++i) s->particles[i].colour = colour;
}

void Particles_Clear(int32_t system) {
    if (ParticleSystem* s = ParticleSystem_Get(system)) {
        s->particles.clear();
        s->particles.shrink_to_fit();
    }
}

int32_t Particles_Count(int32_t system) {
    const ParticleSystem* s = ParticleSystem_Get(system);
    return s != nullptr ? static_cast<int32_t>(s->particles.size()) : 0;
}

// Reuses the first emitter slot not in use, with every other field back at its default, and gives
// -1 when the system does not exist.
int32_t ParticleEmitter_Create(int32_t system) {
    ParticleSystem* s = ParticleSystem_Get(system);
    if (s == nullptr) return -1;
    ++emittersInUse;
    for (size_t i = 0; i < s->emitters.size(); ++i) {
        if (!s->emitters[i].inUse) {
            s->emitters[i] = ParticleEmitter{true};
            return static_cast<int32_t>(i);
        }
    }
    s->emitters.push_back(ParticleEmitter{true});
    return static_cast<int32_t>(s->emitters.size()) - 1;
}

// The emitter slot (in use or not), or none.
ParticleEmitter* EmitterSlot(int32_t system, int32_t emitter) {
    ParticleSystem* s = ParticleSystem_Get(system);
    if (s == nullptr || emitter < 0 || emitter >= static_cast<int32_t>(s->emitters.size())) return nullptr;
    return &s->emitters[static_cast<size_t>(emitter)];
}

ParticleEmitter* EmitterInUse(int32_t system, int32_t emitter) {
    ParticleEmitter* e = EmitterSlot(system, emitter);
    return e != nullptr && e->inUse ? e : nullptr;
}

// Asking for an emitter in use makes a second destroy do nothing, so the count falls only once.
// The slot stays, and the other emitters keep their handles.
void ParticleEmitter_Destroy(int32_t system, int32_t emitter) {
    if (ParticleEmitter* e = EmitterInUse(system, emitter)) {
        e->inUse = false;
        --emittersInUse;
    }
}

void ParticleEmitter_DestroyAll(int32_t system) {
    ParticleSystem* s = ParticleSystem_Get(system);
    if (s == nullptr) return;
    for (const ParticleEmitter& e : s->emitters) emittersInUse -= e.inUse;
    s->emitters.clear();
    s->emitters.shrink_to_fit();
}

bool ParticleEmitter_Exists(int32_t system, int32_t emitter) { return EmitterInUse(system, emitter) != nullptr; }

void ParticleEmitter_Clear(int32_t system, int32_t emitter) {
    if (ParticleEmitter* e = EmitterInUse(system, emitter)) *e = ParticleEmitter{true};
}

void ParticleEmitter_SetRegion(int32_t system, int32_t emitter, float xmin, float xmax, float ymin, float ymax,
                               int32_t shape, int32_t distribution) {
    if (ParticleEmitter* e = EmitterInUse(system, emitter)) {
        e->xmin = xmin;
        e->xmax = xmax;
        e->ymin = ymin;
        e->ymax = ymax;
        e->shape = shape;
        e->distribution = distribution;
    }
}

// Accepts a slot that is not in use: the values are stored, but updates pass over it and
// ParticleEmitter_Create resets them. A number of 0 stops the stream, and -5 makes one particle in
// about one update of five.
void ParticleEmitter_SetStream(int32_t system, int32_t emitter, int32_t type, int32_t number) {
    if (!ParticleSystem_Exists(system)) {
        releaseConsole.Output("part_emitter_stream :: particle system does not exist!\n");
        return;
    }
    ParticleEmitter* e = EmitterSlot(system, emitter);
    if (e == nullptr) {
        releaseConsole.Output("part_emitter_stream :: specified emitter does not exist\n");
        return;
    }
    e->streamType = type;
    e->streamNumber = number;
}

void ParticleSystem_Emit(int32_t system, int32_t emitter, int32_t type, int32_t number) {
    const ParticleEmitter* e = EmitterInUse(system, emitter);
    // An emitter found in use proves that its system exists, so the second lookup cannot give
    // null.
    if (e != nullptr) EmitInto(*ParticleSystem_Get(system), *e, type, number);
}

int32_t ParticleEmitter_CountInUse() { return CountEmittersInUse(); }

// Each system goes through its slot, not straight through clear(), so that one still held is
// retired instead of deleted. Clearing the table then starts handles at 0 again, and the emitter
// count is reset by hand.
void Particles_FreeAll() {
    for (int32_t index = 0; index < ParticleSystem_CountSlots(); ++index) {
        if (ParticleSystem_Exists(index)) ParticleSystem_FreeSlot(index);
    }
    Systems().clear();
    ParticleType_FreeAll();
    Effect_Reset();
    emittersInUse = 0;
}
