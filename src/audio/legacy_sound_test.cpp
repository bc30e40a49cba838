// The legacy sound layer through its built-ins: plays on four sources in turn, fades counted in frames, the sound
// list's adds, deletes and replacements, and music sent to the media-command interpreter.
#include "audio/legacy_sound.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/al.h"
#include "audio/media_commands.h"
#include "audio/testing/legacy_sounds.h"
#include "audio/testing/mp3_files.h"
#include "audio/testing/sound_calls.h"
#include "audio/testing/tone.h"
#include "core/resource_hold.h"
#include "core/runner_globals.h"
#include "core/testing/debug_lines.h"
#include "core/testing/raised_errors.h"
#include "datafile/options_chunk.h"
#include "files/load_save.h"
#include "files/testing/temp_sandbox.h"
#include "core/testing/to_string_struct.h"

namespace legacy_sound_test {

using audio_testing::SoundCall;
using audio_testing::SoundReal;

// The numbers are positions in the list that SetUp loads, so reordering that list means changing
// these with it.
constexpr int32_t kTone = 0;
constexpr int32_t kTheme = 1;
constexpr int32_t kSong = 2;

std::vector<uint8_t> Tone() { return ToneWav(440.0f, 22050, 22050, 8000); }

// The extension matters as much as the kind: CSound::Prepare gives a non-zero kind with ".mp3" a
// slot without a hardware sound, while ".midi" goes on to the branch that looks at the sound's
// data.
datafile::SoundInfo Music(const char* name, const char* fileName, const char* extension) {
    datafile::SoundInfo sound = LegacySound(name, fileName, 0);
    sound.kind = kLegacyKindMusic;
    sound.extension = extension;
    return sound;
}

// Looks the slot up through the sound's present handle, so a reference taken before a
// re-preparation may name the old record. The number must exist, since Sound_Get's result is used
// unchecked; a missing slot or one without a sound gives the shared empty record instead.
HardwareSound& HardwareOf(int32_t number) {
    static HardwareSound none;
    const HardwareSoundSlot* slot = HardwareSounds_Get(Sound_Get(number)->handle);
    return slot != nullptr && slot->sound != nullptr ? *slot->sound : none;
}


// The members are destroyed in reverse order, so the sandbox with its files outlives the sounds
// that read them.
class LegacySoundTest : public testing::Test {
protected:
    void SetUp() override {
        // A failed assertion here keeps the test body from running, so the tests may take the
        // three numbers for granted.
        ASSERT_TRUE(sounds.Load({LegacySound("snd_tone", "tone.wav", 0), Music("snd_theme", "theme.mp3", ".mp3"),
                                 Music("snd_song", "song.midi", ".midi")},
                                {Tone()}));
        const std::vector<uint8_t> silence = SilentMp3(40);  // a second
        sandbox.PutGameFile("theme.mp3", std::string(silence.begin(), silence.end()));
        // The list names "song.midi", yet the file put in place is "song.mp3", because that is the
        // name the music is opened under.
        sandbox.PutGameFile("song.mp3", std::string(silence.begin(), silence.end()));
    }
    // The flag is a global that outlives the fixture; left set, it would carry over into the next
    // test.
    void TearDown() override { runner::NoAudio = false; }

