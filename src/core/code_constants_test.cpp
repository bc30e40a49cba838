/*
 * Checks the constant table through its public functions, with a table built anew for each test.
 * The cases cover sample values, the two lookups' different treatment of case, repeated names, the
 * platform group and the defining of new names. Some tests also change global settings, which they
 * put back themselves because the fixture resets only the table.
 */
#include "core/code_constants.h"

#include <gtest/gtest.h>

#include <string>

#include "core/game_data_flags.h"
#include "core/tagged_value.h"
#include "datafile/options_chunk.h"

namespace code_constants_test {

class ConstantTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Init only appends, so entries left from before would raise the counts.
        Code_Constant_Free();
        Code_Constant_Init();
    }
    void TearDown() override { Code_Constant_Free(); }

    static double Real(const char* name) {
        const TaggedValue* v = Code_Constant_Find(name);
        EXPECT_NE(v, nullptr) << name;
        // A missing name is reported above, and the odd number makes the caller's comparison fail
        // too instead of reading through null.
        return v != nullptr ? v->real : -12345.0;
    }
};

// Many rows are the last name of a run, which would be off if a name before it were lost or added:
// vk_f12 must be 112 + 11 = 123.
TEST_F(ConstantTableTest, Values) {
    struct Case {
        const char* name;
        double value;
    } cases[] = {
        {"self", -1}, {"local", -7}, {"c_red", 255}, {"c_orange", 0x40A0FF}, {"c_silver", 0xC0C0C0},
        {"bm_inv_dest_colour", 10}, {"pr_trianglefan", 6}, {"mb_middle", 3}, {"vk_f12", 123}, {"vk_numpad9", 105},
        {"gp_axisrv", 32788}, {"ev_cleanup", 12}, {"ev_joystick1_button8", 28}, {"ev_joystick2_button1", 36},
        {"ev_global_middle_release", 58}, {"ev_user15", 25}, {"ev_global_gesture_rotate_end", 76},
        {"ev_system_event", 75}, {"cr_size_nesw", -6}, {"cr_size_all", -22}, {"pt_shape_snow", 13},
        {"ef_snow", 11}, {"os_tvos", 20}, {"phy_joint_frequency", 18}, {"phy_joint_angle", 8},
        {"ugc_match_ControllerBindings", 11}, {"buffer_text", 13}, {"buffer_surface_copy", 0},
        {"audio_falloff_exponent_distance_clamped", 6}, {"os_llvm_winphone", 65543}, {"ds_type_priority", 6},
        {"browser_ie_mobile", 10},
    };
    for (const Case& c : cases) EXPECT_EQ(Real(c.name), c.value) << c.name;
    EXPECT_EQ(Real("pi"), 3.1415927410125732);
    // Only the "colour" spelling of this one is registered.
    EXPECT_EQ(Code_Constant_Find("bm_inv_dest_color"), nullptr);
    EXPECT_EQ(Code_Constant_Find("no_such_constant"), nullptr);
}

TEST_F(ConstantTableTest, FindIgnoresCaseAssetLookupDoesNot) {
    EXPECT_EQ(Real("C_RED"), 255);
    TaggedValue out;
    EXPECT_FALSE(Asset_FindByName("C_RED", &out));
    EXPECT_EQ(out.kind, VALUE_REAL);
    EXPECT_EQ(out.real, -1);
    EXPECT_TRUE(Asset_FindByName("c_red", &out));
    EXPECT_EQ(out.real, 255);
}

TEST_F(ConstantTableTest, NewestEntryWins) {
    // The platform group repeats the operating systems after the built-in ones.
    const TaggedValue* windows = Code_Constant_Find("os_windows");
    ASSERT_NE(windows, nullptr);
    int32_t count = Code_Constant_Count();
    Code_Constant_AddReal("os_windows", 42);
    EXPECT_EQ(Real("OS_Windows"), 42);
    // The older entry stays in the table, so the count rises by one even for a repeated name.
    EXPECT_EQ(Code_Constant_Count(), count + 1);
}

TEST_F(ConstantTableTest, PlatformGroupFollowsTheDataVersion) {
    // The platform group names os_psp again only for data older than version 2.
    int32_t olderData = Code_Constant_Count();
    Code_Constant_Free();
    // Set before Init, because the platform group is chosen while the table is being filled.
    LayerModeEnabled = true;
    Code_Constant_Init();
    EXPECT_EQ(Code_Constant_Count(), olderData - 1);
    EXPECT_EQ(Real("os_amazon"), 19);
    // Reached even after a failed check, since EXPECT, unlike ASSERT, does not leave the test.
    LayerModeEnabled = false;
}

TEST_F(ConstantTableTest, DefineTrimsAndChecksNames) {
    EXPECT_TRUE(Code_Constant_Define("  \tMY_CONSTANT\r\n"));
    EXPECT_EQ(Real("MY_CONSTANT"), 0);
    // The last two are both empty once trimmed, and a refused name must leave the count as it was.
    for (const char* bad : {"9lives", "with-hyphen", "", "   "}) {
        int32_t count = Code_Constant_Count();
        EXPECT_FALSE(Code_Constant_Define(bad)) << bad;
        EXPECT_EQ(Code_Constant_Count(), count);
    }
    EXPECT_TRUE(Code_Constant_IsValidName("_x1"));
    EXPECT_FALSE(Code_Constant_IsValidName("é"));

    // The bad name in the middle ends the work: GAME_A before it is defined, GAME_B after it is
    // not.
    gameOptions.optionConstants = {{"GAME_A", "12"}, {"bad name", "3"}, {"GAME_B", "1"}};
    EXPECT_FALSE(Code_Constant_Prepare());
    EXPECT_EQ(Real("GAME_A"), 0);  // values are not evaluated
    EXPECT_EQ(Code_Constant_Find("GAME_B"), nullptr);
    gameOptions.optionConstants.clear();
}

}  // namespace code_constants_test
