// datafile: builds the game data file from an assets folder.
//   datafile ASSETS_FOLDER OUTPUT_FILE
#include <cstdio>
#include <exception>
#include <fstream>

#include "manifest.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s ASSETS_FOLDER OUTPUT_FILE\n", argv[0]);
        return 2;
    }
    try {
        const std::vector<uint8_t> file = datafile::Manifest_Build(datafile::Manifest_Load(argv[1]));
        std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
        if (!out) {
            std::fprintf(stderr, "datafile: cannot write %s\n", argv[2]);
            return 1;
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "datafile: %s\n", error.what());
        return 1;
    }
    return 0;
}
