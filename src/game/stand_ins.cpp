#include "game/stand_ins.h"

#include <cstdint>

#include "audio/audio_engine.h"
#include "core/builtin_function.h"
#include "core/value_conversion.h"

namespace {

void AudioExists(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Value_InitReal(&result, Audio_GetSound(Value_GetInt32(&args[0])) != nullptr ? 1 : 0);
}

}  // namespace

void StandIns_RegisterBuiltins() {
    int32_t id = 0;
    if (!Function_Find("audio_exists", id)) Function_Add("audio_exists", AudioExists, 1);
}
