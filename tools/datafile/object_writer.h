// The resource chunks of objects, scripts and timelines: OBJT (objects with their physics fields and event
// lists), SCPT (script names and code record indexes) and TMLN (timelines and their moments). Each event or
// moment is an action list of one action record whose word at byte 32 is the code record index.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data_file_writer.h"

namespace datafile {

struct ObjectEvent {
    int32_t type = 0;
    int32_t subtype = 0;
    int32_t codeIndex = 0;
};

struct ObjectDefinition {
    std::string name;
    int32_t sprite = -1;
    bool visible = true;
    bool solid = false;
    int32_t depth = 0;
    bool persistent = false;
    int32_t parent = -1;
    int32_t mask = -1;
    // Format 6 on.
    bool usesPhysics = false;
    bool isSensor = false;
    int32_t collisionShape = 0;
    float density = 0.5f;
    float restitution = 0.1f;
    int32_t collisionGroup = 0;
    float linearDamping = 0.1f;
    float angularDamping = 0.1f;
    // Format 9 on.
    float friction = 0.2f;
    bool awake = true;
    bool kinematic = false;
    std::vector<std::pair<float, float>> shapePoints;
    std::vector<ObjectEvent> events;
};

struct ScriptDefinition {
    std::string name;
    int32_t codeIndex = 0;
    // For a file without code records: the source text, written scrambled under a key taken from the name.
    std::optional<std::string> sourceText = std::nullopt;
};

struct TimeLineMoment {
    int32_t time = 0;
    std::optional<int32_t> codeIndex;  // none: the moment has no event record
};

struct TimeLineDefinition {
    std::string name;
    std::vector<TimeLineMoment> moments;
};

// Adds OBJT; an empty entry leaves its index without an object.
void WriteObjectChunk(DataFileWriter& writer, uint8_t formatVersion,
                      const std::vector<std::optional<ObjectDefinition>>& objects);
// Adds SCPT; an empty entry leaves its index without a script.
void WriteScriptChunk(DataFileWriter& writer, const std::vector<std::optional<ScriptDefinition>>& scripts);
// Adds TMLN; an empty entry leaves its slot empty.
void WriteTimeLineChunk(DataFileWriter& writer, const std::vector<std::optional<TimeLineDefinition>>& timelines);

}  // namespace datafile
