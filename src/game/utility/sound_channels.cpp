#include "game/utility/sound_channels.h"

#include <cstdint>

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/shell/game_log.h"
#include "game/units/unit_predicates.h"
#include "game/utility/logic_helpers.h"
#include "game/utility/with_each.h"

using kzl::Argument;
using kzl::Return;
using kzl::Value;

namespace {

constexpr int kNoSound = -4;
// Priorities of the channels.
constexpr int kMusicPriority = 1;
constexpr int kHighPriority = 2;
constexpr int kLowPriority = 3;
constexpr int kAmbientPriority = 4;
constexpr int kHeartBeatPriority = 1;
// The music channel fades a changed volume in over this many milliseconds.
constexpr int kMusicFade = 500;
// The heart beats: the slower one at a vital at or below 20, the faster one at or below 15; none at health 1.
constexpr int kHeartBeat = 23;
constexpr int kFastHeartBeat = 24;
constexpr int kHeartBeatLevel = 20;
constexpr int kFastHeartBeatLevel = 15;
constexpr int kDyingHealth = 1;
// The game state's lowest bit is set only while the game is ready.
constexpr int64_t kReady = 1;

bool Playing(kzl::Scope& s, const Value& sound) { return static_cast<bool>(fn::audio_is_playing(s, sound)); }

// The volume in percent kept within 0 to 100, and the gain made of it, never quite 0: a channel is silenced by its
// volume, which the play scripts test, not by its gain.
void SetVolume(kzl::Scope& s, const Value& volume, var::Slot percent, var::Slot gain) {
    s.Global(percent) = fn::clamp(s, volume, 0, 100);
    s.Global(gain) = fn::clamp(s, Value(s.Global(percent)) / 100, 0.001, 1);
}

// A quiet high sound is raised to the next quarter step, so never played below a quarter of the sound gain.
Value QuarterStep(const Value& factor) {
    if (factor == 1) return factor;
    if (factor < 0.25) return 0.25;
    if (factor < 0.5) return 0.5;
    if (factor < 0.75) return 0.75;
    return factor;
}

// The same sound within the interval after the channel last got past this guard.
bool Repeated(kzl::Scope& s, const Value& sound, const Value& interval, var::Slot lastSound, var::Slot lastTime) {
    return interval > 0 && sound == s.Global(lastSound) &&
           s.Var(builtin_var::current_time) < Value(s.Global(lastTime)) + interval;
}

}  // namespace

TaggedValue& kzl_Script_SetSound(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                 TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_SetSound");
    SetVolume(s, Argument(argc, args, 0), var::CfgSound, var::CfgSoundGain);
    return Return(result, 0);
}

TaggedValue& kzl_Script_SetMusic(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                 TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_SetMusic");
    SetVolume(s, Argument(argc, args, 0), var::CfgMusic, var::CfgMusicGain);
    return Return(result, 0);
}

// An instance id stops that instance; a sound asset every instance of it.
TaggedValue& kzl_Script_StopSound(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                  TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_StopSound");
    const Value sound = Argument(argc, args, 0);
    if (sound != kNoSound && Playing(s, sound)) fn::audio_stop_sound(s, sound);
    return Return(result, 0);
}

// The track it starts is kept, so that music which has stopped can be started again by its track: the instance
// alone does not name it.
TaggedValue& kzl_Script_PlayMusic(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                  TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_PlayMusic");
    Return(result, 0);
    if (s.Global(var::CfgMusic) == 0) return result;
    const Value track = Argument(argc, args, 0);
    if (track == kNoSound) {
        kzl::CallScript(s, kzl_Script_WLog, " @PlayMusic(). Music Object does not exist");
        return result;
    }
    if (Playing(s, track)) {
        if (s.Global(var::CfgMusicGain) != s.Global(var::LastMusicGain)) {
            s.Global(var::LastMusicGain) = s.Global(var::CfgMusicGain);
            fn::audio_sound_gain(s, s.Global(var::LastMusicInst), s.Global(var::CfgMusicGain), kMusicFade);
        }
        return result;
    }
    kzl::CallScript(s, kzl_Script_StopSound, s.Global(var::LastMusicInst));
    s.Global(var::LastMusicInst) = kNoSound;
    s.Global(var::LastMusicGain) = s.Global(var::CfgMusicGain);
    if (s.Global(var::CfgMusic) > 0) {
        s.Global(var::LastMusicInst) = fn::audio_play_sound(s, track, kMusicPriority, Argument(argc, args, 1));
        fn::audio_sound_gain(s, s.Global(var::LastMusicInst), s.Global(var::CfgMusicGain), 0);
        s.Global(var::LastMusicTrack) = track;
    }
    return result;
}

