// Opening and closing the output device, with the fallback from the real device to the null device.

#include "audio/al.h"
#include "audio/alc.h"
#include "audio/null/null_device.h"
#include "audio/pan_table.h"
#include "audio/sdl/sdl_output_device.h"
#include "core/console.h"

namespace {

// Opens the output in four steps: open the device, build its pan table, start playback, start the
// mixer. The first try is the SDL device, or whatever a maker set beforehand returns, and the AL
// error is read after each step. A null device or an error at one step leads to the null device,
// which takes the same steps unchecked. Closing stops the mixer and playback before the device is
// deleted.
ALCdevice_struct* MakeSdlDevice() { return new ALCdevice_sdl; }

std::atomic<QBOpenAL_OutputMaker> g_outputMaker{nullptr};

}  // namespace

void QBOpenAL_SetOutputMaker(QBOpenAL_OutputMaker maker) { g_outputMaker.store(maker); }

ALCdevice_struct* alcOpenDevice(const char* /*name*/) {
    const QBOpenAL_OutputMaker maker = g_outputMaker.load();
    ALCdevice_struct* device = maker != nullptr ? maker() : MakeSdlDevice();
    if (device != nullptr) {
        alGetError();  // a failure left by an earlier call is not this device's
        device->OpenPlayback("null");
        bool failed = alGetError() != AL_NO_ERROR;
        if (!failed) {
            // The table is built from the device's format, so it follows the open and comes before
            // the mixer starts.
            ALu_BuildPanTable(device);
            failed = alGetError() != AL_NO_ERROR;
        }
        if (!failed) {
            device->StartPlayback();
            failed = alGetError() != AL_NO_ERROR;
        }
        if (!failed) {
            device->StartMixer();
            failed = alGetError() != AL_NO_ERROR;
        }
        if (!failed) return device;
        delete device;
    }
    releaseConsole.Output("Could not initialize audio output device.  Falling back to use dummy output.\n");

    ALCdevice_struct* fallback = new ALCdevice_null;
    fallback->OpenPlayback("null");
    ALu_BuildPanTable(fallback);
    fallback->StartPlayback();
    fallback->StartMixer();
    return fallback;
}

bool alcCloseDevice(ALCdevice_struct* device) {
    if (device == nullptr) return false;
    device->StopMixer();
    device->StopPlayback();
    delete device;
    return true;
}
