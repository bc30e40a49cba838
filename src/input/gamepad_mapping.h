// The gamepad mapping database: per controller model (its product GUID) and platform, which raw button, axis or hat
// plays each role of the standard pad. Filled at start-up from the built-in list, "gamecontrollerdb.txt" and the
// environment variable "SDL_GAMECONTROLLERCONFIG", and later by game code. Records are never removed; the newest record
// of a GUID wins.
//
// Line syntax: GUID, name, then key:value items, all separated by commas. Values are "a" (axis), "b" (button) or "h"
// (hat, "h1.4": hat 1, direction bits 4) with their decimal index.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

constexpr int32_t kMappingElementCount = 21;
// Element ids in the table of names: the face buttons to the pad's right (0 to 15), the sticks (16 to 19), back.
constexpr int32_t kElementLeftX = 16;
constexpr int32_t kElementBack = 20;

// Element kinds.
constexpr int32_t kMappingUnbound = 0;
constexpr int32_t kMappingAxis = 1;
constexpr int32_t kMappingButton = 2;
constexpr int32_t kMappingHat = 3;

// Platform numbers of the "platform" key (the values of os_type).
constexpr int32_t kPlatformWindows = 0;
constexpr int32_t kPlatformMacOS = 1;
constexpr int32_t kPlatformAndroid = 4;
constexpr int32_t kPlatformLinux = 6;
// The platform a record is made for unless its line says otherwise, and the one look-ups match: os_type's answer.
constexpr int32_t kMappingCurrentPlatform = kPlatformWindows;

// A line longer than this is refused unread: no pad needs more.
constexpr size_t kMappingLineLimit = 2048;

struct MappingElement {
    int32_t kind = kMappingUnbound;
    int32_t index = -1;
    int32_t mask = -1;  // a hat's direction bits
};

struct GamepadMapping {
    std::string guid;  // compared without case
    std::string name;
    int32_t platform = kMappingCurrentPlatform;
    bool fromDatabase = false;  // clear on a slot's own test mapping
    MappingElement elements[kMappingElementCount];
};

// The name of element id 0 to 20 ("a" ... "back").
const char* Mapping_ElementName(int32_t id);

// One mapping line; none when it lacks the GUID and name or is longer than the limit. Bad values print their message
// and leave their element as it was. The record is not added.
std::unique_ptr<GamepadMapping> Mapping_ParseOne(std::string_view text);
// Adds the record at the front of the database (marked as from the database); answers it.
const GamepadMapping* Mapping_Add(std::unique_ptr<GamepadMapping> mapping);
// Every line of the text (lines end at runs of CR and LF; "#" starts a comment line) into the database; answers the
// count added. A line that gives no record prints "Unable to parse mapping string - %s" on the debug console.
int32_t Mapping_ParseLines(std::string_view text);
// The file by the read rules of the file layer, else by the save-area rules; the count added (0 without a file).
int32_t Mapping_LoadFile(const char* name);
// The newest record for the GUID text on the current platform; none without one.
const GamepadMapping* Mapping_FindByGuid(std::string_view guid);
// The record as one line: GUID, name, the platform, then every bound element, each item followed by a comma.
std::string Mapping_ToText(const GamepadMapping& mapping);
// Every record's text, newest first, each followed by a line feed.
std::string Mapping_DatabaseText();
// The start-up fill: the built-in list, "gamecontrollerdb.txt" and "SDL_GAMECONTROLLERCONFIG" (one mapping).
void Mapping_LoadDefaults();

// 16 GUID bytes as 32 lower-case hexadecimal digits, in memory order.
std::string Mapping_GuidText(const uint8_t (&guid)[16]);
