#include "game/shell/player_settings.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/units/unit_codes.h"
#include "game/utility/logic_helpers.h"
#include "game/utility/sound_channels.h"
#include "game_asset_indices.h"

using kzl::Argument;
using kzl::Return;
using kzl::Value;

namespace {

constexpr int kNoSoundOrTrack = -4;   // no sound instance, or no track started
constexpr int kRisingSound = sounds::snd_33_volume_feedback_rising;  // feedback when a setting rises
constexpr int kFallingSound = sounds::snd_26_volume_feedback_falling;  // and when it falls or stays
constexpr int kMusicLevelFade = 500;  // milliseconds over which the music comes to a changed level

// Levels within 5 of either end snap to the end.
void SnapVolumeToEnds(kzl::Scope& s, CompiledScript setVolume, var::Slot volume) {
    if (s.Global(volume) < 5) {
        kzl::CallScript(s, setVolume, 0);
    } else if (s.Global(volume) > 95) {
        kzl::CallScript(s, setVolume, 100);
    }
}

}  // namespace

TaggedValue& kzl_Script_MainSetSound(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                     TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_MainSetSound");
    const Value previous = s.Global(var::CfgSound);
    kzl::CallScript(s, kzl_Script_SetSound, Argument(argc, args, 0));
    SnapVolumeToEnds(s, kzl_Script_SetSound, var::CfgSound);
    if (s.Global(var::CfgSound) > 0) {
        for (var::Slot channel : {var::LastHiSoundInst, var::LastLoSoundInst, var::LastAmbientSoundInst}) {
            if (s.Global(channel) != kNoSoundOrTrack)
                fn::audio_sound_gain(s, s.Global(channel), s.Global(var::CfgSoundGain), 0);
        }
    }
    if (Argument(argc, args, 1)) {
        kzl::CallScript(s, kzl_Script_MainSetSoundFeedBack, s.Global(var::CfgSound) > previous);
    }
    s.Global(var::CfgUpdateUsr) = 1;
    return Return(result, 0);
}

// The music fades also to a level of 0: it then keeps playing at the least gain. Music that has stopped is started
// again from the track the music channel last started; with none started, nothing plays.
TaggedValue& kzl_Script_MainSetMusic(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                     TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_MainSetMusic");
    const Value previous = s.Global(var::CfgMusic);
    kzl::CallScript(s, kzl_Script_SetMusic, Argument(argc, args, 0));
    SnapVolumeToEnds(s, kzl_Script_SetMusic, var::CfgMusic);
    if (s.Global(var::LastMusicInst) != kNoSoundOrTrack) {
        fn::audio_sound_gain(s, s.Global(var::LastMusicInst), s.Global(var::CfgMusicGain), kMusicLevelFade);
        if (Argument(argc, args, 1)) {
            kzl::CallScript(s, kzl_Script_MainSetSoundFeedBack, s.Global(var::CfgMusic) > previous);
            if (!fn::audio_is_playing(s, s.Global(var::LastMusicInst)) &&
                s.Global(var::LastMusicTrack) != kNoSoundOrTrack) {
                kzl::CallScript(s, kzl_Script_PlayMusic, s.Global(var::LastMusicTrack), 1);
            }
        }
    }
    s.Global(var::CfgUpdateUsr) = 1;
    return Return(result, 0);
}

// With sound effects off no slider gives feedback.
TaggedValue& kzl_Script_MainSetSoundFeedBack(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                             TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_MainSetSoundFeedBack");
    Return(result, 0);
    if (!(s.Global(var::CfgSound) > 0)) return result;
    const int sound = Argument(argc, args, 0) ? kRisingSound : kFallingSound;
    if (!fn::audio_is_playing(s, sound)) kzl::CallScript(s, kzl_Script_PlaySoundHi, sound, 0, 1);
    return result;
}

