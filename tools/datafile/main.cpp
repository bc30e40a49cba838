// datafile: builds the game data file from an assets folder.
//   datafile ASSETS_FOLDER OUTPUT_FILE
//     writes the data file and, beside it, the file "audiogroupN.dat" of each audio group from 1 on
//   datafile --code-list ASSETS_FOLDER OUTPUT_FILE
//     writes the names of the code records, in code-list order, as C++ string literals one a line (each followed
//     by a comma): the compiled game code includes them to lay its function table out in the same order
//   datafile --asset-indices ASSETS_FOLDER OUTPUT_FILE
//     writes a C++ header with the index of every object, sprite, sound and room under its manifest name
//     (objects::ObjMain, sprites::…, sounds::…, rooms::RoomGame): the compiled game code names resources by them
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

// One namespace of constants: each named slot's index under its name.
template <typename Slots, typename NameOf>
std::string IndexNamespace(const char* space, const Slots& slots, NameOf nameOf) {
    std::string text = std::string("\nnamespace ") + space + " {\n\n";
    for (size_t i = 0; i < slots.size(); ++i) {
        const std::string* name = nameOf(slots[i]);
        if (name != nullptr) text += "constexpr int " + *name + " = " + std::to_string(i) + ";\n";
    }
    return text + "\n}  // namespace " + space + "\n";
}

void WriteAssetIndices(const datafile::Manifest& manifest, const std::string& path) {
    const auto named = [](const auto& slot) -> const std::string* { return slot ? &slot->name : nullptr; };
    std::string text =
        "// Made by the datafile command from the assets manifest: the index of each object, sprite, sound, room and\n"
        "// script under its name in the manifest.\n"
        "#pragma once\n";
    text += IndexNamespace("objects", manifest.objects, named);
    text += IndexNamespace("sprites", manifest.sprites, named);
    text += IndexNamespace("sounds", manifest.sounds, named);
    text += IndexNamespace("rooms", manifest.rooms,
                           [](const datafile::RoomInfo& room) { return room.present ? &room.name : nullptr; });
    text += IndexNamespace("scripts", manifest.scripts, named);
    WriteFile(path, std::vector<uint8_t>(text.begin(), text.end()));
}

}  // namespace

int main(int argc, char** argv) {
    const bool codeList = argc == 4 && std::strcmp(argv[1], "--code-list") == 0;
    const bool assetIndices = argc == 4 && std::strcmp(argv[1], "--asset-indices") == 0;
    if (argc != 3 && !codeList && !assetIndices) {
        std::fprintf(stderr, "usage: %s [--code-list | --asset-indices] ASSETS_FOLDER OUTPUT_FILE\n", argv[0]);
        return 2;
    }
    try {
        const datafile::Manifest manifest = datafile::Manifest_Load(argv[argc - 2]);
        const std::string output = argv[argc - 1];
        if (codeList) {
            WriteCodeList(manifest, output);
            return 0;
        }
        if (assetIndices) {
            WriteAssetIndices(manifest, output);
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
