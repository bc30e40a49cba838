/*
 * Turns an effect kind, size and colour into particles. Effect_Create first makes sure that the
 * two systems and the table of types exist, works out the speed factor k, rewrites the settings of
 * the type that belongs to the kind and size, and only then creates particles from it. The ids
 * live in one shared EffectState, which Effect_Reset puts back to its starting values. Type
 * settings are written through the chained Settings helper, whose Life divides by k itself while
 * callers multiply speeds, size increments and gravity by k.
 */
#include "particles/effect.h"

#include <cmath>

#include "core/game_data_flags.h"
#include "core/random.h"
#include "particles/particle_system.h"
#include "particles/particle_type.h"
#include "world/game_speed.h"
#include "world/room.h"
#include "world/run_state.h"

namespace {

// The numbers go straight to ParticleType_SetShape and must agree with its numbering; the gaps are
// shapes that no preset uses.
enum Shape : int32_t {
    kLine = 3,
    kStar = 4,
    kRing = 6,
    kFlare = 8,
    kSpark = 9,
    kExplosion = 10,
    kSnow = 13,
};

// Sizes the type table and bounds the kind in Effect_Create, so a new case in the switch is not
// reached until this grows with it.
constexpr int32_t kKindCount = 12;
constexpr int32_t kSizeCount = 3;
constexpr int32_t kBlack = 0;

struct EffectState {
    int32_t below = -1, above = -1;
    // Needed because the ids below start at 0, which could be the id of a type that game code
    // made. While this is false, EnsureTypes replaces the ids without asking whether they exist.
    bool typesMade = false;
    int32_t types[kKindCount][kSizeCount] = {};
    // The explosion creates two sorts of particles in one call, so its dark centre needs a type
    // besides the one in the table, again one per size.
    int32_t centre[kSizeCount] = {};
};
EffectState effects;

// Game steps per second as the effects see them.
double StepsPerSecond() {
    // The fraction is dropped: 59.9 counts as 59. Without layer mode and without a room the answer
    // is 30, which makes k 1.
    if (LayerModeEnabled) return std::trunc(GameSpeed_GetFPS());
    return CurrentRoom != nullptr ? CurrentRoom->speed : 30.0;
}

double RoomWidth() { return CurrentRoom != nullptr ? CurrentRoom->width : 0.0; }
double RoomHeight() { return CurrentRoom != nullptr ? CurrentRoom->height : 0.0; }

// The settings of one type, written the way the particle built-ins write them.
class Settings {
public:
    // The type must exist, since the result of the lookup is dereferenced unchecked; Effect_Create
    // runs EnsureTypes before it builds one of these. A chain changes only the settings it names,
    // the rest keep what the type already had.
    Settings(int32_t type, double k) : m_t(*ParticleType_Get(type)), m_k(k), m_type(type) {}

