// Debug output of game code, which compiled scripts also call directly.
#pragma once

#include "core/tagged_value.h"

// Writes the value's text and a line end to the release console; a text of more than 1024 characters goes out in
// pieces of 1023 characters first, the rest with the line end.
void Debug_ShowMessage(const TaggedValue* value);

// The tables of the resource report (the "ResourceCounts" debug event), in its order.
enum class CountedResource {
    DsLists,
    DsMaps,
    DsQueues,
    DsGrids,
    DsPriority,
    DsStacks,
    MpGrids,
    Instances,
    Sprites,
    Surfaces,
    Paths,
    Buffers,
    Fonts,
    Rooms,
    Timelines,
    AudioEmitters,
    ParticleSystems,
    ParticleTypes,
    ParticleEmitters,
};
// The area that owns a table registers its counter; a table without one reports 0 live entries.
void Debug_SetResourceCounter(CountedResource table, int32_t (*count)());
