// Recording: capture devices opened by number, and the sound they capture delivered to scripts each frame as
// 16-bit mono PCM at 16000 Hz in a new script buffer, with an asynchronous event.
#pragma once

#include <cstdint>
#include <string>

class ALCdevice_struct;

// The recording event's subtype (asynchronous events).
constexpr int32_t kAudioRecordingEventSubtype = 73;

struct AudioRecorder {
    int32_t sampleRate = 0;
    int32_t format = 0;
    std::string deviceName;
    bool recording = false;
    ALCdevice_struct* device = nullptr;
};

// Rebuilds the capture-device name list; the number of devices.
int32_t Audio_RefreshRecorders();
// A new map describing device n, or -1.
int32_t Audio_RecorderInfo(int32_t n);
// The recording channel index, or -1.
int32_t Audio_StartRecording(int32_t n);
// 0, or -1 when the channel is not recording.
int32_t Audio_StopRecording(int32_t channel);
// The frame's step: the samples waiting on each recording device, once there is more than a tenth of a second.
void Audio_DeliverRecordings();
// Shut-down: every recorder stopped.
void Audio_StopAllRecorders();
