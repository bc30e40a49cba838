/*
 * Connects the particle and effect functions of the game language to the engine. Wrappers with one
 * common signature convert their arguments with the QBG helpers, pass them to the particle type,
 * system, emitter or effect functions, and store any answer as a real. Settings of a type are
 * either handed to a setter or written directly into the type found from argument 0, and direct
 * writes are skipped when there is no such type. The table at the end pairs script names with
 * wrappers and argument counts, and ParticleBuiltins hands it out for registration.
 */
#include "particles/particle_builtins.h"

#include "core/tagged_value.h"
#include "particles/effect.h"
#include "particles/particle_system.h"
#include "particles/particle_type.h"
#include "world/layer.h"

namespace {

// The layer argument: by name (without regard to case) for a string, else by id, in the room that layer
// built-ins address.
CLayer* FindLayer(TaggedValue* args, int n) {
    CRoom* room = Layer_GetTargetRoom();
    // The kind is masked before the comparison because it can carry flag bits besides the type of
    // the value. Both lookups may find nothing, and the callers test for null.
    if ((args[n].kind & VALUE_KIND_MASK) == VALUE_STRING) return Layer_FindByName(room, QBGS(args, n));
    return Layer_FindById(room, QBGI32(args, n));
}

// Ids, counts and truth values all go back as reals; wrappers for yes-or-no questions turn their
// answer into 1 or 0 first.
void Answer(TaggedValue& result, double value) { Value_InitReal(&result, value); }

// The type id is argument 0 in the wrappers that use this. Null stands for an id without a type,
// and the callers then do nothing, so a script call on a destroyed type has no effect.
ParticleType* Type(TaggedValue* args) { return ParticleType_Get(QBGI32(args, 0)); }

void F_PartTypeCreate(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    Answer(result, ParticleType_Create());
}
void F_PartTypeDestroy(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    ParticleType_Destroy(QBGI32(args, 0));
}
void F_PartTypeExists(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Answer(result, ParticleType_Exists(QBGI32(args, 0)) ? 1 : 0);
}
void F_PartTypeClear(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    ParticleType_Clear(QBGI32(args, 0));
}
void F_PartTypeShape(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    ParticleType_SetShape(QBGI32(args, 0), QBGI32(args, 1));
}
void F_PartTypeSprite(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    if (ParticleType* t = Type(args)) {
        // The remaining arguments are converted only once the type is found.
        t->sprite = QBGI32(args, 1);
        t->animate = QBGB(args, 2);
        t->stretch = QBGB(args, 3);
        t->randomImage = QBGB(args, 4);
    }
}
void F_PartTypeSize(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    ParticleType_SetSize(QBGI32(args, 0), QBGF(args, 1), QBGF(args, 2), QBGF(args, 3), QBGF(args, 4));
}
void F_PartTypeScale(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    if (ParticleType* t = Type(args)) {
        t->xscale = QBGF(args, 1);
        t->yscale = QBGF(args, 2);
    }
}
void F_PartTypeLife(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    if (ParticleType* t = Type(args)) {
        // Stored exactly as passed. The scaling by the speed factor that effect presets apply to
        // their lives does not happen for types that scripts set up.
        t->lifeMin = QBGI32(args, 1);
        t->lifeMax = QBGI32(args, 2);
    }
}
void F_PartTypeStep(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    if (ParticleType* t = Type(args)) {
        // The second type is stored as a bare id without a lookup, so a script may name a type
        // that it creates later, or the type itself.
        t->stepNumber = QBGI32(args, 1);
        t->stepType = QBGI32(args, 2);
    }
}
void F_PartTypeDeath(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    if (ParticleType* t = Type(args)) {
        // As with the step type, the id is not checked at this point.
        t->deathNumber = QBGI32(args, 1);
        t->deathType = QBGI32(args, 2);
    }
}

// Four floats from argument 1 into four consecutive fields of a group (minimum, maximum, increment, wiggle).
template <float ParticleType::*Minimum, float ParticleType::*Maximum, float ParticleType::*Increment,
          float ParticleType::*Wiggle>
void F_PartTypeRange(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    // The fields are template arguments, so each instantiation is a plain function with the
    // signature the table needs, and no field has to be chosen at run time.
    if (ParticleType* t = Type(args)) {
        t->*Minimum = QBGF(args, 1);
        t->*Maximum = QBGF(args, 2);
        t->*Increment = QBGF(args, 3);
        t->*Wiggle = QBGF(args, 4);
    }
}
// The order of the four members is the order of the script arguments. All are floats, so two
// swapped members would still compile and quietly store the values in the wrong fields.
constexpr auto F_PartTypeSpeed = F_PartTypeRange<&ParticleType::speedMin, &ParticleType::speedMax,
                                                 &ParticleType::speedIncrement, &ParticleType::speedWiggle>;
constexpr auto F_PartTypeDirection =
    F_PartTypeRange<&ParticleType::directionMin, &ParticleType::directionMax, &ParticleType::directionIncrement,
                    &ParticleType::directionWiggle>;

// Has one argument more than speed and direction: the shared range wrapper takes arguments 1 to 4,
// and the flag in argument 5 is added afterwards.
void F_PartTypeOrientation(TaggedValue& result, CInstance* self, CInstance* other, int argc, TaggedValue* args) {
    F_PartTypeRange<&ParticleType::angleMin, &ParticleType::angleMax, &ParticleType::angleIncrement,
                    &ParticleType::angleWiggle>(result, self, other, argc, args);
    // Looked up a second time because the range wrapper does not hand back the type it found.
    if (ParticleType* t = Type(args)) t->angleRelative = QBGB(args, 5);
}
void F_PartTypeGravity(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    if (ParticleType* t = Type(args)) {
        t->gravity = QBGF(args, 1);
        t->gravityDirection = QBGF(args, 2);
    }
}

// A colour mode and its colours from argument 1 on.
template <int32_t Mode, int Count>
void F_PartTypeColour(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    if (ParticleType* t = Type(args)) {
        // Mode is stored as it is, so the numbers in the table must match those the particle code
        // expects in colourMode.
        t->colourMode = Mode;
        // Instantiated as <5, 2>, this sets mode 5 and copies arguments 1 and 2 into colours 0 and
        // 1. Entries from Count on keep their old values, and the largest Count in the table, 6,
        // needs six entries in the array.
        for (int i = 0; i < Count; ++i) t->colours[i] = QBGI32(args, i + 1);
    }
}

// A type always holds three alphas, so the shorter forms fill in the missing ones before they come
// here. The argument array is passed along only to find the type.
void SetAlpha(TaggedValue* args, float start, float middle, float end) {
    if (ParticleType* t = Type(args)) {
        t->alphaStart = start;
        t->alphaMiddle = middle;
        t->alphaEnd = end;
    }
}
void F_PartTypeAlpha1(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    const float a = QBGF(args, 1);
    SetAlpha(args, a, a, a);
}
void F_PartTypeAlpha2(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    const float a = QBGF(args, 1), b = QBGF(args, 2);
    // The middle is the mean of both ends: 1 and 0 store 1, 0.5 and 0. Effect presets fill in
    // their two-value alpha the same way.
    SetAlpha(args, a, (a + b) * 0.5f, b);
}
void F_PartTypeAlpha3(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    SetAlpha(args, QBGF(args, 1), QBGF(args, 2), QBGF(args, 3));
}
void F_PartTypeBlend(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    if (ParticleType* t = Type(args)) t->additive = QBGB(args, 1);
}

void F_PartSystemCreate(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    // The same call that makes the effect systems: -1 in place of a layer id, and persistent.
    Answer(result, ParticleSystem_Create(-1, true));
}
void F_PartSystemCreateLayer(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    const CLayer* layer = FindLayer(args, 0);
    if (layer == nullptr) {
        // No system is made when the layer is not found; -1 tells the script so.
        Answer(result, -1);
        return;
    }
    // The count is tested first, so argument 1 is not read when it was not passed. The system is
    // then not persistent, unlike one from part_system_create.
    Answer(result, ParticleSystem_Create(layer->id, argc == 2 && QBGB(args, 1)));
}
void F_PartSystemDestroy(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    ParticleSystem_Destroy(QBGI32(args, 0));
}
void F_PartSystemExists(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Answer(result, ParticleSystem_Exists(QBGI32(args, 0)) ? 1 : 0);
}
void F_PartSystemClear(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    // Not the same call as part_particles_clear, which goes to Particles_Clear; that second one is
    // also what clearing the effects uses.
    ParticleSystem_Clear(QBGI32(args, 0));
}
void F_PartSystemDrawOrder(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    ParticleSystem_SetDrawOrder(QBGI32(args, 0), QBGB(args, 1));
}
void F_PartSystemDepth(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    ParticleSystem_SetDepth(QBGI32(args, 0), QBGF(args, 1));
}
void F_PartSystemPosition(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    ParticleSystem_SetPosition(QBGI32(args, 0), QBGF(args, 1), QBGF(args, 2));
}
void F_PartSystemAutomaticUpdate(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    ParticleSystem_SetAutomaticUpdate(QBGI32(args, 0), QBGB(args, 1));
}
void F_PartSystemAutomaticDraw(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    ParticleSystem_SetAutomaticDraw(QBGI32(args, 0), QBGB(args, 1));
}
void F_PartSystemUpdate(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    ParticleSystem_Update(QBGI32(args, 0));
}
void F_PartSystemDrawit(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    ParticleSystem_Draw(QBGI32(args, 0));
}
void F_PartSystemLayer(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    // Here the layer is argument 1, since argument 0 is the system. When the layer is not found
    // the system stays where it is.
    if (const CLayer* layer = FindLayer(args, 1)) ParticleSystem_SetLayer(QBGI32(args, 0), layer->id);
    // Answered in both cases, so a script cannot tell from the result whether the layer was found.
    Answer(result, -1);
}
void F_PartSystemGetLayer(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Answer(result, ParticleSystem_GetLayer(QBGI32(args, 0)));
}

void F_PartParticlesCreate(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    Particles_Create(QBGI32(args, 0), QBGF(args, 1), QBGF(args, 2), QBGI32(args, 3), QBGI32(args, 4));
}
void F_PartParticlesCreateColour(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    // The colour sits between the type and the number, which moves the number from argument 4,
    // where part_particles_create has it, to argument 5.
    Particles_CreateColour(QBGI32(args, 0), QBGF(args, 1), QBGF(args, 2), QBGI32(args, 3), QBGI32(args, 4),
                           QBGI32(args, 5));
}
void F_PartParticlesClear(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    Particles_Clear(QBGI32(args, 0));
}
void F_PartParticlesCount(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Answer(result, Particles_Count(QBGI32(args, 0)));
}

void F_PartEmitterCreate(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    // The new emitter belongs to the system in argument 0. Its id means something only together
    // with that system, which is why the other emitter wrappers pass the system first and the
    // emitter second.
    Answer(result, ParticleEmitter_Create(QBGI32(args, 0)));
}
void F_PartEmitterDestroy(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    ParticleEmitter_Destroy(QBGI32(args, 0), QBGI32(args, 1));
}
void F_PartEmitterDestroyAll(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    ParticleEmitter_DestroyAll(QBGI32(args, 0));
}
void F_PartEmitterExists(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Answer(result, ParticleEmitter_Exists(QBGI32(args, 0), QBGI32(args, 1)) ? 1 : 0);
}
void F_PartEmitterClear(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    ParticleEmitter_Clear(QBGI32(args, 0), QBGI32(args, 1));
}
void F_PartEmitterRegion(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    // Arguments 2 to 5 are the region as floats; the last two are whole numbers that select among
    // settings, so they are converted as integers.
    ParticleEmitter_SetRegion(QBGI32(args, 0), QBGI32(args, 1), QBGF(args, 2), QBGF(args, 3), QBGF(args, 4),
                              QBGF(args, 5), QBGI32(args, 6), QBGI32(args, 7));
}
void F_PartEmitterBurst(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    // Emits at once through the system. The stream wrapper below takes the same four arguments but
    // stores them as a setting of the emitter instead.
    ParticleSystem_Emit(QBGI32(args, 0), QBGI32(args, 1), QBGI32(args, 2), QBGI32(args, 3));
}
void F_PartEmitterStream(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    ParticleEmitter_SetStream(QBGI32(args, 0), QBGI32(args, 1), QBGI32(args, 2), QBGI32(args, 3));
}

// Script arguments run kind, x, y, size, colour. The choice of system is not among them: it comes
// from which of the two wrappers was called. Kinds and sizes outside the known ones are left to
// Effect_Create.
void CreateEffect(TaggedValue* args, bool below) {
    Effect_Create(below, QBGI32(args, 0), QBGF(args, 1), QBGF(args, 2), QBGI32(args, 3), QBGI32(args, 4));
}
void F_EffectCreateAbove(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) { CreateEffect(args, false); }
void F_EffectCreateBelow(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) { CreateEffect(args, true); }
void F_EffectClear(TaggedValue&, CInstance*, CInstance*, int, TaggedValue*) { Effect_Clear(); }

// Name, wrapper, argument count. The count must cover the highest argument its wrapper reads:
// F_PartTypeColour<3, 6> reads arguments 0 to 6 and so needs 7. The two spellings of colour share
// one wrapper and must be changed together. The names without a number, part_type_colour and
// part_type_alpha, are the three-value forms.
constexpr BuiltinSpec kParticleBuiltins[] = {
    {"part_type_create", F_PartTypeCreate, 0},
    {"part_type_destroy", F_PartTypeDestroy, 1},
    {"part_type_exists", F_PartTypeExists, 1},
    {"part_type_clear", F_PartTypeClear, 1},
    {"part_type_shape", F_PartTypeShape, 2},
    {"part_type_sprite", F_PartTypeSprite, 5},
    {"part_type_size", F_PartTypeSize, 5},
    {"part_type_scale", F_PartTypeScale, 3},
    {"part_type_life", F_PartTypeLife, 3},
    {"part_type_step", F_PartTypeStep, 3},
    {"part_type_death", F_PartTypeDeath, 3},
    {"part_type_speed", F_PartTypeSpeed, 5},
    {"part_type_direction", F_PartTypeDirection, 5},
    {"part_type_orientation", F_PartTypeOrientation, 6},
    {"part_type_gravity", F_PartTypeGravity, 3},
    {"part_type_colour1", F_PartTypeColour<0, 1>, 2},
    {"part_type_color1", F_PartTypeColour<0, 1>, 2},
    {"part_type_colour2", F_PartTypeColour<1, 2>, 3},
    {"part_type_color2", F_PartTypeColour<1, 2>, 3},
    {"part_type_colour3", F_PartTypeColour<2, 3>, 4},
    {"part_type_color3", F_PartTypeColour<2, 3>, 4},
    {"part_type_colour", F_PartTypeColour<2, 3>, 4},
    {"part_type_color", F_PartTypeColour<2, 3>, 4},
    {"part_type_colour_mix", F_PartTypeColour<5, 2>, 3},
    {"part_type_color_mix", F_PartTypeColour<5, 2>, 3},
    {"part_type_colour_rgb", F_PartTypeColour<3, 6>, 7},
    {"part_type_color_rgb", F_PartTypeColour<3, 6>, 7},
    {"part_type_colour_hsv", F_PartTypeColour<4, 6>, 7},
    {"part_type_color_hsv", F_PartTypeColour<4, 6>, 7},
    {"part_type_alpha1", F_PartTypeAlpha1, 2},
    {"part_type_alpha2", F_PartTypeAlpha2, 3},
    {"part_type_alpha3", F_PartTypeAlpha3, 4},
    {"part_type_alpha", F_PartTypeAlpha3, 4},
    {"part_type_blend", F_PartTypeBlend, 2},
    {"part_system_create", F_PartSystemCreate, 0},
    {"part_system_create_layer", F_PartSystemCreateLayer, 2},
    {"part_system_destroy", F_PartSystemDestroy, 1},
    {"part_system_exists", F_PartSystemExists, 1},
    {"part_system_clear", F_PartSystemClear, 1},
    {"part_system_draw_order", F_PartSystemDrawOrder, 2},
    {"part_system_depth", F_PartSystemDepth, 2},
    {"part_system_position", F_PartSystemPosition, 3},
    {"part_system_automatic_update", F_PartSystemAutomaticUpdate, 2},
    {"part_system_automatic_draw", F_PartSystemAutomaticDraw, 2},
    {"part_system_update", F_PartSystemUpdate, 1},
    {"part_system_drawit", F_PartSystemDrawit, 1},
    {"part_system_layer", F_PartSystemLayer, 2},
    {"part_system_get_layer", F_PartSystemGetLayer, 1},
    {"part_particles_create", F_PartParticlesCreate, 5},
    {"part_particles_create_colour", F_PartParticlesCreateColour, 6},
    {"part_particles_create_color", F_PartParticlesCreateColour, 6},
    {"part_particles_clear", F_PartParticlesClear, 1},
    {"part_particles_count", F_PartParticlesCount, 1},
    {"part_emitter_create", F_PartEmitterCreate, 1},
    {"part_emitter_destroy", F_PartEmitterDestroy, 2},
    {"part_emitter_destroy_all", F_PartEmitterDestroyAll, 1},
    {"part_emitter_exists", F_PartEmitterExists, 2},
    {"part_emitter_clear", F_PartEmitterClear, 2},
    {"part_emitter_region", F_PartEmitterRegion, 8},
    {"part_emitter_burst", F_PartEmitterBurst, 4},
    {"part_emitter_stream", F_PartEmitterStream, 4},
    {"effect_create_above", F_EffectCreateAbove, 5},
    {"effect_create_below", F_EffectCreateBelow, 5},
    {"effect_clear", F_EffectClear, 0},
};

}  // namespace

// The span points into the constant table, which lasts as long as the program, so callers may keep
// it without copying.
std::span<const BuiltinSpec> ParticleBuiltins() { return kParticleBuiltins; }
