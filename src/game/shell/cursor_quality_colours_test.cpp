/*
 * Runs the cursor, foreground, quality, alpha and colour scripts against a test world and checks
 * the globals, instances and background slots they leave behind. The two window cursor built-ins
 * are replaced by functions that work on Cursor and CursorsSet, so no window is needed and each
 * cursor change can be counted. Both are file-wide variables, which is why the fixture resets them
 * before every test.
 */
#include "game/shell/cursor_quality_colours.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "core/instance.h"
#include "game/game_variables.h"
#include "game/legacy/legacy_backgrounds.h"
#include "game/testing/layer_game_code_fixture.h"
#include "game/testing/replaced_builtins.h"
#include "game_asset_indices.h"

namespace cursor_quality_colours_test {

using kzl::Value;

constexpr int cr_none = -1, cr_default = 0;

// The system pointer's cursor and the settings it was given.
int Cursor = cr_default;
std::vector<int> CursorsSet;

void GetCursor(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) { Value_InitReal(&result, Cursor); }
// Every call is recorded, even one that sets the same cursor again, so the list shows calls that
// Cursor alone would hide.
void SetCursor(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    Cursor = static_cast<int>(Value_GetReal(&args[0]));
    CursorsSet.push_back(Cursor);
}

class CursorQualityColours : public game_testing::LayerGameCodeTest {
protected:
    void SetUp() override {
        LayerGameCodeTest::SetUp();
        // The loop includes ObjCursorGui itself, so the world has an object at that index when the
        // script creates its instance.
        for (int32_t i = 0; i <= objects::ObjCursorGui; ++i) world.AddObject();
        Cursor = cr_default;
        CursorsSet.clear();
        pointer.Replace("window_get_cursor", GetCursor);
        pointer.Replace("window_set_cursor", SetCursor);
    }

    size_t Cursors() {
        size_t count = 0;
        for (CInstance* i = Room().activeInstances.first; i != nullptr; i = i->next) {
            // An instance can still be linked in the room's list when it is no longer active; such
            // a one is not counted.
            if (i->objectIndex == objects::ObjCursorGui && Instance_IsActive(i)) ++count;
        }
        return count;
    }
    double Number(var::Slot slot) { return Value(Global(slot)).Real(); }
    double Background(int code, int slot) { return Run(kzl_Script___background_get, code, slot).Real(); }

