// MP3 music through the media-command interpreter: files decoded and streamed to the mixer, played once or
// repeated, stopped and sought back, and the files that cannot play answered with the interpreter's errors.
#include "audio/media_player.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/media_commands.h"
#include "audio/testing/driven_audio.h"
#include "audio/testing/mp3_files.h"
#include "audio/testing/tone.h"
#include "files/testing/temp_sandbox.h"

namespace media_player_test {

constexpr int32_t kRate = 44100;
// Mixes (a tenth of a second each) after which a play that should have ended counts as hung.
constexpr int kPatience = 600;

std::string Bytes(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

class MediaPlayerTest : public testing::Test {
protected:
    void SetUp() override { Media_Reset(); }
    void TearDown() override { Media_Reset(); }

    // Puts the file in the game folder and opens it as MediaFile1: the interpreter's answer.
    int32_t Open(const std::string& name, const std::string& bytes) {
        sandbox.PutGameFile(name, bytes);
        return Send("open \"" + sandbox.GameFolder() + name + "\" type mpegvideo alias MediaFile1");
    }
    static int32_t Send(const std::string& command) { return Media_SendString(command.c_str(), nullptr, 0); }
    static std::string Mode() {
        char reply[32];
        Media_SendString("status MediaFile1 mode", reply, sizeof reply);
        return reply;
    }
    // A frame of the game: the players refilled, then a tenth of a second mixed.
    void Step() {
        Media_Update();
        DrivenAudio::Advance(100000);
        audio.Device().MixDue();
    }
    // Steps until the file no longer plays; false when it still plays after the patience.
    bool PlayToTheEnd() {
        for (int step = 0; step < kPatience; ++step) {
            if (Mode() != "playing") return true;
            Step();
        }
        return false;
    }
    // The left channel mixed during steps steps.
    std::vector<int16_t> Record(int steps) {
        MixRecorder recorder;
        for (int step = 0; step < steps; ++step) Step();
        return recorder.Left();
    }

    TempSandbox sandbox;
    DrivenAudio audio;
};

TEST_F(MediaPlayerTest, ATonePlaysOnceAtItsPitchAndVolumeThenStops) {
    const std::vector<uint8_t> tone = ToneMp3(440.0f, kRate, kRate, 16000);  // a second
    if (tone.empty()) GTEST_SKIP() << "lame is not installed (scripts/setup.sh installs it)";
    ASSERT_EQ(Open("tone.mp3", Bytes(tone)), kMediaOk);
    EXPECT_EQ(Mode(), "stopped");
    Send("play MediaFile1");
    EXPECT_EQ(Mode(), "playing");
    const std::vector<int16_t> full = Record(5);
    Send("setaudio MediaFile1 volume to 250");
    const std::vector<int16_t> quarter = Record(3);
    MixRecorder recorder;
    ASSERT_TRUE(PlayToTheEnd());
    EXPECT_EQ(Mode(), "stopped");
    for (int step = 0; step < 3; ++step) Step();
    const std::vector<int16_t> rest = recorder.Left();

    const int32_t rate = audio.Device().frequency;
    const std::vector<int16_t> middle(full.begin() + rate / 10, full.begin() + rate / 10 * 4);
    EXPECT_NEAR(MixRecorder::ZeroCrossings(middle), 264, 4);  // 440 Hz for 0.3 s
    const int32_t peak = MixRecorder::Peak(middle);
    EXPECT_GT(peak, 8000);
    const std::vector<int16_t> quieter(quarter.begin() + rate / 20, quarter.end());
    EXPECT_NEAR(MixRecorder::Peak(quieter), peak / 4, peak / 20);
    // The rest of the second, then silence.
    ASSERT_GT(rest.size(), static_cast<size_t>(rate / 2));  // a fifth of a second of the tone, three steps more
    EXPECT_GT(MixRecorder::Peak(std::vector<int16_t>(rest.begin(), rest.begin() + rate / 10)), 0);
    EXPECT_EQ(MixRecorder::Peak(std::vector<int16_t>(rest.end() - rate / 5, rest.end())), 0);
}

TEST_F(MediaPlayerTest, ARepeatedToneGoesOnPastItsEndUntilStopped) {
    const std::vector<uint8_t> tone = ToneMp3(440.0f, kRate, kRate / 5, 16000);  // a fifth of a second
    if (tone.empty()) GTEST_SKIP() << "lame is not installed (scripts/setup.sh installs it)";
    ASSERT_EQ(Open("tone.mp3", Bytes(tone)), kMediaOk);
    Send("play MediaFile1 repeat");
    const std::vector<int16_t> played = Record(20);  // ten times the file's length
    EXPECT_EQ(Mode(), "playing");
    const int32_t rate = audio.Device().frequency;
    for (int32_t second = 0; second < 2; ++second) {
        SCOPED_TRACE(second);
        const auto from = played.begin() + second * rate;
        // Each second sounds all through: the gaps between the repeats are the encoder's short silences.
        EXPECT_NEAR(MixRecorder::ZeroCrossings(std::vector<int16_t>(from, from + rate)), 880, 60);
    }
    Send("stop MediaFile1");
    EXPECT_EQ(Mode(), "stopped");
    EXPECT_EQ(MixRecorder::Peak(Record(3)), 0);
    Send("play MediaFile1 repeat");  // goes on from where it stopped
    EXPECT_EQ(Mode(), "playing");
    EXPECT_GT(MixRecorder::Peak(Record(3)), 8000);
    Send("seek MediaFile1 to start");
    EXPECT_EQ(Mode(), "stopped");
    EXPECT_EQ(MixRecorder::Peak(Record(3)), 0);
    EXPECT_EQ(Send("close MediaFile1"), kMediaOk);
    EXPECT_EQ(Send("status MediaFile1 mode"), kMediaAliasNotOpen);
}

// However long the file, the player holds only its few buffers: a minute of music is never decoded at once.
TEST_F(MediaPlayerTest, ALongFileIsDecodedOnlyAFewBuffersAhead) {
    ASSERT_EQ(Open("long.mp3", Bytes(SilentMp3(2300))), kMediaOk);  // a minute
    Send("play MediaFile1");
    size_t mostBuffers = 0;
    int64_t mostFrames = 0;
    for (int step = 0; step < 100; ++step) {
        Step();
        mostBuffers = std::max(mostBuffers, audio.Context().buffers.size());
        int64_t frames = 0;
        for (const SALBuffer* buffer : audio.Context().buffers) frames += buffer->frames;
        mostFrames = std::max(mostFrames, frames);
    }
    EXPECT_EQ(Mode(), "playing");
    EXPECT_EQ(mostBuffers, static_cast<size_t>(kMediaPlayerBuffers));
    EXPECT_LE(mostFrames, int64_t{kMediaPlayerBuffers} * kMediaPlayerBufferFrames);
}

TEST_F(MediaPlayerTest, FilesThatCannotPlayAreRefusedAndDamagedOnesPlayWhatTheyHold) {
    std::vector<uint8_t> tone = ToneMp3(440.0f, kRate, kRate, 16000);
    if (tone.empty()) tone = SilentMp3(40);
    std::vector<uint8_t> damaged = tone;
    for (size_t i = damaged.size() / 3; i < damaged.size() / 2; ++i) damaged[i] = static_cast<uint8_t>(i * 37);
    struct Case {
        const char* name;
        std::string bytes;
        int32_t answer;
    };
    const Case cases[] = {
        {"empty", "", kMediaCannotPlay},
        {"text", "This is not music at all, only a few words.", kMediaCannotPlay},
        {"wave", Bytes(ToneWav(440.0f, kRate, kRate / 2, 16000)), kMediaCannotPlay},
        {"zeros", std::string(1 << 16, '\0'), kMediaCannotPlay},
        {"header only", std::string("\xFF\xFB\x90\xC0", 4), kMediaCannotPlay},
        {"truncated", Bytes(tone).substr(0, tone.size() / 2 + 100), kMediaOk},
        {"tagged", std::string("ID3\x04\0\0\0\0\0\x10", 10) + std::string(16, 'T') + Bytes(tone), kMediaOk},
        {"tag past the end", std::string("ID3\x04\0\0\x7F\x7F\x7F\x7F", 10) + Bytes(tone), kMediaCannotPlay},
        {"damaged", Bytes(damaged), kMediaOk},
    };
    const size_t sources = audio.Context().sources.size();
    const size_t buffers = audio.Context().buffers.size();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Open("music.mp3", c.bytes), c.answer);
        if (c.answer == kMediaOk) {
            Send("play MediaFile1");
            EXPECT_TRUE(PlayToTheEnd());
            Send("close MediaFile1");
        }
        EXPECT_EQ(audio.Context().sources.size(), sources);
        EXPECT_EQ(audio.Context().buffers.size(), buffers);
    }
    EXPECT_EQ(Send("open \"" + sandbox.GameFolder() + "missing.mp3\" type mpegvideo alias MediaFile1"),
              kMediaFileNotFound);
    EXPECT_EQ(Send("setaudio MediaFile1 volume to 5"), kMediaAliasNotOpen);
}

}  // namespace media_player_test
