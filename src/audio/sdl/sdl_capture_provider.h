// Capture devices as SDL lists them, opened in SDL's queue mode as mono floats at the asked rate (SDL converts
// whatever the device records).
#pragma once

#include "audio/capture_provider.h"

class SdlCaptureProvider final : public CaptureProvider {
public:
    std::vector<std::string> DeviceNames() override;
    std::unique_ptr<CaptureStream> Open(int32_t index, int32_t rate, int32_t bufferFrames) override;
};
