/*
 * Carries out the drawing, particle, sound, CD and resource actions, mostly by turning their
 * arguments into calls of ordinary built-ins by name through Action_Call. Simple shapes and the
 * health bar go straight to the GR_Draw functions. Positions of drawings and effects first pass
 * through X and Y, which apply the relative flag. The particle actions share one record holding a
 * single system and numbered type and emitter slots; the system is made on first use, and
 * ActionParticles_Reset has to run before any of them. The table at the end ties each action name
 * to its handler and argument count.
 */
#include "actions/action_builtins.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "actions/action_health_colours.h"
#include "actions/action_support.h"
#include "audio/legacy_sound.h"
#include "core/instance.h"
#include "core/resource_hold.h"
#include "core/runtime_error.h"
#include "core/self_instance.h"
#include "core/value_conversion.h"
#include "datafile/options_chunk.h"
#include "graphics/draw_primitives.h"
#include "sprites/sprite.h"
#include "sprites/sprite_table.h"
#include "world/background.h"
#include "world/run_state.h"

namespace {

using Args = TaggedValue*;

// As a blend colour white leaves an image's own colours unchanged, and it reads the same in either
// byte order of red and blue.
constexpr uint32_t kWhite = 0xFFFFFF;

// Argument n as a horizontal position. With self at x 100, an argument of 20 gives 120 while the
// relative flag is set and 20 otherwise.
float X(CInstance* self, Args args, int n) { return Action_RelativeX(self, QBGF(args, n)); }
float Y(CInstance* self, Args args, int n) { return Action_RelativeY(self, QBGF(args, n)); }

// Checks the sprite itself so that the message speaks of the action's own failure; a missing
// sprite is reported and nothing is drawn.
void DrawSprite(TaggedValue&, CInstance* self, CInstance*, int, Args args) {
    const int32_t sprite = QBGI32(args, 0);
    if (!Sprite_Exists(sprite)) {
        Error_Report("Trying to draw a non-existing sprite.", false);
        return;
    }
    // A negative subimage is the caller's own frame; one that is no instance has none and draws the first.
    const CInstance* instance = Self_Instance(self);
    // An argument of 2 draws frame 2. With -1, an instance whose imageIndex is 1.5 passes 1.5 on,
    // fraction included.
    const double subimage = QBGI32(args, 3) >= 0 ? QBGI32(args, 3) : instance != nullptr ? instance->imageIndex : 0;
    Action_Call("draw_sprite_ext", self, {static_cast<double>(sprite), subimage, X(self, args, 1), Y(self, args, 2),
                                          1.0, 1.0, 0.0, static_cast<double>(kWhite), 1.0});
}

void DrawBackground(TaggedValue&, CInstance* self, CInstance*, int, Args args) {
    const int32_t background = QBGI32(args, 0);
    if (!Background_Exists(background)) {
        Error_Report("Trying to draw a non-existing background.", false);
        return;
    }
    // Worked out once, before the choice, so the tiled and the single drawing start from the same
    // point.
    const double x = X(self, args, 1), y = Y(self, args, 2);
    // Only a positive argument 3 tiles. The tiled built-in takes no rotation, so its list has
    // seven values where the single drawing has eight; the colour and alpha would land in the
    // wrong places if the lists were swapped.
    if (QBGI32(args, 3) > 0) {
        Action_Call("draw_background_tiled_ext", self,
                    {static_cast<double>(background), x, y, 1.0, 1.0, static_cast<double>(kWhite), 1.0});
    } else {
        Action_Call("draw_background_ext", self,
                    {static_cast<double>(background), x, y, 1.0, 1.0, 0.0, static_cast<double>(kWhite), 1.0});
    }
}

// The pointer passed on belongs to the caller's string, which stays alive until Action_Call
// returns.
void DrawTextAt(CInstance* self, const std::string& text, float x, float y) {
    Action_Call("draw_text", self, {x, y, text.c_str()});
}

void DrawText(TaggedValue&, CInstance* self, CInstance*, int, Args args) {
    DrawTextAt(self, Action_Text(args, 0), X(self, args, 1), Y(self, args, 2));
}

void DrawTextTransformed(TaggedValue&, CInstance* self, CInstance*, int, Args args) {
    // The text has to be made inside this call expression: the string behind c_str() lives until
    // the whole expression ends. Storing the pointer in a variable first could leave it pointing
    // at a destroyed string.
    Action_Call("draw_text_transformed", self,
                {X(self, args, 1), Y(self, args, 2), Action_Text(args, 0).c_str(), QBGR(args, 3), QBGR(args, 4),
                 QBGR(args, 5)});
}

// Argument 0 is already the variable's value, not its name, so it only has to be turned into text
// as in DrawText.
void DrawVariable(TaggedValue&, CInstance* self, CInstance*, int, Args args) {
    DrawTextAt(self, Action_Text(args, 0), X(self, args, 1), Y(self, args, 2));
}

// Shared by score and lives, whose arguments are x, y and caption, in that order; the text actions
// take the text first instead.
void DrawCounter(CInstance* self, Args args, double counter) {
    std::string text = Action_Text(args, 2);
    // The counter becomes a whole number before it is printed, because std::to_string on a double
    // would add six decimals: 150 would appear as 150.000000.
    text += std::to_string(Real_TruncateInt64(counter));
    DrawTextAt(self, text, X(self, args, 0), Y(self, args, 1));
}

void DrawScore(TaggedValue&, CInstance* self, CInstance*, int, Args args) { DrawCounter(self, args, run::score); }

void DrawLife(TaggedValue&, CInstance* self, CInstance*, int, Args args) { DrawCounter(self, args, run::lives); }

// Draws one image per life in a row to the right of the start point. A sprite that does not exist
// ends the action without a message.
void DrawLifeImages(TaggedValue&, CInstance* self, CInstance*, int, Args args) {
    const int32_t sprite = QBGI32(args, 2);
    // Remembers the sprite found at the start together with its number, so that Live can tell
    // during the loop whether that same sprite is still there.
    const HeldResource<CSprite> held(sprite, Sprite_Get(sprite));
    if (held.Live(Sprite_Get) == nullptr) return;
    // Position and number of lives are read once, before any drawing. Events run by a draw may
    // move the instance or change the lives without bending or lengthening the row.
    const float x = X(self, args, 0), y = Y(self, args, 1);
    const int32_t lives = Real_TruncateInt32(run::lives);
    // Zero or negative lives draw nothing. With x at 10 and a sprite 32 wide, three lives are
    // drawn at 10, 42 and 74.
    for (int32_t i = 0; i < lives; ++i) {
        // A skeleton's draw poses the skeleton of the instance being drawn or tested, whose events may delete the
        // sprite: the row ends once the sprite it was given is gone.
        const CSprite* image = held.Live(Sprite_Get);
        if (image == nullptr) return;
        // In 64 bits: many lives of a wide image place the last ones beyond 32 bits.
        const float left = x + static_cast<float>(int64_t{i} * image->width);
        // The scale is fixed at 1, which is why stepping by the plain sprite width places the
        // images edge to edge.
        Action_Call("draw_sprite_ext", self,
                    {static_cast<double>(sprite), 0.0, left, y, 1.0, 1.0, 0.0, static_cast<double>(kWhite), 1.0});
    }
}

void DrawHealth(TaggedValue&, CInstance* self, CInstance*, int, Args args) {
    // Argument 4 is used twice: it selects the back colour, and whether it is 0 decides the flag
    // passed after the bar colours.
    const int32_t back = QBGI32(args, 4);
    const HealthBarColours bar = Action_HealthBarColours(QBGI32(args, 5));
    GR_Draw_Healthbar(X(self, args, 0), Y(self, args, 1), X(self, args, 2), Y(self, args, 3),
                      static_cast<float>(run::health), Action_HealthBackColour(back), bar.minimum, bar.middle, bar.maximum, 0,
                      back != 0, true);
}

// Both corners go through X and Y, so a relative rectangle moves as a whole and keeps its size:
// with self at (100, 50), the corners (0, 0) and (20, 10) become (100, 50) and (120, 60). Only a
// positive argument 4 sets the final flag.
void DrawRectangle(TaggedValue&, CInstance* self, CInstance*, int, Args args) {
    GR_Draw_Rectangle(X(self, args, 0), Y(self, args, 1), X(self, args, 2), Y(self, args, 3), QBGI32(args, 4) > 0);
}

void DrawGradientHorizontal(TaggedValue&, CInstance* self, CInstance*, int, Args args) {
    // The four colours go round the corners from the top left. Giving c1 to the first and last and
    // c2 to the two between them makes the colour change from left to right.
    const uint32_t c1 = QBGU32(args, 4), c2 = QBGU32(args, 5);
    GR_Draw_RectangleColour(X(self, args, 0), Y(self, args, 1), X(self, args, 2), Y(self, args, 3), c1, c2, c2, c1,
                            false);
}

void DrawGradientVertical(TaggedValue&, CInstance* self, CInstance*, int, Args args) {
    // Here c1 fills the first two corners and c2 the last two, so the change runs from top to
    // bottom. The order of the four colours is the only difference from the horizontal gradient.
    const uint32_t c1 = QBGU32(args, 4), c2 = QBGU32(args, 5);
    GR_Draw_RectangleColour(X(self, args, 0), Y(self, args, 1), X(self, args, 2), Y(self, args, 3), c1, c1, c2, c2,
                            false);
}

void DrawEllipse(TaggedValue&, CInstance* self, CInstance*, int, Args args) {
    GR_Draw_Ellipse(X(self, args, 0), Y(self, args, 1), X(self, args, 2), Y(self, args, 3), QBGB(args, 4));
}

void DrawEllipseGradient(TaggedValue&, CInstance* self, CInstance*, int, Args args) {
    GR_Draw_EllipseColour(X(self, args, 0), Y(self, args, 1), X(self, args, 2), Y(self, args, 3), QBGU32(args, 4),
                          QBGU32(args, 5), false);
}

void DrawLine(TaggedValue&, CInstance* self, CInstance*, int, Args args) {
    GR_Draw_Line(X(self, args, 0), Y(self, args, 1), X(self, args, 2), Y(self, args, 3));
}

void DrawArrow(TaggedValue&, CInstance* self, CInstance*, int, Args args) {
    // The end points follow the relative flag; the arrow size in argument 4 is a length and is
    // taken as given.
    GR_Draw_Arrow(X(self, args, 0), Y(self, args, 1), X(self, args, 2), Y(self, args, 3), QBGF(args, 4));
}

// Draws nothing itself: it changes the current drawing colour, which stays in force for later
// drawing.
void Colour(TaggedValue&, CInstance* self, CInstance*, int, Args args) {
    Action_Call("draw_set_colour", self, {QBGR(args, 0)});
}

// Sets two pieces of drawing state, the font from argument 0 and the horizontal alignment from
// argument 1, both of which last beyond the action.
void Font(TaggedValue&, CInstance* self, CInstance*, int, Args args) {
    Action_Call("draw_set_font", self, {QBGR(args, 0)});
    Action_Call("draw_set_halign", self, {QBGR(args, 1)});
}

void Effect(TaggedValue&, CInstance* self, CInstance*, int, Args args) {
    // Argument 5 only chooses between the two built-ins, which take the same list: kind, position,
    // size and colour. The position alone follows the relative flag.
    Action_Call(QBGB(args, 5) ? "effect_create_below" : "effect_create_above", self,
                {QBGR(args, 0), X(self, args, 1), Y(self, args, 2), QBGR(args, 3), QBGR(args, 4)});
}

// The one particle system of the actions with its numbered type and emitter slots (below 0: not made).
constexpr int32_t kSlots = 16;
// Holds the numbers returned by the particle built-ins. 0 can be a real number, so emptiness is
// marked by -1. The two arrays have no initialiser and would start as zeros, which count as
// filled; ClearSlots must therefore run before the first particle action.
struct ActionParticles {
    int32_t system = -1;
    int32_t types[kSlots];
    int32_t emitters[kSlots];
};
// One record for the whole game: a slot filled by one instance's action is seen by the actions of
// all others.
ActionParticles particles;

// Only forgets the stored numbers; it calls no particle built-in.
void ClearSlots() {
    for (int32_t i = 0; i < kSlots; ++i) particles.types[i] = particles.emitters[i] = -1;
}

// Slot numbers outside 0 to 15 are reported and the action does nothing.
bool SlotInRange(int32_t slot, const char* kind) {
    // Accepts 0 to 15, so 16 and -1 are both refused. Callers must ask before indexing the slot
    // arrays, which have exactly kSlots entries.
    if (slot >= 0 && slot < kSlots) return true;
    char message[96];
    // The longest text, with kind "emitter" and an 11-character number, is 73 characters, so it
    // fits the 96-byte buffer; snprintf would cut anything longer.
    std::snprintf(message, sizeof message, "The particle %s slot %d does not exist (slots are 0 to 15).", kind, slot);
    Error_Report(message, false);
    return false;
}

// Returns the shared system and makes it on the first call. The number comes back as a double so
// that it can go directly into an Action_Call list.
double System(CInstance* self) {
    if (particles.system < 0) particles.system = static_cast<int32_t>(Action_Call("part_system_create", self, {}));
    return particles.system;
}

// The type of the slot, made when the slot holds none; -1 for a slot number out of range.
double TypeOf(CInstance* self, int32_t slot) {
    // Comes before the slot check, so even an action with a bad slot number leaves the system
    // made.
    System(self);
    if (!SlotInRange(slot, "type")) return -1;
    // A filled slot keeps its type: a second action on slot 3 changes the type made by the first
    // one instead of making another.
    if (particles.types[slot] < 0) particles.types[slot] = static_cast<int32_t>(Action_Call("part_type_create", self, {}));
    return particles.types[slot];
}

void PartsystCreate(TaggedValue&, CInstance* self, CInstance*, int, Args args) {
    // Reuses a system that already exists, so creating twice still leaves one system, emptied and
    // given the new depth.
    const double system = System(self);
    Action_Call("part_system_clear", self, {system});
    // Has to follow the clear, which puts the system back to its default settings and would undo a
    // depth set earlier.
    Action_Call("part_system_depth", self, {system, QBGR(args, 0)});
    // Type and emitter actions after this start with empty slots and make new entries, instead of
    // using numbers from before the clear.
    ClearSlots();
}

// Like every particle action these make the system first when there is none.
void PartsystDestroy(TaggedValue&, CInstance* self, CInstance*, int, Args) {
    Action_Call("part_system_destroy", self, {System(self)});
    // Marks the system as unmade, so the next particle action has System create a new one rather
    // than hand out the destroyed number.
    particles.system = -1;
}

void PartsystClear(TaggedValue&, CInstance* self, CInstance*, int, Args) {
    // Removes the particles only; the system and the numbers in the slots stay as they are.
    Action_Call("part_particles_clear", self, {System(self)});
}

void ParttypeCreate(TaggedValue&, CInstance* self, CInstance*, int, Args args) {
    const double type = TypeOf(self, QBGI32(args, 0));
    // A negative type means that the slot number was refused and already reported, so nothing more
    // is said here.
    if (type < 0) return;
    Action_Call("part_type_shape", self, {type, QBGR(args, 1)});
    Action_Call("part_type_sprite", self, {type, QBGR(args, 2), 1.0, 0.0, 0.0});
    // Arguments 3 to 5 are the smallest size, the largest size and the growth per step; the last
    // value is fixed at 0.
    Action_Call("part_type_size", self, {type, QBGR(args, 3), QBGR(args, 4), QBGR(args, 5), 0.0});
}

// The older argument layout: it has no sprite and no growth, so the sizes move up to arguments 2
// and 3, and 4 and 5 carry two colours.
void ParttypeCreateOld(TaggedValue&, CInstance* self, CInstance*, int, Args args) {
    const double type = TypeOf(self, QBGI32(args, 0));
    if (type < 0) return;
    Action_Call("part_type_shape", self, {type, QBGR(args, 1)});
    Action_Call("part_type_size", self, {type, QBGR(args, 2), QBGR(args, 3), 0.0, 0.0});
    Action_Call("part_type_colour2", self, {type, QBGR(args, 4), QBGR(args, 5)});
}

void ParttypeColour(TaggedValue&, CInstance* self, CInstance*, int, Args args) {
    const double type = TypeOf(self, QBGI32(args, 0));
    if (type < 0) return;
    // Both built-ins take the same two colours: a nonzero argument 1 fades from one to the other
    // over a particle's life, while 0 gives each particle a mixture of them.
    Action_Call(QBGI32(args, 1) != 0 ? "part_type_colour2" : "part_type_colour_mix", self,
                {type, QBGR(args, 2), QBGR(args, 3)});
    Action_Call("part_type_alpha2", self, {type, QBGR(args, 4), QBGR(args, 5)});
}

void ParttypeLife(TaggedValue&, CInstance* self, CInstance*, int, Args args) {
    const double type = TypeOf(self, QBGI32(args, 0));
    // Lifetimes are read as whole numbers; multiplying by 1.0 turns them into doubles like the
    // type in front of them.
    if (type >= 0) Action_Call("part_type_life", self, {type, QBGI32(args, 1) * 1.0, QBGI32(args, 2) * 1.0});
}

void ParttypeSpeed(TaggedValue&, CInstance* self, CInstance*, int, Args args) {
    const double type = TypeOf(self, QBGI32(args, 0));
    if (type < 0) return;
    // Argument 5 is a friction, passed on negated as the change of speed per step: 0.1 becomes
    // -0.1, so particles slow down. Arguments 3 and 4 are left for the direction call below.
    Action_Call("part_type_speed", self, {type, QBGR(args, 1), QBGR(args, 2), -QBGR(args, 5), 0.0});
    Action_Call("part_type_direction", self, {type, QBGR(args, 3), QBGR(args, 4), 0.0, 0.0});
}

void ParttypeGravity(TaggedValue&, CInstance* self, CInstance*, int, Args args) {
    const double type = TypeOf(self, QBGI32(args, 0));
    if (type >= 0) Action_Call("part_type_gravity", self, {type, QBGR(args, 1), QBGR(args, 2)});
}

void ParttypeSecondary(TaggedValue&, CInstance* self, CInstance*, int, Args args) {
    const double type = TypeOf(self, QBGI32(args, 0));
    const int32_t step = QBGI32(args, 1), death = QBGI32(args, 3);
    // All three slots are checked before either setting changes, so a bad step or death slot does
    // not leave the type half updated. The first slot that fails ends the test, which gives one
    // message at most.
    if (type < 0 || !SlotInRange(step, "type") || !SlotInRange(death, "type")) return;
    // The action gives slot then count, while the built-in wants the count first. The slot number
    // is replaced by the type number stored there.
    Action_Call("part_type_step", self, {type, QBGR(args, 2), static_cast<double>(particles.types[step])});
    Action_Call("part_type_death", self, {type, QBGR(args, 4), static_cast<double>(particles.types[death])});
}

void PartemitCreate(TaggedValue&, CInstance* self, CInstance*, int, Args args) {
    const double system = System(self);
    const int32_t slot = QBGI32(args, 0);
    if (!SlotInRange(slot, "emitter")) return;
    // A slot that already has an emitter keeps it, and the action then only gives that emitter a
    // new region.
    if (particles.emitters[slot] < 0) {
        particles.emitters[slot] = static_cast<int32_t>(Action_Call("part_emitter_create", self, {system}));
    }
    // Argument 1 comes after the four bounds here, because the built-in takes the bounds first.
    // The bounds are passed as given, without the relative flag.
    Action_Call("part_emitter_region", self, {system, static_cast<double>(particles.emitters[slot]), QBGR(args, 2),
                                              QBGR(args, 3), QBGR(args, 4), QBGR(args, 5), QBGR(args, 1), 0.0});
}

void PartemitDestroy(TaggedValue&, CInstance* self, CInstance*, int, Args args) {
    const double system = System(self);
    const int32_t slot = QBGI32(args, 0);
    if (!SlotInRange(slot, "emitter") || particles.emitters[slot] < 0) return;
    Action_Call("part_emitter_destroy", self, {system, static_cast<double>(particles.emitters[slot])});
}

// Burst and stream: the emitter of the slot must have been made.
template <bool kStream>
void PartemitEmit(TaggedValue&, CInstance* self, CInstance*, int, Args args) {
    // kStream is fixed when the table names the function, and it only picks the built-in called at
    // the end; the checks are the same for burst and stream.
    const double system = System(self);
    const int32_t slot = QBGI32(args, 0), typeSlot = QBGI32(args, 1);
    if (!SlotInRange(slot, "emitter") || !SlotInRange(typeSlot, "type")) return;
    if (particles.emitters[slot] < 0) {
        Error_Report("The particle emitter must first be created.", false);
        return;
    }
    Action_Call(kStream ? "part_emitter_stream" : "part_emitter_burst", self,
                {system, static_cast<double>(particles.emitters[slot]), static_cast<double>(particles.types[typeSlot]),
                 static_cast<double>(QBGI32(args, 2))});
}

void Sound(TaggedValue&, CInstance* self, CInstance*, int, Args args) {
    const int32_t sound = QBGI32(args, 0);
    const bool loop = QBGB(args, 1);
    // The option picks one of two audio systems. The newer one gets the number directly with
    // looping as an argument; the older one has the sound checked first and uses separate
    // built-ins for looping and playing once.
    if (gameOptions.useNewAudio) {
        Action_Call("audio_play_sound", self, {static_cast<double>(sound), 1.0, loop ? 1.0 : 0.0});
    } else if (!Sound_Exists(sound)) {
        Error_Report("Trying to play non-existing sound.", false);
    } else {
        Action_Call(loop ? "sound_loop" : "sound_play", self, {static_cast<double>(sound)});
    }
}

void EndSound(TaggedValue&, CInstance* self, CInstance*, int, Args args) {
    const int32_t sound = QBGI32(args, 0);
    // The same split as in Sound, so that a sound is stopped by the audio system that started it.
    if (gameOptions.useNewAudio) {
        Action_Call("audio_stop_sound", self, {static_cast<double>(sound)});
    } else if (!Sound_Exists(sound)) {
        Error_Report("Trying to stop non-existing sound.", false);
    } else {
        Action_Call("sound_stop", self, {static_cast<double>(sound)});
    }
}

void CdPlay(TaggedValue&, CInstance* self, CInstance*, int, Args args) {
    Action_Call("cd_play", self, {QBGR(args, 0), QBGR(args, 1)});
}

// The names are arrays at namespace scope because a template cannot take a string literal as a
// pointer argument; it needs an object with a fixed address.
constexpr char kCdStop[] = "cd_stop";
constexpr char kCdPause[] = "cd_pause";
constexpr char kCdResume[] = "cd_resume";

template <const char* kName>
void CdQuestion(TaggedValue& result, CInstance* self, CInstance*, int, Args) {
    // Writes an answer to the action's result, reduced to exactly 1 or 0 whatever nonzero value
    // the built-in returns.
    Value_InitReal(&result, Action_Call(kName, self, {}) != 0 ? 1 : 0);
}
constexpr char kCdPresent[] = "cd_present";
constexpr char kCdPlaying[] = "cd_playing";

// The checks of the replace actions: the resource exists, then the file does.
bool CanReplace(CInstance* self, bool exists, const char* file) {
    // Tested first, so a missing resource gives one message and the file system is not asked at
    // all.
    if (!exists) {
        Error_Report("Trying to replace non-existing resource.", false);
        return false;
    }
    if (Action_Call("file_exists", self, {file}) == 0) {
        Error_Report("File does not exist.", false);
        return false;
    }
    return true;
}

void ReplaceSprite(TaggedValue&, CInstance* self, CInstance*, int, Args args) {
    const int32_t index = QBGI32(args, 0);
    const char* file = QBGS(args, 1);
    // May be null. The fields are read only after CanReplace has returned true, which it cannot do
    // for a null sprite.
    const CSprite* sprite = Sprite_Get(index);
    if (!CanReplace(self, sprite != nullptr, file)) return;
    // Everything but the file and the image count comes from the present sprite, so its
    // transparency, smoothing and origin carry over to the new image. The values are read while
    // the list is built, before the replacement takes place.
    Action_Call("sprite_replace", self,
                {static_cast<double>(index), file, QBGR(args, 2), sprite->transparent ? 1.0 : 0.0,
                 sprite->smooth ? 1.0 : 0.0, static_cast<double>(sprite->xOrigin),
                 static_cast<double>(sprite->yOrigin)});
}

void ReplaceSound(TaggedValue&, CInstance* self, CInstance*, int, Args args) {
    const int32_t index = QBGI32(args, 0);
    const char* file = QBGS(args, 1);
    // Looked up before the check, as for sprites; the kind and preload setting of the present
    // sound are passed on with the new file.
    const CSound* sound = Sound_Get(index);
    if (!CanReplace(self, sound != nullptr, file)) return;
    Action_Call("sound_replace", self, {static_cast<double>(index), file, static_cast<double>(sound->kind),
                                        sound->preload ? 1.0 : 0.0});
}

void ReplaceBackground(TaggedValue&, CInstance* self, CInstance*, int, Args args) {
    const int32_t index = QBGI32(args, 0);
    const char* file = QBGS(args, 1);
    const CBackground* background = Background_Get(index);
    if (!CanReplace(self, background != nullptr, file)) return;
    // Passes on the transparency and smoothing of the present background, so the action itself
    // needs only the index and the file.
    Action_Call("background_replace", self, {static_cast<double>(index), file, background->transparent ? 1.0 : 0.0,
                                             background->smooth ? 1.0 : 0.0});
}

void Snapshot(TaggedValue&, CInstance* self, CInstance*, int, Args args) {
    Action_Call("screen_save", self, {QBGS(args, 0)});
}

// Lets old action names still be called: the arguments are ignored and the result is left
// untouched.
void Obsolete(TaggedValue&, CInstance*, CInstance*, int, Args) {}

// Name, handler and argument count. Handlers read their arguments by index without checking how
// many came, so a count must cover the highest index used: DrawSprite reads up to args[3] and is
// listed with 4. The color and colour spellings share one handler.
constexpr BuiltinSpec kDrawingActions[] = {
    {"action_draw_sprite", DrawSprite, 4},
    {"action_draw_background", DrawBackground, 4},
    {"action_draw_text", DrawText, 3},
    {"action_draw_text_transformed", DrawTextTransformed, 6},
    {"action_draw_variable", DrawVariable, 3},
    {"action_draw_score", DrawScore, 3},
    {"action_draw_life", DrawLife, 3},
    {"action_draw_life_images", DrawLifeImages, 3},
    {"action_draw_health", DrawHealth, 6},
    {"action_draw_rectangle", DrawRectangle, 5},
    {"action_draw_gradient_hor", DrawGradientHorizontal, 6},
    {"action_draw_gradient_vert", DrawGradientVertical, 6},
    {"action_draw_ellipse", DrawEllipse, 5},
    {"action_draw_ellipse_gradient", DrawEllipseGradient, 6},
    {"action_draw_line", DrawLine, 4},
    {"action_draw_arrow", DrawArrow, 5},
    {"action_color", Colour, 1},
    {"action_colour", Colour, 1},
    {"action_font", Font, 2},
    {"action_effect", Effect, 6},
    {"action_partsyst_create", PartsystCreate, 1},
    {"action_partsyst_destroy", PartsystDestroy, 0},
    {"action_partsyst_clear", PartsystClear, 0},
    {"action_parttype_create", ParttypeCreate, 6},
    {"action_parttype_create_old", ParttypeCreateOld, 6},
    {"action_parttype_color", ParttypeColour, 6},
    {"action_parttype_colour", ParttypeColour, 6},
    {"action_parttype_life", ParttypeLife, 3},
    {"action_parttype_speed", ParttypeSpeed, 6},
    {"action_parttype_gravity", ParttypeGravity, 3},
    {"action_parttype_secondary", ParttypeSecondary, 5},
    {"action_partemit_create", PartemitCreate, 6},
    {"action_partemit_destroy", PartemitDestroy, 1},
    {"action_partemit_burst", PartemitEmit<false>, 3},
    {"action_partemit_stream", PartemitEmit<true>, 3},
    {"action_sound", Sound, 2},
    {"action_end_sound", EndSound, 1},
    {"action_cd_play", CdPlay, 2},
    {"action_cd_stop", Action_Forward<kCdStop>, 0},
    {"action_cd_pause", Action_Forward<kCdPause>, 0},
    {"action_cd_resume", Action_Forward<kCdResume>, 0},
    {"action_cd_present", CdQuestion<kCdPresent>, 0},
    {"action_cd_playing", CdQuestion<kCdPlaying>, 0},
    {"action_replace_sprite", ReplaceSprite, 3},
    {"action_replace_sound", ReplaceSound, 2},
    {"action_replace_background", ReplaceBackground, 2},
    {"action_snapshot", Snapshot, 1},
    {"action_path_old", Obsolete, 3},
    {"action_draw_font", Obsolete, 1},
    {"action_draw_font_old", Obsolete, 6},
    {"action_fill_color", Obsolete, 1},
    {"action_fill_colour", Obsolete, 1},
    {"action_line_color", Obsolete, 1},
    {"action_line_colour", Obsolete, 1},
    {"action_highscore", Obsolete, 0},
};

}  // namespace

// The span only points at the table, which exists for the whole run of the program, so the caller
// may keep it.
std::span<const BuiltinSpec> ActionDrawingBuiltins() { return kDrawingActions; }

// Forgets the system and all slots without destroying anything. The next particle action then
// makes a new system.
void ActionParticles_Reset() {
    particles.system = -1;
    ClearSlots();
}
