// The capture calls the engine's recording functions use.
#pragma once

#include <cstdint>

class ALCdevice_struct;

// Opens the capture device of that name from the last list alcGetString built (16000 Hz, room for 32000
// samples); null when there is no such device or it cannot be opened. Further arguments are ignored.
ALCdevice_struct* alcCaptureOpenDevice(const char* name, uint32_t rate, int32_t format, int32_t bufferSize);
void alcCaptureStart(ALCdevice_struct* device);
void alcCaptureStop(ALCdevice_struct* device);
void alcCaptureSamples(ALCdevice_struct* device, void* destination, int32_t samples);
// Stops and closes the device and frees it.
bool alcCaptureCloseDevice(ALCdevice_struct* device);
