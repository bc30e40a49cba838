// The text built-ins of the graphics group: the draw_text family, string_width and string_height, and the text
// state (draw_set_font, draw_set_halign, draw_set_valign and their getters).
#pragma once

#include <span>

#include "core/builtin_group.h"

std::span<const BuiltinSpec> TextBuiltins();