    game_testing::ReplacedBuiltins pointer;
};

TEST_F(CursorQualityColours, TheCustomCursorIsOneObjectInPlaceOfTheSystemPointer) {
    EXPECT_EQ(Run(kzl_Script_MainSetCustomCursor, 1).Real(), 0);
    Run(kzl_Script_MainSetCustomCursor, 1);
    EXPECT_EQ(Cursors(), 1u);
    EXPECT_EQ(Cursor, cr_none);
    // Two calls with 1 leave one entry, because the second finds the pointer already at cr_none
    // and skips the set. Switching off twice adds one entry in the same way.
    EXPECT_EQ(CursorsSet, std::vector<int>{cr_none});
    EXPECT_EQ(Number(var::CfgCustomCursor), 1);
    EXPECT_EQ(Number(var::CfgUpdateUsr), 1);
    Run(kzl_Script_MainSetCustomCursor, 0);
    Run(kzl_Script_MainSetCustomCursor, 0);
    EXPECT_EQ(Cursors(), 0u);
    EXPECT_EQ(Cursor, cr_default);
    EXPECT_EQ(CursorsSet, (std::vector<int>{cr_none, cr_default}));
    EXPECT_EQ(Number(var::CfgCustomCursor), 0);
}

// 0.3 is stored, but it is not true: the system pointer stays.
TEST_F(CursorQualityColours, AnOptionThatIsNotTrueIsStoredAndKeepsTheSystemPointer) {
    Run(kzl_Script_MainSetCustomCursor, 0.3);
    EXPECT_EQ(Number(var::CfgCustomCursor), 0.3);
    EXPECT_EQ(Cursors(), 0u);
    EXPECT_EQ(Cursor, cr_default);
    EXPECT_TRUE(CursorsSet.empty());
    // 7 counts as true and is stored as 1, so this call takes the branch that 0.3 did not.
    Run(kzl_Script_MainSetCustomCursor, 7);
    EXPECT_EQ(Number(var::CfgCustomCursor), 1);
    EXPECT_EQ(Cursors(), 1u);
}

// Slots 2 and 5 are foregrounds, 1, 4 and 6 are hidden backgrounds, the others shown backgrounds.
TEST_F(CursorQualityColours, TheForegroundSwitchTouchesOnlyTheForegroundSlots) {
    for (int slot = 0; slot < 8; ++slot) {
        const bool hidden = slot == 1 || slot == 4 || slot == 6;
        // Code 0 is the visible property and code 1, used below, the foreground property, matching
        // the constants beside the script.
        Run(kzl_Script___background_set, 0, slot, hidden ? 0 : 1);
    }
    for (int slot : {2, 5}) Run(kzl_Script___background_set, 1, slot, 1);
    const auto shown = [this] {
        std::vector<int> slots;
        for (int slot = 0; slot < 8; ++slot) {
            if (Background(0, slot) == 1) slots.push_back(slot);
        }
        return slots;
    };
    EXPECT_EQ(Run(kzl_Script_MainForegroundEnable, 0).Real(), 0);
    // Of the shown slots 0, 2, 3, 5 and 7, only the foregrounds 2 and 5 disappear.
    EXPECT_EQ(shown(), (std::vector<int>{0, 3, 7}));
    Run(kzl_Script_MainForegroundEnable, 1);
    // Slots 1, 4 and 6 stay hidden, which shows that enabling does not simply turn on all eight.
    EXPECT_EQ(shown(), (std::vector<int>{0, 2, 3, 5, 7}));
}

TEST_F(CursorQualityColours, TheQualityIsHeldBetweenZeroAndOneAndMarksTheHeaderForWriting) {
    for (const auto& [q, stored] : {std::pair{2.0, 1.0}, std::pair{-1.0, 0.0}, std::pair{0.5, 0.5}}) {
        // Cleared on each pass, so the 1 checked below comes from this call and not from the one
        // before.
        Global(var::CfgUpdateHdr) = 0;
        EXPECT_EQ(Run(kzl_Script_MainSetQuality, q).Real(), 0);
        EXPECT_EQ(Number(var::CfgGameQuality), stored) << q;
        EXPECT_EQ(Number(var::CfgUpdateHdr), 1);
    }
}

TEST_F(CursorQualityColours, TheAlphaIsTheLevelsHeldBetweenZeroAndOne) {
    const struct {
        double level, alpha;
    } cases[] = {{-4, 1}, {1.7, 1}, {-0.5, 0}, {0.35, 0.35}, {0, 0}};
    for (const auto& c : cases) {
        Global(var::LevelAlpha) = c.level;
        EXPECT_EQ(Run(kzl_Script_MainGetAlpha).Real(), c.alpha) << c.level;
    }
}

// Colours are 0xBBGGRR; the mix rounds each channel.
TEST_F(CursorQualityColours, AColourIsWhiteWhenNegativeAndMixedWithTheLevelsTint) {
    // In the red and blue case each of the two channels comes to 127.5, which rounds to 128, or
    // 0x80. A blend of 0 is a black tint, not a missing one, so it darkens.
    const struct {
        double colour, blend, ratio, blended;
    } cases[] = {
        {-1, -1, 0.5, 0xFFFFFF},         // no tint
        {0x123456, -1, 0.5, 0x123456},
        {255, 0xFF0000, 0.5, 0x800080},  // half-way from red to blue
        {0xFFFFFF, 0, 0.25, 0xBFBFBF},   // darkened by a quarter
        {-5, 0, 0.25, 0xBFBFBF},
        {0x123456, 0xFF0000, 0, 0x123456},
    };
    for (const auto& c : cases) {
        Global(var::LevelBlend) = c.blend;
        Global(var::LevelBlendRatio) = c.ratio;
        EXPECT_EQ(Run(kzl_Script_MainGetBlendedColor, c.colour).Real(), c.blended) << c.colour << " " << c.blend;
    }
}

}  // namespace cursor_quality_colours_test
