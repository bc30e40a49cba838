/*
 * Opens capture devices by number and turns the sound they capture into script buffers with
 * asynchronous events. Audio_RefreshRecorders must run first, since describing and starting a
 * device look its name up in the last list. Starting fills a slot in the recorder table, and the
 * slot's index is the channel that stopping takes. Each frame Audio_DeliverRecordings moves the
 * waiting samples into a new buffer and posts it with a map; the request's callbacks hand that map
 * to the event and clean up afterwards.
 */
#include "audio/audio_recording.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "audio/al.h"
#include "audio/alc.h"
#include "audio/audio_engine.h"
#include "audio/capture_calls.h"
#include "buffers/buffer_manager.h"
#include "core/console.h"
#include "core/ibuffer.h"
#include "ds/ds_entry_points.h"
#include "ds/ds_map_ref.h"
#include "files/async_request.h"

namespace {

constexpr int32_t kRecordingRate = 16000;
// Room on the device for two seconds: 32000 frames at 16000 a second.
constexpr int32_t kRecordingFrames = 32000;

// A slot may be null: stopping empties it in place, so the other channels keep their numbers.
std::vector<std::unique_ptr<AudioRecorder>>& Recorders() {
    static std::vector<std::unique_ptr<AudioRecorder>> recorders;
    return recorders;
}

std::vector<std::string>& DeviceNames() {
    static std::vector<std::string> names;
    return names;
}

// The recording event owns its buffer: freed with the event, unless a buffer sound made from it still plays from
// its bytes (the script then frees it once the sound is gone).
struct RecordingPayload {
    DsMapRef map;  // destroyed by the delivery after the event, or here when the event never ran
    int32_t buffer;
};

// Asks the reference and not a bare handle: if the script destroyed the map and a new one took its
// handle, the event gets -1 and not the stranger's map.
int32_t RecordingProcess(HTTP_REQ_CONTEXT*, void* payload, int32_t* mapIndex) {
    *mapIndex = AsyncRequest_EventMap(static_cast<RecordingPayload*>(payload)->map);
    return kAudioRecordingEventSubtype;
}

void RecordingCleanup(HTTP_REQ_CONTEXT* record) {
    auto* payload = static_cast<RecordingPayload*>(record->payload);
    DsMap_DestroyRef(payload->map);
    // The script may have freed the buffer itself, so it can be gone by now.
    const IBuffer* buffer = Buffer_Get(payload->buffer);
    if (buffer != nullptr && buffer->refCount <= 0) Buffer_Free(payload->buffer);
    delete payload;
}

// Nothing is deleted here: the payload lives until RecordingCleanup runs for this record.
void PostRecording(int32_t map, int32_t buffer) {
    auto* record = new HTTP_REQ_CONTEXT(nullptr, 0, RecordingProcess, RecordingCleanup,
                                        new RecordingPayload{DsMap_Ref(map), buffer}, true);
    NamedMutexLock http(HttpMutex());
    record->status = 7;
}

}  // namespace

int32_t Audio_RefreshRecorders() {
    std::vector<std::string>& names = DeviceNames();
    names.clear();
    // The names stand one after another, each closed by a zero byte, and an empty name ends the
    // list. The step of length + 1 passes over that zero.
    for (const char* name = alcGetString(nullptr, ALC_CAPTURE_DEVICE_SPECIFIER); name != nullptr && *name != '\0';
         name += std::strlen(name) + 1) {
        names.emplace_back(name);
    }
    return static_cast<int32_t>(names.size());
}

int32_t Audio_RecorderInfo(int32_t n) {
    const auto count = static_cast<int32_t>(DeviceNames().size());
    // The number just past the end has its own message: with one device, 1 is "no longer attached"
    // and 2 is "not available".
    if (n < 0 || n > count) {
        debugOutputConsole.Output("audio_get_recorder_info: device %d not available\n", n);
        return -1;
    }
    if (n == count) {
        debugOutputConsole.Output("audio_get_recorder_info: device %d no longer attached\n", n);
        return -1;
    }
    return DsMap_CreateFromKeyValues(5, "name", 0.0, DeviceNames()[static_cast<size_t>(n)].c_str(), "index",
                                     static_cast<double>(n), nullptr, "data_format", 4.0, nullptr, "sample_rate",
                                     static_cast<double>(kRecordingRate), nullptr, "channels", 0.0, nullptr);
}