// The instance the channel held is forgotten, not stopped: the caller stops its ambient sound itself.
TaggedValue& kzl_Script_PlaySoundAmbient(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                         TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_PlaySoundAmbient");
    Return(result, 0);
    if (s.Global(var::CfgSound) == 0) return result;
    const Value sound = Argument(argc, args, 0);
    if (sound == kNoSound) {
        kzl::CallScript(s, kzl_Script_WLog, " @PlaySoundAmbient() Sound Object does not exist");
        return result;
    }
    s.Global(var::LastAmbientSoundInst) = kNoSound;
    if (s.Global(var::CfgSound) > 0) {
        s.Global(var::LastAmbientSoundInst) = fn::audio_play_sound(s, sound, kAmbientPriority, Argument(argc, args, 1));
        fn::audio_sound_gain(s, s.Global(var::LastAmbientSoundInst), s.Global(var::CfgSoundGain), 0);
    }
    return result;
}

// High sounds may overlap each other; what a high sound cuts off is every instance of the low channel's last
// sound.
TaggedValue& kzl_Script_PlaySoundHi(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                    TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_PlaySoundHi");
    Return(result, 0);
    if (s.Global(var::CfgSound) == 0) return result;
    const Value factor = QuarterStep(Argument(argc, args, 2));
    const Value sound = Argument(argc, args, 0);
    if (sound == kNoSound) {
        kzl::CallScript(s, kzl_Script_WLog, "Diagn: @PlaySoundHi() Sound Object does not exist");
        return result;
    }
    if (Repeated(s, sound, Argument(argc, args, 1), var::LastHiSoundObj, var::LastHiTimeStamp)) return result;
    kzl::CallScript(s, kzl_Script_StopSound, s.Global(var::LastLoSoundObj));
    s.Global(var::LastHiTimeStamp) = s.Var(builtin_var::current_time);
    s.Global(var::LastHiSoundInst) = kNoSound;
    s.Global(var::LastHiSoundObj) = kNoSound;
    if (s.Global(var::CfgSound) > 0) {
        s.Global(var::LastHiSoundInst) = fn::audio_play_sound(s, sound, kHighPriority, 0);
        fn::audio_sound_gain(s, s.Global(var::LastHiSoundInst), factor * s.Global(var::CfgSoundGain), 0);
        s.Global(var::LastHiSoundObj) = sound;
    }
    return result;
}

// The low channel reports a missing sound as an error where the others warn. Its repeat interval is read only
// once the sound has passed the two playing tests.
TaggedValue& kzl_Script_PlaySoundLo(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                    TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_PlaySoundLo");
    Return(result, 0);
    if (s.Global(var::CfgSound) == 0) return result;
    const Value sound = Argument(argc, args, 0);
    if (sound == kNoSound) {
        kzl::CallScript(s, kzl_Script_ELog, "Diagn: @PlaySoundLo() Sound Object does not exist");
        return result;
    }
    if (Playing(s, sound)) return result;
    const Value high = s.Global(var::LastHiSoundObj);
    if (high != kNoSound && Playing(s, high)) return result;
    if (Repeated(s, sound, Argument(argc, args, 1), var::LastLoSoundObj, var::LastLoTimeStamp)) return result;
    s.Global(var::LastLoTimeStamp) = s.Var(builtin_var::current_time);
    s.Global(var::LastLoSoundInst) = kNoSound;
    s.Global(var::LastLoSoundObj) = kNoSound;
    if (s.Global(var::CfgSound) > 0) {
        s.Global(var::LastLoSoundInst) = fn::audio_play_sound(s, sound, kLowPriority, 0);
        fn::audio_sound_gain(s, s.Global(var::LastLoSoundInst), s.Global(var::CfgSoundGain), 0);
        s.Global(var::LastLoSoundObj) = sound;
    }
    return result;
}

// Each beat is tested only against itself, so the slow beat may finish while the first fast one starts.
TaggedValue& kzl_Script_PLaySoundHeartBeat(CInstance* self, CInstance* other, TaggedValue& result, int,
                                           TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_PLaySoundHeartBeat");
    Return(result, 0);
    if ((Value(s.Global(var::GState)).Int64() & kReady) == 0) return result;
    if (!(s.Global(var::CfgSound) > 0)) return result;
    WithEach(s, Value(s.Global(var::PlayerInst)), "kzl_Script_PLaySoundHeartBeat", [&](kzl::Scope& p) {
        const Value me = p.Var(builtin_var::id);
        if (!(kzl::CallScript(p, kzl_Script_IsLowVitals, me, kHeartBeatLevel) &&
              p.Self(var::_VitalHealth) > kDyingHealth)) {
            return;
        }
        const Value sound = kzl::CallScript(p, kzl_Script_Iff,
                                            kzl::CallScript(p, kzl_Script_IsLowVitals, me, kFastHeartBeatLevel),
                                            kFastHeartBeat, kHeartBeat);
        if (Playing(p, sound)) return;
        const Value beat = fn::audio_play_sound(p, sound, kHeartBeatPriority, 0);
        fn::audio_sound_gain(p, beat, p.Global(var::CfgSoundGain), 0);
    });
    return result;
}
