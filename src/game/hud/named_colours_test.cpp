/*
 * Checks the shading against worked channel values, and the palette through the global slots it
 * fills. Expected colours are packed by a small helper with plain arithmetic rather than by the
 * engine call the scripts use, so an error in channel order would show.
 */
#include "game/hud/named_colours.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/game_code.h"
#include "game/game_variables.h"
#include "game/testing/builtin_recorder.h"
#include "game/testing/game_code_fixture.h"

namespace named_colours_test {

using kzl::Value;

// Red is the low byte. The sum stays below 2 to the 24th, so a double holds it exactly.
constexpr double Rgb(int red, int green, int blue) { return red + 256.0 * green + 65536.0 * blue; }

using NamedColours = game_testing::GameCodeTest;

TEST_F(NamedColours, ShadingScalesEachChannelCutsTowardZeroAndCaps) {
    const struct {
        // The rows cover plain scaling, the cap at 255, percentages beyond either limit, and
        // colours with bits above the low 24, one of them past 32 bits. In the last row 100 * 0.65
        // must come out as 65: a product just under it would be cut to 64.
        double colour, percent, shaded;
    } cases[] = {
        {Rgb(255, 255, 255), -35, Rgb(165, 165, 165)},  // 165.75 is cut, not rounded
        {Rgb(153, 102, 51), 20, Rgb(183, 122, 61)},
        {Rgb(48, 32, 16), 100, Rgb(96, 64, 32)},
        {Rgb(128, 128, 128), 100, Rgb(255, 255, 255)},
        {Rgb(48, 32, 16), 250, Rgb(96, 64, 32)},
        {Rgb(200, 10, 99), -100, 0},
        {Rgb(200, 10, 99), -1000, 0},
        {Rgb(200, 10, 99), 0, Rgb(200, 10, 99)},
        {Rgb(1, 2, 3) + 0x5000000, 0, Rgb(1, 2, 3)},
        {static_cast<double>(int64_t{1} << 40) + Rgb(7, 8, 9), 0, Rgb(7, 8, 9)},
        {Rgb(100, 0, 0), -35, Rgb(65, 0, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.colour << " " << c.percent);
        EXPECT_EQ(Run(kzl_Script_DrawSetColorExt, c.colour, c.percent).Real(), c.shaded);
    }
}

TEST_F(NamedColours, ShadingLeavesTheDrawColourAlone) {
    // Both spellings of the call are recorded, so setting the draw colour by either would be
    // noticed.
    game_testing::BuiltinRecorder recorder({"draw_set_colour", "draw_set_color"});
    Run(kzl_Script_DrawSetColorExt, Rgb(10, 20, 30), 50);
    EXPECT_TRUE(recorder.Calls().empty());
}

TEST_F(NamedColours, ThePaletteSetsItsHundredAndNineteenGlobalsEveryCall) {
    // Lists the global slots that hold a value, so that two counts show how many a call has added.
    const auto defined = [] {
        std::vector<int32_t> slots;
        for (int32_t slot = 0; slot < var::kSlotCount; ++slot) {
            if (ZARaziduRira_GetSlot(GlobalObject, slot)->kind != VALUE_UNDEFINED) slots.push_back(slot);
        }
        return slots;
    };
    // Taken once, before the loop: the second call must end at the same total, overwriting its
    // slots and adding none. A global listed twice in the palette would leave the total short of
    // 119.
    const size_t before = defined().size();
    for (int call = 0; call < 2; ++call) {
        EXPECT_EQ(Run(kzl_Script_CreateNewColors).Real(), 0);
        EXPECT_EQ(defined().size(), before + 119);
        // The palette's globals run from IndianRed to DarkSlateGray, each a packed colour.
        ASSERT_EQ(var::c_drkstgray - var::c_indred + 1, 119);
        // The check above proves the range spans 119 slots, so this loop visits exactly the
        // palette.
        for (int32_t slot = var::c_indred; slot <= var::c_drkstgray; ++slot) {
            const TaggedValue* colour = ZARaziduRira_GetSlot(GlobalObject, slot);
            ASSERT_EQ(colour->kind, VALUE_REAL) << slot;
            EXPECT_GE(colour->real, 0) << slot;
            EXPECT_LE(colour->real, 0xFFFFFF) << slot;
        }
        EXPECT_EQ(Value(Global(var::c_indred)).Real(), 6053069);  // (205, 92, 92)
        // Most samples have unequal red and blue, so swapping those channels would change their
        // packed value.
        const struct {
            var::Slot global;
            double colour;
        } samples[] = {{var::c_crimson, Rgb(220, 20, 60)},       {var::c_golden, Rgb(255, 215, 0)},
                       {var::c_Brown, Rgb(165, 42, 42)},          {var::c_honeydev, Rgb(240, 255, 240)},
                       {var::c_indigo, Rgb(75, 0, 130)},          {var::c_drkgr, Rgb(184, 134, 11)},
                       {var::c_plgr, Rgb(238, 232, 170)},         {var::c_cyan, Rgb(0, 255, 255)},
                       {var::c_medspringgreen, Rgb(0, 250, 154)}, {var::c_drkstgray, Rgb(47, 79, 79)}};
        for (const auto& sample : samples) EXPECT_EQ(Value(Global(sample.global)).Real(), sample.colour);
    }
}

}  // namespace named_colours_test
