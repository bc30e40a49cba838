// datafile: builds the game data file from an assets folder.
//   datafile ASSETS_FOLDER OUTPUT_FILE
//     writes the data file and, beside it, the file "audiogroupN.dat" of each audio group from 1 on
//   datafile --code-list ASSETS_FOLDER OUTPUT_FILE
//     writes the names of the code records, in code-list order, as C++ string literals one a line (each followed
//     by a comma): the compiled game code includes them to lay its function table out in the same order
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <stdexcept>
#include <string>

#include "manifest.h"

namespace {

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

void WriteCodeList(const datafile::Manifest& manifest, const std::string& path) {
    std::string text = "// Made by the datafile command from the assets manifest: the code list, in order.\n";
    for (const std::string& name : manifest.codeList) text += "\"" + name + "\",\n";
    WriteFile(path, std::vector<uint8_t>(text.begin(), text.end()));
}

}  // namespace

int main(int argc, char** argv) {
    const bool codeList = argc == 4 && std::strcmp(argv[1], "--code-list") == 0;
    if (argc != 3 && !codeList) {
        std::fprintf(stderr, "usage: %s [--code-list] ASSETS_FOLDER OUTPUT_FILE\n", argv[0]);
        return 2;
    }
    try {
        const datafile::Manifest manifest = datafile::Manifest_Load(argv[argc - 2]);
        const std::string output = argv[argc - 1];
        if (codeList) {
            WriteCodeList(manifest, output);
            return 0;
        }
        WriteFile(output, datafile::Manifest_Build(manifest));
        const size_t slash = output.find_last_of('/');
        const std::string folder = slash == std::string::npos ? "" : output.substr(0, slash + 1);
        const std::vector<std::vector<uint8_t>> groups = datafile::Manifest_BuildAudioGroupFiles(manifest);
        for (size_t i = 0; i < groups.size(); ++i) {
            WriteFile(folder + "audiogroup" + std::to_string(i + 1) + ".dat", groups[i]);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "datafile: %s\n", error.what());
        return 1;
    }
    return 0;
}
