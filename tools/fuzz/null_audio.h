// The audio library on a null device, so that buffers are made and take their samples as in a game: started on the
// first call, kept for the run.
#pragma once

#include "audio/al.h"
#include "audio/alc.h"
#include "audio/null/null_device.h"

namespace fuzz {

inline bool NullAudio() {
    static const bool started = [] {
        QBOpenAL_SetOutputMaker([]() -> ALCdevice_struct* { return new ALCdevice_null; });
        return QBOpenAL_Init(nullptr, nullptr);
    }();
    return started;
}

}  // namespace fuzz