    TempSandbox sandbox;
    LegacySounds sounds;
    RaisedErrors errors;
};

TEST_F(LegacySoundTest, ASoundPlaysOnItsFourSourcesInTurn) {
    ASSERT_EQ(Sound_Count(), 3);
    const HardwareSound& hardware = HardwareOf(kTone);
    ASSERT_NE(hardware.buffer, 0);
    // Four plays are needed to reach all four sources, as each play moves on to the next one.
    for (int i = 0; i < 4; ++i) SoundCall("sound_play", {kTone});
    for (const int32_t source : hardware.sources) EXPECT_EQ(sounds.audio.Source(source).state, AL_PLAYING);
    EXPECT_EQ(SoundReal("sound_isplaying", {kTone}), 1.0);
    // The fifth play takes the first source again: only it picks up the new master volume.
    SoundCall("sound_global_volume", {0.5});
    SoundCall("sound_play", {kTone});
    // Four plays bring the turn from 0 round to 0 again; the fifth uses source 0 and leaves 1 as
    // the next.
    EXPECT_EQ(hardware.nextSource, 1);
    EXPECT_EQ(sounds.audio.Source(hardware.sources[0]).gain, 0.5f);
    EXPECT_EQ(sounds.audio.Source(hardware.sources[1]).gain, 1.0f);
    SoundCall("sound_stop", {kTone});
    EXPECT_EQ(SoundReal("sound_isplaying", {kTone}), 0.0);
}

// A fade changes the hardware sound's volume step by step but not the volume kept in CSound, which
// is what a later play goes back to.
TEST_F(LegacySoundTest, AFadeTakesWholeFramePeriodsAndLeavesTheStoredVolume) {
    SoundCall("sound_play", {kTone});
    // Without this tick the play's pending step would still be waiting when the fade is set up.
    SoundHardware::Tick();  // the play's own one-step volume
    HardwareSound& hardware = HardwareOf(kTone);
    SoundCall("sound_fade", {kTone, 0, 1000});
    // Both divisions drop their fraction: a frame of 16.67 ms counts as 16, and 1000 / 16 = 62.5
    // becomes 62 steps.
    EXPECT_EQ(hardware.stepsLeft, 62);  // 1000 / 16 at 60 frames a second
    for (int step = 0; step < 61; ++step) SoundHardware::Tick();
    // With equal steps from 1.0, one of 62 is left after 61 ticks, about 0.016; the bound tells
    // this from a fade that ends a step early.
    EXPECT_GT(hardware.volume, 0.01f);
    SoundHardware::Tick();
    EXPECT_EQ(hardware.stepsLeft, 0);
    EXPECT_NEAR(hardware.volume, 0.0f, 1e-6f);
    EXPECT_NEAR(sounds.audio.Source(hardware.sources[0]).gain, 0.0f, 1e-6f);
    EXPECT_EQ(Sound_Get(kTone)->volume, 1.0);
    // The hardware volume is now 0, so reaching 1.0 after one tick shows that the play took the
    // stored volume.
    SoundCall("sound_play", {kTone});
    SoundHardware::Tick();
    EXPECT_FLOAT_EQ(hardware.volume, 1.0f);
    // Unlike the fade, sound_volume also writes the stored volume, so both values are checked.
    SoundCall("sound_volume", {kTone, 0.25});
    SoundHardware::Tick();
    EXPECT_FLOAT_EQ(hardware.volume, 0.25f);
    EXPECT_EQ(Sound_Get(kTone)->volume, 0.25);
}

// At 1e-12 frames a second a frame lasts 1e15 milliseconds, far past a 32-bit integer. The fade of
// 1000 is shorter than one frame, yet it must still get one step, or the volume would not arrive.
// The test builds its own LegacySounds because the rate is given at construction.
TEST(LegacySoundFrameRateTest, AFadeAtAFrameRateNearZeroEndsInOneFrame) {
    TempSandbox sandbox;
    LegacySounds sounds(1e-12);  // a frame longer than 2^31 milliseconds
    ASSERT_TRUE(sounds.Load({LegacySound("snd_tone", "tone.wav", 0)}, {Tone()}));
    SoundCall("sound_play", {kTone});
    SoundHardware::Tick();
    SoundCall("sound_fade", {kTone, 0, 1000});
    EXPECT_EQ(HardwareOf(kTone).stepsLeft, 1);
}

TEST_F(LegacySoundTest, DeletingTwiceReportsTheMissingSound) {
    EXPECT_EQ(SoundReal("sound_delete", {kTone}), 1.0);
    EXPECT_TRUE(errors.LastReport().empty());
    // The second delete goes in under the other built-in name and must find the same empty slot.
    EXPECT_EQ(SoundReal("audio_delete", {kTone}), 0.0);
    EXPECT_NE(errors.LastReport().find("Trying to delete non-existing sound."), std::string::npos);
    // "theme.mp3" is on disk, so the 0 is due to the empty slot. Sound_Replace itself checks just
    // the range of the number, which leaves this refusal to the built-in.
    EXPECT_EQ(SoundReal("sound_replace", {kTone, "theme.mp3", 0, 0}), 0.0);
    EXPECT_EQ(SoundReal("sound_exists", {kTone}), 0.0);
    EXPECT_EQ(SoundReal("sound_get_kind", {kTone}), -1.0);
    EXPECT_EQ(audio_testing::SoundText("sound_get_name", {kTone}), "<undefined>");
    // Deleting empties a slot without closing the gap, so the sounds behind it keep their numbers
    // and names.
    EXPECT_EQ(audio_testing::SoundText("sound_name", {kTheme}), "snd_theme");
    EXPECT_EQ(Sound_FindByName("snd_song"), kSong);
}

// A file name whose text form deletes the sound (and adds another) replaces nothing: the call answers 0, the number
// stays empty and the added sound is left as it was made.
TEST_F(LegacySoundTest, AFileNameWhoseTextFormDeletesTheSoundReplacesNothing) {
    const std::vector<uint8_t> tone = Tone();
    sandbox.PutGameFile("added.wav", std::string(tone.begin(), tone.end()));
    // The first pass only deletes; the second also adds, which grows the list while the replace is
    // under way.
    for (const bool adds : {false, true}) {
        const double number = SoundReal("sound_add", {"added.wav", 0, 1});
        ASSERT_GE(number, 0.0);
        double made = -1.0;
        // The lambda runs while sound_replace turns its second argument into text, so a number
        // that was good when the call began names nothing once the text is there.
        core_testing::ToStringStruct name("added.wav", [&] {
            SoundCall("sound_delete", {number});
            // Adding may move the list's storage, so a slot reference held across the conversion
            // would dangle. Kind and preload differ from those passed to sound_replace below, so
            // that a replacement landing on this sound would show.
            if (adds) made = SoundReal("sound_add", {"added.wav", kLegacyKindMusic, 0});
        });
        EXPECT_EQ(SoundReal("sound_replace", {number, name.value, 0, 1}), 0.0) << adds;
        EXPECT_EQ(SoundReal("sound_exists", {number}), 0.0) << adds;
        if (!adds) continue;
        EXPECT_EQ(SoundReal("sound_get_kind", {made}), kLegacyKindMusic);
        EXPECT_EQ(SoundReal("sound_get_preload", {made}), 0.0);
        // Added without preload and not used since, the sound has no slot yet.
        EXPECT_EQ(Sound_Get(static_cast<int32_t>(made))->handle, -1);
    }
    EXPECT_TRUE(errors.LastReport().empty()) << errors.LastReport();
}

// Deleted or discarded within a hold, as game code run in the middle of a built-in does, a sound and the hardware
// sound it plays on are named by nothing at once while their records stay until the hold ends; the next hardware
// sound takes the freed slot as its own.
TEST_F(LegacySoundTest, DeletedWithinAHoldTheRecordsStayUntilTheHoldEnds) {
    const int32_t handle = Sound_Get(kTone)->handle;
    // These pointers are kept on purpose past the discard and the delete: reading through them
    // inside the hold is what shows that the records are still there.
    const HardwareSound* hardware = &HardwareOf(kTone);
    const int32_t libraryBuffer = hardware->buffer;
    const CSound* sound = Sound_Get(kTone);
    {
        ResourceHold hold;
        // The slot is free at once, but the hardware sound behind it is only retired, so its
        // library buffer still exists.
        SoundCall("sound_discard", {kTone});
        EXPECT_FALSE(HardwareSounds_Get(handle)->used);
        EXPECT_TRUE(alIsBuffer(libraryBuffer));
        SoundCall("sound_restore", {kTone});
        EXPECT_EQ(Sound_Get(kTone)->handle, handle);
        // The slot number is the same while the record is another one. Comparing addresses is
        // sound here because the old record is still alive, so its memory cannot have been given
        // to the new one.
        EXPECT_NE(&HardwareOf(kTone), hardware);
        EXPECT_EQ(SoundReal("sound_delete", {kTone}), 1.0);
        EXPECT_EQ(Sound_Get(kTone), nullptr);
        // The list no longer holds the sound, so the old pointer is the one way left to reach its
        // record.
        EXPECT_EQ(sound->fileName, "tone.wav");
        EXPECT_TRUE(HardwareSounds_Get(handle)->used);  // the deleted sound lets its slot go when it is released
    }
    // With the hold gone the retired records are destroyed; CSound's destructor then frees the
    // slot that was still in use above.
    EXPECT_FALSE(Resource_RetiredWaiting());
    EXPECT_FALSE(HardwareSounds_Get(handle)->used);
    EXPECT_FALSE(alIsBuffer(libraryBuffer));
}

TEST_F(LegacySoundTest, AddedSoundsTakeTheNextNumberAndPrepareOnFirstUse) {
    const std::vector<uint8_t> tone = Tone();
    sandbox.PutGameFile("added.wav", std::string(tone.begin(), tone.end()));
    // Sound_Add appends the slot before it reads the file, so the failure answers -1 and still
    // uses up number 3. The next add therefore gets 4.
    EXPECT_EQ(SoundReal("sound_add", {"missing.wav", 0, 1}), -1.0);
    EXPECT_EQ(SoundReal("sound_get_kind", {3}), -1.0);  // the failed slot stays, reset
    EXPECT_EQ(SoundReal("sound_add", {"added.wav", 0, 0}), 4.0);
    EXPECT_EQ(SoundReal("sound_get_preload", {4}), 0.0);
    EXPECT_EQ(Sound_Get(4)->handle, -1);
    // An effect needs a hardware sound, so this first use makes the slot that the add without
    // preload left out.
    SoundCall("sound_effect_reverb", {4, 1, 2, 3, 4});
    ASSERT_GE(Sound_Get(4)->handle, 0);
    EXPECT_NE(HardwareOf(4).buffer, 0);
    EXPECT_TRUE(errors.LastReport().empty());
    // The old sound is retired before the new file is read, so number 4 now holds a reset sound.
    // Sound_Replace does not touch the list of names.
    EXPECT_EQ(SoundReal("sound_replace", {4, "missing.wav", 0, 1}), 0.0);
    EXPECT_EQ(audio_testing::SoundText("sound_get_name", {4}), "added.wav");  // the name stays
}

// A discarded or re-prepared sound gives its old slot back, so slots do not pile up.
TEST_F(LegacySoundTest, DiscardAndRestoreReleaseTheOldSlot) {
    const int32_t slots = HardwareSounds_Size();
    const int32_t handle = Sound_Get(kTone)->handle;
    SoundCall("sound_discard", {kTone});
    EXPECT_EQ(Sound_Get(kTone)->handle, -1);
    EXPECT_FALSE(HardwareSounds_Get(handle)->used);
    SoundCall("sound_restore", {kTone});
    // This restore finds the sound already prepared. Prepare gives the slot back before it takes
    // one, so the same number returns; otherwise the table would grow with each restore.
    SoundCall("sound_restore", {kTone});
    EXPECT_EQ(Sound_Get(kTone)->handle, handle);
    EXPECT_EQ(HardwareSounds_Size(), slots);
}

TEST_F(LegacySoundTest, MissingSoundsAndTheGuards) {
    SoundCall("sound_play", {9});
    EXPECT_NE(errors.LastReport().find("Sound does not exist."), std::string::npos);
    EXPECT_EQ(SoundReal("sound_isplaying", {9}), 0.0);
    runner::NoAudio = true;
    // With audio off the built-in answers undefined, which differs from the 0 it gives for a
    // missing sound.
    EXPECT_EQ(SoundCall("sound_isplaying", {kTone}).v.kind, VALUE_UNDEFINED);
    runner::NoAudio = false;
    gameOptions.useNewAudio = true;  // the engine serves: the legacy built-ins stand aside
    EXPECT_EQ(SoundCall("sound_add", {"added.wav", 0, 0}).v.kind, VALUE_UNDEFINED);
    EXPECT_EQ(SoundCall("sound_play", {kTone}).v.kind, VALUE_UNDEFINED);
    EXPECT_EQ(SoundReal("sound_exists", {kTone}), 0.0);  // asks the engine, which has no sounds
    EXPECT_EQ(SoundReal("sound_get_kind", {kTone}), 0.0);
    // TearDown resets NoAudio alone, so the test puts this flag back itself. The checks above are
    // EXPECTs, so a failing one does not skip this line.
    gameOptions.useNewAudio = false;
}

TEST_F(LegacySoundTest, MusicGoesToTheMediaInterpreterAsOneFileAtATime) {
    // The commands carry the path as the file layer resolves it, so the expected texts are built
    // from the same call.
    const std::string theme = LoadSave_ReadPath("theme.mp3");
    const std::string song = LoadSave_ReadPath("song.mp3");
    SoundCall("sound_loop", {kTheme});
    SoundHardware::Tick();
    EXPECT_EQ(SoundReal("sound_isplaying", {kTheme}), 1.0);
    SoundCall("sound_play", {kSong});  // the ".midi" file plays as "song.mp3"
    SoundCall("sound_stop", {kSong});
    EXPECT_EQ(SoundReal("sound_isplaying", {kSong}), 0.0);
    // The close has to come before the second open, since both use the alias MediaFile1 and the
    // interpreter refuses one in use. The song has a single setaudio because no tick runs between
    // its play and stop, and the last sound_isplaying sends nothing, as no music is open by then.
    const std::vector<std::string> expected = {
        "open \"" + theme + "\" type mpegvideo alias MediaFile1",
        "set MediaFile1 time format milliseconds",
        "set MediaFile1 seek exactly on",
        "play MediaFile1 repeat",
        "setaudio MediaFile1 volume to 1000",
        "setaudio MediaFile1 volume to 1000",  // the play's one-step volume
        "status MediaFile1 mode",
        "status MediaFile1 mode",  // the next music stops this one first
        "seek MediaFile1 to start",
        "stop MediaFile1",
        "close MediaFile1",
        "open \"" + song + "\" type mpegvideo alias MediaFile1",
        "set MediaFile1 time format milliseconds",
        "set MediaFile1 seek exactly on",
        "play MediaFile1",
        "setaudio MediaFile1 volume to 1000",
        "status MediaFile1 mode",
        "seek MediaFile1 to start",
        "stop MediaFile1",
        "close MediaFile1",
    };
    EXPECT_EQ(Media_CommandLog(), expected);
}

// Volumes are sent in thousandths: 3e6 becomes 3000000000, past the largest 32-bit integer, and is
// held at 2147483647. The interpreter parses into an int32_t and would refuse the larger number as
// an unknown command.
TEST_F(LegacySoundTest, AMusicVolumePastTheIntegerRangeIsSentAtTheRangesEnd) {
    struct Case {
        double volume;
        const char* command;
    };
    SoundCall("sound_loop", {kTheme});
    for (const Case& c : {Case{3e6, "setaudio MediaFile1 volume to 2147483647"},
                          Case{-3e6, "setaudio MediaFile1 volume to -2147483648"}}) {
        SCOPED_TRACE(c.volume);
        SoundCall("sound_volume", {kTheme, c.volume});
        SoundHardware::Tick();
        // Fatal on purpose, because back() on an empty log is undefined.
        ASSERT_FALSE(Media_CommandLog().empty());
        EXPECT_EQ(Media_CommandLog().back(), c.command);
    }
}

// The music's decoded samples reach the mixer at the music volume, which fades over frames; music played once
// stops playing at its end.
TEST_F(LegacySoundTest, MusicSoundsAtTheMusicVolumeAndEndsUnlessLooped) {
    const std::vector<uint8_t> tone = ToneMp3(440.0f, 44100, 22050, 16000);
    if (tone.empty()) GTEST_SKIP() << "lame is not installed (scripts/setup.sh installs it)";
    // Takes the place of the silent file from SetUp, which has no peak to measure; this works
    // because the file is opened at play.
    sandbox.PutGameFile("theme.mp3", std::string(tone.begin(), tone.end()));
    // A frame of the game that mixes a tenth of a second.
    const auto frame = [this] {
        SoundHardware::Tick();
        DrivenAudio::Advance(100000);
        sounds.audio.Device().MixDue();
    };
    // The recorder lives for just these frames, so a peak holds nothing of what sounded before.
    const auto peakOf = [&frame](int frames) {
        MixRecorder recorder;
        for (int i = 0; i < frames; ++i) frame();
        return MixRecorder::Peak(recorder.Left());
    };
    SoundCall("sound_loop", {kTheme});
    const int32_t full = peakOf(10);
    SoundCall("sound_volume", {kTheme, 0.5});
    // The new volume arrives with this frame's tick; it is left out of the recording to keep the
    // louder samples from setting the peak.
    frame();
    const int32_t half = peakOf(10);
    // Without this bound silence would pass the next check, as 0 is near 0 / 2. The tolerance
    // there is a twentieth of the full peak.
    EXPECT_GT(full, 8000);
    EXPECT_NEAR(half, full / 2, full / 20);
    SoundCall("sound_fade", {kTheme, 0, 1000});
    // One frame for each of the fade's 62 steps.
    for (int step = 0; step < 62; ++step) frame();
    EXPECT_EQ(peakOf(3), 0);
    EXPECT_EQ(SoundReal("sound_isplaying", {kTheme}), 1.0);  // silent, yet looping on
    SoundCall("sound_volume", {kTheme, 1.0});
    // Plays without repeat in place of the loop, so from here on the music can end.
    SoundCall("sound_play", {kTheme});
    EXPECT_GT(peakOf(3), 8000);
    // The limit of 600 frames, a minute of mixed sound, keeps a piece that does not end from
    // hanging the test.
    for (int step = 0; step < 600 && SoundReal("sound_isplaying", {kTheme}) == 1.0; ++step) frame();
    EXPECT_EQ(SoundReal("sound_isplaying", {kTheme}), 0.0);
    EXPECT_EQ(peakOf(3), 0);
}

TEST_F(LegacySoundTest, MusicNamesThatCannotBeSentOpenNothing) {
    DebugLines lines;
    // A quote inside the name would close the path early in the open command, which takes the path
    // up to the next quote.
    SoundHardware::PlayMP3("bad\".mp3", false);
    // This name is sent and refused: the text printed for it is the interpreter's own for a file
    // not found, so the log check below leaves it out.
    SoundHardware::PlayMP3("missing.mp3", false);
    SoundHardware::PlayMP3("../outside.mp3", false);
    const std::string printed = lines.Take();
    EXPECT_NE(printed.find("error opening mp3 file bad\".mp3 - the name cannot be opened as a media file"),
              std::string::npos);
    EXPECT_NE(printed.find("error opening mp3 file " + LoadSave_ReadPath("missing.mp3") +
                           " - The media file could not be found."),
              std::string::npos);
    for (const std::string& command : Media_CommandLog()) {
        EXPECT_EQ(command.find("bad"), std::string::npos);
        EXPECT_EQ(command.find("outside"), std::string::npos);
    }
}

}  // namespace legacy_sound_test
