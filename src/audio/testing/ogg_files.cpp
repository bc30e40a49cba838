/*
 * Reads an Ogg file into memory, empty if it cannot be opened, and finds the granule position of
 * its last page.
 */
#include "audio/testing/ogg_files.h"

#include <cstring>
#include <fstream>
#include <iterator>

std::vector<uint8_t> ThemeOgg(const char* name) {
    std::ifstream file(std::string(kOggThemeFolder) + name, std::ios::binary);
    if (!file) return {};
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

int64_t OggGranuleTotal(const std::vector<uint8_t>& bytes) {
    // Remains -1 when no page is found.
    int64_t granule = -1;
    // Every page starts "OggS", version 0, a header-type byte, then the 64-bit granule position.
    for (size_t at = 0; at + 14 <= bytes.size(); ++at) {
        if (std::memcmp(bytes.data() + at, "OggS", 4) == 0 && bytes[at + 4] == 0) {
            // Later pages overwrite earlier ones. The copy assumes a little-endian machine.
            std::memcpy(&granule, bytes.data() + at + 6, sizeof granule);
        }
    }
    return granule;
}
