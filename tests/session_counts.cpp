/*
 * Takes a snapshot of what the running game holds, prints it, and compares two snapshots for
 * growth. One table of names, members and margins drives both the printing and the comparison, so
 * a count added there is logged and checked alike. Resident memory stands outside the table
 * because its margin comes from the caller. Only the reading functions touch the game or the
 * process; the other two work on the snapshots they are given.
 */
#include "session_counts.h"

#include <unistd.h>

#include <fstream>

#include "audio/audio_engine.h"
#include "ds/ds_entry_points.h"
#include "graphics/surface.h"
#include "sprites/sprite_table.h"
#include "world/room.h"

namespace {

// How far a count may stand above the first level's: a level's content varies, and the board keeps a few structures
// from one level to the next; a leak of one structure per unit is far beyond it.
struct CountMargin {
    const char* name;
    // A pointer to member, so that one row can pick the same count out of both the baseline and
    // the later snapshot.
    int64_t SessionCounts::*count;
    int64_t margin;
};
// Row order is the order of the log line and of the growth reports.
constexpr CountMargin kMargins[] = {
    {"lists", &SessionCounts::lists, 40},
    {"maps", &SessionCounts::maps, 40},
    {"grids", &SessionCounts::grids, 8},
    {"stacks", &SessionCounts::stacks, 8},
    {"queues", &SessionCounts::queues, 8},
    {"priorities", &SessionCounts::priorities, 8},
    {"instances", &SessionCounts::instances, 40},
    {"surfaces", &SessionCounts::surfaces, 2},
    {"sprites", &SessionCounts::sprites, 2},
    {"sounds", &SessionCounts::sounds, 4},
};

}  // namespace

int64_t Session_ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    int64_t size = 0, resident = 0;
    // The first two fields of statm are the total and the resident size in pages; the total is
    // read only to reach the second.
    if (!(statm >> size >> resident)) return 0;
    // Multiplying before dividing keeps the pages that make up less than a megabyte until the end:
    // 56320 pages of 4096 bytes give 220.
    return resident * sysconf(_SC_PAGESIZE) / (1024 * 1024);
}

SessionCounts Session_ReadCounts() {
    SessionCounts counts;
    counts.lists = DsLists_CountLive();
    counts.maps = DsMaps_CountLive();
    counts.grids = DsGrids_CountLive();
    counts.stacks = DsStacks_CountLive();
    counts.queues = DsQueues_CountLive();
    counts.priorities = DsPriorities_CountLive();
    // With no current room, instances stays 0.
    if (CurrentRoom != nullptr) {
        counts.instances = CurrentRoom->activeInstances.count + CurrentRoom->deactivatedInstances.count;
    }
    counts.surfaces = Surface_Count();
    counts.sprites = Sprite_CountLoaded();
    // An empty voice slot is skipped before its pointer is used.
    for (const auto& voice : Audio_Voices()) counts.sounds += voice && Audio_VoiceIsPlaying(voice.get()) ? 1 : 0;
    counts.residentMegabytes = Session_ResidentMegabytes();
    return counts;
}

std::string Session_FormatCounts(const SessionCounts& counts) {
    std::string line;
    for (const CountMargin& margin : kMargins) {
        line += std::string(line.empty() ? "" : " ") + margin.name + " " + std::to_string(counts.*margin.count);
    }
    return line + " memory " + std::to_string(counts.residentMegabytes) + "MB";
}

std::vector<std::string> Session_GrownCounts(const SessionCounts& baseline, const SessionCounts& now,
                                             int64_t memoryMargin) {
    std::vector<std::string> grown;
    auto check = [&](const char* name, int64_t before, int64_t after, int64_t margin, const char* unit) {
        // Growth equal to the margin passes: with a margin of 40, 120 lists may become 160 but not
        // 161. A count that shrank gives a negative difference and passes too.
        if (after - before <= margin) return;
        grown.push_back(std::string(name) + " grew from " + std::to_string(before) + unit + " to " +
                        std::to_string(after) + unit + " (margin " + std::to_string(margin) + unit + ")");
    };
    for (const CountMargin& margin : kMargins) {
        check(margin.name, baseline.*margin.count, now.*margin.count, margin.margin, "");
    }
    check("memory", baseline.residentMegabytes, now.residentMegabytes, memoryMargin, "MB");
    return grown;
}
