// The game's own data file, built from the assets once per test program, for tests that run the game headless, and
// the assets it is built from.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "core/testing/source_path.h"
#include "manifest.h"

namespace game_testing {

// The game's assets as the build reads them.
inline const datafile::Manifest& GameManifest() {
    static const datafile::Manifest manifest = datafile::Manifest_Load(
        (core_testing::SourcePath(__FILE__).parent_path() / "../../../assets").lexically_normal().string());
    return manifest;
}

inline const std::vector<uint8_t>& GameDataFile() {
    static const std::vector<uint8_t> image = datafile::Manifest_Build(GameManifest());
    return image;
}

}  // namespace game_testing
