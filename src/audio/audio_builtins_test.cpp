// The sound group as scripts see it: its 137 entries in order, the audio built-ins' answers on the engine, under
// -noaudio and with the engine off, and the overlay flags and deprecation lines.
#include "audio/audio_builtins.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "audio/audio_debug.h"
#include "audio/audio_engine.h"
#include "audio/ogg_audio.h"
#include "audio/sound_builtins.h"
#include "audio/testing/engine_sounds.h"
#include "audio/testing/sound_calls.h"
#include "audio/testing/tone.h"
#include "core/runner_globals.h"
#include "core/testing/builtin_table.h"
#include "core/testing/debug_lines.h"
#include "ds/ds_entry_points.h"
#include "services/testing/map_texts.h"

namespace audio_builtins_test {

using audio_testing::SoundCall;
using audio_testing::SoundReal;
using audio_testing::SoundText;

// Each row pairs a script name with its argument count, so audio_play_sound takes three and
// audio_system none. The rows stand in the order of registration, which the table check below
// compares too, so a new built-in needs its row at the matching place and not just at the end.
const std::vector<std::pair<std::string, int32_t>> kSoundGroup = {
    {"sound_play", 1}, {"sound_loop", 1}, {"sound_stop", 1}, {"sound_stop_all", 0}, {"sound_isplaying", 1},
    {"sound_volume", 2}, {"sound_fade", 3}, {"sound_pan", 2}, {"sound_background_tempo", 1},
    {"sound_global_volume", 1}, {"sound_set_search_directory", 1}, {"sound_effect_set", 2},
    {"sound_effect_chorus", 8}, {"sound_effect_compressor", 7}, {"sound_effect_echo", 6},
    {"sound_effect_flanger", 8}, {"sound_effect_gargle", 3}, {"sound_effect_equalizer", 4},
    {"sound_effect_reverb", 5}, {"sound_3d_set_sound_position", 4}, {"sound_3d_set_sound_velocity", 4},
    {"sound_3d_set_sound_distance", 3}, {"sound_3d_set_sound_cone", 7},
    {"cd_init", 0}, {"cd_present", 0}, {"cd_number", 0}, {"cd_playing", 0}, {"cd_paused", 0}, {"cd_track", 0},
    {"cd_length", 0}, {"cd_track_length", 1}, {"cd_position", 0}, {"cd_track_position", 0}, {"cd_play", 2},
    {"cd_stop", 0}, {"cd_pause", 0}, {"cd_resume", 0}, {"cd_set_position", 1}, {"cd_set_track_position", 1},
    {"cd_open_door", 0}, {"cd_close_door", 0}, {"MCI_command", 1},
    {"audio_play_sound", 3}, {"audio_play_sound_at", 9}, {"audio_play_sound_on", 4}, {"audio_stop_sound", 1},
    {"audio_stop_all", 0}, {"audio_pause_sound", 1}, {"audio_resume_sound", 1}, {"audio_pause_all", 0},
    {"audio_resume_all", 0}, {"audio_is_playing", 1}, {"audio_is_paused", 1}, {"audio_exists", 1},
    {"audio_sound_is_playable", 1}, {"audio_get_name", 1}, {"audio_get_type", 1}, {"audio_sound_gain", 3},
    {"audio_sound_get_gain", 1}, {"audio_sound_pitch", 2}, {"audio_sound_get_pitch", 1},
    {"audio_sound_length", 1}, {"audio_sound_get_track_position", 1}, {"audio_sound_set_track_position", 2},
    {"audio_sound_get_listener_mask", 1}, {"audio_sound_set_listener_mask", 2}, {"audio_channel_num", 1},
    {"audio_system", 0}, {"audio_system_is_available", 0},
    {"audio_emitter_create", 0}, {"audio_emitter_free", 1}, {"audio_emitter_exists", 1},
    {"audio_emitter_position", 4}, {"audio_emitter_velocity", 4}, {"audio_emitter_falloff", 4},
    {"audio_emitter_gain", 2}, {"audio_emitter_pitch", 2}, {"audio_emitter_get_gain", 1},
    {"audio_emitter_get_pitch", 1}, {"audio_emitter_get_x", 1}, {"audio_emitter_get_y", 1},
    {"audio_emitter_get_z", 1}, {"audio_emitter_get_vx", 1}, {"audio_emitter_get_vy", 1},
    {"audio_emitter_get_vz", 1}, {"audio_emitter_get_listener_mask", 1}, {"audio_emitter_set_listener_mask", 2},
    {"audio_falloff_set_model", 1}, {"audio_listener_position", 3}, {"audio_listener_set_position", 4},
    {"audio_listener_velocity", 3}, {"audio_listener_set_velocity", 4}, {"audio_listener_orientation", 6},
    {"audio_listener_set_orientation", 7}, {"audio_listener_get_data", 1}, {"audio_get_listener_info", 1},
    {"audio_get_listener_count", 0}, {"audio_get_listener_mask", 0}, {"audio_set_listener_mask", 1},
    {"audio_master_gain", 1}, {"audio_set_master_gain", 2}, {"audio_get_master_gain", 1},
    {"audio_group_load", 1}, {"audio_group_unload", 1}, {"audio_group_is_loaded", 1},
    {"audio_group_load_progress", 1}, {"audio_group_name", 1}, {"audio_group_set_gain", 3},
    {"audio_group_stop_all", 1},
    {"audio_create_stream", 1}, {"audio_destroy_stream", 1}, {"audio_create_buffer_sound", 6},
    {"audio_free_buffer_sound", 1}, {"audio_create_play_queue", 3}, {"audio_queue_sound", 4},
    {"audio_free_play_queue", 1}, {"audio_get_recorder_count", 0}, {"audio_get_recorder_info", 1},
    {"audio_start_recording", 1}, {"audio_stop_recording", 1},
    {"audio_create_sync_group", 1}, {"audio_destroy_sync_group", 1}, {"audio_play_in_sync_group", 4},
    {"audio_start_sync_group", 1}, {"audio_stop_sync_group", 1}, {"audio_pause_sync_group", 1},
    {"audio_resume_sync_group", 1}, {"audio_sync_group_is_playing", 1}, {"audio_sync_group_get_track_pos", 1},
    {"audio_sync_group_debug", 1}, {"audio_debug", 1},
    {"audio_play_music", 2}, {"audio_stop_music", 0}, {"audio_pause_music", 0}, {"audio_resume_music", 0},
    {"audio_music_gain", 2}, {"audio_music_is_playing", 0},
};

TEST(SoundGroupTable, HoldsThePlaybackCdAndAudioEntriesInOrder) {
    // A row lost or doubled in the list itself stops the test here, before a long comparison
    // against the registered table would report a mismatch at every later place.
    ASSERT_EQ(kSoundGroup.size(), 137u);
    core_testing::ExpectGroupTable(Function_Sound_Register, kSoundGroup);
    // The resource built-ins come as a group value and not through a register function of their
    // own, so a lambda adds them for the check. They are checked apart from the 137 above and do
    // not count among them.
    core_testing::ExpectGroupTable([] { Function_AddGroup(SoundResourceBuiltins()); },
                                   {{"sound_name", 1}, {"sound_exists", 1}, {"sound_get_name", 1},
                                    {"sound_get_kind", 1}, {"sound_get_preload", 1}, {"sound_discard", 1},
                                    {"sound_restore", 1}, {"sound_add", 3}, {"sound_replace", 4},
                                    {"sound_delete", 1}, {"audio_delete", 1}});
    Function_FreeTable();
}

// Every test starts with one loaded sound, snd_tone, which scripts address as sound 0. The tests
// set process-wide switches, so the fixture also has to put those back.
class AudioBuiltinsTest : public testing::Test {
protected:
    void SetUp() override {
        // 22050 samples at 22050 per second make a tone of exactly one second, which the length
        // and track position checks rely on. A failed load is fatal here, so gtest skips the test
        // body instead of running it without a sound.
        ASSERT_TRUE(engine.Load({WavSound("snd_tone", 0)}, {ToneWav(440.0f, 22050, 22050, 8000)}));
    }
    void TearDown() override {
        // Both are globals that outlive the fixture. Left at true, NoAudio would turn most answers
        // of a later test into undefined. Resetting them here and not at the end of a test also
        // covers a test that a failed ASSERT cuts short.
        runner::NoAudio = false;
        runner::DebugMask = 0;
    }