    Settings& Shape(int32_t shape) {
        ParticleType_SetShape(m_type, shape);
        return *this;
    }
    Settings& Size(double minimum, double maximum, double increment = 0.0, double wiggle = 0.0) {
        ParticleType_SetSize(m_type, F(minimum), F(maximum), F(increment), F(wiggle));
        return *this;
    }
    Settings& Scale(double x, double y) {
        m_t.xscale = F(x);
        m_t.yscale = F(y);
        return *this;
    }
    Settings& Speed(double minimum, double maximum, double increment = 0.0) {
        m_t.speedMin = F(minimum), m_t.speedMax = F(maximum), m_t.speedIncrement = F(increment), m_t.speedWiggle = 0;
        return *this;
    }
    Settings& Direction(double minimum, double maximum, double wiggle = 0.0) {
        m_t.directionMin = F(minimum), m_t.directionMax = F(maximum), m_t.directionIncrement = 0;
        m_t.directionWiggle = F(wiggle);
        return *this;
    }
    Settings& Orientation(double minimum, double maximum, bool relative = false) {
        m_t.angleMin = F(minimum), m_t.angleMax = F(maximum), m_t.angleIncrement = 0, m_t.angleWiggle = 0;
        m_t.angleRelative = relative;
        return *this;
    }
    // The middle is the mean, so the fade is even: 0.6 to 0 passes through 0.3.
    Settings& Alpha(double start, double end) { return Alpha(start, (start + end) * 0.5, end); }
    Settings& Alpha(double start, double middle, double end) {
        m_t.alphaStart = F(start), m_t.alphaMiddle = F(middle), m_t.alphaEnd = F(end);
        return *this;
    }
    Settings& Alpha1(double alpha) { return Alpha(alpha, alpha, alpha); }
    // Lives at 30 steps per second, stretched by 1 / k and rounded to the nearest (ties to even).
    Settings& Life(double minimum, double maximum) {
        // The division by k happens here, so callers pass lives for 30 steps per second: 25
        // becomes 50 when k is 0.5. Effect_SpeedFactor answers more than 0 and at most 1, so this
        // does not divide by zero.
        m_t.lifeMin = static_cast<int32_t>(std::nearbyint(minimum / m_k));
        m_t.lifeMax = static_cast<int32_t>(std::nearbyint(maximum / m_k));
        return *this;
    }
    Settings& Gravity(double amount, double direction) {
        m_t.gravity = F(amount), m_t.gravityDirection = F(direction);
        return *this;
    }

private:
    static float F(double x) { return static_cast<float>(x); }
    ParticleType& m_t;
    double m_k;
    int32_t m_type;
};

void EnsureSystems() {
    const auto make = [](int32_t& system, float layerDepth, float oldDepth) {
        // A system that still exists is left alone, including a depth set on it since; one that
        // was destroyed is made again with the preset depth.
        if (ParticleSystem_Exists(system)) return;
        system = ParticleSystem_Create(-1, true);
        ParticleSystem_SetDepth(system, LayerModeEnabled ? layerDepth : oldDepth);
    };
    make(effects.below, 50.0f, 100000.0f);
    make(effects.above, -15000.0f, -100000.0f);
}

// The types are made on first use; one that game code destroyed since is made again.
void EnsureTypes() {
    const auto ensure = [](int32_t& type) {
        if (!effects.typesMade || !ParticleType_Exists(type)) type = ParticleType_Create();
    };
    for (auto& kind : effects.types) {
        for (int32_t& type : kind) ensure(type);
    }
    for (int32_t& type : effects.centre) ensure(type);
    // Set only after both loops. Any earlier, and the remaining ids of 0 would be kept whenever a
    // type 0 exists.
    effects.typesMade = true;
}

double Pick(int32_t z, double small, double medium, double large) { return z == 0 ? small : z == 1 ? medium : large; }

// x - h + irandom-below(2h), the y offset drawn first.
void SmokeParticles(int32_t system, int32_t type, int32_t z, float x, float y, int32_t colour) {
    const int32_t count = static_cast<int32_t>(Pick(z, 6, 11, 16));
    const int32_t h = static_cast<int32_t>(Pick(z, 5, 15, 30));
    for (int32_t i = 0; i < count; ++i) {
        // Size 0 has h = 5, so the offset runs from -5 to 4. The cast precedes the subtraction to
        // keep it signed, and swapping the two draws would change the picture for a given random
        // seed.
        const auto dy = static_cast<float>(static_cast<int32_t>(Random_Below(2 * h)) - h);
        const auto dx = static_cast<float>(static_cast<int32_t>(Random_Below(2 * h)) - h);
        Particles_CreateColour(system, x + dx, y + dy, type, colour, 1);
    }
}

// Shrinking and life balance out over k: at size 0 a particle loses 25 * 0.01 = 0.25, and with k
// 0.5 it loses 50 * 0.005, the same.
void SmokeSettings(Settings& s, int32_t z, double k) {
    s.Shape(kExplosion)
        .Size(Pick(z, 0.2, 0.4, 0.4), Pick(z, 0.4, 0.7, 1.0), -0.01 * k)
        .Alpha(0.4, 0.0);
    const double life = Pick(z, 25, 30, 50);
    s.Life(life, life);
}

void SmallShape(int32_t type, int32_t shape, int32_t z, double k) {
    // Medium and large shapes reach size 0 just as they die: 25 * 0.03 = 0.75 and 30 * 0.04 = 1.2.
    const double size = Pick(z, 0.4, 0.75, 1.2);
    const double life = Pick(z, 20, 25, 30);
    Settings(type, k)
        .Shape(shape)
        .Size(size, z == 0 ? 0.3 : size, Pick(z, -0.02, -0.03, -0.04) * k)
        .Orientation(0, 360)
        .Life(life, life);
}

}  // namespace

double Effect_SpeedFactor() {
    const double s = StepsPerSecond(), f = run::fps;
    // Ruling out low rates first also keeps f from being 0 in the division. With 60 steps, 60
    // frames give k = 30 / 60 = 0.5, while 40 frames give a ratio of 1.5 and k = 30 / 40 = 0.75.
    if (s <= 30 || f <= 30) return 1.0;
    return s / f < 1.2 ? 30.0 / s : 30.0 / f;
}

