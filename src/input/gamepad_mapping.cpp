/*
 * Parses gamepad mapping lines, keeps them in a database and writes them back as text. A line
 * holds a GUID, a name and then key:value items; Mapping_ParseOne splits it, ApplyItem matches
 * each key and ParseElement reads the binding. Files and defaults pass through Mapping_ParseLines
 * or Mapping_ParseOne into Mapping_Add, which appends to the shared database. Lookups walk that
 * database from its end, so the order of loading decides which of several records for one GUID
 * wins.
 */
#include "input/gamepad_mapping.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/console.h"
#include "core/memory_manager.h"
#include "files/load_save.h"

namespace {

// The position of a name is the element's id, which indexes the mapping's elements as well.
// Reordering the names would bind keys to the wrong elements.
constexpr const char* kElementNames[kMappingElementCount] = {
    "a",     "b",     "x",         "y",          "leftshoulder", "rightshoulder", "lefttrigger", "righttrigger",
    "guide", "start", "leftstick", "rightstick", "dpup",         "dpdown",        "dpleft",      "dpright",
    "leftx", "lefty", "rightx",    "righty",     "back"};

// Enough digits for every index a device can have; more is a malformed value, not a number to wrap.
constexpr size_t kMaxDigits = 6;

// The built-in list. Pads differ per driver and version, so the list stays short: "gamecontrollerdb.txt" beside the
// game and the game's own mappings carry the rest.
constexpr std::string_view kBuiltinMappings = "# Linux - SDL joystick\n";

// Newest last; records are never removed, so pointers to them stay valid for the whole run.
std::vector<std::unique_ptr<GamepadMapping>> g_database;

// The lengths are compared first, since std::equal reads as many characters of b as a has. The
// casts matter because tolower is undefined for negative char values.
bool EqualNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The decimal number at the front of text (its digits taken off); false without digits or with too many.
bool TakeNumber(std::string_view& text, int32_t& number) {
    size_t digits = 0;
    while (digits < text.size() && IsDigit(text[digits])) ++digits;
    // Six digits give at most 999999, so the sum below cannot overflow. On failure both text and
    // number are left as they were.
    if (digits == 0 || digits > kMaxDigits) return false;
    number = 0;
    for (size_t i = 0; i < digits; ++i) number = number * 10 + (text[i] - '0');
    // Leaves the rest for the caller: "0.4" yields 0 and leaves ".4", where ParseElement looks for
    // the dot.
    text.remove_prefix(digits);
    return true;
}

// One binding value; false (the element untouched) when it is not one. The hat's mask is the number after the '.',
// wherever the index's digits end.
bool ParseElement(std::string_view value, MappingElement& element) {
    if (!value.empty() && (value[0] == '+' || value[0] == '-')) value.remove_prefix(1);
    if (value.empty()) return false;
    const char letter = value[0];
    value.remove_prefix(1);
    int32_t index = 0;
    if (letter != 'a' && letter != 'b' && letter != 'h') return false;
    if (!TakeNumber(value, index)) return false;
    if (letter == 'h') {
        int32_t mask = 0;
        // A hat needs its mask: "h0.4" binds bit 4 of hat 0, while "h0" is refused.
        if (value.empty() || value[0] != '.') return false;
        value.remove_prefix(1);
        if (!TakeNumber(value, mask)) return false;
        element = {kMappingHat, index, mask};
        return true;
    }
    // Buttons and axes have no mask, so -1 fills the field.
    element = {letter == 'a' ? kMappingAxis : kMappingButton, index, -1};
    return true;
}

int32_t PlatformOf(std::string_view value) {
    if (EqualNoCase(value, "mac os x")) return kPlatformMacOS;
    if (EqualNoCase(value, "linux")) return kPlatformLinux;
    if (EqualNoCase(value, "android")) return kPlatformAndroid;
    // Every other value, an empty one included, counts as Windows.
    return kPlatformWindows;
}

// PlatformOf reads each of these names back to the same platform, so a mapping written as text
// keeps its platform when parsed again.
const char* PlatformName(int32_t platform) {
    switch (platform) {
        case kPlatformMacOS: return "Mac OS X";
        case kPlatformAndroid: return "android";
        case kPlatformLinux: return "linux";
        default: return "Windows";
    }
}

void ApplyItem(GamepadMapping& mapping, std::string_view key, std::string_view value) {
    if (EqualNoCase(key, "platform")) {
        mapping.platform = PlatformOf(value);
        return;
    }
    // An empty value leaves the element as it was and is not reported.
    if (value.empty()) return;
    for (int32_t id = 0; id < kMappingElementCount; ++id) {
        // A key that matches no element falls out of the loop without a message. When a key comes
        // twice, the later valid value replaces the earlier one.
        if (!EqualNoCase(key, kElementNames[id])) continue;
        if (!ParseElement(value, mapping.elements[id])) {
            releaseConsole.Output("Unable to parse gamepad mapping value - %.*s\n", static_cast<int>(value.size()),
                                  value.data());
        }
        return;
    }
}

void PrintUnparsed(std::string_view line) {
    // The view need not end in a null character, so the precision is what stops the printing.
    const auto shown = static_cast<int>(std::min(line.size(), kMappingLineLimit));
    debugOutputConsole.Output("Unable to parse mapping string - %.*s\n", shown, line.data());
}

}  // namespace

