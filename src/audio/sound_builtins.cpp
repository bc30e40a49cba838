// The legacy sound built-ins. Most stand aside while the audio engine serves the game, and playback also under
// -noaudio; a built-in stopped that way sets no result. The effect, 3D, pan, tempo and search-directory built-ins
// check their arguments and prepare the sound, and do nothing more.
#include "audio/sound_builtins.h"

#include "audio/audio_builtins.h"
#include "audio/audio_engine.h"
#include "audio/legacy_sound.h"
#include "core/builtin_function.h"
#include "core/runner_globals.h"
#include "core/runtime_error.h"
#include "core/shared_string.h"
#include "datafile/options_chunk.h"

namespace {

using Args = TaggedValue*;

// Numeric answers leave as reals, yes and no included, as 1 and 0.
void Answer(TaggedValue& result, double value) { Value_InitReal(&result, value); }

bool EngineServes() { return gameOptions.useNewAudio; }
bool PlaybackStopped() { return EngineServes() || runner::NoAudio; }

// The legacy sound of the first argument, or null after the missing-sound error.
CSound* SoundArg(Args args) {
    // On null the error has already been reported, so callers just return.
    CSound* sound = Sound_Get(QBGI32(args, 0));
    if (sound == nullptr) Error_Report("Sound does not exist.", false);
    return sound;
}

// Reads the arguments after the sound number by their kinds ('r' real, 'i' integer, 's' text), so that a wrong
// type raises its error, and prepares the sound.
template <const char* Kinds>
void PrepareOnly(Args args) {
    CSound* sound = SoundArg(args);
    if (sound == nullptr) return;
    // Argument 0 is the sound number, so Kinds[0] describes argument 1: "rrrri" reads reals 1 to 4
    // and then integer 5. The values are dropped; only the reading matters.
    for (int n = 1; Kinds[n - 1] != '\0'; ++n) {
        if (Kinds[n - 1] == 'r') QBGR(args, n);
        else QBGI32(args, n);
    }
    // Called for its preparing effect; the handle itself is not needed.
    sound->GetHandle();
}

// Sound resources.

void F_SoundName(TaggedValue& result, CInstance*, CInstance*, int, Args args) {
    // The same number is looked up among the engine's sounds or the legacy ones, depending on
    // which serves the game. This built-in answers in both cases.
    const int32_t number = QBGI32(args, 0);
    Value_SetString(&result, EngineServes() ? Audio_GetName(number) : Sound_GetName(number));
}
void F_SoundExists(TaggedValue& result, CInstance*, CInstance*, int, Args args) {
    const int32_t number = QBGI32(args, 0);
    Answer(result, (EngineServes() ? Audio_Exists(number) : Sound_Exists(number)) ? 1 : 0);
}
// Asks the legacy sounds even while the engine serves. A missing sound gives -1 and raises no
// error.
void F_SoundGetKind(TaggedValue& result, CInstance*, CInstance*, int, Args args) {
    const CSound* sound = Sound_Get(QBGI32(args, 0));
    Answer(result, sound != nullptr ? sound->kind : -1);
}
// A missing sound and one not marked for preloading both answer 0.
void F_SoundGetPreload(TaggedValue& result, CInstance*, CInstance*, int, Args args) {
    const CSound* sound = Sound_Get(QBGI32(args, 0));
    Answer(result, sound != nullptr && sound->preload ? 1 : 0);
}
// A missing sound is passed over without an error, here and in F_SoundRestore.
void F_SoundDiscard(TaggedValue&, CInstance*, CInstance*, int, Args args) {
    if (EngineServes()) return;
    if (CSound* sound = Sound_Get(QBGI32(args, 0))) sound->Discard();
}
void F_SoundRestore(TaggedValue&, CInstance*, CInstance*, int, Args args) {
    if (EngineServes()) return;
    if (CSound* sound = Sound_Get(QBGI32(args, 0))) sound->Prepare();
}
void F_SoundAdd(TaggedValue& result, CInstance*, CInstance*, int, Args args) {
    if (EngineServes()) return;
    Answer(result, Sound_Add(QBGS(args, 0), QBGI32(args, 1), QBGB(args, 2)));
}
// The arguments are read before the sound is looked at: a file name's text form may run game code that deletes it.
void F_SoundReplace(TaggedValue& result, CInstance*, CInstance*, int, Args args) {
    if (EngineServes()) return;
    const int32_t number = QBGI32(args, 0);
    const char* file = QBGS(args, 1);
    const int32_t kind = QBGI32(args, 2);
    const bool preload = QBGB(args, 3);
    // The existence test comes first, so Sound_Replace is not called for a missing number; the
    // answer is then 0.
    Answer(result, Sound_Exists(number) && Sound_Replace(number, file, kind, preload));
}
// Unlike discard and restore, a missing sound is reported here, and the answer is still set, to 0.
void F_SoundDelete(TaggedValue& result, CInstance*, CInstance*, int, Args args) {
    if (EngineServes()) return;
    const bool deleted = Sound_Delete(QBGI32(args, 0));
    if (!deleted) Error_Report("Trying to delete non-existing sound.", false);
    Answer(result, deleted ? 1 : 0);
}

// Playback.

void Play(Args args, bool loop) {
    // Common body of sound_play and sound_loop, which differ only in the loop flag. The stop test
    // comes before the lookup, so a stopped call raises no missing-sound error.
    if (PlaybackStopped()) return;
    CSound* sound = SoundArg(args);
    if (sound == nullptr) return;
    // GetHandle prepares the sound, so it has to come before the play that uses the handle.
    const int32_t handle = sound->GetHandle();
    Sound_Play(sound->fileName, handle, loop);
    // The stored volume is applied again on each play, which undoes what an earlier sound_fade
    // left behind.
    Sound_SetVolume(handle, sound->volume, 1);
}
void F_SoundPlay(TaggedValue&, CInstance*, CInstance*, int, Args args) { Play(args, false); }
void F_SoundLoop(TaggedValue&, CInstance*, CInstance*, int, Args args) { Play(args, true); }
void F_SoundStop(TaggedValue&, CInstance*, CInstance*, int, Args args) {
    if (PlaybackStopped()) return;
    // Takes the stored handle and not GetHandle, so that stopping a sound does not first prepare
    // it.
    if (const CSound* sound = SoundArg(args)) Sound_Stop(sound->fileName, sound->handle);
}
void F_SoundStopAll(TaggedValue&, CInstance*, CInstance*, int, Args) {
    if (PlaybackStopped()) return;
    Sound_StopAll();
}
void F_SoundIsPlaying(TaggedValue& result, CInstance*, CInstance*, int, Args args) {
    if (PlaybackStopped()) return;
    const CSound* sound = Sound_Get(QBGI32(args, 0));
    // A missing sound simply counts as not playing; no error is raised.
    Answer(result, sound != nullptr && Sound_IsPlaying(sound->fileName, sound->handle) ? 1 : 0);
}
void F_SoundVolume(TaggedValue&, CInstance*, CInstance*, int, Args args) {
    if (PlaybackStopped()) return;
    CSound* sound = SoundArg(args);
    if (sound == nullptr) return;
    // The volume is stored as well as applied, so that later plays start with it.
    sound->volume = QBGR(args, 1);
    Sound_SetVolume(sound->handle, sound->volume, 1);
}
// A fade leaves the stored volume alone, so that the next play comes back to it.
void F_SoundFade(TaggedValue&, CInstance*, CInstance*, int, Args args) {
    if (PlaybackStopped()) return;
    if (const CSound* sound = SoundArg(args)) Sound_SetVolume(sound->handle, QBGR(args, 1), QBGI32(args, 2));
}
void F_SoundGlobalVolume(TaggedValue&, CInstance*, CInstance*, int, Args args) {
    if (PlaybackStopped()) return;
    Sound_SetMasterVolume(QBGF(args, 0));
}
void F_SoundBackgroundTempo(TaggedValue&, CInstance*, CInstance*, int, Args args) {
    if (PlaybackStopped()) return;
    // Read only so that an argument of the wrong type raises its error; the value has no effect.
    QBGR(args, 0);
}
void F_SoundSetSearchDirectory(TaggedValue&, CInstance*, CInstance*, int, Args args) {
    if (PlaybackStopped()) return;
    // As with the tempo, the text is read for its type check and then dropped.
    QBGS(args, 0);
}
// The built-ins that only prepare the sound: those the engine stops, and the three 3D ones only -noaudio stops.
template <const char* Kinds>
void F_SoundPrepareOnly(TaggedValue&, CInstance*, CInstance*, int, Args args) {
    // Tested before the arguments are read, so a stopped call reports neither a missing sound nor
    // a wrong type.
    if (PlaybackStopped()) return;
    PrepareOnly<Kinds>(args);
}
template <const char* Kinds>
void F_Sound3DPrepareOnly(TaggedValue&, CInstance*, CInstance*, int, Args args) {
    // The engine is not asked about here, so these calls still look up the legacy sound, and can
    // report it missing, while the engine serves the game.
    if (runner::NoAudio) return;
    PrepareOnly<Kinds>(args);
}
// These strings are template arguments, which have to be named objects with static storage; a
// string literal is not allowed there. Each has one letter for every argument after the sound
// number, so its length is one less than the count in the table: "rrrriri" has 7 letters and its
// built-ins take 8 arguments.
constexpr char kReal[] = "r";
constexpr char kInt[] = "i";
constexpr char kChorus[] = "rrrriri";
constexpr char kSixReals[] = "rrrrrr";
constexpr char kEcho[] = "rrrri";
constexpr char kTwoInts[] = "ii";
constexpr char kTwoReals[] = "rr";
constexpr char kThreeReals[] = "rrr";
constexpr char kFourReals[] = "rrrr";
constexpr char kCone[] = "rrriir";

// The number in each row has to cover the highest argument its function reads: F_SoundReplace
// reads 0 to 3, hence 4. Some names share a function, so a change to F_SoundName or F_SoundDelete
// reaches two built-ins.
constexpr BuiltinSpec kSoundResourceBuiltins[] = {
    {"sound_name", F_SoundName, 1},
    {"sound_exists", F_SoundExists, 1},
    {"sound_get_name", F_SoundName, 1},
    {"sound_get_kind", F_SoundGetKind, 1},
    {"sound_get_preload", F_SoundGetPreload, 1},
    {"sound_discard", F_SoundDiscard, 1},
    {"sound_restore", F_SoundRestore, 1},
    {"sound_add", F_SoundAdd, 3},
    {"sound_replace", F_SoundReplace, 4},
    {"sound_delete", F_SoundDelete, 1},
    {"audio_delete", F_SoundDelete, 1},
};

// Of the 3D rows, sound_3d_set_sound_position uses F_SoundPrepareOnly and so stands aside for the
// engine; velocity, distance and cone use the other template and do not. Chorus and flanger share
// one kinds string.
constexpr BuiltinSpec kSoundPlaybackBuiltins[] = {
    {"sound_play", F_SoundPlay, 1},
    {"sound_loop", F_SoundLoop, 1},
    {"sound_stop", F_SoundStop, 1},
    {"sound_stop_all", F_SoundStopAll, 0},
    {"sound_isplaying", F_SoundIsPlaying, 1},
    {"sound_volume", F_SoundVolume, 2},
    {"sound_fade", F_SoundFade, 3},
    {"sound_pan", F_SoundPrepareOnly<kReal>, 2},
    {"sound_background_tempo", F_SoundBackgroundTempo, 1},
    {"sound_global_volume", F_SoundGlobalVolume, 1},
    {"sound_set_search_directory", F_SoundSetSearchDirectory, 1},
    {"sound_effect_set", F_SoundPrepareOnly<kInt>, 2},
    {"sound_effect_chorus", F_SoundPrepareOnly<kChorus>, 8},
    {"sound_effect_compressor", F_SoundPrepareOnly<kSixReals>, 7},
    {"sound_effect_echo", F_SoundPrepareOnly<kEcho>, 6},
    {"sound_effect_flanger", F_SoundPrepareOnly<kChorus>, 8},
    {"sound_effect_gargle", F_SoundPrepareOnly<kTwoInts>, 3},
    {"sound_effect_equalizer", F_SoundPrepareOnly<kThreeReals>, 4},
    {"sound_effect_reverb", F_SoundPrepareOnly<kFourReals>, 5},
    {"sound_3d_set_sound_position", F_SoundPrepareOnly<kThreeReals>, 4},
    {"sound_3d_set_sound_velocity", F_Sound3DPrepareOnly<kThreeReals>, 4},
    {"sound_3d_set_sound_distance", F_Sound3DPrepareOnly<kTwoReals>, 3},
    {"sound_3d_set_sound_cone", F_Sound3DPrepareOnly<kCone>, 7},
};

}  // namespace

// Both spans view constant tables with static storage, so callers may keep them for the whole run.
std::span<const BuiltinSpec> SoundResourceBuiltins() { return kSoundResourceBuiltins; }
std::span<const BuiltinSpec> SoundPlaybackBuiltins() { return kSoundPlaybackBuiltins; }

void Function_Sound_Register() {
    Function_AddGroup(SoundPlaybackBuiltins());
    Function_AddGroup(CdBuiltins());
    Function_AddGroup(AudioBuiltins());
}
