/*
 * Tests the sound reader against a real recording from the system's sound theme and against files
 * that it must refuse. Bad files are written to the temporary directory, read once and removed.
 * The last test goes through the manifest as well, checking that a recording's bytes reach the
 * built data file unchanged. The recording must be installed, or the tests that read it fail.
 */
#include "sound_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "manifest.h"

namespace datafile {
namespace sound_file_test {

// A short stereo recording that the set-up installs (the desktop's sound theme).
const char* const kRecording = "/usr/share/sounds/freedesktop/stereo/complete.oga";

// The stream is a temporary that closes at the end of its statement, so the file is complete on
// disk when the path is returned.
std::string WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = (std::filesystem::temp_directory_path() / name).string();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

TEST(SoundFile, ReadsAnOggVorbisRecordingAsItIsAndDecodesItToItsEnd) {
    const SoundFile sound = Sound_ReadFile(kRecording);
    EXPECT_EQ(sound.bytes.size(), std::filesystem::file_size(kRecording));
    // An Ogg page starts with these four letters, which shows that the container was kept and not
    // replaced by decoded samples.
    EXPECT_EQ(std::string(sound.bytes.begin(), sound.bytes.begin() + 4), "OggS");
    EXPECT_EQ(sound.rate, 44100);
    EXPECT_EQ(sound.channels, 2);
    // At 44100 a second the count must lie between 44100 and 88200. A count that forgot to divide
    // by the two channels would come out twice as large.
    EXPECT_GT(sound.frames, sound.rate);  // a little more than a second
    EXPECT_LT(sound.frames, 2 * sound.rate);
}

TEST(SoundFile, RefusesWhatIsNoPlayableRecordingNamingThePath) {
    const SoundFile sound = Sound_ReadFile(kRecording);
    // The cut file keeps the first 60 bytes, so it starts as Ogg but lacks the full Vorbis
    // headers. The large one is a single byte over the limit, and its zero bytes must be refused
    // for size before their format matters.
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* why;
    } cases[] = {
        {"sound_file_test_text.ogg", {'h', 'e', 'l', 'l', 'o'}, "is not Ogg Vorbis"},
        {"sound_file_test_empty.ogg", {}, "is not Ogg Vorbis"},
        {"sound_file_test_cut.ogg", std::vector<uint8_t>(sound.bytes.begin(), sound.bytes.begin() + 60),
         "is not Ogg Vorbis"},
        {"sound_file_test_large.ogg", std::vector<uint8_t>(kLargestSoundFile + 1), "is larger than"},
    };
    for (const auto& c : cases) {
        const std::string path = WriteFile(c.name, c.bytes);
        try {
            Sound_ReadFile(path);
            // Reached only when nothing was thrown, which would otherwise pass unnoticed.
            ADD_FAILURE() << c.name << " was read";
        } catch (const std::runtime_error& e) {
            // Searching for path and reason as one string checks that they stand next to each
            // other in the message.
            EXPECT_NE(std::string(e.what()).find(path + " " + c.why), std::string::npos) << e.what();
        }
        std::filesystem::remove(path);
    }
    try {
        Sound_ReadFile("/nonexistent/sound_file_test.ogg");
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent/sound_file_test.ogg"), std::string::npos);
    }
}

TEST(SoundFile, AManifestRecordingGoesIntoTheDataFileAsItIs) {
    const Manifest manifest = Manifest_Parse(std::string("[sound 0]\nname = snd_done\nfile = ") + kRecording +
                                                 "\nvolume = 0.5\n[sound 1]\nname = snd_tone\nlength = 50\n",
                                             "test");
    const std::vector<uint8_t> file = Manifest_Build(manifest);
    const std::vector<uint8_t> recording = Sound_ReadFile(kRecording).bytes;
    // The recording has to appear as one unbroken run of bytes somewhere in the file.
    EXPECT_NE(std::search(file.begin(), file.end(), recording.begin(), recording.end()), file.end());
    // The file names show how each sound was stored: one with a recording gets the .ogg ending,
    // the synthesised one .wav.
    const std::string ogg = "snd_done.ogg";
    EXPECT_NE(std::search(file.begin(), file.end(), ogg.begin(), ogg.end()), file.end());
    const std::string wav = "snd_tone.wav";
    EXPECT_NE(std::search(file.begin(), file.end(), wav.begin(), wav.end()), file.end());
    EXPECT_THROW(Manifest_Build(Manifest_Parse("[sound 0]\nname = s\nfile = /nonexistent/s.ogg\n", "test")),
                 std::runtime_error);
}

}  // namespace sound_file_test
}  // namespace datafile