    EngineSounds engine;
};

TEST_F(AudioBuiltinsTest, UnderNoAudioOnlyThreeBuiltinsAnswer) {
    // The switch goes on after SetUp has loaded the tone, so sound 0 does exist. The undefined
    // answers below therefore come from the switch and not from a missing sound.
    runner::NoAudio = true;
    // The kind of the result is checked and not its number, because undefined has to be told apart
    // from a real 0 or -1.
    EXPECT_EQ(SoundCall("audio_play_sound", {0, 1, 0}).v.kind, VALUE_UNDEFINED);
    EXPECT_EQ(SoundCall("audio_exists", {0}).v.kind, VALUE_UNDEFINED);
    EXPECT_EQ(SoundCall("audio_system", {}).v.kind, VALUE_UNDEFINED);
    EXPECT_EQ(SoundCall("audio_get_name", {0}).v.kind, VALUE_UNDEFINED);
    // These three still give a number under the switch: the system counts as available, no sound
    // is playable, and stopping a recorder gives its failure value.
    EXPECT_EQ(SoundReal("audio_system_is_available"), 1.0);
    EXPECT_EQ(SoundReal("audio_sound_is_playable", {0}), 0.0);
    EXPECT_EQ(SoundReal("audio_stop_recording", {0}), -1.0);
}

TEST_F(AudioBuiltinsTest, ExistenceFollowsTheIdRanges) {
    EXPECT_EQ(SoundReal("audio_exists", {250000}), 1.0);  // no play queue is needed
    EXPECT_EQ(SoundReal("audio_exists", {399999}), 1.0);
    EXPECT_EQ(SoundReal("audio_exists", {100000}), 0.0);  // buffer sounds never count
    EXPECT_EQ(SoundReal("audio_exists", {0}), 1.0);
    EXPECT_EQ(SoundReal("audio_exists", {1}), 0.0);
    EXPECT_EQ(SoundReal("audio_exists", {-1}), 0.0);
    const double voice = SoundReal("audio_play_sound", {0, 1, 0});
    // A refused play answers -1, which would make the voice checks below meaningless, so the test
    // ends here in that case. Ids above the base are voices, while small ids such as 0 are sounds.
    ASSERT_GT(voice, kAudioVoiceIdBase);
    EXPECT_EQ(SoundReal("audio_exists", {voice}), 1.0);
    EXPECT_EQ(SoundReal("audio_sound_is_playable", {voice}), 1.0);
    EXPECT_EQ(SoundReal("audio_is_playing", {voice}), 1.0);
    // A sound id asks about its voices: sound 0 counts as playing because the voice started above
    // belongs to it.
    EXPECT_EQ(SoundReal("audio_is_playing", {0}), 1.0);
    // No frame runs between this stop and the checks after it, so they show that a voice stops
    // existing for scripts at the call itself, before the engine has finished stopping it.
    SoundCall("audio_stop_sound", {voice});
    EXPECT_EQ(SoundReal("audio_exists", {voice}), 0.0);
    EXPECT_EQ(SoundReal("audio_is_playing", {voice}), 0.0);
    EXPECT_EQ(SoundReal("audio_is_playing", {0}), 0.0);  // a stopping voice no longer counts
}

TEST_F(AudioBuiltinsTest, NamesTypesAndMasksOfSoundsAndVoices) {
    const double voice = SoundReal("audio_play_sound", {0, 1, 0});
    EXPECT_EQ(SoundText("audio_get_name", {0}), "snd_tone");
    // A voice id leads back to the sound it plays and gives that sound's name. Ids that lead to no
    // sound, such as 7 here, give the text <undefined>.
    EXPECT_EQ(SoundText("audio_get_name", {voice}), "snd_tone");
    EXPECT_EQ(SoundText("audio_get_name", {100000}), "<undefined>");
    EXPECT_EQ(SoundText("audio_get_name", {7}), "<undefined>");
    EXPECT_EQ(SoundReal("audio_get_type", {0}), 0.0);
    // The type belongs to sounds only. A voice gets the same -1 as an unknown id, although its
    // sound 0 has type 0.
    EXPECT_EQ(SoundReal("audio_get_type", {voice}), -1.0);
    EXPECT_EQ(SoundReal("audio_get_type", {7}), -1.0);
    EXPECT_EQ(SoundReal("audio_sound_get_listener_mask", {0}), 1.0);
    // 4294967295 is 2 to the power of 32 minus 1, a mask with all 32 bits set. Read back through a
    // signed 32-bit integer it would become -1, so the next check fails if the mask loses its
    // unsigned type on the way.
    SoundCall("audio_sound_set_listener_mask", {voice, 4294967295.0});
    EXPECT_EQ(SoundReal("audio_sound_get_listener_mask", {voice}), 4294967295.0);  // unsigned
    SoundCall("audio_sound_set_listener_mask", {0, 6});                             // sound ids: nothing
    EXPECT_EQ(SoundReal("audio_sound_get_listener_mask", {0}), 1.0);
}

TEST_F(AudioBuiltinsTest, OnlyListenerZeroExists) {
    EXPECT_EQ(SoundReal("audio_listener_get_data", {1}), -1.0);
    EXPECT_EQ(SoundReal("audio_get_listener_info", {1}), -1.0);
    // The 0 is the answer for a listener that does not exist; listener 0 starts at a gain of 1.
    // The set on listener 1 that follows must leave that 1 unchanged.
    EXPECT_EQ(SoundReal("audio_get_master_gain", {1}), 0.0);
    SoundCall("audio_set_master_gain", {1, 0.5});
    EXPECT_EQ(SoundReal("audio_get_master_gain", {0}), 1.0);
    SoundCall("audio_set_master_gain", {0, 0.5});
    EXPECT_EQ(SoundReal("audio_get_master_gain", {0}), 0.5);
    EXPECT_EQ(SoundReal("audio_get_listener_count"), 1.0);
    // This older form takes no listener number and moves listener 0, as the map read below shows.
    SoundCall("audio_listener_position", {3, 4, 5});
    // The answer is the id of a new map that now belongs to the caller, so the test destroys it
    // after reading, and does the same with the info map. The id comes back as a script real and
    // needs the cast.
    const int32_t data = static_cast<int32_t>(SoundReal("audio_listener_get_data", {0}));
    ASSERT_GE(data, 0);
    const services_testing::TextMap map = services_testing::ReadMap(data);
    // Twelve entries fit the listener's four vectors of three components each: position, velocity,
    // look direction and up.
    EXPECT_EQ(map.size(), 12u);
    EXPECT_EQ(map.at("y"), "4");
    // The up vector was not set by this test. Its y of 1 is the start value that
    // Audio_CreateListener gives.
    EXPECT_EQ(map.at("up_y"), "1");
    DsMap_DestroyC(data);
    const int32_t info = static_cast<int32_t>(SoundReal("audio_get_listener_info", {0}));
    EXPECT_EQ(services_testing::ReadMap(info),
              (services_testing::TextMap{{"name", "default"}, {"mask", "1"}, {"index", "0"}}));
    DsMap_DestroyC(info);
}

TEST_F(AudioBuiltinsTest, TrackPositionsOfASoundApplyToLaterPlays) {
    EXPECT_EQ(SoundReal("audio_sound_length", {0}), 1.0);
    // On a sound id the position is kept with the sound and becomes the start of plays made
    // afterwards, here a quarter of a second into the one-second tone.
    SoundCall("audio_sound_set_track_position", {0, 0.25});
    EXPECT_EQ(SoundReal("audio_sound_get_track_position", {0}), 0.25);
    SoundCall("audio_sound_set_track_position", {0, 1.0});  // at or past the end: ignored
    EXPECT_EQ(SoundReal("audio_sound_get_track_position", {0}), 0.25);
    const double voice = SoundReal("audio_play_sound", {0, 1, 0});
    // A voice's position is a whole number of samples. 0.25 seconds are 5512.5 samples, so the
    // answer can be off by half a sample, about 0.00002 seconds, and the tolerance of 0.0001
    // leaves room for about two samples.
    EXPECT_NEAR(SoundReal("audio_sound_get_track_position", {voice}), 0.25, 1e-4);
    SoundCall("audio_sound_set_track_position", {voice, 0.5});
    EXPECT_NEAR(SoundReal("audio_sound_get_track_position", {voice}), 0.5, 1e-4);
    // An id in the voice range that names no voice gives 0 and no failure value.
    EXPECT_EQ(SoundReal("audio_sound_get_track_position", {kAudioVoiceIdBase + 999}), 0.0);
}

TEST_F(AudioBuiltinsTest, TheAudioDisplaysOverwriteTheOverlayFlags) {
    // These two bits stand for other overlay pages that are already on. They must be gone after
    // the next call, which shows that the mask is assigned and the audio bit is not added to it.
    runner::DebugMask = 0x3;
    EXPECT_EQ(SoundReal("audio_debug", {1}), 0.0);
    EXPECT_EQ(runner::DebugMask, kDebugOverlayAudio);
    // The argument is the number of the sync group to show. It is kept in COggAudio while the mask
    // gets the page's switch, and a negative number such as the -1 below clears the mask.
    SoundCall("audio_sync_group_debug", {2});
    EXPECT_EQ(runner::DebugMask, kDebugOverlaySyncGroup);
    EXPECT_EQ(COggAudio::DebugSyncGroup(), 2);
    SoundCall("audio_sync_group_debug", {-1});
    EXPECT_EQ(runner::DebugMask, 0u);
    SoundCall("audio_debug", {1});
    SoundCall("audio_debug", {0});
    EXPECT_EQ(runner::DebugMask, 0u);
}

TEST_F(AudioBuiltinsTest, OldMusicFunctionsSayTheyAreDeprecated) {
    // Collecting starts with this declaration, so the text compared at the end holds the lines of
    // exactly the calls below.
    DebugLines lines;
    EXPECT_EQ(SoundReal("audio_music_is_playing"), 0.0);
    // The second call is there to show that the line comes at every call and not just at the
    // first.
    EXPECT_EQ(SoundReal("audio_music_is_playing"), 0.0);
    // A deprecated function still answers in its own way: this one gives undefined, while the
    // query above gives 0.
    EXPECT_EQ(SoundCall("audio_play_music", {0, 1}).v.kind, VALUE_UNDEFINED);
    EXPECT_EQ(lines.Take(),
              "audio_music_is_playing :: deprecated function\naudio_music_is_playing :: deprecated function\n"
              "audio_play_music :: deprecated function\n");
}

TEST_F(AudioBuiltinsTest, WithTheEngineOffTheBuiltinsAnswerItsFailureValues) {
    // Unlike -noaudio, which gives undefined, a disabled engine lets the built-ins run and answer
    // a value for each kind of question: -1 for ids and lengths, 0 for states and gains, 1 for
    // pitch.
    Audio_SetEnabled(false);
    EXPECT_EQ(SoundReal("audio_play_sound", {0, 1, 0}), -1.0);
    // With the engine on, this same id counts as existing without any play queue, so the 0 comes
    // from the disabled engine alone.
    EXPECT_EQ(SoundReal("audio_exists", {250000}), 0.0);
    EXPECT_EQ(SoundReal("audio_system"), 0.0);
    EXPECT_EQ(SoundReal("audio_sound_get_gain", {0}), 0.0);
    EXPECT_EQ(SoundReal("audio_sound_get_pitch", {0}), 1.0);
    EXPECT_EQ(SoundReal("audio_sound_length", {0}), -1.0);
    EXPECT_EQ(SoundReal("audio_emitter_create"), -1.0);
    EXPECT_EQ(SoundText("audio_get_name", {0}), "<undefined>");
    // TearDown does not restore this switch, so the test does. The checks above are EXPECTs, which
    // do not leave the test, so this line is reached even when one of them fails.
    Audio_SetEnabled(true);
}

}  // namespace audio_builtins_test
