// What the tests of the game's scripted runs look at, shared by the scripts' tests: files the run read or left, and
// the instances that every room of the game must hold.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "shell/testing/replay_driver.h"

namespace replay_checks {

// The file's bytes; empty when it cannot be read.
std::string ReadFile(const std::filesystem::path& path);

// The configuration file the run left in the driver's save area; empty when there is none.
std::string SavedConfig(const ReplayDriver& driver);

// Copies the run's save area into folder, for a caller that compares what several runs stored: what failed, or
// empty when the copy was made.
std::string KeepSaveArea(const ReplayDriver& driver, const std::filesystem::path& folder);

// The loading pop-up and the tooltip are made once and carried from room to room: a line naming the frame and the
// counts when the current room holds other than one of each, else nothing.
std::optional<std::string> OnePerRoomFault(int64_t frames);

}  // namespace replay_checks
