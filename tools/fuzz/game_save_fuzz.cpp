// Whole-game saves: the input queued as a loaded save of a small running game and applied (checked whole first,
// then read into the game), after which the game's own first save is loaded back so that every input meets the
// same game.
#include "buffers/buffer_manager.h"
#include "core/ibuffer.h"
#include "core/runner_globals.h"
#include "fuzz_buffer.h"
#include "fuzz_game.h"
#include "world/game_save.h"

namespace {

void Load(int32_t handle) {
    GameLoad_Buffer(handle);
    GameLoad_ApplyQueued();
    runner::ErrorRaised = false;
}

// The game's own first save.
int32_t g_start = -1;

}  // namespace

// The game starts before the first input, outside the time an input may take.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::SmallGameRunning();
    g_start = Buffer_Create(1024, eBuffer_Grow, 1);
    GameSave_Buffer(g_start);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const int32_t input = fuzz::BufferOf(bytes, size);
    Load(input);
    Buffer_Free(input);
    Buffer_Get(g_start)->Seek(eBuffer_SeekStart, 0);
    Load(g_start);
    return 0;
}
