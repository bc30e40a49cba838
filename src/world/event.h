// The event record: one event of one object (or one timeline moment) tied to the code that runs for it. An object
// that inherits an event holds the ancestor's very record, whose owner names the object that supplied the code.
#pragma once

#include <cstdint>

class CCode;
class CInstance;
class ChunkReader;

class CEvent {
public:
    CEvent() = default;
    CEvent(const CEvent&) = delete;
    CEvent& operator=(const CEvent&) = delete;
    ~CEvent();

    // Binds the event to the code record named by its action list at file offset actionList: {count, offsets of
    // action records}, the code record index in the word at byte 32 of the first action. With no code records
    // the code stays none. A count or offset that does not lie inside the image reports the chunk damaged and
    // answers false; an empty action list leaves the event without code.
    bool Load(ChunkReader& chunk, uint32_t actionList);
    // Runs the code for self and other with the relative flag cleared for the duration; an event without code
    // runs nothing and succeeds.
    bool Execute(CInstance* self, CInstance* other);

    CCode* code = nullptr;  // owned
    int32_t owner = -1;     // the object (or timeline) that supplies the event
};

// The action relative flag: set by action_set_relative, scoped to one event's code.
inline bool ActionRelative = false;
