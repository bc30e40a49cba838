#include "game/units/unit_vocalisation.h"

#include "core/game_code.h"
#include "game/game_variables.h"
#include "game/utility/sound_channels.h"

using kzl::Argument;
using kzl::Value;

namespace {

constexpr int kNoSound = -4;

}  // namespace

// The silence runs from the current whole second of the run, also when the channel skipped the sound (a repeat
// within the interval, or sound switched off). A unit without a voice neither calls nor falls silent.
TaggedValue& kzl_Script_UnitVocalize(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                     TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_UnitVocalize");
    const Value sound = Argument(argc, args, 0);
    if (sound == kNoSound) return result;
    kzl::CallScript(s, kzl_Script_PlaySoundHi, sound, Argument(argc, args, 1), Argument(argc, args, 2));
    const Value second = Value::Int64(s.Var(builtin_var::current_time).Int64() / 1000);
    s.Self(var::_UnitVoiceTimeout) = second + s.Self(var::_UnitVoiceTimeoutMax);
    return result;
}
