// The graphics group of built-ins: drawing, colours, display and window, sprites, backgrounds, tiles, text,
// surfaces, textures and skeletons, registered in the runner's fixed order from the tables of the areas that own
// them.
#pragma once

#include <span>
#include <string_view>

// The group's names in registration order.
std::span<const std::string_view> GraphicsGroupOrder();
// Registers the group, followed by the background resource built-ins that share its section.
void RegisterGraphicsFunctions();
