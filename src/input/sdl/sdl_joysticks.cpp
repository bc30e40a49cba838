/*
 * Reports the joysticks SDL can open as raw buttons, axes and hats, and passes rumble strengths
 * back to them. Each poll updates SDL, drops detached devices, opens devices not yet held and then
 * reads current values into m_pads. The returned span views m_pads itself, so a later poll can
 * change or invalidate it. SDL's instance id links a pad across polls and rumble calls.
 * SdlJoysticks_Open starts the subsystem that the destructor shuts down.
 */
#include "input/sdl/sdl_joysticks.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace {

// An axis reading of 32767 becomes 1.0, while -32768 comes out just below -1.0, which is why Read
// limits the low side only.
constexpr float kAxisScale = 1.0f / 32767.0f;
constexpr uint8_t kHatBits = SDL_HAT_UP | SDL_HAT_RIGHT | SDL_HAT_DOWN | SDL_HAT_LEFT;
// Strengths are sent again every poll while they are not 0, so the motors stop soon after the game stops asking even
// if it never sets them back to 0; setting them to 0 stops them at once.
constexpr uint32_t kRumbleMilliseconds = 250;

class SdlJoysticks final : public GamepadBackend {
public:
    ~SdlJoysticks() override {
        // The handles have to be closed while the subsystem they came from is still running.
        for (SDL_Joystick* joystick : m_handles) SDL_JoystickClose(joystick);
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }

    std::span<const RawGamepad> Poll() override {
        SDL_JoystickUpdate();
        // Walking backwards keeps the indexes still to visit valid after an erase. Both vectors
        // lose the same index, so handle i still belongs to pad i.
        for (size_t i = m_handles.size(); i-- > 0;) {
            if (SDL_JoystickGetAttached(m_handles[i]) == SDL_TRUE) continue;
            SDL_JoystickClose(m_handles[i]);
            m_handles.erase(m_handles.begin() + static_cast<std::ptrdiff_t>(i));
            m_pads.erase(m_pads.begin() + static_cast<std::ptrdiff_t>(i));
        }
        for (int device = 0; device < SDL_NumJoysticks(); ++device) {
            // A device index can shift when joysticks come and go, so devices already open are
            // recognised by instance id.
            const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(device);
            if (std::any_of(m_pads.begin(), m_pads.end(), [id](const RawGamepad& p) { return p.id == id; })) continue;
            if (SDL_Joystick* joystick = SDL_JoystickOpen(device)) Add(joystick);
        }
        for (size_t i = 0; i < m_handles.size(); ++i) Read(m_handles[i], m_pads[i]);
        return m_pads;
    }

    void SetVibration(int32_t id, float left, float right) override {
        const bool on = left > 0.0f || right > 0.0f;
        const auto rumbling = std::find(m_rumbling.begin(), m_rumbling.end(), id);
        const bool wasOn = rumbling != m_rumbling.end();
        // A pad that is idle and stays idle costs no SDL call; only the change from on to off
        // sends a stop.
        if (!on && !wasOn) return;
        if (on && !wasOn) m_rumbling.push_back(id);
        if (!on) m_rumbling.erase(rumbling);
        // The lookup follows the change to m_rumbling, so a zero strength for a pad that is
        // already gone still removes its id.
        SDL_Joystick* joystick = SDL_JoystickFromInstanceID(id);
        if (joystick == nullptr) return;
        // Strengths are expected in 0 to 1, as nothing here limits them: 0.5 gives 32767 after
        // truncation.
        SDL_JoystickRumble(joystick, static_cast<Uint16>(left * 65535.0f), static_cast<Uint16>(right * 65535.0f),
                           on ? kRumbleMilliseconds : 0);
    }

private:
    void Add(SDL_Joystick* joystick) {
        RawGamepad pad;
        pad.id = SDL_JoystickInstanceID(joystick);
        const SDL_JoystickGUID guid = SDL_JoystickGetGUID(joystick);
        static_assert(sizeof guid.data == sizeof pad.guid);
        std::memcpy(pad.guid, guid.data, sizeof pad.guid);
        // SDL's own controller list knows many pads: its line serves a pad the mapping database does not know.
        if (char* mapping = SDL_GameControllerMappingForGUID(guid)) {
            pad.mapping = mapping;
            SDL_free(mapping);
        }
        const char* name = SDL_JoystickName(joystick);
        pad.name = name != nullptr ? name : "";
        // SDL answers a negative count on failure; without the lower limit of 0 the cast to size_t
        // would ask for an enormous vector.
        pad.buttons.resize(static_cast<size_t>(std::max(SDL_JoystickNumButtons(joystick), 0)));
        pad.axes.resize(static_cast<size_t>(std::max(SDL_JoystickNumAxes(joystick), 0)));
        pad.hats.resize(static_cast<size_t>(std::max(SDL_JoystickNumHats(joystick), 0)));
        m_handles.push_back(joystick);
        m_pads.push_back(std::move(pad));
    }

    static void Read(SDL_Joystick* joystick, RawGamepad& pad) {
        for (size_t b = 0; b < pad.buttons.size(); ++b) {
            pad.buttons[b] = SDL_JoystickGetButton(joystick, static_cast<int>(b)) != 0 ? 1.0f : 0.0f;
        }
        for (size_t a = 0; a < pad.axes.size(); ++a) {
            pad.axes[a] = std::max(-1.0f, SDL_JoystickGetAxis(joystick, static_cast<int>(a)) * kAxisScale);
        }
        for (size_t h = 0; h < pad.hats.size(); ++h)
            pad.hats[h] = SDL_JoystickGetHat(joystick, static_cast<int>(h)) & kHatBits;
    }

    std::vector<SDL_Joystick*> m_handles;  // beside m_pads, in the same order
    std::vector<RawGamepad> m_pads;
    std::vector<int32_t> m_rumbling;  // the pads last sent a strength above 0
};

}  // namespace

std::unique_ptr<GamepadBackend> SdlJoysticks_Open() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return nullptr;
    return std::make_unique<SdlJoysticks>();
}
