// The numbered colours of action_draw_health (0xBBGGRR): the back colour and the bar's colours at its minimum,
// middle and maximum.
#pragma once

#include <cstdint>

// 0 no back (black), 1 black, 2 grey ... 16 aqua; any other index black.
uint32_t Action_HealthBackColour(int32_t index);

struct HealthBarColours {
    uint32_t minimum, middle, maximum;
};
// 0 red, yellow, green; 1 black, grey, white; 2 black ... 17 aqua as one colour; any other index black.
HealthBarColours Action_HealthBarColours(int32_t index);
