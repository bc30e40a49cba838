// A gamepad back end for tests: virtual pads are plugged in, driven and unplugged by the test. Installed as the back
// end for its lifetime (the next Gamepad_Start takes it).
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "input/gamepad_devices.h"

class FakeGamepads final : public GamepadBackend {
public:
    FakeGamepads() { Gamepad_SetBackend(this); }
    ~FakeGamepads() override { Gamepad_SetBackend(nullptr); }
    FakeGamepads(const FakeGamepads&) = delete;
    FakeGamepads& operator=(const FakeGamepads&) = delete;

    // Plugs a pad with the GUID's first byte set to guidByte; answers its id.
    int32_t Plug(uint8_t guidByte, const std::string& name, int32_t buttons, int32_t axes, int32_t hats) {
        RawGamepad pad;
        pad.id = m_nextId++;
        pad.guid[0] = guidByte;
        pad.name = name;
        pad.buttons.assign(static_cast<size_t>(buttons), 0.0f);
        pad.axes.assign(static_cast<size_t>(axes), 0.0f);
        pad.hats.assign(static_cast<size_t>(hats), 0);
        m_pads.push_back(pad);
        return pad.id;
    }
    void Unplug(int32_t id) {
        std::erase_if(m_pads, [id](const RawGamepad& p) { return p.id == id; });
    }
    RawGamepad& Pad(int32_t id) {
        return *std::find_if(m_pads.begin(), m_pads.end(), [id](const RawGamepad& p) { return p.id == id; });
    }

    std::span<const RawGamepad> Poll() override { return m_pads; }
    void SetVibration(int32_t id, float left, float right) override {
        lastVibration = {static_cast<float>(id), left, right};
    }

    std::vector<float> lastVibration;  // id, left, right of the last call

private:
    std::vector<RawGamepad> m_pads;
    int32_t m_nextId = 100;
};
