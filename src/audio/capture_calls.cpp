// The capture device list, opening by name, and the capture calls.

#include "audio/capture_calls.h"

#include <cstring>
#include <string>
#include <vector>

#include "audio/alc.h"
#include "audio/capture_device.h"
#include "audio/sdl/sdl_capture_provider.h"
#include "core/console.h"

namespace {

constexpr int32_t kCaptureRate = 16000;
constexpr int32_t kCaptureFrames = 32000;
constexpr size_t kListBytes = 1024;

// The pointer alcGetString hands out points here, so building the next list overwrites the text an
// earlier caller still holds.
char g_deviceList[kListBytes];
// The index of a name here is the index passed to the provider's Open, so this must hold an
// unbroken run from the start of DeviceNames.
std::vector<std::string> g_listedNames;  // the names of the last list, in its order

CaptureProvider* g_provider = nullptr;

// Names one after another, each ended by a zero byte, the list ended by an empty name.
const char* BuildCaptureDeviceList() {
    std::memset(g_deviceList, 0, sizeof g_deviceList);
    g_listedNames.clear();
    size_t at = 0;
    const std::vector<std::string> names = Capture_Provider().DeviceNames();
    for (size_t i = 0; i < names.size(); ++i) {
        const size_t length = names[i].size() + 1;
        // The extra byte is the empty name that ends the list. With three names of 500 characters,
        // two take 1002 bytes and the third would need 1002 + 501 + 1 = 1504 of 1024. The loop
        // stops there instead of trying shorter names, which would shift the indexes of
        // g_listedNames.
        if (at + length + 1 > kListBytes) {
            debugOutputConsole.Output("out of space for device string %d\n", static_cast<int32_t>(i));
            break;
        }
        std::memcpy(g_deviceList + at, names[i].c_str(), length);
        at += length;
        g_listedNames.push_back(names[i]);
    }
    return g_deviceList;
}

}  // namespace

void Capture_SetProvider(CaptureProvider* provider) { g_provider = provider; }

CaptureProvider& Capture_Provider() {
    // Built on the first call, even when another provider is installed.
    static SdlCaptureProvider sdl;
    return g_provider != nullptr ? *g_provider : sdl;
}

const char* alcGetString(ALCdevice_struct* device, int32_t parameter) {
    if (parameter == ALC_CAPTURE_DEVICE_SPECIFIER) {
        if (device == nullptr) return BuildCaptureDeviceList();
        debugOutputConsole.Output("QBOpenAl alcGetString currently does not support getting the name of a device\n");
        return nullptr;
    }
    if (parameter == ALC_DEVICE_SPECIFIER) return device != nullptr ? "QBOpenAL Device" : nullptr;
    return nullptr;
}

ALCdevice_struct* alcCaptureOpenDevice(const char* name, uint32_t /*rate*/, int32_t /*format*/,
                                       int32_t /*bufferSize*/) {
    const std::string wanted = name != nullptr ? name : "";
    // Nothing matches until alcGetString has built a list. Of two devices with the same name, the
    // first is opened.
    for (size_t i = 0; i < g_listedNames.size(); ++i) {
        if (g_listedNames[i] != wanted) continue;
        std::unique_ptr<CaptureStream> stream =
            Capture_Provider().Open(static_cast<int32_t>(i), kCaptureRate, kCaptureFrames);
        if (!stream) return nullptr;
        auto* device = new ALCdevice_capture(std::move(stream), kCaptureRate, kCaptureFrames);
        // The thread starts only once the device is fully built. Capturing is still off, so
        // packets arrive as zeros until alcCaptureStart.
        device->Begin();
        return device;
    }
    debugOutputConsole.Output("could not find device %s\n", wanted.c_str());
    return nullptr;
}

void alcCaptureStart(ALCdevice_struct* device) {
    if (device != nullptr) device->StartCapture();
}

void alcCaptureStop(ALCdevice_struct* device) {
    if (device != nullptr) device->StopCapture();
}

// samples counts 16-bit values, so destination needs room for twice as many bytes.
void alcCaptureSamples(ALCdevice_struct* device, void* destination, int32_t samples) {
    if (device != nullptr) device->ReadCaptured(destination, samples);
}

bool alcCaptureCloseDevice(ALCdevice_struct* device) {
    if (device == nullptr) return false;
    device->StopCapture();
    delete device;  // closing the capture stream and joining the thread happen as the device goes
    return true;
}
