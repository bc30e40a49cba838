/*
 * Drives the settings scripts with chosen arguments and checks the globals they write, the write
 * requests they raise and the sounds they start, stop or fade. The fixture puts limits and request
 * flags into a known state before each test, and the audio tests look up live voices through the
 * instance handles the scripts keep in globals. Because feedback compares the new value with the
 * stored one, a test must fix the earlier value before it calls a setter with feedback on.
 */
#include "game/shell/player_settings.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/testing/instance_world.h"
#include "game/game_variables.h"
#include "game/testing/game_sounds.h"

namespace player_settings_test {

using kzl::Value;

// These must equal the sound indices MainSetSoundFeedBack plays, or the counts below would look at
// the wrong sounds.
constexpr int kRising = 33, kFalling = 26;  // the feedback sounds
constexpr int kTrack = 1, kEffect = 3;

// With 50 levels the highest level index is 49, and with 13 animals on offer the highest
// selectable index is 12. The speed starts at 0 so that a first change to 1 counts as a change.
class PlayerSettings : public game_testing::GameSoundTest {
protected:
    void SetUp() override {
        GameSoundTest::SetUp();
        Global(var::MaxLevels) = 50;
        Global(var::MaxDoruzusSel) = 13;
        Global(var::CfgDoruzuIndex) = 0;
        Global(var::CfgGameSpeed) = 0;
        Global(var::CfgUpdateHdr) = 0;
        Global(var::CfgUpdateUsr) = 0;
    }
    // Ends the sounds but leaves the handles in the globals, so a script can still find the handle
    // of a sound that is no longer playing.
    static void StopAll() { core_testing::Call("audio_stop_all"); }
    // Finds the voice behind the instance handle held in the slot. Check the pointer before use,
    // as the handle may belong to no voice.
    AudioVoice* Voice(var::Slot slot) { return Audio_FindVoice(Value_GetInt32(Value(Global(slot)).Raw())); }
};

// Each case starts from level 50. Level 3 snaps to 0 and is silent because effects are then off;
// 97 snaps to 100 and rises; 95 is not above the upper threshold, so it stays 95. An unchanged 50
// falls, since only a strictly higher level rises.
TEST_F(PlayerSettings, SoundLevelsSnapAtTheEndsAndAnswerWithTheirFeedback) {
    const struct {
        double level, stored;
        int feedback;  // the sound heard, -1 for none
    } cases[] = {{3, 0, -1}, {97, 100, kRising}, {40, 40, kFalling}, {50, 50, kFalling}, {95, 95, kRising}};
    for (const auto& c : cases) {
        // A feedback sound is not started while the same one is playing, so leftovers from the
        // previous case would spoil the counts.
        StopAll();
        // Sets the earlier level through the plain setter, which the script under test then reads
        // for its comparison.
        Run(kzl_Script_SetSound, 50);
        // The value -4 marks an empty channel, which the gain loop skips; the low channel below is
        // the one given a voice to follow.
        Global(var::LastHiSoundInst) = -4;
        Global(var::LastLoSoundInst) = core_testing::Call("audio_play_sound", {kEffect, 3, 0}).v.real;
        Global(var::CfgUpdateUsr) = 0;
        EXPECT_EQ(Run(kzl_Script_MainSetSound, c.level, 1).Real(), 0);
        EXPECT_EQ(Number(var::CfgSound), c.stored) << c.level;
        EXPECT_EQ(Number(var::CfgUpdateUsr), 1);
        EXPECT_EQ(Playing(kRising), c.feedback == kRising ? 1 : 0) << c.level;
        EXPECT_EQ(Playing(kFalling), c.feedback == kFalling ? 1 : 0) << c.level;
        // The playing effect takes the new gain, unless the effects are now off.
        ASSERT_NE(Voice(var::LastLoSoundInst), nullptr);
        // The gain is set with a time of 0, so it can be read at once: level 40 gives 0.4. At
        // level 0 the loop is skipped and the voice keeps the 1.0 it started with.
        EXPECT_FLOAT_EQ(Voice(var::LastLoSoundInst)->gain, c.stored > 0 ? static_cast<float>(c.stored / 100) : 1.0f)
            << c.level;
    }
}

TEST_F(PlayerSettings, WithoutFeedbackOrWithEffectsOffNothingIsHeard) {
    Run(kzl_Script_MainSetSound, 60, 0);
    Run(kzl_Script_MainSetGameSpeed, 1, 0);
    EXPECT_EQ(Playing(kRising) + Playing(kFalling), 0);
    // Turning effects off and then calling the feedback script directly, for both directions,
    // tests its own check rather than the callers' second argument.
    Run(kzl_Script_SetSound, 0);
    Run(kzl_Script_MainSetSoundFeedBack, 1);
    Run(kzl_Script_MainSetSoundFeedBack, 0);
    EXPECT_EQ(Playing(kRising) + Playing(kFalling), 0);
}

TEST_F(PlayerSettings, MusicSetBeforeAnyMusicChangesOnlyTheLevel) {
    // Effects are on here, so the silence below comes from the missing music instance and not from
    // muted feedback.
    Run(kzl_Script_MainSetSound, 50, 0);
    EXPECT_EQ(Run(kzl_Script_MainSetMusic, 80, 1).Real(), 0);
    EXPECT_EQ(Number(var::CfgMusic), 80);
    EXPECT_DOUBLE_EQ(Number(var::CfgMusicGain), 0.8);
    EXPECT_EQ(Number(var::CfgUpdateUsr), 1);
    EXPECT_EQ(Playing(kRising) + Playing(kFalling) + Playing(kTrack), 0);
    EXPECT_EQ(Number(var::LastMusicInst), -4);
}

TEST_F(PlayerSettings, MusicTurnedDownFadesToTheLeastGainAndKeepsPlaying) {
    Run(kzl_Script_PlayMusic, kTrack, 1);
    // Level 2 is below 5 and snaps to 0, yet the music is faded rather than stopped.
    Run(kzl_Script_MainSetMusic, 2, 1);
    EXPECT_EQ(Number(var::CfgMusic), 0);
    AudioVoice* music = Voice(var::LastMusicInst);
    ASSERT_NE(music, nullptr);
    EXPECT_FLOAT_EQ(music->fadeTargetGain, 0.001f);
    // The setter asks for a fade of 500 milliseconds, which the voice's times express as 500000.
    EXPECT_EQ(music->fadeEndTime - music->fadeStartTime, 500000);
    EXPECT_EQ(Playing(kTrack), 1);
    EXPECT_EQ(Playing(kFalling), 1);
}

TEST_F(PlayerSettings, MusicThatStoppedIsStartedAgainFromItsTrack) {
    Run(kzl_Script_PlayMusic, kTrack, 1);
    // Kept to show later that the music came back as a new instance and not as the old one
    // resumed.
    const double first = Number(var::LastMusicInst);
    EXPECT_EQ(Number(var::LastMusicTrack), kTrack);
    StopAll();
    // The stale handle is not -4, so the script goes past its first check, finds nothing playing
    // and starts the remembered track again.
    Run(kzl_Script_MainSetMusic, 70, 1);
    EXPECT_EQ(Playing(kTrack), 1);
    EXPECT_NE(Number(var::LastMusicInst), first);
    // The fade was asked of the ended instance, so the new one is expected to stand at 0.7
    // straight away.
    EXPECT_FLOAT_EQ(Voice(var::LastMusicInst)->gain, 0.7f);
    // Without feedback the level changes and nothing starts; with no track started, nothing plays either.
    StopAll();
    // The restart sits inside the feedback branch, so a second argument of 0 leaves the music
    // stopped.
    Run(kzl_Script_MainSetMusic, 60, 0);
    EXPECT_EQ(Playing(kTrack), 0);
    Global(var::LastMusicTrack) = -4;
    Run(kzl_Script_MainSetMusic, 50, 1);
    EXPECT_EQ(Playing(kTrack), 0);
    EXPECT_TRUE(errors.All().empty());
}

TEST_F(PlayerSettings, TheSpeedClassesDoubleInTheFastSetting) {
    const struct {
        double speed;
        std::vector<double> classes;  // zero, molass, slug, slow, walk, run, fast
    } cases[] = {{1, {0, 0.25, 0.5, 1, 2, 4, 8}},
                 {0, {0, 0.125, 0.25, 0.5, 1, 2, 4}},
                 {7, {0, 0.25, 0.5, 1, 2, 4, 8}},
                 {0.5, {0, 0.125, 0.25, 0.5, 1, 2, 4}}};
    // The order must match the columns of the classes lists, because the two are compared by
    // position.
    const var::Slot slots[] = {var::SPEED_ZERO, var::SPEED_MOLASS, var::SPEED_SLUG, var::SPEED_SLOW,
                               var::SPEED_WALK, var::SPEED_RUN,    var::SPEED_FAST};
    for (const auto& c : cases) {
        Global(var::CfgUpdateUsr) = 0;
        Run(kzl_Script_MainSetGameSpeed, c.speed, 0);
        EXPECT_EQ(Number(var::CfgGameSpeed), c.speed > 1 ? 1 : c.speed);
        EXPECT_EQ(Number(var::CfgUpdateUsr), 1);
        for (size_t i = 0; i < c.classes.size(); ++i) EXPECT_EQ(Number(slots[i]), c.classes[i]) << c.speed << " " << i;
    }
}

TEST_F(PlayerSettings, ASpeedThatChangedRisesAndOneThatStayedFalls) {
    // The argument 7 is stored as 1, which differs from the initial 0. The next call passes 1 and
    // equals the stored value, so the comparison is between clamped values and not between
    // arguments.
    Run(kzl_Script_MainSetGameSpeed, 7, 1);
    EXPECT_EQ(Playing(kRising), 1);
    EXPECT_EQ(Playing(kFalling), 0);
    Run(kzl_Script_MainSetGameSpeed, 1, 1);
    EXPECT_EQ(Playing(kFalling), 1);
}

TEST_F(PlayerSettings, TogglesAreClampedAndAskForTheirSection) {
    const struct {
        CompiledScript script;
        var::Slot slot;
        double argument, stored;
        var::Slot request;
    } cases[] = {
        {kzl_Script_MainSetGameMode, var::CfgMode, 5, 2, var::CfgUpdateHdr},
        {kzl_Script_MainSetGameMode, var::CfgMode, -1, 0, var::CfgUpdateHdr},
        {kzl_Script_MainSetGameMode, var::CfgMode, 1, 1, var::CfgUpdateHdr},
        {kzl_Script_MainSetGameTrain, var::CfgGameTrain, 3, 1, var::CfgUpdateHdr},
        {kzl_Script_MainSetGameTrain, var::CfgGameTrain, -2, 0, var::CfgUpdateHdr},
        {kzl_Script_MainSetAuraOption, var::CfgAuraOption, 2, 1, var::CfgUpdateUsr},
        {kzl_Script_MainSetAuraOption, var::CfgAuraOption, 0, 0, var::CfgUpdateUsr},
    };
    for (const auto& c : cases) {
        Global(var::CfgUpdateHdr) = 0;
        Global(var::CfgUpdateUsr) = 0;
        EXPECT_EQ(Run(c.script, c.argument).Real(), 0);
        EXPECT_EQ(Number(c.slot), c.stored) << c.argument;
        EXPECT_EQ(Number(c.request), 1) << c.argument;
        // Picks the request flag the case does not name: a setter must ask for its own section and
        // leave the other flag at 0.
        EXPECT_EQ(Number(c.request == var::CfgUpdateHdr ? var::CfgUpdateUsr : var::CfgUpdateHdr), 0);
    }
}

TEST_F(PlayerSettings, TheLevelIsClampedAndRememberedForTheCurrentAnimal) {
    // One remembered level for each animal index from 0 to 12; MainSetGameLevel writes the element
    // at the current index.
    Global(var::CfgLastLevels) = game_testing::Array(std::vector<double>(13, 0));
    // The upper bound here is the last playable animal, a constant separate from the number of
    // animals on offer.
    EXPECT_EQ(Run(kzl_Script_MainSetDoruzuIndex, 15).Real(), 12);
    // This setter raises no write request itself, unlike MainSetGameLevel further down.
    EXPECT_EQ(Number(var::CfgUpdateUsr), 0);
    EXPECT_EQ(Run(kzl_Script_MainSetDoruzuIndex, -1).Real(), 0);
    Global(var::CfgDoruzuIndex) = 4;
    EXPECT_EQ(Run(kzl_Script_MainSetGameLevel, 75).Real(), 49);
    EXPECT_EQ(Number(var::CfgLevel), 49);
    EXPECT_EQ(game_testing::Numbers(Global(var::CfgLastLevels))[4], 49);
    EXPECT_EQ(Number(var::CfgUpdateUsr), 1);
    EXPECT_EQ(Run(kzl_Script_MainSetGameLevel, -3).Real(), 0);
}

TEST_F(PlayerSettings, PickingAnAnimalGoesBackToItsLastLevel) {
    std::vector<double> last(13, 0);
    last[2] = 7;
    // Lies beyond the last level on purpose: with 50 levels, a remembered 80 must come back as 49.
    last[5] = 80;
    Global(var::CfgLastLevels) = game_testing::Array(last);
    EXPECT_EQ(Run(kzl_Script_MainSetPlayerUnitType, 1, 2).Real(), 1);
    EXPECT_EQ(Number(var::CfgDoruzuIndex), 2);
    EXPECT_EQ(Number(var::CfgLevel), 7);
    EXPECT_EQ(Run(kzl_Script_MainSetPlayerUnitType, 1, 5).Real(), 1);
    EXPECT_EQ(Number(var::CfgLevel), 49);
    // Only asking changes nothing.
    Global(var::CfgUpdateUsr) = 0;
    // Animal 5 is current and the question is about 2, so the answer is 0 and neither the index
    // nor the request flag may move.
    EXPECT_EQ(Run(kzl_Script_MainSetPlayerUnitType, 0, 2).Real(), 0);
    EXPECT_EQ(Number(var::CfgDoruzuIndex), 5);
    EXPECT_EQ(Number(var::CfgUpdateUsr), 0);
    // The index is clamped to the animals on offer.
    Global(var::MaxDoruzusSel) = 1;
    Global(var::CfgDoruzuIndex) = 0;
    // With one animal on offer, index 3 is clamped to 0, which is the current animal, so the
    // answer is 1 although 3 was asked for.
    EXPECT_EQ(Run(kzl_Script_MainSetPlayerUnitType, 0, 3).Real(), 1);
    EXPECT_EQ(Number(var::CfgDoruzuIndex), 0);
}

TEST_F(PlayerSettings, AudioIsEnabledWhileEitherLevelIsAboveZero) {
    const struct { double music, sound, enabled; } cases[] = {{0, 0, 0}, {10, 0, 1}, {0, 10, 1}, {10, 10, 1}};
    for (const auto& c : cases) {
        // The plain setters fix both levels without the snapping or feedback of the menu versions.
        Run(kzl_Script_SetMusic, c.music);
        Run(kzl_Script_SetSound, c.sound);
        EXPECT_EQ(Run(kzl_Script_IsAudioEnabled).Real(), c.enabled) << c.music << " " << c.sound;
    }
}

TEST_F(PlayerSettings, TheLayerIsKeptAndBecomesTheDepth) {
    InstanceWorld world(var::kSlotCount);
    CInstance* widget = world.Create(world.AddObject());
    // The script writes to its self instance, so it has to run as the widget for both the variable
    // and the built-in depth to change there.
    EXPECT_EQ(RunAs(widget, kzl_Script_SetLayerId, -100).Real(), 0);
    EXPECT_EQ(Value(kzl::Slot(widget, var::_LayerId)).Real(), -100);
    EXPECT_EQ(widget->depth, -100);
}

}  // namespace player_settings_test
