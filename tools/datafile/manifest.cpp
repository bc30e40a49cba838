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

#include "texture_writer.h"

namespace datafile {

namespace {

std::string Trim(const std::string& text) {
    const char* blanks = " \t\r";
    size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

class LineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

uint32_t Number(const std::string& value) {
    if (value.empty()) throw LineError("a number is missing");
    char* end = nullptr;
    errno = 0;
    unsigned long long number = std::strtoull(value.c_str(), &end, 0);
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
    const long long number = std::strtoll(value.c_str(), &end, 0);
    if (*end != '\0' || errno != 0 || number < INT32_MIN || number > INT32_MAX) {
        throw LineError("'" + value + "' is not a number from -2147483648 to 2147483647");
    }
    return static_cast<int32_t>(number);
}

// A size or speed: never negative, and it must fit a signed word.
int32_t Size(const std::string& value) {
    const uint32_t number = Number(value);
    if (number > INT32_MAX) throw LineError("'" + value + "' is not a number from 0 to 2147483647");
    return static_cast<int32_t>(number);
}

uint8_t Byte(const std::string& value) {
    uint32_t number = Number(value);
    if (number > 255) throw LineError("'" + value + "' is not a number from 0 to 255");
    return static_cast<uint8_t>(number);
}

float Real(const std::string& value) {
    char* end = nullptr;
    float number = std::strtof(value.c_str(), &end);
    if (value.empty() || *end != '\0') throw LineError("'" + value + "' is not a number");
    return number;
}

bool Switch(const std::string& value) {
    if (value == "true") return true;
    if (value == "false") return false;
    throw LineError("'" + value + "' is neither true nor false");
}

std::vector<uint32_t> NumberList(const std::string& value) {
    std::vector<uint32_t> numbers;
    std::istringstream words(value);
    for (std::string word; words >> word;) numbers.push_back(Number(word));
    return numbers;
}

using Setter = std::function<void(const std::string& value)>;

// Resource indices above this are taken for typing errors rather than laid out as empty slots.
constexpr uint32_t kMaxIndex = 65535;

uint32_t Index(const std::string& value) {
    const uint32_t index = Number(value);
    if (index > kMaxIndex) throw LineError("index " + value + " is above 65535");
    return index;
}

// "instance = OBJECT X Y"; the id is given once every room is read.
RoomInstanceInfo PlacedInstance(const std::string& value) {
    std::istringstream words(value);
    std::vector<std::string> parts;
    for (std::string word; words >> word;) parts.push_back(word);
    if (parts.size() != 3) throw LineError("an instance needs the object index and the x and y position");
    RoomInstanceInfo instance;
    instance.object = static_cast<int32_t>(Index(parts[0]));
    instance.x = Integer(parts[1]);
    instance.y = Integer(parts[2]);
    return instance;
}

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

std::map<std::string, Setter> ObjectKeys(ObjectDefinition& o) {
    return {
        {"name", [&](const std::string& v) { o.name = v; }},
        {"parent", [&](const std::string& v) { o.parent = Integer(v); }},
        {"depth", [&](const std::string& v) { o.depth = Integer(v); }},
        {"visible", [&](const std::string& v) { o.visible = Switch(v); }},
        {"solid", [&](const std::string& v) { o.solid = Switch(v); }},
        {"persistent", [&](const std::string& v) { o.persistent = Switch(v); }},
    };
}

std::map<std::string, Setter> RoomKeys(RoomInfo& r) {
    return {
        {"name", [&](const std::string& v) { r.name = v; }},
        {"width", [&](const std::string& v) { r.width = Size(v); }},
        {"height", [&](const std::string& v) { r.height = Size(v); }},
        {"speed", [&](const std::string& v) { r.speed = Size(v); }},
        {"colour", [&](const std::string& v) { r.colour = Number(v); }},
        {"persistent", [&](const std::string& v) { r.persistent = Switch(v); }},
        {"instance", [&](const std::string& v) { r.instances.push_back(PlacedInstance(v)); }},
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
    std::map<uint32_t, ObjectDefinition> objects;
    std::map<uint32_t, RoomInfo> rooms;
    std::map<uint32_t, ManifestFont> fonts;
};

// Opens an "[object N]", "[room N]" or "[font N]" section and answers its keys.
std::map<std::string, Setter> OpenResource(Resources& resources, const std::string& kind, const std::string& rest) {
    std::istringstream words(rest);
    std::string index, extra;
    words >> index >> extra;
    if (index.empty() || !extra.empty()) throw LineError("[" + kind + "] needs one index: [" + kind + " N]");
    const uint32_t n = Index(index);
    const std::string twice = "[" + kind + " " + std::to_string(n) + "] stands twice";
    if (kind == "object") {
        auto [entry, added] = resources.objects.try_emplace(n);
        if (!added) throw LineError(twice);
        return ObjectKeys(entry->second);
    }
    if (kind == "font") {
        auto [entry, added] = resources.fonts.try_emplace(n);
        if (!added) throw LineError(twice);
        return FontKeys(entry->second);
    }
    auto [entry, added] = resources.rooms.try_emplace(n);
    if (!added) throw LineError(twice);
    return RoomKeys(entry->second);
}

// Checks what the sections say of each other, numbers the placed instances and lays the resources out by index.
void Finish(Manifest& manifest, Resources& resources, const std::string& name) {
    auto fail = [&](const std::string& text) { throw std::runtime_error(name + ": " + text); };
    auto isObject = [&](int32_t index) { return index >= 0 && resources.objects.count(static_cast<uint32_t>(index)); };
    for (const auto& [index, object] : resources.objects) {
        const std::string section = "[object " + std::to_string(index) + "]";
        if (object.name.empty()) fail(section + " has no name");
        if (object.parent != -1 && !isObject(object.parent)) {
            fail(section + " names parent " + std::to_string(object.parent) + ", which is not an object");
        }
        // A parent chain longer than the object count runs in a circle.
        int32_t ancestor = object.parent;
        for (size_t steps = 0; ancestor != -1; ++steps) {
            if (steps == resources.objects.size()) fail(section + " is its own ancestor");
            ancestor = resources.objects.at(static_cast<uint32_t>(ancestor)).parent;
        }
    }
    int32_t nextId = kFirstInstanceId;
    for (auto& [index, room] : resources.rooms) {
        const std::string section = "[room " + std::to_string(index) + "]";
        if (room.name.empty()) fail(section + " has no name");
        for (RoomInstanceInfo& instance : room.instances) {
            if (!isObject(instance.object)) {
                fail(section + " places an instance of object " + std::to_string(instance.object) +
                     ", which is not an object");
            }
            instance.id = nextId++;
        }
    }
    if (nextId > kFirstInstanceId) {
        manifest.header.lastInstanceId =
            std::max(manifest.header.lastInstanceId, static_cast<uint32_t>(nextId - 1));
    }
    for (uint32_t room : manifest.header.roomOrder) {
        if (!resources.rooms.count(room)) {
            fail("room_order names room " + std::to_string(room) + ", which is not a room");
        }
    }

    if (!resources.objects.empty()) manifest.objects.resize(resources.objects.rbegin()->first + 1);
    for (auto& [index, object] : resources.objects) manifest.objects[index] = std::move(object);
    if (!resources.rooms.empty()) {
        RoomInfo empty;
        empty.present = false;
        manifest.rooms.assign(resources.rooms.rbegin()->first + 1, empty);
    }
    for (auto& [index, room] : resources.rooms) manifest.rooms[index] = std::move(room);
    for (const auto& [index, font] : resources.fonts) {
        const std::string section = "[font " + std::to_string(index) + "]";
        if (font.info.name.empty()) fail(section + " has no name");
        if (font.file.empty()) fail(section + " names no file");
    }
    if (!resources.fonts.empty()) manifest.fonts.resize(resources.fonts.rbegin()->first + 1);
    for (auto& [index, font] : resources.fonts) manifest.fonts[index] = std::move(font);
}

// Each font's glyphs rendered from its file onto a page of its own, one page entry per font.
void WriteManifestFonts(DataFileWriter& writer, const Manifest& manifest) {
    std::vector<TexturePageEntryInfo> entries;
    std::vector<TexturePageInfo> pages;
    std::vector<std::optional<FontInfo>> fonts(manifest.fonts.size());
    for (size_t i = 0; i < manifest.fonts.size(); ++i) {
        if (!manifest.fonts[i]) continue;
        const ManifestFont& font = *manifest.fonts[i];
        const RenderedFont rendered =
            RenderTrueTypeFont(font.file, font.info.size, font.info.first, font.info.last, font.antialias);
        const auto w = static_cast<int16_t>(rendered.width), h = static_cast<int16_t>(rendered.height);
        const auto page = static_cast<int16_t>(pages.size());
        entries.push_back({0, 0, w, h, 0, 0, w, h, w, h, page});
        pages.push_back({false, 0, RawImageFromAlpha(w, h, rendered.alpha)});
        fonts[i] = font.info;
        fonts[i]->antialias = font.antialias ? 2 : 1;  // the level plus one
        fonts[i]->glyphs = rendered.glyphs;
    }
    const std::vector<Mark> marks = WriteTexturePageEntries(writer, entries);
    WriteTexturePages(writer, manifest.header.majorVersion >= 2, pages);
    size_t next = 0;
    for (auto& font : fonts) {
        if (font) font->entry = marks[next++];
    }
    WriteFonts(writer, manifest.header.formatVersion, fonts);
}

}  // namespace

Manifest Manifest_Parse(const std::string& text, const std::string& name) {
    Manifest manifest;
    Resources resources;
    std::map<std::string, Setter> keys;
    std::string section;
    std::istringstream lines(text);
    int number = 0;
    for (std::string raw; std::getline(lines, raw);) {
        ++number;
        try {
            const std::string line = Trim(raw);
            if (line.empty() || line[0] == '#') continue;
            if (line.front() == '[') {
                if (line.back() != ']') throw LineError("a section name needs its closing ']'");
                section = Trim(line.substr(1, line.size() - 2));
                const std::string kind = section.substr(0, section.find_first_of(" \t"));
                if (kind == "object" || kind == "room" || kind == "font") {
                    keys = OpenResource(resources, kind, section.substr(kind.size()));
                } else if (section == "header") {
                    keys = HeaderKeys(manifest.header);
                } else if (section == "options") {
                    manifest.options.emplace();
                    keys = OptionKeys(*manifest.options);
                } else {
                    throw LineError("unknown section [" + section + "]");
                }
                continue;
            }
            const size_t equals = line.find('=');
            if (equals == std::string::npos) throw LineError("a setting needs the form key = value");
            const std::string key = Trim(line.substr(0, equals));
            const std::string value = Trim(line.substr(equals + 1));
            if (section.empty()) throw LineError("a setting stands before any section");
            if (section == "options" && key.rfind("constant ", 0) == 0) {
                manifest.options->constants.emplace_back(Trim(key.substr(9)), value);
                continue;
            }
            auto setter = keys.find(key);
            if (setter == keys.end()) throw LineError("unknown key '" + key + "' in [" + section + "]");
            setter->second(value);
        } catch (const LineError& error) {
            throw std::runtime_error(name + ":" + std::to_string(number) + ": " + error.what());
        }
    }
    Finish(manifest, resources, name);
    return manifest;
}

Manifest Manifest_Load(const std::string& assetsFolder) {
    const std::string path = assetsFolder + "/game.manifest";
    std::ifstream file(path);
    if (!file) throw std::runtime_error("cannot read " + path);
    std::ostringstream text;
    text << file.rdbuf();
    return Manifest_Parse(text.str(), path);
}

std::vector<uint8_t> Manifest_Build(const Manifest& manifest) {
    DataFileWriter writer;
    WriteHeader(writer, manifest.header);
    if (manifest.options) WriteOptions(writer, *manifest.options);
    if (!manifest.objects.empty()) WriteObjectChunk(writer, manifest.header.formatVersion, manifest.objects);
    if (!manifest.rooms.empty()) WriteRooms(writer, manifest.rooms);
    if (!manifest.fonts.empty()) WriteManifestFonts(writer, manifest);
    return writer.Build();
}

}  // namespace datafile
