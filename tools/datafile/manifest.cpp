#include "manifest.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <stdexcept>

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

}  // namespace

Manifest Manifest_Parse(const std::string& text, const std::string& name) {
    Manifest manifest;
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
                if (section == "header") {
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
    return writer.Build();
}

}  // namespace datafile
