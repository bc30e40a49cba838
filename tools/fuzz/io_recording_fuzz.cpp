// Input playback: the input as a -playback file, played one frame per step until its end (or a damaged frame), the
// typed text and the keys read back after each step as game code reads them.
#include "core/runner_globals.h"
#include "fuzz_support.h"
#include "input/io_recording.h"
#include "input/io_state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    fuzz::Prepare();
    const std::string path = fuzz::Sandbox().SaveFolder() + "input.rec";
    fuzz::PutFile(path, bytes, size);
    runner::Recording = false;
    runner::Playback = true;
    runner::PlaybackFile = path;
    IO_Init();
    for (size_t frame = 0; frame <= size / kRecordFrameSize; ++frame) {
        IO_Update();
        IO_GetKeyboardString();
        IO_KeyCheck(IO_GetCurrentKey());
        Mouse_CheckButton(IO_GetMouseButton(0), 0);
    }
    IO_End();
    runner::Playback = false;
    return 0;
}
