// The assets manifest: the plain-text description of the game's data file that the datafile command turns into
// the file. One setting per line ("key = value") under a section name in square brackets; lines that start with
// "#" and blank lines are ignored.
//
//   [header]    format_version, debug_build_byte, title, config_name, last_instance_id, last_tile_id, game_id,
//               game_name, major_version, window_width, window_height, info_flags, display_name, feature_low,
//               feature_high, steam_app_id, room_order (indices separated by blanks), game_speed
//   [options]   fullscreen, use_new_audio, show_cursor, window_colour, allow_fullscreen_switch,
//               freeze_when_inactive, errors_show_extra, collision_index, precise_bounding_boxes,
//               file_sandbox_off, and "constant NAME = value" for each named constant
//
// Numbers may be decimal or 0x hexadecimal; switches are true or false.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "header_writer.h"
#include "options_writer.h"

namespace datafile {

struct Manifest {
    HeaderInfo header;
    std::optional<OptionsInfo> options;
};

// Reads a manifest from its text; name is used in error messages. Throws std::runtime_error naming the line of
// the first error.
Manifest Manifest_Parse(const std::string& text, const std::string& name);

// Reads the manifest file "game.manifest" of an assets folder.
Manifest Manifest_Load(const std::string& assetsFolder);

// The data file described by a manifest.
std::vector<uint8_t> Manifest_Build(const Manifest& manifest);

}  // namespace datafile
