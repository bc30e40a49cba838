// The null output device: mixes on a clock and discards the result, so that sources still advance in real time
// when there is no sound output.
#pragma once

#include <cstdint>

#include "audio/device.h"

class ALCdevice_null final : public ALCdevice_struct {
public:
    ~ALCdevice_null() override;

    // Starts the thread "ALCdevice_null thread", or, under the library's test clock, only sets the clock's base:
    // the test then drives the device with MixDue.
    void StartMixer() override;
    void StopMixer() override;

    // Mixes every whole update the clock says is due since the last one; the frames mixed.
    int32_t MixDue();

private:
    static int32_t Run(WorkerThread* thread);

    int64_t m_base = 0;
    uint8_t* m_mixBuffer = nullptr;
};
