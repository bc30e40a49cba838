// What a level may leave behind: the live data structures, instances, surfaces, sprites, sounds playing and resident
// memory, read at a level's end, and the check that a later level's end holds no more than an earlier one's plus a
// stated margin.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SessionCounts {
    int64_t lists = 0;
    int64_t maps = 0;
    int64_t grids = 0;
    int64_t stacks = 0;
    int64_t queues = 0;
    int64_t priorities = 0;
    int64_t instances = 0;  // active and deactivated, in the current room
    int64_t surfaces = 0;
    int64_t sprites = 0;  // slots holding a sprite: the data file's and those added at run time
    int64_t sounds = 0;   // voices playing
    int64_t residentMegabytes = 0;
};

// The counts of the running game now.
SessionCounts Session_ReadCounts();

// The process's resident memory in megabytes, from /proc; 0 when it cannot be read.
int64_t Session_ResidentMegabytes();

// One line of "name value" pairs, as the session's log shows them.
std::string Session_FormatCounts(const SessionCounts& counts);

// A line for each count that grew beyond the baseline by more than its margin ("lists grew from 120 to 720 (margin
// 40)"); resident memory has memoryMargin megabytes of margin.
std::vector<std::string> Session_GrownCounts(const SessionCounts& baseline, const SessionCounts& now,
                                             int64_t memoryMargin);
