// What the seed writers of fuzz_seeds share: a seed is the bytes of one file of the corpus.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace seeds {

using Bytes = std::vector<uint8_t>;
using Seeds = std::vector<Bytes>;

inline Bytes Of(const std::string& text) { return Bytes(text.begin(), text.end()); }

// The bytes of a file; empty when it does not open.
Bytes FileBytes(const std::string& path);

// The data file: one small file per kind of chunk; whole-game saves of the small running game; shader records.
Seeds GameDataSeeds();
Seeds GameSaveSeeds();
Seeds ShaderSeeds();
// Sprites, sounds, fonts and models: vector payloads, skeleton texts, sound data, legacy sound files, audio
// group files, media commands, TrueType fonts, 3D model texts, GIF writer inputs.
Seeds VectorPayloadSeeds();
Seeds SkeletonSeeds();
Seeds SoundDataSeeds();
Seeds LegacySoundFileSeeds();
Seeds AudioGroupFileSeeds();
Seeds MediaCommandSeeds();
Seeds TrueTypeSeeds();
Seeds ModelSeeds();
Seeds GifWriterSeeds();
// Input: recorded frames, gamepad mapping texts, the options file's virtual buttons.
Seeds RecordingSeeds();
Seeds GamepadMappingSeeds();
Seeds VirtualButtonSeeds();
// The replay driver's input scripts.
Seeds ReplayScriptSeeds();
// The game code's files: protected save texts, plain and separated-values files, the configuration file.
Seeds ProtectedSaveSeeds();
Seeds GameTextFileSeeds();
Seeds ConfigFileSeeds();

}  // namespace seeds
