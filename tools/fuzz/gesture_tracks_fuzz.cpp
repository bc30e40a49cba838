// Pointer tracks fed to the gesture recognisers: any of the pointer devices pressed, moved and released together at
// any window position, in steps of any length from none to over an hour, so that taps, drags, flicks, pinches and
// rotations of two and more pointers are recognised from hostile tracks. When the records run out every pointer is
// released and the recognisers are stepped until they are done; then everything they made is freed.
#include "fuzz_support.h"
#include "gesture_tracks.h"
#include "input/io_state.h"
#include "world/gestures.h"

namespace {

constexpr int64_t kStartTime = 1000000;
constexpr uint32_t kSettleStep = 16667;
// More than the double-tap time, the longest a recogniser waits once every pointer is up.
constexpr int32_t kSettleSteps = 12;

void SetPointer(int32_t device, bool held, int32_t x, int32_t y) {
    io::step.buttonDown[device][0] = held ? 1 : 0;
    io::deviceX[device] = x;
    io::deviceY[device] = y;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    fuzz::Prepare();
    int64_t now = kStartTime;
    for (size_t at = 0; at + gesture_tracks::kRecordSize <= size; at += gesture_tracks::kRecordSize) {
        const gesture_tracks::Record record = gesture_tracks::Decode(bytes + at);
        SetPointer(record.device % kMouseDevices, record.held, record.x, record.y);
        if (!record.endsStep) continue;
        Gesture_Process(now);
        now += record.stepMicroseconds;
    }
    for (int32_t device = 0; device < kMouseDevices; ++device) {
        io::step.buttonDown[device][0] = 0;
    }
    for (int32_t i = 0; i < kSettleSteps; ++i) {
        Gesture_Process(now);
        now += kSettleStep;
    }
    Gesture_Shutdown();
    for (int32_t device = 0; device < kMouseDevices; ++device) SetPointer(device, false, 0, 0);
    return 0;
}
