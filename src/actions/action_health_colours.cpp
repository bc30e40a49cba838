#include "actions/action_health_colours.h"

namespace {

// Black, grey, silver, white, maroon, green, olive, navy, purple, teal, red, lime, yellow, blue, fuchsia, aqua.
constexpr uint32_t kNamedColours[16] = {0x000000, 0x808080, 0xC0C0C0, 0xFFFFFF, 0x000080, 0x008000,
                                        0x008080, 0x800000, 0x800080, 0x808000, 0x0000FF, 0x00FF00,
                                        0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00};
constexpr uint32_t kBlack = 0x000000;

}  // namespace

uint32_t Action_HealthBackColour(int32_t index) { return index >= 1 && index <= 16 ? kNamedColours[index - 1] : kBlack; }

HealthBarColours Action_HealthBarColours(int32_t index) {
    if (index == 0) return {0x0000FF, 0x00FFFF, 0x00FF00};
    if (index == 1) return {kBlack, 0x808080, 0xFFFFFF};
    const uint32_t colour = index >= 2 && index <= 17 ? kNamedColours[index - 2] : kBlack;
    return {colour, colour, colour};
}
