// Drawing particle systems: the built-in shapes (the runner's own 64 x 64 images, or the data file's embedded
// images when it has them), sprites, and the blend switch for additive types.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

#include "graphics/batcher.h"
#include "graphics/builtin_images.h"
#include "graphics/draw_state.h"
#include "graphics/render_state.h"
#include "graphics/texture_chunks.h"
#include "graphics/texture_object.h"
#include "graphics/texture_slots.h"
#include "particles/particle_shapes.h"
#include "particles/particle_system.h"
#include "particles/particle_type.h"
#include "sprites/sprite.h"
#include "sprites/sprite_table.h"

#include "core/math_builtins.h"
#include "core/resource_hold.h"

namespace {

constexpr float kShapeHalf = 32.0f;
constexpr const char* kShapeNames[kParticleShapeCount] = {
    "pt_shape_pixel", "pt_shape_disk",  "pt_shape_square",    "pt_shape_line",  "pt_shape_star",
    "pt_shape_circle", "pt_shape_ring", "pt_shape_sphere",    "pt_shape_flare", "pt_shape_spark",
    "pt_shape_explosion", "pt_shape_cloud", "pt_shape_smoke", "pt_shape_snow"};

TextureObject* builtinShapes[kParticleShapeCount] = {};
TexturePageEntry* embeddedShapes[kParticleShapeCount] = {};

// One 64 x 64 quad centred on the position truncated to integers, turned about its centre.
void DrawShapeQuad(TextureObject* texture, float x, float y, float xscale, float yscale, float degrees,
                   uint32_t colour, float alpha) {
    const float cx = std::trunc(x), cy = std::trunc(y);
    const float hx = kShapeHalf * xscale, hy = kShapeHalf * yscale;
    float corners[4][2] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
    if (std::fabs(degrees) >= 0.0001f) {
        const float c = std::cos(degrees * kRadiansPerDegreeF), s = std::sin(degrees * kRadiansPerDegreeF);
        for (auto& p : corners) {
            const float px = p[0], py = p[1];
            // Counter-clockwise on screen, y running down.
            p[0] = px * c + py * s;
            p[1] = -px * s + py * c;
        }
    }
    const uint32_t k = GR_ColourWithAlpha(colour, alpha);
    const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    auto* v = static_cast<Vertex_UVColourPos*>(GR_Batch_Alloc(kPrimTriangleList, texture, kFormatUVColourPos, 6));
    if (v == nullptr) return;
    for (int i = 0; i < 6; ++i) {
        const int corner = (i < 3) ? i : (i == 3 ? 2 : (i == 4 ? 3 : 0));
        v[i] = {uv[corner][0], uv[corner][1], k, cx + corners[corner][0], cy + corners[corner][1], GR_DrawDepth};
    }
}

// Draws one particle; false when the pass must end (an unknown shape, a sprite without frames).
bool DrawParticle(const Particle& p, const ParticleType& t, float sx, float sy) {
    const float orientation = p.angle + (t.angleRelative ? p.direction : 0.0f) +
                              t.angleWiggle * Particle_Wiggle(p.age + 2 * p.seed, 16);
    const float s = p.size + t.sizeWiggle * Particle_Wiggle(p.age + p.seed, 16);
    const float x = p.x + sx, y = p.y + sy;
    const auto colour = static_cast<uint32_t>(p.colour);
    if (CSprite* sprite = Sprite_Get(t.sprite)) {
        if (sprite->frameCount <= 0) return false;
        int32_t frame = p.imageOffset;
        if (t.animate && t.stretch) {
            frame += sprite->frameCount * p.age / std::max(p.life, 1);
        } else if (t.animate) {
            frame += p.age;
        }
        sprite->DrawExt(static_cast<float>(frame), x, y, t.xscale * s, t.yscale * s, orientation, colour, p.alpha);
        return true;
    }
    if (t.shape < 0 || t.shape >= kParticleShapeCount) return false;
    if (TexturePageEntry* entry = embeddedShapes[t.shape]) {
        GR_TPE_DrawExt(entry, kShapeHalf, kShapeHalf, x, y, t.xscale * s, t.yscale * s,
                       orientation * kRadiansPerDegreeF, colour, p.alpha);
    } else if (TextureObject* texture = builtinShapes[t.shape]) {
        DrawShapeQuad(texture, x, y, t.xscale * s, t.yscale * s, orientation, colour, p.alpha);
    }
    return true;
}

// Draws the particles the system of that index has when the pass begins. A skeleton sprite's draw poses the
// skeleton of the instance being drawn or tested, whose events may destroy the system or change its particles: the
// pass is a hold and keeps the very system it was given, and ends once that is gone, even when a new system took
// its index.
void DrawSystem(int32_t index) {
    const ResourceHold hold;
    const HeldResource<ParticleSystem> held(index, ParticleSystem_Get(index));
    const ParticleSystem* system = held.Live(ParticleSystem_Get);
    if (system == nullptr) return;
    const auto count = static_cast<int32_t>(system->particles.size());
    bool additive = false;
    for (int32_t n = 0; n < count; ++n) {
        system = held.Live(ParticleSystem_Get);
        if (system == nullptr) break;
        const auto at = static_cast<size_t>(system->oldToNew ? n : count - 1 - n);
        if (at >= system->particles.size()) continue;
        const Particle& p = system->particles[at];
        // A particle that has not lived yet is skipped on its own; the rest of the system still draws.
        if (p.life < 1) continue;
        const ParticleType* t = ParticleType_Get(p.type);
        if (t == nullptr) continue;
        if (t->additive != additive) {
            additive = t->additive;
            GR_SetBlendMode(additive ? 1 : 0);
        }
        if (!DrawParticle(p, *t, system->x, system->y)) break;
    }
    if (additive) GR_SetBlendMode(0);
}

}  // namespace

