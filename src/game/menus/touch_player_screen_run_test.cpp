// The player screen with the on-screen keyboard in the game run headless on its own data file, in its 1024 x 600
// view: the keyboard's size, slide and key table; taps of the pointer on its keys (shift for one key and locked, the
// pages, Backspace held, the name's length limit); "Go" held or tapped leaving for the main menu with the trimmed name
// and the leaving sound; the frame read back while the panel slides in.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/game_code.h"
#include "core/instance.h"
#include "core/value_array.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/menus/on_screen_keyboard.h"
#include "game/menus/testing/menu_script_run.h"
#include "game/testing/pushed_input.h"
#include "game/testing/room_instances.h"
#include "game/testing/saved_screen.h"
#include "game_asset_indices.h"
#include "shell/testing/frames_until.h"
#include "world/game_builtins.h"
#include "world/run_state.h"

namespace touch_player_screen_run_test {

using game_testing::InstancesOf;
using kzl::Value;

// Key centres in the view with the keyboard at rest: cells 102.4 square from y 190.4, keys 5 in and 7 down.
constexpr double kCell = 102.4;
constexpr double kRestTop = 190.4;
double RowCentre(int row) { return kRestTop + row * kCell + 7 + (kCell - 16) / 2; }
struct KeyAt {
    double x, y;
};
// A letter-page key by its index in the table.
KeyAt LetterKey(int index) {
    if (index < 10) return {index * kCell + kCell / 2, RowCentre(0)};
    if (index < 19) return {kCell / 2 + (index - 10) * kCell + kCell / 2, RowCentre(1)};
    return {1.5 * kCell + (index - 19) * kCell + kCell / 2, RowCentre(2)};
}
// A symbol-page key by its index.
KeyAt SymbolKey(int index) {
    if (index < 10) return {index * kCell + kCell / 2, RowCentre(0)};
    if (index < 20) return {(index - 10) * kCell + kCell / 2, RowCentre(1)};
    return {1.5 * kCell + (index - 20) * kCell + kCell / 2, RowCentre(2)};
}
constexpr int kA = 10, kB = 23, kN = 24, kNumberSign = 11;
const KeyAt kShift{76.8, RowCentre(2)};
const KeyAt kBackspace{1024 - 76.8, RowCentre(2)};
const KeyAt kPage{76.8, RowCentre(3)};
const KeyAt kComma{1.5 * kCell + kCell / 2, RowCentre(3)};
const KeyAt kGo{1024 - 76.8, RowCentre(3)};

class TouchPlayerScreenRun : public game_testing::MenuScriptRunTest {
protected:
    void TearDown() override {
        if (harness) {
            EXPECT_EQ(harness->ConsoleLog().find("ERROR"), std::string::npos) << harness->ConsoleLog();
        }
        MenuScriptRunTest::TearDown();
    }

    // Enters the screen with the current player's name and runs its first step; answers its controller.
    CInstance* EnterScreen(const Value& currentName) {
        SetGlobal(var::CfgPlayerName, currentName);
        Command_RoomGoto(rooms::RoomUsersVkb);
        harness->RunFrames(2);
        EXPECT_EQ(run::currentRoomIndex, rooms::RoomUsersVkb);
        const std::vector<CInstance*> screens = InstancesOf(objects::ObjRoomUsersVkb);
        EXPECT_EQ(screens.size(), 1u);
        screen = screens.empty() ? nullptr : screens[0];
        return screen;
    }
    // Enters the screen and lets the keyboard come to rest.
    CInstance* EnterResting(const Value& currentName) {
        if (EnterScreen(currentName) == nullptr) return nullptr;
        harness->RunFrames(30);
        return screen;
    }
    Value Of(var::Slot slot) const { return Value(kzl::Slot(screen, slot)); }
    void SetOf(var::Slot slot, const Value& value) const { kzl::Slot(screen, slot) = value; }
    std::string Typed() const { return Of(var::_KeyString).Text(); }

    // The pointer goes to the key, the button down for the frames given and up again, and a frame passes.
    void Touch(const KeyAt& key, int heldFrames = 1) {
        const int x = static_cast<int>(std::lround(key.x)), y = static_cast<int>(std::lround(key.y));
        game_testing::PushPointerTo(x, y);
        harness->RunFrames(1);
        game_testing::PushButton(true, x, y);
        harness->RunFrames(heldFrames);
        game_testing::PushButton(false, x, y);
        harness->RunFrames(2);
        // Off the keys, so that the next touch starts afresh.
        game_testing::PushPointerTo(512, 20);
        harness->RunFrames(1);
    }

