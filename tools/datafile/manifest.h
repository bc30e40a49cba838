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
//   [code]      global_scripts (how many initialisation code records run before the first room)
//   [object N]  the object at index N: name, parent (an object index, -1: none), sprite, depth, visible, solid,
//               persistent, events (event names separated by blanks: Create_0, Step_1, Alarm_3, Other_10,
//               Draw_73, KeyPress_13, PreCreate_0 ...; a collision event is Collision_ with any suffix, its
//               partner object given by collision_object)
//   [room N]    the room at index N: name, width, height, speed, colour (0xBBGGRR), persistent, creation_code
//               (true: the room runs creation code), view (view 0 shown: "X Y WIDTH HEIGHT", the port the same
//               size), one line "instance = OBJECT X Y" per placed instance, in creation order, and for a level
//               chunk "tile_layout = SHEET SEED TYPE TOP": its ground tiles on a layer of their own, from the
//               sprite SHEET by the seeded grammar of chunk_tiles.h for chunk type TYPE and the stage top TOP;
//               "backdrop = SPRITE" shows the sprite on a background layer behind everything the room draws
//   [font N]    the font at index N: name, file (a TrueType file, rendered when the data file is built), size,
//               bold, italic, first, last (the character range), antialias
//   [sprite N]  the sprite at index N, drawn when the data file is built from its recipe: name, size ("WIDTH
//               HEIGHT"), frames, origin ("X Y"), shape (see sprite_painter.h), colours (0xRRGGBB values
//               separated by blanks), seed, speed (frames per second), box ("LEFT TOP RIGHT BOTTOM", the
//               collision box in the image's pixels, both edges included; the whole image when not given),
//               precise (true: collisions test each frame's painted pixels; false: the box), picture (the path of a PNG file an installed package
//               ships, for the shapes that are cut from a picture; several, separated by blanks, for the shapes
//               that put several together), picture_size (the side of the square a button fits its pictures in)
//   [sound N]   the sound at index N, made when the data file is built: name, group (its audio group), shape
//               (see sound_synth.h), length (milliseconds), pitch (Hz), seed, volume
//   [audio_group N]  the audio group N: name. Every group but 0 gets its file "audiogroupN.dat".
//   [script N]  the script at index N of the script table: name
//
// A line "include FILE" reads another manifest file (named from the including file's folder) at that point.
//
// Indices run from 0 to 65535; an index without a section is an empty slot. Placed instances are numbered from
// 100001 in room order and then line order, and the header's last_instance_id is raised to the last of them;
// laid tiles likewise from 10000001, raising last_tile_id. The room order names rooms by index; the first room of
// the order is the game's first screen.
//
// The code list, whose entry i the runner binds to entry i of the compiled game code's table, follows from the
// manifest: the global scripts (kzl_GlobalScript_N), the rooms' creation code by room index
// (kzl_Room_<name>_Create), the objects' events by object index and in the order listed
// (kzl_Object_<name>_<event>), then the scripts by script index (kzl_Script_<name>).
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

// A sprite's collision box in its image's pixels, both edges included.
struct SpriteBox {
    int32_t left, top, right, bottom;
};

// A sprite of the manifest: the recipe its frames are painted from.
struct SpriteRecipe {
    std::string name;
    std::string shape = "plain";
    int32_t width = 32, height = 32;
    int32_t frames = 1;
    int32_t xOrigin = 0, yOrigin = 0;
    std::optional<SpriteBox> box;  // none: the whole image
    std::vector<uint32_t> colours;  // 0xRRGGBB
    uint32_t seed = 0;
    float speed = 15.0f;
    bool precise = false;  // collisions test the painted pixels of each frame rather than the box
    std::string picture;   // the picture file the "picture" shape is cut from
    std::vector<std::string> poses;  // the "creature" shape's pose of each frame
    bool mirror = false;             // the picture faces left: turned round before it is used
    bool outline = false;            // every frame gets a light rim round its edge, to read on a dark ground
    std::optional<int32_t> pictureSize;  // the side of the square a button fits its pictures in (none: its own)
};

// A sound of the manifest: the recipe its samples are made from, and its audio group.
struct SoundRecipe {
    std::string name;
    std::string shape = "tone";
    int32_t group = 0;
    uint32_t length = 200;  // milliseconds
    float pitch = 440.0f;
    uint32_t seed = 0;
    float volume = 1.0f;
    std::string file;  // a recording to play instead of made samples (Ogg Vorbis)
};

struct Manifest {
    HeaderInfo header;
    std::optional<OptionsInfo> options;
    std::vector<std::optional<ObjectDefinition>> objects;  // by object index; none: an empty slot
    std::vector<RoomInfo> rooms;                            // by room index; present false: an empty slot
    std::vector<std::optional<ManifestFont>> fonts;         // by font index; none: an empty slot
    std::vector<std::optional<SpriteRecipe>> sprites;       // by sprite index; none: an empty slot
    std::vector<std::optional<SoundRecipe>> sounds;         // by sound index; none: an empty slot
    std::vector<std::string> audioGroups;                   // by group index
    std::vector<std::optional<ScriptDefinition>> scripts;  // by script index, each with its code record
    uint32_t globalScripts = 0;
    // The names of the code records, in the order of the code list; objects' events, rooms' creation code and
    // scripts hold their places in it.
    std::vector<std::string> codeList;
};

// The id of the first placed instance; ids below it name objects.
constexpr int32_t kFirstInstanceId = 100001;
// The id of the first laid tile; the header's last tile id is raised to the last of them.
constexpr uint32_t kFirstTileId = 10000001;

// Reads a manifest from its text; name is used in error messages. Throws std::runtime_error naming the line of
// the first error, or only the name for an error of the whole (a room order or parent naming a missing resource).
Manifest Manifest_Parse(const std::string& text, const std::string& name);

// Reads the manifest file "game.manifest" of an assets folder.
Manifest Manifest_Load(const std::string& assetsFolder);

// The data file described by a manifest.
std::vector<uint8_t> Manifest_Build(const Manifest& manifest);

// The file of each audio group from 1 on ("audiogroupN.dat" holds entry N - 1): the data of its sounds.
std::vector<std::vector<uint8_t>> Manifest_BuildAudioGroupFiles(const Manifest& manifest);

}  // namespace datafile
