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
//   [object N]  the object at index N: name, parent (an object index, -1: none), depth, visible, solid, persistent
//   [room N]    the room at index N: name, width, height, speed, colour (0xBBGGRR), persistent, and one line
//               "instance = OBJECT X Y" per placed instance, in creation order
//   [font N]    the font at index N: name, file (a TrueType file, rendered when the data file is built), size,
//               bold, italic, first, last (the character range), antialias
//
// Indices run from 0 to 65535; an index without a section is an empty slot. Placed instances are numbered from
// 100001 in room order and then line order, and the header's last_instance_id is raised to the last of them. The
// room order names rooms by index; the first room of the order is the game's first screen.
//
// Numbers may be decimal or 0x hexadecimal; switches are true or false.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "font_writer.h"
#include "header_writer.h"
#include "object_writer.h"
#include "options_writer.h"
#include "room_writer.h"

namespace datafile {

// A font of the manifest: its record (without glyphs) and the TrueType file its glyph page is rendered from.
struct ManifestFont {
    FontInfo info;
    std::string file;
    bool antialias = true;
};

struct Manifest {
    HeaderInfo header;
    std::optional<OptionsInfo> options;
    std::vector<std::optional<ObjectDefinition>> objects;  // by object index; none: an empty slot
    std::vector<RoomInfo> rooms;                            // by room index; present false: an empty slot
    std::vector<std::optional<ManifestFont>> fonts;         // by font index; none: an empty slot
};

// The id of the first placed instance; ids below it name objects.
constexpr int32_t kFirstInstanceId = 100001;

// Reads a manifest from its text; name is used in error messages. Throws std::runtime_error naming the line of
// the first error, or only the name for an error of the whole (a room order or parent naming a missing resource).
Manifest Manifest_Parse(const std::string& text, const std::string& name);

// Reads the manifest file "game.manifest" of an assets folder.
Manifest Manifest_Load(const std::string& assetsFolder);

// The data file described by a manifest.
std::vector<uint8_t> Manifest_Build(const Manifest& manifest);

}  // namespace datafile