    static constexpr int kNoSound = -4;

    // Whether a voice of the sound plays.
    bool Playing(const Value& sound) const {
        kzl::Scope s(screen, screen, "test");
        return static_cast<bool>(fn::audio_is_playing(s, sound));
    }

    CInstance* screen = nullptr;
};

TEST_F(TouchPlayerScreenRun, TheKeyboardIsSizedFromTheViewAndSlidesInOver26Steps) {
    ASSERT_NE(EnterScreen("Bob"), nullptr);
    EXPECT_EQ(Global(var::NewPlayerName), "Bob");
    EXPECT_EQ(Typed(), "Bob");
    EXPECT_EQ(Of(var::_KeyEnterPressed).Real(), -1);
    EXPECT_DOUBLE_EQ(Of(var::height).Real(), 409.6);
    // The first Draw follows the first Step.
    EXPECT_DOUBLE_EQ(Of(var::fase).Real(), 0.04);
    EXPECT_NEAR(Of(var::ease_fase).Real(), 1 - std::pow(0.96, 4), 1e-12);
    int steps = 1;
    while (Of(var::to).Real() != 0 && steps < 40) {
        harness->RunFrames(1);
        ++steps;
    }
    EXPECT_EQ(steps, 26);
    EXPECT_EQ(Of(var::fase).Real(), 1);
    EXPECT_EQ(Of(var::ease_fase).Real(), 1);
    EXPECT_DOUBLE_EQ(Of(var::y_offset).Real() - Of(var::height).Real(), 190.4);
    EXPECT_EQ(Of(var::y_offset).Real(), 600);
}

TEST_F(TouchPlayerScreenRun, TheKeyTableHoldsThreePagesOf29Keys) {
    const char* const golden[3][29] = {
        {"q", "w", "e", "r", "t", "y", "u", "i", "o", "p", "a", "s", "d", "f", "g",
         "h", "j", "k", "l", "z", "x", "c", "v", "b", "n", "m", nullptr, "SHIFT", "?123"},
        {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "@", "\\#", "$", "%", "&",
         "*", "-", "+", "(", ")", "!", "\"", "'", ":", ";", "/", "?", "=\\<", "ABC"},
        {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "{", "}", "\xC3\x87", "\xC2\xA3", "\xC2\xBA",
         "^", "_", "=", "[", "]", "\xC2\xAC", "\xC2\xAE", "\xC2\xA9", "\xC2\xB6", "\\", "<", ">", "?+%", "ABC"},
    };
    ASSERT_NE(EnterScreen("Bob"), nullptr);
    const Value keymap = Of(var::keymap);
    for (int page = 0; page < 3; ++page) {
        for (int key = 0; key < 29; ++key) {
            if (golden[page][key] == nullptr) continue;
            const Value cell = kzl::Element(keymap, page * ARRAY_INDEX_STRIDE + key);
            ASSERT_NE(cell.Text(), nullptr) << page << ", " << key;
            EXPECT_STREQ(cell.Text(), golden[page][key]) << page << ", " << key;
        }
    }
}

TEST_F(TouchPlayerScreenRun, ShiftUpperCasesOneTableKeyOrLocksAfterALongTouch) {
    ASSERT_NE(EnterResting(Global(var::CfgGuestName)), nullptr);
    EXPECT_EQ(Typed(), "");
    Touch(kShift);
    Touch(LetterKey(kA));
    Touch(LetterKey(kB));
    EXPECT_EQ(Typed(), "Ab");
    // A row-4 key leaves the one-key upper case on.
    Touch(kShift);
    Touch(kComma);
    Touch(LetterKey(kB));
    EXPECT_EQ(Typed(), "Ab,B");
    // Held for 62 Draws: locked.
    Touch(kShift, 62);
    EXPECT_EQ(Of(var::mayus).Real(), 2);
    Touch(LetterKey(kA));
    Touch(LetterKey(kB));
    EXPECT_EQ(Typed(), "Ab,BAB");
    Touch(kShift);
    Touch(LetterKey(kB));
    EXPECT_EQ(Typed(), "Ab,BABb");
}

TEST_F(TouchPlayerScreenRun, ThePageKeysLeadThroughThePagesAndTheirLabelsFollow) {
    ASSERT_NE(EnterResting("Bob"), nullptr);
    const struct {
        KeyAt key;
        int page;
    } taps[] = {{kPage, 1}, {kShift, 2}, {kShift, 1}, {kPage, 0}, {kPage, 1}, {kShift, 2}, {kPage, 0}};
    for (const auto& [key, page] : taps) {
        Touch(key);
        EXPECT_EQ(Of(var::shown_keys).Real(), page);
    }
    // On the symbol page, the number sign's key types both of its characters.
    Touch(kPage);
    Touch(SymbolKey(kNumberSign));
    EXPECT_EQ(Typed(), "Bob\\#");
    EXPECT_EQ(Of(var::mayus).Real(), 0);
}

TEST_F(TouchPlayerScreenRun, TheNameKeepsAtMost14CharactersAndBackspaceRepeatsWhileHeld) {
    ASSERT_NE(EnterResting("Abcdefghijklmn"), nullptr);
    Touch(LetterKey(kN));
    EXPECT_EQ(Typed(), "Abcdefghijklmn");

    // Held: one character one step after the press, then one every 8 steps.
    const int x = static_cast<int>(std::lround(kBackspace.x)), y = static_cast<int>(std::lround(kBackspace.y));
    game_testing::PushPointerTo(x, y);
    harness->RunFrames(1);
    game_testing::PushButton(true, x, y);
    // The frame whose Draw saw the press, then the name's length after each frame.
    int pressFrame = -1;
    std::vector<size_t> lengths;
    for (int frame = 0; frame < 22; ++frame) {
        harness->RunFrames(1);
        if (pressFrame < 0 && Of(var::key_back).Real() == 1) pressFrame = frame;
        lengths.push_back(Typed().size());
    }
    ASSERT_GE(pressFrame, 0);
    ASSERT_LE(pressFrame, 2);
    // One character goes in the step after the press, then one every 8 steps.
    for (int frame = 0; frame < 22; ++frame) {
        const int after = frame - pressFrame;
        const size_t expected = after < 1 ? 14 : 13 - (after - 1) / 8;
        EXPECT_EQ(lengths[frame], expected) << frame;
    }
    // Off the key: the repeat stops.
    game_testing::PushPointerTo(512, 20);
    harness->RunFrames(20);
    EXPECT_EQ(Typed().size(), lengths.back());
    game_testing::PushButton(false, 512, 20);
    harness->RunFrames(1);
}

TEST_F(TouchPlayerScreenRun, GoHeldOrTappedLeavesWithTheTrimmedNameAndTheLeavingSound) {
    for (int heldFrames : {1, 3}) {
        SetGlobal(var::CfgSound, 1);
        ASSERT_NE(EnterResting("Bob"), nullptr);
        // The low channel turns a sound away while it, or the high channel's last sound, still plays, and sounds play
        // on in real time: the last leaving's sound plays out first.
        ASSERT_TRUE(RunFramesUntil(*harness, [&] {
            const Value high = Global(var::LastHiSoundObj);
            return !Playing(sounds::snd_16_button_press_click) && (high == kNoSound || !Playing(high));
        }));
        SetOf(var::_KeyString, "  Bo b ");
        SetGlobal(var::LastLoSoundObj, -1);
        Touch(kGo, heldFrames);
        EXPECT_EQ(run::currentRoomIndex, rooms::RoomMainMenu) << heldFrames;
        EXPECT_EQ(Global(var::NewPlayerName), "Bo b") << heldFrames;
        EXPECT_EQ(Global(var::LastLoSoundObj).Real(), sounds::snd_16_button_press_click) << heldFrames;
    }
}

// After the slide, a name typed by taps reaches the main menu.
TEST_F(TouchPlayerScreenRun, ANameTypedByTapsReachesTheMainMenu) {
    ASSERT_NE(EnterScreen(Global(var::CfgGuestName)), nullptr);
    harness->RunFrames(9);
    const game_testing::SavedScreen sliding = game_testing::SaveScreen(home, "sliding.png");
    harness->RunFrames(20);
    for (const KeyAt& key : {kShift, LetterKey(kA), LetterKey(kN), LetterKey(kN)}) Touch(key);
    EXPECT_EQ(Typed(), "Ann");
    Touch(kGo, 3);
    EXPECT_EQ(run::currentRoomIndex, rooms::RoomMainMenu);
    EXPECT_EQ(Global(var::NewPlayerName), "Ann");

    // In step 10 the panel's top stands at 243.68: the room's background above it, the panel's darker grey below.
    ASSERT_EQ(sliding.height, 600);
    const auto sum = [&](int y) {
        int channels = 0;
        for (int c = 0; c < 3; ++c) channels += sliding.Channel(512, y, c);
        return channels;
    };
    EXPECT_EQ(sum(235), sum(150));
    EXPECT_LT(sum(255), sum(150));
    EXPECT_LT(sum(590), sum(150));
}

}  // namespace touch_player_screen_run_test