const char* Mapping_ElementName(int32_t id) { return id >= 0 && id < kMappingElementCount ? kElementNames[id] : ""; }

// Returns none only for an overlong text or one with fewer than two commas; a bad binding is
// reported and skipped. For example, "<guid>,Pad,a:b0,dpup:h0.1," binds a to button 0 and dpup to
// bit 1 of hat 0.
std::unique_ptr<GamepadMapping> Mapping_ParseOne(std::string_view text) {
    if (text.size() > kMappingLineLimit) return nullptr;
    const size_t firstComma = text.find(',');
    if (firstComma == std::string_view::npos) return nullptr;
    const size_t secondComma = text.find(',', firstComma + 1);
    if (secondComma == std::string_view::npos) return nullptr;
    auto mapping = std::make_unique<GamepadMapping>();
    mapping->guid = text.substr(0, firstComma);
    mapping->name = text.substr(firstComma + 1, secondComma - firstComma - 1);
    std::string_view rest = text.substr(secondComma + 1);
    while (true) {
        // Without another comma find gives npos, and the minimum turns that into the end of the
        // text.
        const size_t end = std::min(rest.find(','), rest.size());
        const std::string_view item = rest.substr(0, end);
        const size_t colon = item.find(':');
        // The usual comma at the end of a line leaves an empty item, which stops the loop here. An
        // item without a colon ends the parse too, and what follows it is not read.
        if (colon == std::string_view::npos) break;
        ApplyItem(*mapping, item.substr(0, colon), item.substr(colon + 1));
        if (end == rest.size()) break;
        rest.remove_prefix(end + 1);
    }
    return mapping;
}

// The mapping must not be null, as it is written to at once. Growing the vector moves the owning
// pointers but not the records, so a returned pointer stays good.
const GamepadMapping* Mapping_Add(std::unique_ptr<GamepadMapping> mapping) {
    mapping->fromDatabase = true;
    g_database.push_back(std::move(mapping));
    return g_database.back().get();
}

