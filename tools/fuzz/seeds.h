// What the seed writers of fuzz_seeds share: a seed is the bytes of one file of the corpus.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace seeds {

using Bytes = std::vector<uint8_t>;
using Seeds = std::vector<Bytes>;

inline Bytes Of(const std::string& text) { return Bytes(text.begin(), text.end()); }

// The smallest of the sound theme's Ogg files, and a DejaVu font.
inline constexpr const char* kSeedOggFile = "/usr/share/sounds/freedesktop/stereo/phone-outgoing-calling.oga";
inline constexpr const char* kSeedFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

// The bytes of a file; empty when it does not open.
Bytes FileBytes(const std::string& path);

// The data file: one small file per kind of chunk; whole-game saves of the small running game; shader records.
Seeds GameDataSeeds();
Seeds GameSaveSeeds();
Seeds ShaderSeeds();
// Stage bytecode of the tests' generator, for the translators.
Seeds ShaderStageSeeds();
// Sprites, sounds, fonts and models: vector payloads, skeleton texts, sound data, legacy sound files, audio
// group files, MP3 files, media commands, TrueType fonts, 3D model texts, GIF writer inputs.
Seeds VectorPayloadSeeds();
Seeds SkeletonSeeds();
Seeds SoundDataSeeds();
Seeds LegacySoundFileSeeds();
Seeds AudioGroupFileSeeds();
Seeds Mp3FileSeeds();
Seeds MediaCommandSeeds();
Seeds TrueTypeSeeds();
Seeds ModelSeeds();
Seeds GifWriterSeeds();
// Input: recorded frames, gamepad mapping texts, the options file's virtual buttons, pointer tracks of gestures.
Seeds RecordingSeeds();
Seeds GamepadMappingSeeds();
Seeds VirtualButtonSeeds();
Seeds GestureTrackSeeds();
// The replay driver's input scripts.
Seeds ReplayScriptSeeds();
// JPEG images of the library's encoder; the data-structure text of a grid of zeros.
Bytes JpegOf(int width, int height, bool progressive);
std::string GridText(int width, int height);
// The used bytes of a runtime buffer, which is then freed.
Bytes TakeBuffer(int32_t handle);
// The inputs of earlier rounds' faults, for a target ("held-out-N" in its corpus); those of the data file, the
// saved state, the whole-game save and the shader records.
Seeds HeldOutInputs(const std::string& target);
Seeds GameDataHeldOut();
Seeds SavedStateHeldOut();
Seeds GameSaveHeldOut();
Seeds ShaderHeldOut();
// Ogg files whose headers fail to read, and an audio group file holding them.
Seeds OggFilesFailingInTheirHeaders();
Seeds AudioGroupFileHeldOut();
// The game code's files: protected save texts, plain and separated-values files, the configuration file.
Seeds ProtectedSaveSeeds();
Seeds GameTextFileSeeds();
Seeds ConfigFileSeeds();

}  // namespace seeds
