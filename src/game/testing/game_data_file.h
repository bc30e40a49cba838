// The game's own data file, as the build wrote it (GAME_DATA_FILE, made by the game_data target from the same assets
// with the same writer), read once per test program, for tests that run the game headless; and the assets it is
// built from.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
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

// Throws (failing the test that asked) when the build has not written the file.
inline const std::vector<uint8_t>& GameDataFile() {
    static const std::vector<uint8_t> image = [] {
        // Read whole, not byte by byte: the test programs are built without optimisation.
        std::ifstream in(GAME_DATA_FILE, std::ios::binary | std::ios::ate);
        std::vector<uint8_t> bytes(in ? static_cast<size_t>(in.tellg()) : 0);
        in.seekg(0);
        if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())) ||
            bytes.empty()) {
            throw std::runtime_error(std::string("no game data file at ") + GAME_DATA_FILE +
                                     ": build the game_data target first");
        }
        return bytes;
    }();
    return image;
}

}  // namespace game_testing