int32_t Mapping_ParseLines(std::string_view text) {
    int32_t added = 0;
    while (!text.empty()) {
        const size_t end = std::min(text.find_first_of("\r\n"), text.size());
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end);
        const size_t next = text.find_first_not_of("\r\n");
        // Takes a whole run of line breaks at once, so "\r\n" counts as one break and blank lines
        // vanish. The empty line tested below can only come from a break at the very start.
        text.remove_prefix(next == std::string_view::npos ? text.size() : next);
        if (line.empty() || line[0] == '#') continue;
        if (std::unique_ptr<GamepadMapping> mapping = Mapping_ParseOne(line)) {
            Mapping_Add(std::move(mapping));
            ++added;
        } else {
            // A bad line is reported and the remaining lines are still read.
            PrintUnparsed(line);
        }
    }
    return added;
}

int32_t Mapping_LoadFile(const char* name) {
    int32_t size = 0;
    uint8_t* data = nullptr;
    // The game's own files come before the save area, so a saved file of the same name is read
    // only when the game has none.
    if (LoadSave_FileExists(name))
        data = LoadSave_ReadFile(name, &size);
    else if (LoadSave_SaveFileExists(name))
        data = LoadSave_ReadSaveFile(name, &size);
    if (data == nullptr) return 0;
    const int32_t added = Mapping_ParseLines({reinterpret_cast<const char*>(data), static_cast<size_t>(size)});
    // The records hold copies of their GUID and name, so the file's bytes can go once the lines
    // are parsed. Both read paths hand over a buffer that is freed here.
    MemoryManager::Free(data);
    return added;
}

const GamepadMapping* Mapping_FindByGuid(std::string_view guid) {
    // Searched from the newest, so a mapping added later overrides an earlier one with the same
    // GUID. Records for other platforms stay in the database but never match.
    for (auto it = g_database.rbegin(); it != g_database.rend(); ++it) {
        if ((*it)->platform == kMappingCurrentPlatform && EqualNoCase((*it)->guid, guid)) return it->get();
    }
    return nullptr;
}

// Writes the form Mapping_ParseOne reads, with a comma after every item: an a on button 0 and a
// dpup on hat 0 end the line as "a:b0,dpup:h0.1,".
std::string Mapping_ToText(const GamepadMapping& mapping) {
    std::string text = mapping.guid + "," + mapping.name + ",platform:" + PlatformName(mapping.platform) + ",";
    for (int32_t id = 0; id < kMappingElementCount; ++id) {
        const MappingElement& element = mapping.elements[id];
        // Unbound elements are left out, and parsing the text again leaves them unbound.
        if (element.kind == kMappingUnbound) continue;
        text += kElementNames[id];
        text += ':';
        if (element.kind == kMappingHat) {
            text += "h" + std::to_string(element.index) + "." + std::to_string(element.mask);
        } else {
            text += (element.kind == kMappingAxis ? "a" : "b") + std::to_string(element.index);
        }
        text += ',';
    }
    return text;
}

std::string Mapping_DatabaseText() {
    std::string text;
    // Lists every record, those of other platforms included, in the order the lookup searches
    // them.
    for (auto it = g_database.rbegin(); it != g_database.rend(); ++it) text += Mapping_ToText(**it) + "\n";
    return text;
}

// Later sources win: the environment variable overrides the file, and the file overrides the
// built-in list. A missing file or an unset variable simply adds nothing.
void Mapping_LoadDefaults() {
    Mapping_ParseLines(kBuiltinMappings);
    Mapping_LoadFile("gamecontrollerdb.txt");
    if (const char* variable = std::getenv("SDL_GAMECONTROLLERCONFIG"); variable != nullptr) {
        if (std::unique_ptr<GamepadMapping> mapping = Mapping_ParseOne(variable))
            Mapping_Add(std::move(mapping));
        else
            PrintUnparsed(variable);
    }
}

std::string Mapping_GuidText(const uint8_t (&guid)[16]) {
    char text[33];
    // Each byte becomes two lower-case digits, so 10 gives "0a". Every call also writes a
    // terminator, which the next one overwrites; the last needs the 33rd character.
    for (int32_t i = 0; i < 16; ++i) std::snprintf(text + i * 2, 3, "%02x", guid[i]);
    return {text, 32};
}