void Effect_Create(bool below, int32_t kind, float x, float y, int32_t size, int32_t colour) {
    EnsureSystems();
    EnsureTypes();
    // Must stay ahead of the table lookup below, which indexes by kind.
    if (kind < 0 || kind >= kKindCount) return;
    const int32_t system = below ? effects.below : effects.above;
    const int32_t z = size == 0 ? 0 : size == 2 ? 2 : 1;
    const double k = Effect_SpeedFactor();
    // Kinds 10 and 11 share one type for all sizes: their settings do not depend on z, only the
    // number of particles does.
    const int32_t type = effects.types[kind][kind >= 10 ? 0 : z];
    switch (kind) {
        case 0: {
            const double speed = Pick(z, 2, 4, 7) * k;
            Settings(type, k)
                .Shape(kExplosion)
                .Size(Pick(z, 0.1, 0.3, 0.4), Pick(z, 0.1, 0.3, 0.4), Pick(z, 0.05, 0.1, 0.2) * k)
                .Orientation(0, 360)
                .Direction(0, 360)
                .Speed(speed, speed, Pick(z, -0.1, -0.18, -0.2) * k)
                .Alpha(0.6, 0.0)
                .Life(Pick(z, 10, 12, 15), Pick(z, 15, 17, 20));
            Particles_CreateColour(system, x, y, type, colour, 20);
            // The centre is black whatever colour was asked for, and lives as long as the
            // longest-lived particle of the cloud around it.
            const int32_t centre = effects.centre[z];
            const double life = Pick(z, 15, 17, 20);
            Settings(centre, k)
                .Shape(kExplosion)
                .Size(Pick(z, 0.1, 0.3, 0.4), Pick(z, 0.1, 0.3, 0.4), Pick(z, 0.1, 0.2, 0.4) * k)
                .Orientation(0, 360)
                .Alpha(0.8, 0.0)
                .Life(life, life);
            Particles_CreateColour(system, x, y, centre, kBlack, 1);
            break;
        }
        case 1:
        case 2: {
            Settings s(type, k);
            s.Shape(kRing).Alpha(1.0, 0.0).Life(Pick(z, 10, 13, 18), Pick(z, 12, 15, 20));
            if (kind == 1) {
                s.Size(0, 0, Pick(z, 0.15, 0.25, 0.4) * k);
            } else {
                s.Size(0, 0, Pick(z, 0.2, 0.35, 0.6) * k).Scale(1.0, 0.5);
            }
            Particles_CreateColour(system, x, y, type, colour, 1);
            break;
        }
        case 3:
            Settings(type, k)
                .Shape(kFlare)
                .Size(0.1, 0.2)
                .Speed(0.5 * k, Pick(z, 3, 6, 8) * k)
                .Direction(0, 360)
                .Alpha(1.0, 0.4)
                .Life(Pick(z, 15, 20, 30), Pick(z, 25, 30, 40))
                .Gravity(Pick(z, 0.1, 0.15, 0.17) * k, 270);
            Particles_CreateColour(system, x, y, type, colour, static_cast<int32_t>(Pick(z, 75, 150, 250)));
            break;
        case 4:
        case 5: {
            Settings s(type, k);
            SmokeSettings(s, z, k);
            // The only difference between the two smoke kinds: this one rises, as direction 90
            // points up.
            if (kind == 5) s.Speed(Pick(z, 3, 5, 6) * k, Pick(z, 4, 6, 7) * k).Direction(90, 90);
            SmokeParticles(system, type, z, x, y, colour);
            break;
        }
        case 6:
        case 7:
        case 8:
            SmallShape(type, kind == 6 ? kStar : kind == 7 ? kSpark : kFlare, z, k);
            Particles_CreateColour(system, x, y, type, colour, 1);
            break;
        case 9: {
            const double size = Pick(z, 2, 4, 8);
            Settings(type, k).Shape(kExplosion).Size(size, size).Scale(1.0, 0.5).Alpha(0.0, 0.3, 0.0).Life(100, 100);
            Particles_CreateColour(system, x, y, type, colour, 1);
            break;
        }
        case 10: {
            // Covers the room at any height: 480 high gives 96 steps at speed 7, a path of 672.
            // The factor k cancels out between speed and life.
            const double life = RoomHeight() * 0.2;
            Settings(type, k)
                .Shape(kLine)
                .Size(0.2, 0.3)
                .Orientation(0, 0, true)
                .Speed(7 * k, 7 * k)
                .Direction(260, 260)
                .Alpha1(0.4)
                .Life(life, life);
            for (int32_t i = 0, n = static_cast<int32_t>(Pick(z, 2, 5, 9)); i < n; ++i) {
                // Drops start 10 to 30 above the top edge. The range is wider than the room
                // because direction 260 leans left, which would leave the right side bare.
                const auto px = static_cast<float>(Random_Real(1.0) * 1.2 * RoomWidth());
                const auto py = static_cast<float>(Random_Real(20.0) - 30.0);
                Particles_CreateColour(system, px, py, type, colour, 1);
            }
            break;
        }
        case 11: {
            const double life = RoomHeight() * 0.5;
            Settings(type, k)
                .Shape(kSnow)
                .Size(0.1, 0.25)
                .Alpha1(0.6)
                .Orientation(0, 360)
                .Speed(2.5 * k, 3 * k)
                .Direction(240, 300, 20)
                .Life(life, life);
            for (int32_t i = 0, n = static_cast<int32_t>(Pick(z, 1, 3, 7)); i < n; ++i) {
                // Flakes drift to both sides, as 240 to 300 is centred on straight down, so the
                // range also begins 60 to the left of the room.
                const auto px = static_cast<float>(Random_Real(1.0) * 1.2 * RoomWidth() - 60.0);
                const auto py = static_cast<float>(Random_Real(20.0) - 30.0);
                Particles_CreateColour(system, px, py, type, colour, 1);
            }
            break;
        }
        default: break;
    }
}

void Effect_Clear() {
    Particles_Clear(effects.below);
    Particles_Clear(effects.above);
}

// Destroys nothing, so the systems and types must be gone already. Keeping the old ids would let a
// later system or type with the same number pass for one of the effects' own.
void Effect_Reset() { effects = EffectState(); }

int32_t Effect_System(bool below) { return below ? effects.below : effects.above; }