void ParticleShapes_CreateBuiltin() {
    for (int32_t i = 0; i < kParticleShapeCount; ++i) {
        if (builtinShapes[i] == nullptr) builtinShapes[i] = GR_Texture_CreateFromBuiltin(i + 1);
    }
}

void ParticleShapes_Init() {
    for (int32_t i = 0; i < kParticleShapeCount; ++i) {
        const EmbeddedImage* image = EmbeddedImage_Find(kShapeNames[i], false);
        embeddedShapes[i] = image != nullptr && image->size >= sizeof(TexturePageEntry)
                                ? reinterpret_cast<TexturePageEntry*>(const_cast<uint8_t*>(image->data))
                                : nullptr;
    }
}

void ParticleShapes_Free() {
    for (TextureObject*& texture : builtinShapes) {
        if (texture != nullptr) GR_Texture_DeleteObject(texture);
        texture = nullptr;
    }
    std::fill(std::begin(embeddedShapes), std::end(embeddedShapes), nullptr);
}

void ParticleSystem_Draw(int32_t index) {
    DrawSystem(index);
}

void ParticleSystem_DrawIfAutomatic(int32_t index) {
    const ParticleSystem* system = ParticleSystem_Get(index);
    if (system != nullptr && system->automaticDraw) DrawSystem(index);
}

void ParticleSystem_DrawAtDepth(float depth) {
    for (int32_t i = 0; i < ParticleSystem_CountSlots(); ++i) {
        const ParticleSystem* system = ParticleSystem_Get(i);
        if (system != nullptr && system->automaticDraw && std::fabs(system->depth - depth) < 0.01f) {
            DrawSystem(i);
        }
    }
}

float ParticleSystem_MaxDepth() { return ParticleSystem_NextDepthBelow(std::numeric_limits<float>::infinity()); }

float ParticleSystem_NextDepthBelow(float depth) {
    float best = kNoParticleDepth;
    for (int32_t i = 0; i < ParticleSystem_CountSlots(); ++i) {
        const ParticleSystem* system = ParticleSystem_Get(i);
        if (system != nullptr && system->automaticDraw && system->depth < depth - 0.01f) {
            best = std::max(best, system->depth);
        }
    }
    return best;
}