// In the fast setting every speed class doubles. A speed that changed answers with the rising sound, an unchanged
// one with the falling sound.
TaggedValue& kzl_Script_MainSetGameSpeed(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                         TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_MainSetGameSpeed");
    const Value previous = s.Global(var::CfgGameSpeed);
    s.Global(var::CfgGameSpeed) = fn::clamp(s, Argument(argc, args, 0), 0, 1);
    const Value b = kzl::CallScript(s, kzl_Script_Iff, s.Global(var::CfgGameSpeed) == 1, 2, 1);
    s.Global(var::SPEED_ZERO) = 0;
    s.Global(var::SPEED_MOLASS) = 0.125 * b;
    s.Global(var::SPEED_SLUG) = 0.25 * b;
    s.Global(var::SPEED_SLOW) = 0.5 * b;
    s.Global(var::SPEED_WALK) = b;
    s.Global(var::SPEED_RUN) = 2 * b;
    s.Global(var::SPEED_FAST) = 4 * b;
    if (Argument(argc, args, 1)) {
        kzl::CallScript(s, kzl_Script_MainSetSoundFeedBack, s.Global(var::CfgGameSpeed) != previous);
    }
    s.Global(var::CfgUpdateUsr) = 1;
    return Return(result, 0);
}

TaggedValue& kzl_Script_MainSetGameMode(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                        TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_MainSetGameMode");
    s.Global(var::CfgMode) = fn::clamp(s, Argument(argc, args, 0), 0, 2);
    s.Global(var::CfgUpdateHdr) = 1;
    return Return(result, 0);
}

TaggedValue& kzl_Script_MainSetGameTrain(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                         TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_MainSetGameTrain");
    s.Global(var::CfgGameTrain) = fn::clamp(s, Argument(argc, args, 0), 0, 1);
    s.Global(var::CfgUpdateHdr) = 1;
    return Return(result, 0);
}

TaggedValue& kzl_Script_MainSetAuraOption(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                          TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_MainSetAuraOption");
    s.Global(var::CfgAuraOption) = fn::clamp(s, Argument(argc, args, 0), 0, 1);
    s.Global(var::CfgUpdateUsr) = 1;
    return Return(result, 0);
}

// Sets no write request: its callers do.
TaggedValue& kzl_Script_MainSetDoruzuIndex(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                           TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_MainSetDoruzuIndex");
    s.Global(var::CfgDoruzuIndex) = fn::clamp(s, Argument(argc, args, 0), 0, unit::kLastPlayableAnimal);
    return Return(result, s.Global(var::CfgDoruzuIndex));
}

// The level is also remembered as the one last chosen with the current animal.
TaggedValue& kzl_Script_MainSetGameLevel(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                         TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_MainSetGameLevel");
    s.Global(var::CfgLevel) = fn::clamp(s, Argument(argc, args, 0), 0, Value(s.Global(var::MaxLevels)) - 1);
    s.Global(var::CfgLastLevels)
        .SetElement(Value_GetInt32(Value(s.Global(var::CfgDoruzuIndex)).Raw()), s.Global(var::CfgLevel));
    s.Global(var::CfgUpdateUsr) = 1;
    return Return(result, s.Global(var::CfgLevel));
}

// Picking an animal (select true) goes back to the level last played with it; a menu that only asks (select
// false) changes nothing. Either way the answer is whether the animal at the index is the current one.
TaggedValue& kzl_Script_MainSetPlayerUnitType(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                              TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_MainSetPlayerUnitType");
    const Value i = fn::clamp(s, Argument(argc, args, 1), 0, Value(s.Global(var::MaxDoruzusSel)) - 1);
    if (Argument(argc, args, 0)) {
        kzl::CallScript(s, kzl_Script_MainSetDoruzuIndex, i);
        const Value last =
            kzl::Element(s.Global(var::CfgLastLevels), Value_GetInt32(Value(s.Global(var::CfgDoruzuIndex)).Raw()));
        kzl::CallScript(s, kzl_Script_MainSetGameLevel, fn::clamp(s, last, 0, Value(s.Global(var::MaxLevels)) - 1));
        s.Global(var::CfgUpdateUsr) = 1;
    }
    return Return(result, s.Global(var::CfgDoruzuIndex) == i);
}

// Nothing in the game asks at present.
TaggedValue& kzl_Script_IsAudioEnabled(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_IsAudioEnabled");
    if (s.Global(var::CfgMusic) > 0) return Return(result, 1);
    return Return(result, s.Global(var::CfgSound) > 0 ? 1 : 0);
}

// The layer stays in _LayerId, from which units that sort themselves by height later work out their depth.
TaggedValue& kzl_Script_SetLayerId(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                   TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_SetLayerId");
    const Value layer = Argument(argc, args, 0);
    s.Self(var::_LayerId) = layer;
    s.SetVar(builtin_var::depth, layer);
    return Return(result, 0);
}
