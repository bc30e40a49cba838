/*
 * Silence is assembled from a fixed header and zeros and needs no encoder. A tone is written as a
 * WAV file in a temporary folder, encoded by the external lame program and read back; a failed
 * step gives an empty result.
 */
#include "audio/testing/mp3_files.h"

#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "audio/testing/tone.h"

// POSIX leaves this declaration to the program; the child process inherits this environment.
extern char** environ;

namespace {

// 144 × 128000 / 44100 bytes, without padding.
constexpr size_t kFrameBytes = 417;
// Sync, MPEG-1, layer III, no checksum; 128 kbit/s, 44100 Hz, no padding; mono. A side information of zeros gives
// every granule no bits: silence.
constexpr uint8_t kFrameHeader[] = {0xFF, 0xFB, 0x90, 0xC0};

bool WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// A file that cannot be opened gives an empty vector.
std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool RunLame(const std::string& wav, const std::string& mp3) {
    const char* argv[] = {"lame", "--quiet", "-b", "128", wav.c_str(), mp3.c_str(), nullptr};
    pid_t pid = 0;
    // Searches PATH for lame. The cast only satisfies the C signature.
    if (posix_spawnp(&pid, "lame", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) return false;
    int status = 0;
    // Waiting also reaps the child. Death by a signal counts as failure, like a non-zero exit
    // code.
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

std::vector<uint8_t> SilentMp3(int32_t frames) {
    std::vector<uint8_t> bytes;
    for (int32_t i = 0; i < frames; ++i) {
        bytes.insert(bytes.end(), std::begin(kFrameHeader), std::end(kFrameHeader));
        // Adds 417 - 4 = 413 zeros, so two frames take 834 bytes.
        bytes.resize(bytes.size() + kFrameBytes - sizeof kFrameHeader, 0);
    }
    return bytes;
}

std::vector<uint8_t> ToneMp3(float frequency, int32_t rate, int32_t frames, int16_t amplitude) {
    std::string folder = (std::filesystem::temp_directory_path() / "tone-mp3-XXXXXX").string();
    // Replaces the six X characters in place, so folder now holds the real name.
    if (mkdtemp(folder.data()) == nullptr) return {};
    const std::filesystem::path wav = std::filesystem::path(folder) / "tone.wav";
    const std::filesystem::path mp3 = std::filesystem::path(folder) / "tone.mp3";
    std::vector<uint8_t> bytes;
    if (WriteFile(wav, ToneWav(frequency, rate, frames, amplitude)) && RunLame(wav.string(), mp3.string())) {
        bytes = ReadFile(mp3);
    }
    std::error_code ignored;
    // The error code overload does not throw when the removal fails.
    std::filesystem::remove_all(folder, ignored);
    return bytes;
}
