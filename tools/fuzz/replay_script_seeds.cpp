// Seeds of the replay script target: the game's own scripts under tests/ and one line of every event.
#include <filesystem>

#include "seeds.h"

namespace seeds {

Seeds ReplayScriptSeeds() {
    Seeds out;
    for (const auto& entry : std::filesystem::directory_iterator(REPLAY_SCRIPTS_FOLDER)) {
        if (entry.path().extension() == ".replay") out.push_back(FileBytes(entry.path().string()));
    }
    out.push_back(Of("# every event\n0 key down 16\n+2 key up 16\n10 mouse move 512 300\n+0 mouse down 1\n"
                     "+1 mouse up 1\n+1 mouse wheel up\n+1 mouse wheel down\n+1 pad connect\n+1 pad down 32769\n"
                     "+1 pad up 32769\n+1 shot picture\n+1 expect room 221\n+0 wait room 222 max 100\n+5 end\n"));
    return out;
}

}  // namespace seeds
