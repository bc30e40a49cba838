/*
 * Turns the text of the assets manifest into a Manifest whose resources stand in vectors by index.
 * ParseText reads the lines, following includes into the same Manifest and Resources, and each
 * section heading swaps in a map from key names to setters that write straight into the record
 * being read. A setter checks its own value at once; whatever depends on another line or section
 * waits for Finish, which runs after the last line. Finish checks the references, hands out
 * instance and tile ids, numbers the code and only then moves the records into their slots, since
 * those moves empty the maps. The first error ends the reading with an exception.
 */
#include "manifest.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <stdexcept>

#include "chunk_tiles.h"

namespace datafile {

namespace {

// Strips spaces, tabs and carriage returns from both ends, so lines ending in CR LF read like the
// others; blanks inside stay. The early return is needed because a text of blanks alone has no
// first character to cut from.
std::string Trim(const std::string& text) {
    const char* blanks = " \t\r";
    size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// A fault in one line's text, thrown without a place by the converters, which do not know where
// they are reading. ParseText catches it and puts the file and line number in front.
class LineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads an unsigned word and refuses the value unless all of it is a number. Base 0 takes the base
// from the prefix: "0x10" is 16, "010" is octal 8 and "10" is ten.
uint32_t Number(const std::string& value) {
    // strtoull would stop at the end of an empty text and answer 0, which the test below would let
    // through.
    if (value.empty()) throw LineError("a number is missing");
    char* end = nullptr;
    // strtoull sets errno on overflow but does not clear it on success, so a value left by an
    // earlier call would condemn a good number.
    errno = 0;
    unsigned long long number = std::strtoull(value.c_str(), &end, 0);
    // The sign needs its own test because strtoull negates in 64 bits without complaint:
    // "-18446744073709551615" comes back as 1, which is within range.
    if (*end != '\0' || errno != 0 || number > UINT32_MAX || value[0] == '-') {
        throw LineError("'" + value + "' is not a number from 0 to 4294967295");
    }
    return static_cast<uint32_t>(number);
}

// A signed word: depths, positions, a parent of -1.
int32_t Integer(const std::string& value) {
    if (value.empty()) throw LineError("a number is missing");
    char* end = nullptr;
    errno = 0;
    // The base follows the prefix here too, but the range is the signed one: -1 has to be written
    // "-1", since 0xFFFFFFFF reads as 4294967295 and is refused.
    const long long number = std::strtoll(value.c_str(), &end, 0);
    if (*end != '\0' || errno != 0 || number < INT32_MIN || number > INT32_MAX) {
        throw LineError("'" + value + "' is not a number from -2147483648 to 2147483647");
    }
    return static_cast<int32_t>(number);
}

// A size or speed: never negative, and it must fit a signed word.
int32_t Size(const std::string& value) {
    const uint32_t number = Number(value);
    // Number has already refused a minus sign, so only the upper half of the unsigned range is
    // left to exclude before the cast.
    if (number > INT32_MAX) throw LineError("'" + value + "' is not a number from 0 to 2147483647");
    return static_cast<int32_t>(number);
}

// The range is tested before the cast, which would otherwise keep only the low 8 bits and turn 256
// into 0.
uint8_t Byte(const std::string& value) {
    uint32_t number = Number(value);
    if (number > 255) throw LineError("'" + value + "' is not a number from 0 to 255");
    return static_cast<uint8_t>(number);
}

// The empty text is tested apart because strtof leaves end on its terminator, just as after a
// complete number.
float Real(const std::string& value) {
    char* end = nullptr;
    float number = std::strtof(value.c_str(), &end);
    if (value.empty() || *end != '\0') throw LineError("'" + value + "' is not a number");
    return number;
}

// Only the exact lower-case words count; "1", "yes" or "True" stop the build rather than pass for
// false.
bool Switch(const std::string& value) {
    if (value == "true") return true;
    if (value == "false") return false;
    throw LineError("'" + value + "' is neither true nor false");
}

// Every word goes through Number, so one bad word refuses the whole list, while an empty value
// gives an empty list.
std::vector<uint32_t> NumberList(const std::string& value) {
    std::vector<uint32_t> numbers;
    std::istringstream words(value);
    for (std::string word; words >> word;) numbers.push_back(Number(word));
    return numbers;
}

// Any run of blanks parts two words, so no word is ever empty and callers can check a setting's
// form by the count alone.
std::vector<std::string> Words(const std::string& value) {
    std::vector<std::string> words;
    std::istringstream stream(value);
    for (std::string word; stream >> word;) words.push_back(word);
    return words;
}

using Setter = std::function<void(const std::string& value)>;

// Resource indices above this are taken for typing errors rather than laid out as empty slots.
constexpr uint32_t kMaxIndex = 65535;

// The limit also bounds memory: LayOut makes a slot for each index up to the highest one used, so
// at most 65536 for a kind.
uint32_t Index(const std::string& value) {
    const uint32_t index = Number(value);
    if (index > kMaxIndex) throw LineError("index " + value + " is above 65535");
    return index;
}

// "instance = OBJECT X Y [XSCALE YSCALE]"; the id is given once every room is read. A scale stretches an instance
// that stands for an area, such as a block or a pond nobody sees.
RoomInstanceInfo PlacedInstance(const std::string& value) {
    const std::vector<std::string> parts = Words(value);
    // Four words are refused because the scales come as a pair; with three, the scales keep the
    // defaults of RoomInstanceInfo.
    if (parts.size() != 3 && parts.size() != 5) {
        throw LineError("an instance needs the object index and the x and y position, and may add its two scales");
    }
    RoomInstanceInfo instance;
    // Only the range of the index is checked here. Whether such an object exists is for Finish to
    // say, as its section may stand further down or in another file.
    instance.object = static_cast<int32_t>(Index(parts[0]));
    instance.x = Integer(parts[1]);
    instance.y = Integer(parts[2]);
    if (parts.size() == 5) {
        instance.xscale = Real(parts[3]);
        instance.yscale = Real(parts[4]);
    }
    return instance;
}

// "tile_layout = SHEET SEED TYPE TOP": the chunk room's ground, laid out for the room's width once the room is read.
ChunkTileLayout TileLayout(const std::string& value) {
    const std::vector<std::string> words = Words(value);
    if (words.size() != 4) {
        throw LineError("a tile layout needs the sheet sprite, the seed, the chunk type and the top");
    }
    const int32_t top = Integer(words[3]);
    // The top must leave at least one cell of height kChunkCell above kChunkStageBottom, so the
    // largest value allowed is exactly one cell higher than the stage's bottom.
    if (top < 0 || top > kChunkStageBottom - kChunkCell) {
        throw LineError("the top of a tile layout lies from 0 to " + std::to_string(kChunkStageBottom - kChunkCell));
    }
    return {static_cast<int32_t>(Index(words[0])), Number(words[1]), Size(words[2]), top};
}

// "backdrop = SPRITE": a background layer behind everything the room draws, the sprite at the room's top-left.
RoomLayerInfo Backdrop(const std::string& value, size_t layersBefore) {
    RoomLayerInfo layer;
    layer.name = "Backdrop";
    // The id is the layer's place in the room counted from 1: the first layer gets 1, and one
    // added after two others gets 3. Finish numbers the tile layers by the same rule.
    layer.id = static_cast<int32_t>(layersBefore) + 1;
    layer.type = 1;
    layer.depth = 1000000;
    layer.sprite = static_cast<int32_t>(Index(value));
    return layer;
}

// "view = X Y WIDTH HEIGHT": view 0, shown, through a port of the same size at the window's corner.
RoomViewInfo View(const std::string& value) {
    const std::vector<std::string> words = Words(value);
    if (words.size() != 4) throw LineError("a view needs its x, y, width and height");
    RoomViewInfo view;
    view.visible = true;
    view.x = Integer(words[0]);
    view.y = Integer(words[1]);
    // One number sets both the view and its port, which keeps the picture unscaled; Size refuses
    // negative values, while x and y may lie left of or above the room.
    view.width = view.portWidth = Size(words[2]);
    view.height = view.portHeight = Size(words[3]);
    return view;
}

// Two numbers of one setting ("size = 32 32", "origin = 0 0").
std::pair<int32_t, int32_t> Pair(const std::string& value) {
    // Both numbers may be negative, as an origin can lie outside its image; a setting that needs a
    // narrower range, such as a sprite's size, checks that itself.
    const std::vector<std::string> words = Words(value);
    if (words.size() != 2) throw LineError("'" + value + "' is not two numbers");
    return {Integer(words[0]), Integer(words[1])};
}

// The setters hold a reference to s and are called long after this function has returned, so the
// recipe must stay at its address until the next section heading replaces them. A key given twice
// overwrites its earlier value.
std::map<std::string, Setter> SpriteKeys(SpriteRecipe& s) {
    return {
        {"name", [&](const std::string& v) { s.name = v; }},
        {"shape", [&](const std::string& v) { s.shape = v; }},
        {"size", [&](const std::string& v) {
             std::tie(s.width, s.height) = Pair(v);
             // Pair lets zero and negative numbers through, so both ends of the range are tested
             // here.
             if (s.width < 1 || s.height < 1 || s.width > 2048 || s.height > 2048) {
                 throw LineError("a sprite is 1 to 2048 pixels wide and high");
             }
         }},
        {"frames", [&](const std::string& v) {
             s.frames = Size(v);
             if (s.frames < 1 || s.frames > 256) throw LineError("a sprite has 1 to 256 frames");
         }},
        {"origin", [&](const std::string& v) { std::tie(s.xOrigin, s.yOrigin) = Pair(v); }},
        {"box", [&](const std::string& v) {
             const std::vector<std::string> words = Words(v);
             if (words.size() != 4) throw LineError("a box is its left, top, right and bottom");
             // The box is not compared with the image here, because the size line may come after
             // it; Finish does that.
             s.box = SpriteBox{Integer(words[0]), Integer(words[1]), Integer(words[2]), Integer(words[3])};
         }},
        {"colours", [&](const std::string& v) { s.colours = NumberList(v); }},
        {"seed", [&](const std::string& v) { s.seed = Number(v); }},
        {"speed", [&](const std::string& v) { s.speed = Real(v); }},
        {"precise", [&](const std::string& v) { s.precise = Switch(v); }},
        {"picture", [&](const std::string& v) { s.picture = v; }},
        {"poses", [&](const std::string& v) { s.poses = Words(v); }},
        {"mirror", [&](const std::string& v) { s.mirror = Switch(v); }},
        {"outline", [&](const std::string& v) { s.outline = Switch(v); }},
        {"picture_size", [&](const std::string& v) {
             // The field is optional, and a recipe without this key leaves it empty, which is
             // different from any size that can be written.
             s.pictureSize = Integer(v);
             if (*s.pictureSize < 1 || *s.pictureSize > 2048) throw LineError("a picture size is 1 to 2048 pixels");
         }},
    };
}

// The setters write into s under the same condition as those of SpriteKeys. That the group exists
// is checked in Finish, since its section may follow the sound's.
std::map<std::string, Setter> SoundKeys(SoundRecipe& s) {
    return {
        {"name", [&](const std::string& v) { s.name = v; }},
        {"shape", [&](const std::string& v) { s.shape = v; }},
        {"group", [&](const std::string& v) { s.group = static_cast<int32_t>(Index(v)); }},
        {"length", [&](const std::string& v) {
             s.length = Number(v);
             if (s.length < 1 || s.length > 60000) throw LineError("a sound lasts 1 to 60000 milliseconds");
         }},
        {"pitch", [&](const std::string& v) { s.pitch = Real(v); }},
        {"seed", [&](const std::string& v) { s.seed = Number(v); }},
        {"volume", [&](const std::string& v) { s.volume = Real(v); }},
        {"file", [&](const std::string& v) { s.file = v; }},
    };
}

// These write into the manifest itself, not into Resources, as there is a single header. The two
// last ids given here are lower bounds: Finish raises them when the ids it hands out go further.
std::map<std::string, Setter> HeaderKeys(HeaderInfo& h) {
    return {
        {"format_version", [&](const std::string& v) { h.formatVersion = Byte(v); }},
        {"debug_build_byte", [&](const std::string& v) { h.debugBuildByte = Byte(v); }},
        {"title", [&](const std::string& v) { h.headerTitle = v; }},
        {"config_name", [&](const std::string& v) { h.configName = v; }},
        {"last_instance_id", [&](const std::string& v) { h.lastInstanceId = Number(v); }},
        {"last_tile_id", [&](const std::string& v) { h.lastTileId = Number(v); }},
        {"game_id", [&](const std::string& v) { h.gameId = Number(v); }},
        {"game_name", [&](const std::string& v) { h.gameName = v; }},
        {"major_version", [&](const std::string& v) { h.majorVersion = Number(v); }},
        {"window_width", [&](const std::string& v) { h.windowWidth = Number(v); }},
        {"window_height", [&](const std::string& v) { h.windowHeight = Number(v); }},
        {"info_flags", [&](const std::string& v) { h.infoFlags = Number(v); }},
        {"display_name", [&](const std::string& v) { h.displayName = v; }},
        {"feature_low", [&](const std::string& v) { h.featureLow = Number(v); }},
        {"feature_high", [&](const std::string& v) { h.featureHigh = Number(v); }},
        {"steam_app_id", [&](const std::string& v) { h.steamAppId = Number(v); }},
        {"room_order", [&](const std::string& v) { h.roomOrder = NumberList(v); }},
        {"game_speed", [&](const std::string& v) { h.gameSpeed = Real(v); }},
    };
}

// The caller must have created the options before calling, as the setters keep a reference to
// them. The "constant NAME" lines have no entry here because their key varies; ParseText takes
// them before it looks in this map.
std::map<std::string, Setter> OptionKeys(OptionsInfo& o) {
    return {
        {"fullscreen", [&](const std::string& v) { o.fullscreen = Switch(v); }},
        {"use_new_audio", [&](const std::string& v) { o.useNewAudio = Switch(v); }},
        {"show_cursor", [&](const std::string& v) { o.showCursor = Switch(v); }},
        {"window_colour", [&](const std::string& v) { o.windowColour = Number(v); }},
        {"allow_fullscreen_switch", [&](const std::string& v) { o.allowFullscreenSwitch = Switch(v); }},
        {"freeze_when_inactive", [&](const std::string& v) { o.freezeWhenInactive = Switch(v); }},
        {"errors_show_extra", [&](const std::string& v) { o.errorsShowExtra = Switch(v); }},
        {"collision_index", [&](const std::string& v) { o.collisionIndex = Switch(v); }},
        {"precise_bounding_boxes", [&](const std::string& v) { o.preciseBoundingBoxes = Switch(v); }},
        {"file_sandbox_off", [&](const std::string& v) { o.fileSandboxOff = Switch(v); }},
    };
}

// An object as the manifest gives it: its record, and its events by name until the code list numbers them.
struct ObjectSection {
    // Its own list of events stays empty until NumberCode turns the names below into numbered
    // entries.
    ObjectDefinition definition;
    std::vector<std::string> events;
    // The partner for the object's Collision events, or -1 for none. There is one for the whole
    // section, so two Collision events of one object would get the same partner.
    int32_t collisionObject = -1;
};

// Parent, sprite and collision object are read with Integer, not Index, because -1 is how the
// manifest says "none"; Finish checks any other value against the sections read.
std::map<std::string, Setter> ObjectKeys(ObjectSection& section) {
    ObjectDefinition& o = section.definition;
    return {
        {"events", [&](const std::string& v) { section.events = Words(v); }},
        {"collision_object", [&](const std::string& v) { section.collisionObject = Integer(v); }},
        {"name", [&](const std::string& v) { o.name = v; }},
        {"parent", [&](const std::string& v) { o.parent = Integer(v); }},
        {"sprite", [&](const std::string& v) { o.sprite = Integer(v); }},
        {"depth", [&](const std::string& v) { o.depth = Integer(v); }},
        {"visible", [&](const std::string& v) { o.visible = Switch(v); }},
        {"solid", [&](const std::string& v) { o.solid = Switch(v); }},
        {"persistent", [&](const std::string& v) { o.persistent = Switch(v); }},
    };
}

// Tile layouts go to a list apart from the room because laying them out needs the room's width,
// and the width line may come after them. Lines for instances, layouts and layers add up when
// repeated; the other keys keep their last value.
std::map<std::string, Setter> RoomKeys(RoomInfo& r, std::vector<ChunkTileLayout>& layouts) {
    return {
        {"name", [&](const std::string& v) { r.name = v; }},
        {"width", [&](const std::string& v) { r.width = Size(v); }},
        {"height", [&](const std::string& v) { r.height = Size(v); }},
        {"speed", [&](const std::string& v) { r.speed = Size(v); }},
        {"colour", [&](const std::string& v) { r.colour = Number(v); }},
        {"persistent", [&](const std::string& v) { r.persistent = Switch(v); }},
        // Marked with 0 here; the code list gives the record its place once every section is read.
        {"creation_code", [&](const std::string& v) { r.creationCode = Switch(v) ? 0 : -1; }},
        {"view", [&](const std::string& v) { r.views = {View(v)}; r.viewsEnabled = true; }},
        {"instance", [&](const std::string& v) { r.instances.push_back(PlacedInstance(v)); }},
        {"tile_layout", [&](const std::string& v) { layouts.push_back(TileLayout(v)); }},
        {"backdrop", [&](const std::string& v) { r.layers.push_back(Backdrop(v, r.layers.size())); }},
        {"ground_layer", [&](const std::string& v) {
             // "false" adds nothing and does not take back a layer that an earlier line added.
             if (Switch(v)) r.layers.push_back(ChunkTiles_GroundLayer());
         }},
    };
}

std::map<std::string, Setter> FontKeys(ManifestFont& f) {
    return {
        {"name", [&](const std::string& v) { f.info.name = v; }},
        {"file", [&](const std::string& v) { f.file = v; }},
        {"size", [&](const std::string& v) { f.info.size = Real(v); }},
        {"bold", [&](const std::string& v) { f.info.bold = Switch(v); }},
        {"italic", [&](const std::string& v) { f.info.italic = Switch(v); }},
        {"first", [&](const std::string& v) { f.info.first = static_cast<uint16_t>(Index(v)); }},
        {"last", [&](const std::string& v) { f.info.last = Index(v); }},
        {"antialias", [&](const std::string& v) { f.antialias = Switch(v); }},
    };
}

// The resources as the sections gave them, by index; kept in maps while reading so that the setters' references
// stay valid as later sections arrive.
struct Resources {
    // Holds whole sections, not finished definitions, because the event names wait here for
    // NumberCode.
    std::map<uint32_t, ObjectSection> objects;
    std::map<uint32_t, RoomInfo> rooms;
    // Kept outside RoomInfo since the layouts are used up by Finish, which turns each into a layer
    // of its room.
    std::map<uint32_t, std::vector<ChunkTileLayout>> tileLayouts;  // by room index
    std::map<uint32_t, ManifestFont> fonts;
    std::map<uint32_t, SpriteRecipe> sprites;
    std::map<uint32_t, SoundRecipe> sounds;
    std::map<uint32_t, std::string> audioGroups;
    std::map<uint32_t, std::string> scripts;
};

// The section of index n in one kind's map, which must not have it yet.
template <typename T>
T& Fresh(std::map<uint32_t, T>& kind, uint32_t n, const std::string& section) {
    // try_emplace leaves an existing entry alone and reports it, so a second section of one index
    // is refused instead of silently merged with the first. This holds across included files too,
    // as they share the same maps.
    auto [entry, added] = kind.try_emplace(n);
    if (!added) throw LineError("[" + section + " " + std::to_string(n) + "] stands twice");
    return entry->second;
}

// Opens a section of a resource at an index ("[object N]") and answers its keys; none when kind names none.
std::optional<std::map<std::string, Setter>> OpenResource(Resources& resources, const std::string& kind,
                                                          const std::string& rest) {
    static const char* const kinds[] = {"object", "room", "font", "sprite", "sound", "audio_group", "script"};
    // Answering nothing, not an error, lets ParseText go on to the sections that take no index.
    if (std::find(std::begin(kinds), std::end(kinds), kind) == std::end(kinds)) return std::nullopt;
    std::istringstream words(rest);
    std::string index, extra;
    // The second word is read only to catch surplus text: "[object 3 4]" fills extra and is
    // refused, as is "[object]", which leaves index empty.
    words >> index >> extra;
    if (index.empty() || !extra.empty()) throw LineError("[" + kind + "] needs one index: [" + kind + " N]");
    const uint32_t n = Index(index);
    if (kind == "object") return ObjectKeys(Fresh(resources.objects, n, kind));
    if (kind == "font") return FontKeys(Fresh(resources.fonts, n, kind));
    if (kind == "sprite") return SpriteKeys(Fresh(resources.sprites, n, kind));
    if (kind == "sound") return SoundKeys(Fresh(resources.sounds, n, kind));
    if (kind == "audio_group") {
        std::string& name = Fresh(resources.audioGroups, n, kind);
        // The captured reference is to the string inside the map, not to the local name, so it
        // outlives this call.
        return std::map<std::string, Setter>{{"name", [&name](const std::string& v) { name = v; }}};
    }
    if (kind == "script") {
        std::string& name = Fresh(resources.scripts, n, kind);
        return std::map<std::string, Setter>{{"name", [&name](const std::string& v) { name = v; }}};
    }
    // Only "room" is left here. Indexing tileLayouts creates the room's empty list, whose address
    // the setters then keep.
    return RoomKeys(Fresh(resources.rooms, n, kind), resources.tileLayouts[n]);
}

// An event's type and subtype from its name in a compiled name: "Step_1" is (3, 1); a collision's subtype is its
// partner object.
ObjectEvent EventOf(const std::string& event, int32_t collisionObject) {
    static const std::map<std::string, int32_t> types = {
        {"Create", 0},  {"Destroy", 1},  {"Alarm", 2},      {"Step", 3},     {"Collision", 4},
        {"Keyboard", 5}, {"Mouse", 6},   {"Other", 7},      {"Draw", 8},     {"KeyPress", 9},
        {"KeyRelease", 10}, {"Trigger", 11}, {"CleanUp", 12}, {"Gesture", 13}, {"PreCreate", 14}};
    const size_t underscore = event.find('_');
    const auto type = types.find(event.substr(0, underscore));
    // Without an underscore the lookup above takes the whole text, so "Create" alone finds its
    // type; the separate test still refuses it for lack of a number.
    if (underscore == std::string::npos || type == types.end()) {
        throw std::runtime_error("'" + event + "' is not an event name such as Create_0 or Step_1");
    }
    // What follows the underscore is not read for a collision: the subtype comes from the
    // section's collision_object. The last member, the code index, is filled in by NumberCode.
    if (type->second == 4) {
        if (collisionObject < 0) throw std::runtime_error("'" + event + "' needs its collision_object");
        return {4, collisionObject, 0};
    }
    const std::string number = event.substr(underscore + 1);
    // At most four digits pass, so std::stoi cannot overflow. "Alarm_11" gives (2, 11), while
    // "Alarm_", "Alarm_1x" and "Alarm_-1" are refused.
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos || number.size() > 4) {
        throw std::runtime_error("'" + event + "' is not an event name such as Create_0 or Step_1");
    }
    return {type->second, std::stoi(number), 0};
}

// Lays out the resources of one kind by index.
template <typename T, typename Slot>
void LayOut(std::map<uint32_t, T>& kind, std::vector<Slot>& slots, Slot empty) {
    // The highest index sets the size: resources 0 and 3 give four slots, with 1 and 2 left empty.
    // A kind without resources leaves the vector untouched.
    if (!kind.empty()) slots.assign(kind.rbegin()->first + 1, empty);
    // Moves each resource out and leaves the map with emptied values, so nothing may read them
    // from there afterwards.
    for (auto& [index, resource] : kind) slots[index] = std::move(resource);
}

// Numbers the code list: global scripts, rooms' creation code, objects' events, scripts.
void NumberCode(Manifest& manifest, Resources& resources) {
    // A record's number is its position in the list: the fifth name added gets 4.
    auto add = [&](const std::string& name) {
        manifest.codeList.push_back(name);
        return static_cast<int32_t>(manifest.codeList.size() - 1);
    };
    // The order of these loops fixes every number after them. With 2 global scripts, one room with
    // creation code and one object with the events "Create_0 Step_1", the scripts take 0 and 1,
    // the room 2, the events 3 and 4, and the first named script 5. The maps run by ascending
    // index, so the order of sections in the files does not matter, but the order of an object's
    // events does.
    for (uint32_t i = 0; i < manifest.globalScripts; ++i) add("kzl_GlobalScript_" + std::to_string(i));
    for (auto& [index, room] : resources.rooms) {
        // Replaces the mark set by the creation_code key; rooms at -1 get no record and use up no
        // number.
        if (room.creationCode >= 0) room.creationCode = add("kzl_Room_" + room.name + "_Create");
    }
    for (auto& [index, object] : resources.objects) {
        for (const std::string& event : object.events) {
            ObjectEvent numbered = EventOf(event, object.collisionObject);
            numbered.codeIndex = add("kzl_Object_" + object.definition.name + "_" + event);
            object.definition.events.push_back(numbered);
        }
    }
    for (const auto& [index, script] : resources.scripts) {
        // Writes by index, so Finish must have sized manifest.scripts before the call.
        manifest.scripts[index] = ScriptDefinition{script, add("kzl_Script_" + script)};
    }
}

// Checks what the sections say of each other, numbers the placed instances and the code, and lays the resources
// out by index.
void Finish(Manifest& manifest, Resources& resources, const std::string& name) {
    // These faults concern sections as wholes, so they carry the name of the top manifest file and
    // the section, but no line number.
    auto fail = [&](const std::string& text) { throw std::runtime_error(name + ": " + text); };
    // The sign is tested first because the cast would turn -1 into 4294967295.
    auto isObject = [&](int32_t index) { return index >= 0 && resources.objects.count(static_cast<uint32_t>(index)); };
    auto isSprite = [&](int32_t index) { return index >= 0 && resources.sprites.count(static_cast<uint32_t>(index)); };
    for (const auto& [index, section] : resources.objects) {
        const ObjectDefinition& object = section.definition;
        const std::string where = "[object " + std::to_string(index) + "]";
        if (object.name.empty()) fail(where + " has no name");
        if (object.parent != -1 && !isObject(object.parent)) {
            fail(where + " names parent " + std::to_string(object.parent) + ", which is not an object");
        }
        if (object.sprite != -1 && !isSprite(object.sprite)) {
            fail(where + " names sprite " + std::to_string(object.sprite) + ", which is not a sprite");
        }
        if (section.collisionObject != -1 && !isObject(section.collisionObject)) {
            fail(where + " collides with object " + std::to_string(section.collisionObject) +
                 ", which is not an object");
        }
        // A parent chain longer than the object count runs in a circle.
        int32_t ancestor = object.parent;
        // In a circle of two objects, 0 and 1, the walk from 0 starts at 1, goes to 0 and back to
        // 1; at steps == 2, the object count, it is stopped. A chain without a circle reaches -1
        // before that.
        for (size_t steps = 0; ancestor != -1; ++steps) {
            if (steps == resources.objects.size()) fail(where + " is its own ancestor");
            ancestor = resources.objects.at(static_cast<uint32_t>(ancestor)).definition.parent;
        }
    }
    // One counter runs through all rooms in index order, so no two instances in the game share an
    // id. Adding an instance to a room shifts the ids of those placed after it.
    int32_t nextId = kFirstInstanceId;
    for (auto& [index, room] : resources.rooms) {
        const std::string where = "[room " + std::to_string(index) + "]";
        if (room.name.empty()) fail(where + " has no name");
        for (RoomInstanceInfo& instance : room.instances) {
            if (!isObject(instance.object)) {
                fail(where + " places an instance of object " + std::to_string(instance.object) +
                     ", which is not an object");
            }
            instance.id = nextId++;
        }
    }
    uint32_t nextTileId = kFirstTileId;
    for (auto& [index, room] : resources.rooms) {
        for (const ChunkTileLayout& layout : resources.tileLayouts[index]) {
            if (!isSprite(layout.sheet)) {
                fail("[room " + std::to_string(index) + "] lays tiles from sprite " + std::to_string(layout.sheet) +
                     ", which is not a sprite");
            }
            // The width is final by now, wherever its line stood. Tile layers come after all the
            // layers that the room's own lines added, even if a tile_layout line was written
            // first.
            RoomLayerInfo& layer = room.layers.emplace_back(ChunkTiles_Layer(layout, room.width));
            // The size already counts the new layer: after one backdrop, the first tile layer gets
            // id 2.
            layer.id = static_cast<int32_t>(room.layers.size());
            for (RoomTileInfo& tile : layer.tiles) tile.id = static_cast<int32_t>(nextTileId++);
        }
    }
    // The counter stands one past the last id used: three tiles end on kFirstTileId + 2. A larger
    // value from the header is kept, and without any tiles the header's value stays as given.
    if (nextTileId > kFirstTileId) manifest.header.lastTileId = std::max(manifest.header.lastTileId, nextTileId - 1);
    if (nextId > kFirstInstanceId) {
        manifest.header.lastInstanceId =
            std::max(manifest.header.lastInstanceId, static_cast<uint32_t>(nextId - 1));
    }
    // An empty room_order passes; what is checked is that each listed index has a section.
    for (uint32_t room : manifest.header.roomOrder) {
        if (!resources.rooms.count(room)) {
            fail("room_order names room " + std::to_string(room) + ", which is not a room");
        }
    }
    for (const auto& [index, font] : resources.fonts) {
        const std::string where = "[font " + std::to_string(index) + "]";
        if (font.info.name.empty()) fail(where + " has no name");
        if (font.file.empty()) fail(where + " names no file");
    }
    for (const auto& [index, sprite] : resources.sprites) {
        const std::string where = "[sprite " + std::to_string(index) + "]";
        if (sprite.name.empty()) fail(where + " has no name");
        const std::optional<SpriteBox>& box = sprite.box;
        // Right and bottom are the last pixels inside the box, not one past it: a 32-pixel-wide
        // sprite allows a right of 31 at most, and left may equal right for a box one pixel wide.
        if (box && (box->left < 0 || box->top < 0 || box->left > box->right || box->top > box->bottom ||
                    box->right >= sprite.width || box->bottom >= sprite.height)) {
            fail(where + "'s box does not lie inside its image");
        }
    }
    for (const auto& [index, sound] : resources.sounds) {
        const std::string where = "[sound " + std::to_string(index) + "]";
        if (sound.name.empty()) fail(where + " has no name");
        // Group 0 may be used without a section of its own; any other group must be declared.
        if (!resources.audioGroups.count(static_cast<uint32_t>(sound.group)) && sound.group != 0) {
            fail(where + " is in audio group " + std::to_string(sound.group) + ", which is not a group");
        }
    }
    for (const auto& [index, script] : resources.scripts) {
        if (script.empty()) fail("[script " + std::to_string(index) + "] has no name");
    }
    // Has to come before NumberCode, which fills these slots by index while it numbers the
    // scripts. That is also why scripts do not go through LayOut below.
    if (!resources.scripts.empty()) manifest.scripts.resize(resources.scripts.rbegin()->first + 1);
    // EventOf knows only the event's text, so its errors get the manifest's name added here.
    try {
        NumberCode(manifest, resources);
    } catch (const std::runtime_error& error) {
        fail(error.what());
    }

    // Must follow NumberCode, which appends the numbered events to these definitions. The event
    // names and the collision partner have served their purpose by then and are left behind.
    std::map<uint32_t, std::optional<ObjectDefinition>> objects;
    for (auto& [index, section] : resources.objects) objects[index] = std::move(section.definition);
    LayOut(objects, manifest.objects, std::optional<ObjectDefinition>{});
    // Rooms are stored as plain records, not optionals, so a gap in the indices is marked by
    // present being false.
    RoomInfo emptyRoom;
    emptyRoom.present = false;
    LayOut(resources.rooms, manifest.rooms, emptyRoom);
    LayOut(resources.fonts, manifest.fonts, std::optional<ManifestFont>{});
    LayOut(resources.sprites, manifest.sprites, std::optional<SpriteRecipe>{});
    LayOut(resources.sounds, manifest.sounds, std::optional<SoundRecipe>{});
    // A gap becomes an empty name, so a group whose section gives no name looks the same as an
    // unused index.
    LayOut(resources.audioGroups, manifest.audioGroups, std::string{});
}

// Includes deeper than this are taken for a file that includes itself.
constexpr int kMaxIncludeDepth = 16;

// Only the opening is tested: an empty file is no error and reads as an empty text.
std::string ReadFile(const std::string& path) {
    std::ifstream file(path);
    if (!file) throw std::runtime_error("cannot read " + path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Reads the lines of one manifest file into the manifest and the resources; name is the file's path, from whose
// folder included files are named.
void ParseText(const std::string& text, const std::string& name, Manifest& manifest, Resources& resources,
               int depth) {
    // The keys of the open section. Both this and the section name belong to one file's reading:
    // an included file starts outside any section, and after it the including file goes on in the
    // section it had open.
    std::map<std::string, Setter> keys;
    std::string section;
    std::istringstream lines(text);
    int number = 0;
    for (std::string raw; std::getline(lines, raw);) {
        ++number;
        // Stays empty except on an include line; the second handler below tells by it whether the
        // error came up from an included file.
        std::string included;
        try {
            const std::string line = Trim(raw);
            // A # starts a comment only as the first character of a line; later in a line it is
            // part of the value.
            if (line.empty() || line[0] == '#') continue;
            if (line.rfind("include ", 0) == 0) {
                // The top file is read at depth 0, so files may nest 16 deep below it; without the
                // limit a file that includes itself would recurse until the stack ran out.
                if (depth == kMaxIncludeDepth) throw LineError("includes nest too deep");
                const size_t slash = name.find_last_of('/');
                // From "assets/game.manifest", the line "include art/hud.manifest" names
                // "assets/art/hud.manifest", and includes in that file start from "assets/art/".
                // The 8 is the length of "include ".
                included = (slash == std::string::npos ? "" : name.substr(0, slash + 1)) + Trim(line.substr(8));
                ParseText(ReadFile(included), included, manifest, resources, depth + 1);
                continue;
            }
            if (line.front() == '[') {
                if (line.back() != ']') throw LineError("a section name needs its closing ']'");
                section = Trim(line.substr(1, line.size() - 2));
                // "[sprite 12]" gives the kind "sprite" and leaves " 12" for OpenResource; a
                // heading of one word is all kind.
                const std::string kind = section.substr(0, section.find_first_of(" \t"));
                if (auto resource = OpenResource(resources, kind, section.substr(kind.size()))) {
                    keys = std::move(*resource);
                } else if (section == "header") {
                    keys = HeaderKeys(manifest.header);
                } else if (section == "options") {
                    // Creates the options before OptionKeys binds to them. A further [options]
                    // heading starts again from the defaults and drops the constants read so far,
                    // whereas a repeated [header] adds to the same record.
                    manifest.options.emplace();
                    keys = OptionKeys(*manifest.options);
                } else if (section == "code") {
                    keys = {{"global_scripts", [&](const std::string& v) { manifest.globalScripts = Number(v); }}};
                } else {
                    throw LineError("unknown section [" + section + "]");
                }
                continue;
            }
            // The first equals sign splits the line, so a value may contain more of them: "title =
            // a = b" sets title to "a = b".
            const size_t equals = line.find('=');
            if (equals == std::string::npos) throw LineError("a setting needs the form key = value");
            const std::string key = Trim(line.substr(0, equals));
            const std::string value = Trim(line.substr(equals + 1));
            if (section.empty()) throw LineError("a setting stands before any section");
            // The name is part of the key: "constant SPEED = 4" stores the pair "SPEED" and "4",
            // with the value left as text. The options exist here because their heading created
            // them.
            if (section == "options" && key.rfind("constant ", 0) == 0) {
                manifest.options->constants.emplace_back(Trim(key.substr(9)), value);
                continue;
            }
            auto setter = keys.find(key);
            if (setter == keys.end()) throw LineError("unknown key '" + key + "' in [" + section + "]");
            setter->second(value);
        } catch (const LineError& error) {
            // This handler must stand before the next one, as LineError is a runtime_error too. It
            // throws the plain type, so the levels above do not take the error for one in their
            // own line and put their own place in front.
            throw std::runtime_error(name + ":" + std::to_string(number) + ": " + error.what());
        } catch (const std::runtime_error& error) {
            if (included.empty()) throw;
            // Each level of including adds one line, so the message starts with the innermost
            // place and ends with the top file.
            throw std::runtime_error(std::string(error.what()) + "\n  included from " + name + ":" +
                                     std::to_string(number));
        }
    }
}

}  // namespace

// Here name is more than a label for messages: included files are looked for in its folder. Finish
// runs once, after all files are read, which is why sections may refer to others that stand later
// or in another file.
Manifest Manifest_Parse(const std::string& text, const std::string& name) {
    Manifest manifest;
    Resources resources;
    ParseText(text, name, manifest, resources, 0);
    Finish(manifest, resources, name);
    return manifest;
}

// Passes the path on as the name, so that includes in game.manifest are resolved from the assets
// folder and not from the working directory.
Manifest Manifest_Load(const std::string& assetsFolder) {
    const std::string path = assetsFolder + "/game.manifest";
    return Manifest_Parse(ReadFile(path), path);
}

}  // namespace datafile
