/*
 * Runs the vocalise script on a real unit instance and checks two effects: the silence end stored
 * on the unit, and the sound that reached the high channel. Each test gets a fresh fixture, sets
 * the fake clock where a given moment matters, calls the script as the unit with a sound, an
 * interval in milliseconds and a gain, then reads both effects back. The clock and the unit's
 * slots carry over between calls within a test, so the order of the steps is part of what is
 * checked.
 */
#include "game/units/unit_vocalisation.h"

#include <gtest/gtest.h>

#include "core/testing/instance_world.h"
#include "game/game_variables.h"
#include "game/testing/game_sounds.h"

namespace unit_vocalisation_test {

using kzl::Value;

// A sound index other than -4, which the script takes as no voice.
constexpr int kVoice = 7;

class UnitVocalisation : public game_testing::GameSoundTest {
protected:
    // The base set-up runs first, then the unit is made and given its slots. The timeout starts at
    // 5, a value none of the calls below would store, so an unchanged 5 proves that the script
    // wrote nothing.
    void SetUp() override {
        GameSoundTest::SetUp();
        unit = world.Create(world.AddObject());
        kzl::Slot(unit, var::_UnitVoiceTimeoutMax) = 10;
        kzl::Slot(unit, var::_UnitVoiceTimeout) = 5;
    }
    // The stored second is read back as a real, so the tests can compare it with plain numbers
    // whatever numeric kind the script left in the slot.
    double Timeout() const { return Value(kzl::Slot(unit, var::_UnitVoiceTimeout)).Real(); }

    InstanceWorld world{var::kSlotCount};
    CInstance* unit = nullptr;
};

TEST_F(UnitVocalisation, AUnitWithoutAVoiceNeitherCallsNorFallsSilent) {
    RunAs(unit, kzl_Script_UnitVocalize, -4, 1000, 0.5);
    EXPECT_EQ(Timeout(), 5);
    // The last-sound global still holds -4, so together with the empty log this shows that the
    // script returned before it reached the sound channel.
    EXPECT_EQ(Number(var::LastHiSoundObj), -4);
    EXPECT_TRUE(Lines().empty());  // the high channel's missing-sound line is not written
}

TEST_F(UnitVocalisation, TheSilenceRunsFromTheCurrentWholeSecond) {
    // One millisecond before a full second: 12999 / 1000 is 12 in whole numbers, and 12 + 10 gives
    // 22. Rounding to the nearest second would give 23 here already.
    game_testing::Clock = 12999;
    RunAs(unit, kzl_Script_UnitVocalize, kVoice, 0, 1);
    EXPECT_EQ(Timeout(), 22);
    game_testing::Clock = 13000;
    // The interval of 0 lets the same sound play again just one millisecond later, so both calls
    // are heard while the silence end moves from 22 to 23.
    RunAs(unit, kzl_Script_UnitVocalize, kVoice, 0, 1);
    EXPECT_EQ(Timeout(), 23);
    EXPECT_EQ(Playing(kVoice), 2);
    EXPECT_EQ(Number(var::LastHiSoundObj), kVoice);
}

TEST_F(UnitVocalisation, ACallRepeatedWithinTheIntervalIsHeardOnceButSilencesTwice) {
    RunAs(unit, kzl_Script_UnitVocalize, kVoice, 1000, 0.5);
    // The test has not set the clock yet: 20 less the unit's 10 puts the first call in second 10
    // of the run.
    EXPECT_EQ(Timeout(), 20);
    game_testing::Clock = 10999;
    // A shorter silence makes the second write visible. The clock is still in second 10, so with
    // the old length the result would be 20 again and could not be told from no write at all; now
    // it is 10 + 3 = 13.
    kzl::Slot(unit, var::_UnitVoiceTimeoutMax) = 3;
    RunAs(unit, kzl_Script_UnitVocalize, kVoice, 1000, 0.5);
    EXPECT_EQ(Timeout(), 13);
    EXPECT_EQ(Playing(kVoice), 1);
    // At 11000 the interval of 1000 has run out, so the same voice is heard a second time.
    game_testing::Clock = 11000;
    RunAs(unit, kzl_Script_UnitVocalize, kVoice, 1000, 0.5);
    EXPECT_EQ(Playing(kVoice), 2);
    // With sound off the unit still falls silent.
    Run(kzl_Script_SetSound, 0);
    game_testing::Clock = 20000;
    // A sound not played before, with interval 0, rules out the repeat check as the cause of the
    // silence: only the sound switch can keep the count at 0. The timeout still moves, to 20 + 3 =
    // 23.
    RunAs(unit, kzl_Script_UnitVocalize, kVoice + 1, 0, 1);
    EXPECT_EQ(Timeout(), 23);
    EXPECT_EQ(Playing(kVoice + 1), 0);
}

}  // namespace unit_vocalisation_test
