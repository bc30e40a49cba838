/*
 * Gathers evidence from a scripted run: text read from its save area, a copy of that area, and a
 * count of instances in the current room.
 */
#include "shell/testing/replay_checks.h"

#include <fstream>
#include <sstream>

#include "game/testing/room_instances.h"
#include "game_asset_indices.h"

namespace replay_checks {

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    // A file that did not open yields no characters here, which is how the result comes out empty.
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string SavedConfig(const ReplayDriver& driver) {
    std::string config;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(driver.SaveRoot())) {
        // With several .cfg files the last one visited wins, and the iteration order is
        // unspecified.
        if (entry.path().extension() == ".cfg") config = ReadFile(entry.path());
    }
    return config;
}

std::string KeepSaveArea(const ReplayDriver& driver, const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    using std::filesystem::copy_options;
    // This call overwrites error, so a folder that could not be created is reported through the
    // copy's own failure.
    std::filesystem::copy(driver.SaveRoot(), folder, copy_options::recursive | copy_options::overwrite_existing, error);
    return error ? "cannot keep the save area in " + folder.string() + ": " + error.message() : "";
}

std::optional<std::string> OnePerRoomFault(int64_t frames) {
    const size_t loads = game_testing::InstancesOf(objects::ObjRoomLoad).size();
    const size_t tips = game_testing::InstancesOf(objects::ObjToolTip).size();
    if (loads == 1 && tips == 1) return std::nullopt;
    return "frame " + std::to_string(frames) + ": " + std::to_string(loads) + " room loads, " + std::to_string(tips) +
           " tooltips";
}

}  // namespace replay_checks
