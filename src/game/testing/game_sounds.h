// For tests of the game's sound scripts: the game-code fixture with the audio engine started on a null device that
// the test drives (nothing mixes, so a sound plays until it is stopped), sounds 0 to 33 of the data file, the
// channel variables as the game shell first sets them, full volumes and the clock at 10 seconds (the stood-in
// current_time: of the built-in variables only the instance group is real).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/audio_engine.h"
#include "audio/audio_engine_state.h"
#include "audio/testing/engine_sounds.h"
#include "audio/testing/tone.h"
#include "game/game_variables.h"
#include "game/testing/game_code_fixture.h"
#include "game/testing/instance_builtin_variables.h"
#include "game/utility/sound_channels.h"

namespace game_testing {

class GameSoundTest : public GameCodeTest {
protected:
    static constexpr int kSounds = 34;

    void SetUp() override {
        GameCodeTest::SetUp();
        std::vector<datafile::SoundInfo> sounds;
        std::vector<std::vector<uint8_t>> entries;
        for (int i = 0; i < kSounds; ++i) {
            m_names.push_back("snd_" + std::to_string(i));
            sounds.push_back(WavSound(m_names.back().c_str(), i));
            entries.push_back(ToneWav(440.0f, 22050, 2205, 8000));
        }
        ASSERT_TRUE(engine.Load(sounds, entries));
        for (var::Slot slot : {var::LastMusicInst, var::LastMusicTrack, var::LastAmbientSoundInst,
                               var::LastHiSoundInst, var::LastHiSoundObj, var::LastHiTimeStamp, var::LastLoSoundInst,
                               var::LastLoSoundObj}) {
            Global(slot) = -4;
        }
        Global(var::LastLoTimeStamp) = 0;
        Run(kzl_Script_SetSound, 100);
        Run(kzl_Script_SetMusic, 100);
        Global(var::PlayerInst) = -4;
        Global(var::GState) = 1;
        Clock = 10000;
    }

    // A voice that plays and is not being stopped, as audio_is_playing counts it.
    static bool Plays(const AudioVoice& voice) { return voice.stopCounter == 0 && Audio_VoiceIsPlaying(&voice); }
    // The voices of a sound that play.
    static int Playing(int sound) {
        int playing = 0;
        for (const auto& voice : AudioEngine().voices) {
            if (voice->soundId == sound && Plays(*voice)) ++playing;
        }
        return playing;
    }
    double Number(var::Slot slot) { return kzl::Value(Global(slot)).Real(); }

    InstanceBuiltinVariables instanceVariables;
    EngineSounds engine;

private:
    std::vector<std::string> m_names;  // the sounds' names, kept while the writer's records point at them
};

}  // namespace game_testing
