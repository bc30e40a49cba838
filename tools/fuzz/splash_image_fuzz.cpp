// The splash image: "splash.png" read from the game folder as the splash screen reads it (PNG, or the runner's raw
// texture form), made a texture object sized from its header and drawn fitted to the window, as the splash's
// first frame and a later one do, then released. A later frame waits half a second on the sleep's clock: the
// target puts a clock in its place that has always passed the wait already, so no input sleeps.
#include "core/timing.h"
#include "fuzz_support.h"
#include "graphics/testing/test_device.h"
#include "shell/splash.h"

namespace {

int64_t g_now = 0;
int64_t LongPastEveryWait() { return g_now += 1000000; }
void NoTimer(int64_t) {}

}  // namespace

// The device starts before the first input, outside the time an input may take.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    TestDevice_Ensure();
    Timing_SetSleepSeam(LongPastEveryWait, NoTimer);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    if (!TestDevice_Ensure()) return 0;
    fuzz::Prepare();
    fuzz::PutFile(fuzz::Sandbox().GameFolder() + "splash.png", bytes, size);
    TestDevice_BeginFrame();
    Splash_Draw(0);
    Splash_Draw(1);
    Splash_Draw(-1);
    return 0;
}