int32_t Audio_StartRecording(int32_t n) {
    const std::vector<std::string>& names = DeviceNames();
    if (n < 0 || n > static_cast<int32_t>(names.size())) {
        debugOutputConsole.Output("audio_start_recording: device %d out of range\n", n);
        return -1;
    }
    if (n == static_cast<int32_t>(names.size())) {
        debugOutputConsole.Output("audio_start_recording: device %d not available\n", n);
        return -1;
    }
    const std::string& name = names[static_cast<size_t>(n)];
    std::vector<std::unique_ptr<AudioRecorder>>& table = Recorders();
    // Matched by name, because a refreshed list can give the same device another number.
    auto found = std::find_if(table.begin(), table.end(), [&](const auto& r) { return r && r->deviceName == name; });
    if (found == table.end()) {
        // An empty slot is used before the table grows: with channels 0 and 2 taken, the next
        // recorder becomes channel 1.
        found = std::find(table.begin(), table.end(), nullptr);
        if (found == table.end()) found = table.insert(table.end(), nullptr);
        auto recorder = std::make_unique<AudioRecorder>();
        recorder->device = alcCaptureOpenDevice(name.c_str(), kRecordingRate, AL_FORMAT_MONO16, kRecordingFrames);
        Audio_CheckError("alcCaptureOpenDevice");
        // The slot stays null when the device does not open, so a later start can use it.
        if (recorder->device == nullptr) {
            debugOutputConsole.Output("audio_start_recording : Unable to open recording device '%s'\n", name.c_str());
            return -1;
        }
        recorder->sampleRate = kRecordingRate;
        recorder->format = AL_FORMAT_MONO16;
        recorder->deviceName = name;
        *found = std::move(recorder);
    } else if ((*found)->recording) {
        debugOutputConsole.Output("audio_start_recording: device %d already recording\n", n);
        return -1;
    }
    alcCaptureStart((*found)->device);
    Audio_CheckError("alcCaptureStart");
    (*found)->recording = true;
    // The channel need not equal n: device 2, started first, is channel 0.
    return static_cast<int32_t>(found - table.begin());
}

int32_t Audio_StopRecording(int32_t channel) {
    std::vector<std::unique_ptr<AudioRecorder>>& table = Recorders();
    AudioRecorder* recorder =
        channel >= 0 && static_cast<size_t>(channel) < table.size() ? table[static_cast<size_t>(channel)].get() : nullptr;
    if (recorder == nullptr || !recorder->recording) {
        debugOutputConsole.Output("audio_stop_recording : recorder %d is not currently recording\n", channel);
        return -1;
    }
    // AudioRecorder does not close its device itself, so this must happen before the reset.
    // Samples not yet delivered are lost with the device.
    alcCaptureStop(recorder->device);
    alcCaptureCloseDevice(recorder->device);
    table[static_cast<size_t>(channel)].reset();
    return 0;
}

void Audio_DeliverRecordings() {
    const std::vector<std::unique_ptr<AudioRecorder>>& table = Recorders();
    for (size_t slot = 0; slot < table.size(); ++slot) {
        AudioRecorder* recorder = table[slot].get();
        if (recorder == nullptr || !recorder->recording) continue;
        int32_t samples = 0;
        alcGetIntegerv(recorder->device, ALC_CAPTURE_SAMPLES, 1, &samples);
        // Exactly 1600 samples at 16000 Hz are a tenth of a second and still wait; 1601 are
        // delivered, as 3202 bytes.
        if (static_cast<float>(samples) / static_cast<float>(recorder->sampleRate) <= 0.1f) continue;
        const int32_t bytes = 2 * samples;
        const int32_t buffer = Buffer_Create(bytes, eBuffer_Fast, 0);
        IBuffer* target = Buffer_Get(buffer);
        // Without a buffer the samples are not taken from the device and wait for a later frame.
        if (target == nullptr) continue;
        alcCaptureSamples(recorder->device, target->data, samples);
        target->usedSize = std::min<int64_t>(bytes, target->size);
        // A null text marks a key whose value is the number before it.
        const int32_t map = DsMap_CreateFromKeyValues(3, "buffer_id", static_cast<double>(buffer), nullptr,
                                                      "channel_index", static_cast<double>(slot), nullptr,
                                                      "data_len", static_cast<double>(bytes), nullptr);
        PostRecording(map, buffer);
    }
}

void Audio_StopAllRecorders() {
    std::vector<std::unique_ptr<AudioRecorder>>& table = Recorders();
    for (size_t slot = 0; slot < table.size(); ++slot) {
        // Stopping only empties the slot, so the indices hold during the loop and the table is
        // cleared after it.
        if (table[slot] != nullptr) Audio_StopRecording(static_cast<int32_t>(slot));
    }
    table.clear();
}
