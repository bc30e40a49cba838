/*
 * Plays sounds through the channel scripts and checks two things: the variables in which a channel
 * remembers its last sound, and the voices that the audio engine really holds. Time is the test's
 * own clock, which starts at 10000 and moves only when a test sets it, so the repeat intervals can
 * be tested to the millisecond. Sounds started or stopped by calling the audio functions directly
 * leave the channel variables as they were, and several tests use that to part what plays from
 * what a channel remembers.
 */
#include "game/utility/sound_channels.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "core/testing/instance_world.h"
#include "game/game_variables.h"
#include "game/testing/game_sounds.h"

namespace sound_channels_test {

using kzl::Value;

// Sound assets, numbered apart from the heart beats, so that Playing counts one kind at a time.
constexpr int kTrack = 1, kOtherTrack = 2, kS = 3, kT = 4, kU = 5;
constexpr int kSlowBeat = 23, kFastBeat = 24;  // the heart beats

// Adds access to the voice behind a channel variable, and a stop that bypasses the channels.
class SoundChannels : public game_testing::GameSoundTest {
protected:
    // The voice a channel variable names.
    AudioVoice& Voice(var::Slot slot) {
        // The variable holds an instance id, not an asset. The reference returned is to the
        // engine's own voice, so a test that keeps it sees later fades.
        AudioVoice* voice = Audio_FindVoice(Value_GetInt32(Value(Global(slot)).Raw()));
        EXPECT_NE(voice, nullptr);
        // A missing voice is reported above; this stand-by voice lets the test run on to its other
        // expectations instead of dereferencing null.
        static AudioVoice none;
        return voice != nullptr ? *voice : none;
    }
    // Given an asset it stops all its instances, yet the channel still remembers the sound as its
    // last one.
    static void Stop(int sound) { core_testing::Call("audio_stop_sound", {sound}); }
};

// The stored percent may reach 0 but the gain stops at 0.001. The case 0.05 shows the difference:
// the percent stays 0.05, while its gain of 0.0005 is raised to 0.001.
TEST_F(SoundChannels, VolumesAreClampedPercentsWithGainsNeverQuiteZero) {
    const struct {
        double volume, stored, gain;
    } cases[] = {{150, 100, 1}, {0, 0, 0.001}, {-5, 0, 0.001}, {50, 50, 0.5}, {0.05, 0.05, 0.001}};
    for (const auto& c : cases) {
        EXPECT_EQ(Run(kzl_Script_SetSound, c.volume).Real(), 0);
        Run(kzl_Script_SetMusic, c.volume);
        EXPECT_EQ(Number(var::CfgSound), c.stored) << c.volume;
        EXPECT_DOUBLE_EQ(Number(var::CfgSoundGain), c.gain) << c.volume;
        EXPECT_EQ(Number(var::CfgMusic), c.stored) << c.volume;
        EXPECT_DOUBLE_EQ(Number(var::CfgMusicGain), c.gain) << c.volume;
    }
}

// The steps compare with less-than, so a factor exactly on a step moves up: 0.25 becomes 0.5 and
// 0.5 becomes 0.75. From 0.75 on the factor is kept, even above 1.
TEST_F(SoundChannels, AQuietHighSoundIsRaisedToTheNextQuarterStep) {
    Run(kzl_Script_SetSound, 80);
    const struct {
        double factor, raised;
    } cases[] = {{0.1, 0.25}, {0.25, 0.5}, {0.3, 0.5}, {0.5, 0.75}, {0.6, 0.75}, {0.75, 0.75},
                 {0.8, 0.8},  {1.5, 1.5},  {1, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(Run(kzl_Script_PlaySoundHi, kS, 0, c.factor).Real(), 0);
        const AudioVoice& voice = Voice(var::LastHiSoundInst);
        // The raised factor is multiplied by the sound gain: 0.1 becomes 0.25, and at volume 80
        // the voice plays at 0.2.
        EXPECT_FLOAT_EQ(voice.gain, static_cast<float>(c.raised * 0.8)) << c.factor;
        EXPECT_EQ(voice.priority, 2);
        EXPECT_FALSE(voice.loop);
    }
    EXPECT_EQ(Playing(kS), 9);  // with no interval high sounds overlap, even one sound
}

TEST_F(SoundChannels, TheHighChannelHoldsBackOnlyTheSameSoundWithinItsInterval) {
    Run(kzl_Script_PlaySoundHi, kS, 500, 1);
    EXPECT_EQ(Number(var::LastHiTimeStamp), 10000);
    // The last millisecond of the interval: 10499 is less than 10000 + 500, so the sound is
    // refused; at 10500 it plays again.
    game_testing::Clock = 10499;
    Run(kzl_Script_PlaySoundHi, kS, 500, 1);
    EXPECT_EQ(Playing(kS), 1);
    // A refused call must not renew the time stamp, or a sound asked for in every step would never
    // be heard again.
    EXPECT_EQ(Number(var::LastHiTimeStamp), 10000);
    game_testing::Clock = 10500;
    Run(kzl_Script_PlaySoundHi, kS, 500, 1);
    EXPECT_EQ(Playing(kS), 2);
    // Another sound passes at once although the interval still runs, because the guard compares
    // the sound before the time. It then becomes the remembered one.
    Run(kzl_Script_PlaySoundHi, kT, 500, 1);
    EXPECT_EQ(Playing(kT), 1);
    EXPECT_EQ(Number(var::LastHiSoundObj), kT);
}

TEST_F(SoundChannels, TheLowChannelNeitherOverlapsItselfNorSpeaksOverTheHighOne) {
    Run(kzl_Script_PlaySoundLo, kS, 0);
    const AudioVoice& low = Voice(var::LastLoSoundInst);
    EXPECT_EQ(low.priority, 3);
    EXPECT_EQ(Number(var::LastLoTimeStamp), 10000);
    // Started past the channel, this second instance is unknown to LastLoSoundInst. It shows below
    // that the cut-off goes by asset, not by instance.
    core_testing::Call("audio_play_sound", {kS, 1, 0});  // another script's instance of the same sound
    Run(kzl_Script_PlaySoundLo, kS, 0);
    EXPECT_EQ(Playing(kS), 2);
    // A high sound cuts off every instance of the low channel's last sound, and silences the low channel.
    Run(kzl_Script_PlaySoundHi, kT, 0, 1);
    EXPECT_EQ(Playing(kS), 0);
    // Refused because the high channel's last sound, kT, still plays.
    Run(kzl_Script_PlaySoundLo, kU, 0);
    EXPECT_EQ(Playing(kU), 0);
    // The high channel still remembers kT, but as it no longer plays, the low channel is free
    // again.
    Stop(kT);
    game_testing::Clock = 10100;
    Run(kzl_Script_PlaySoundLo, kU, 0);
    EXPECT_EQ(Playing(kU), 1);
    EXPECT_EQ(Number(var::LastLoSoundObj), kU);
    // The low channel's repeat guard.
    Stop(kU);
    // With kU stopped, both playing tests pass and only the interval can refuse. It counts from
    // the start at 10100: 10150 is too early, 10200 is exactly its end.
    game_testing::Clock = 10150;
    Run(kzl_Script_PlaySoundLo, kU, 100);
    EXPECT_EQ(Playing(kU), 0);
    game_testing::Clock = 10200;
    Run(kzl_Script_PlaySoundLo, kU, 100);
    EXPECT_EQ(Playing(kU), 1);
}

// The play scripts return on a volume of 0 before they touch anything. So the high sound does not
// cut off kS, which was started earlier, and the low channel still remembers it.
TEST_F(SoundChannels, WithSoundOffNothingStartsAndNothingStops) {
    Run(kzl_Script_PlaySoundLo, kS, 0);
    Run(kzl_Script_SetSound, 0);
    Run(kzl_Script_PlaySoundHi, kT, 0, 1);
    Run(kzl_Script_PlaySoundLo, kU, 0);
    Run(kzl_Script_PlaySoundAmbient, kU, 1);
    EXPECT_EQ(Playing(kS), 1);
    EXPECT_EQ(Playing(kT) + Playing(kU), 0);
    EXPECT_EQ(Number(var::LastHiSoundObj), -4);
    EXPECT_EQ(Number(var::LastLoSoundObj), kS);
}

// The volume is tested before the sound, so these messages appear only with sound and music on.
// The low channel logs an error, the other three a warning.
TEST_F(SoundChannels, MissingSoundsAreLoggedAndLeaveTheChannelsAlone) {
    Global(var::MsgLog) = 0;
    Run(kzl_Script_PlaySoundHi, -4, 0, 1);
    Run(kzl_Script_PlaySoundLo, -4, 0);
    Run(kzl_Script_PlaySoundAmbient, -4, 0);
    Run(kzl_Script_PlayMusic, -4, 1);
    const struct {
        const char *tag, *message;
    } expected[] = {
        {"!WRN!", " - [Diagn: @PlaySoundHi() Sound Object does not exist]"},
        {"*ERR*", " - [Diagn: @PlaySoundLo() Sound Object does not exist]"},
        {"!WRN!", " - [ @PlaySoundAmbient() Sound Object does not exist]"},
        {"!WRN!", " - [ @PlayMusic(). Music Object does not exist]"},
    };
    // An assertion rather than an expectation, because the loop below indexes the lines by this
    // count.
    ASSERT_EQ(Lines().size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix.
        EXPECT_EQ(Lines()[i].rfind(expected[i].tag, 0), 0u) << Lines()[i];
        EXPECT_NE(Lines()[i].find(expected[i].message), std::string::npos) << Lines()[i];
    }
    EXPECT_EQ(Number(var::LastHiSoundObj), -4);
    EXPECT_EQ(Number(var::LastMusicInst), -4);
    // The call returned before stamping the time, so a missing sound starts no repeat interval.
    EXPECT_EQ(Number(var::LastLoTimeStamp), 0);
}

TEST_F(SoundChannels, MusicFadesToAChangedVolumeWithoutARestartAndChangesTrackCleanly) {
    Run(kzl_Script_SetMusic, 80);
    Run(kzl_Script_PlayMusic, kTrack, 1);
    const double first = Number(var::LastMusicInst);
    const AudioVoice& track = Voice(var::LastMusicInst);
    EXPECT_TRUE(track.loop);
    EXPECT_EQ(track.priority, 1);
    // A new track gets its gain with a fade time of 0, so the volume applies at once.
    EXPECT_FLOAT_EQ(track.gain, 0.8f);
    EXPECT_DOUBLE_EQ(Number(var::LastMusicGain), 0.8);
    // The same track at the same volume: nothing; at another volume a fade over half a second.
    Run(kzl_Script_PlayMusic, kTrack, 1);
    // An end time of 0 shows that no fade was begun: the gain still equals the one remembered from
    // the last play.
    EXPECT_EQ(track.fadeEndTime, 0);
    Run(kzl_Script_SetMusic, 40);
    Run(kzl_Script_PlayMusic, kTrack, 1);
    // The same instance id and a single playing voice prove that the track was faded, not
    // restarted.
    EXPECT_EQ(Number(var::LastMusicInst), first);
    EXPECT_EQ(Playing(kTrack), 1);
    EXPECT_FLOAT_EQ(track.fadeTargetGain, 0.4f);
    // The script asks for 500 milliseconds; the voice keeps its times in microseconds.
    EXPECT_EQ(track.fadeEndTime - track.fadeStartTime, 500000);
    EXPECT_DOUBLE_EQ(Number(var::LastMusicGain), 0.4);
    // Another track stops the one that plays first.
    Run(kzl_Script_PlayMusic, kOtherTrack, 0);
    // The old track is stopped through the remembered instance, before that variable is
    // overwritten with the new one.
    EXPECT_EQ(Playing(kTrack), 0);
    EXPECT_EQ(Playing(kOtherTrack), 1);
    EXPECT_FALSE(Voice(var::LastMusicInst).loop);
    // Music off: nothing at all.
    Run(kzl_Script_SetMusic, 0);
    // With music off the script returns before its stop, so the other track plays on.
    Run(kzl_Script_PlayMusic, kTrack, 1);
    EXPECT_EQ(Playing(kTrack), 0);
    EXPECT_EQ(Playing(kOtherTrack), 1);
    // The very first play had no earlier music to stop; the guard in the stop script keeps that -4
    // from the audio functions.
    EXPECT_TRUE(errors.All().empty());
}

TEST_F(SoundChannels, AFirstTrackAlreadyPlayingIsFadedEvenWithoutAGainKeptBefore) {
    // The track is started past the channel, so no play has stored a gain yet. The instance has to
    // be stored by hand, since the fade is applied to LastMusicInst, not to the track.
    Global(var::LastMusicInst) = core_testing::Call("audio_play_sound", {kTrack, 1, 1}).v.real;
    Run(kzl_Script_SetMusic, 50);
    Run(kzl_Script_PlayMusic, kTrack, 1);
    EXPECT_FLOAT_EQ(Voice(var::LastMusicInst).fadeTargetGain, 0.5f);
    EXPECT_DOUBLE_EQ(Number(var::LastMusicGain), 0.5);
    EXPECT_EQ(Playing(kTrack), 1);
}

TEST_F(SoundChannels, AmbientSoundsAreForgottenNotStopped) {
    Run(kzl_Script_SetSound, 50);
    Run(kzl_Script_PlaySoundAmbient, kS, 1);
    const AudioVoice& first = Voice(var::LastAmbientSoundInst);
    EXPECT_EQ(first.priority, 4);
    EXPECT_TRUE(first.loop);
    EXPECT_FLOAT_EQ(first.gain, 0.5f);
    // The variable now names the instance of kT. The one of kS plays on but can no longer be
    // reached through the channel, only through its asset or an id kept by the caller.
    Run(kzl_Script_PlaySoundAmbient, kT, 0);
    EXPECT_EQ(Playing(kS), 1);
    EXPECT_EQ(Playing(kT), 1);
    // The guarded stop: an instance, an asset, and no sound.
    Run(kzl_Script_StopSound, Number(var::LastAmbientSoundInst));
    EXPECT_EQ(Playing(kT), 0);
    Run(kzl_Script_StopSound, kS);
    EXPECT_EQ(Playing(kS), 0);
    // The stop tests for -4 before it asks whether the sound plays, so no audio function sees it
    // and no error is raised.
    EXPECT_EQ(Run(kzl_Script_StopSound, -4).Real(), 0);
    EXPECT_TRUE(errors.All().empty());
}

// One low vital is enough for a beat: at or below 20 the slow one, at or below 15 the fast one.
// Health must also be above 1, so 1 is silent while 1.5 still beats fast.
TEST_F(SoundChannels, TheHeartBeatQuickensAsThePlayersVitalsFall) {
    InstanceWorld world(var::kSlotCount);
    CInstance* player = world.Create(world.AddObject());
    Global(var::PlayerInst) = player->id;
    Run(kzl_Script_SetSound, 60);
    const struct {
        double health, food, hydration;
        int slow, fast;
    } cases[] = {
        {21, 100, 100, 0, 0}, {20, 100, 100, 1, 0}, {100, 18, 100, 1, 0},
        {50, 100, 15, 0, 1},  {15, 100, 100, 0, 1}, {1, 100, 100, 0, 0}, {1.5, 100, 100, 0, 1},
    };
    for (const auto& c : cases) {
        kzl::Slot(player, var::_VitalHealth) = c.health;
        kzl::Slot(player, var::_VitalFood) = c.food;
        kzl::Slot(player, var::_VitalHydration) = c.hydration;
        Run(kzl_Script_PLaySoundHeartBeat);
        Run(kzl_Script_PLaySoundHeartBeat);  // a beat that plays is not started again
        EXPECT_EQ(Playing(kSlowBeat), c.slow) << c.health << " " << c.food << " " << c.hydration;
        EXPECT_EQ(Playing(kFastBeat), c.fast) << c.health << " " << c.food << " " << c.hydration;
        // The gain is that of the sound volume, 60 percent, for either beat.
        for (const auto& voice : AudioEngine().voices) {
            if (Plays(*voice)) {
                EXPECT_EQ(voice->priority, 1);
                EXPECT_FLOAT_EQ(voice->gain, 0.6f);
            }
        }
        // Both are stopped because a beat left over from this case would be counted in the next
        // one.
        Stop(kSlowBeat);
        Stop(kFastBeat);
    }
    // Paused, finished or not ready: no beat; nor without sound or without the player's animal.
    kzl::Slot(player, var::_VitalHealth) = 10;
    // Even states have the lowest bit clear, which is the bit the script tests.
    for (double state : {2, 4, 6}) {
        Global(var::GState) = state;
        Run(kzl_Script_PLaySoundHeartBeat);
    }
    Global(var::GState) = 1;
    Run(kzl_Script_SetSound, 0);
    Run(kzl_Script_PLaySoundHeartBeat);
    Run(kzl_Script_SetSound, 100);
    // An id that names no instance: the script's loop over the player runs zero times, without an
    // error.
    Global(var::PlayerInst) = 123456;
    Run(kzl_Script_PLaySoundHeartBeat);
    // One count covers all the silent calls above, as no beat was stopped between them. Health 10
    // would have given the fast beat.
    EXPECT_EQ(Playing(kFastBeat), 0);
    // The counter-check: with the player back, the same vitals do beat, so the silence came from
    // the conditions above.
    Global(var::PlayerInst) = player->id;
    Run(kzl_Script_PLaySoundHeartBeat);
    EXPECT_EQ(Playing(kFastBeat), 1);
}

}  // namespace sound_channels_test
