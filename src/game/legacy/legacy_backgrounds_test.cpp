/*
 * Checks the background properties and the colour through the script functions, and uses layer
 * builtins to prepare rooms and to look at what the scripts left behind. Most expectations rest on
 * two things: the depth plan, which is applied only when a slot or the colour is built, and the
 * finder's habit of making a missing slot on first use. Several tests therefore call a getter just
 * to bring a layer into being. Where no property code shows a setting, such as stretch or the
 * element's own visibility, the tests ask the element directly.
 */
#include "game/legacy/legacy_backgrounds.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/legacy/compatibility_backgrounds.h"
#include "game/testing/layer_game_code_fixture.h"
#include "sprites/testing/written_sprites.h"

namespace legacy_backgrounds_test {

using game_testing::Numbers;
using game_testing::Text;
using kzl::Value;

// 0xFFFFFF, the blend that leaves an image's colours as they are; new slots start with it.
constexpr int kWhite = 16777215;

class LegacyBackgrounds : public game_testing::LayerGameCodeTest {
protected:
    // Makes the slot's layer if there is none, so a call whose result is dropped serves as a
    // build.
    double Get(double code, double slot) { return Run(kzl_Script___background_get, code, slot).Real(); }
    // Gives the value read back after the write, which can differ from the one passed.
    double Set(double code, double slot, double value) {
        return Run(kzl_Script___background_set, code, slot, value).Real();
    }
    // The depth of each listed layer, by name.
    std::map<std::string, double> Depths() {
        // Layers that share a name fall together into one entry, so a test that counts layers has
        // to count the list itself.
        std::map<std::string, double> depths;
        for (double layer : Numbers(Builtin("layer_get_all"))) {
            depths[Text(Builtin("layer_get_name", {layer}))] = Builtin("layer_get_depth", {layer}).Real();
        }
        return depths;
    }
    // Every property code of the slot, as read.
    std::vector<double> Properties(double slot) {
        std::vector<double> values;
        // Index equals code, so element 1 is the foreground flag and 13 the blend. Stretch and the
        // element's visibility are not among them.
        for (int code = 0; code <= 14; ++code) values.push_back(Get(code, slot));
        return values;
    }
    std::vector<double> Found(double slot) { return Numbers(Run(kzl_Script___background_get_element, slot)); }

    // Sprite 0 "bg_hills", 8 x 4.
    WrittenSprites sprites{SpriteStrip{8, 4, {0xFFFFFFFFu}}, {[] {
                               datafile::SpriteInfo sprite;
                               sprite.name = "bg_hills";
                               sprite.width = 8;
                               sprite.height = 4;
                               sprite.frames = {WrittenSprites::Frame(0)};
                               return sprite;
                           }()}};
};

// With other layers at 0 and 100, front is 0 - 100 = -100 and back is 100 + 1100 = 1200.
// Background 0 then lies at 1200 - 100 = 1100, background 3 at 1100 - 300 = 800, foreground 2 at
// -100 - 200 = -300, and the colour at 1200.
TEST_F(LegacyBackgrounds, SlotLayersLieAroundTheOtherLayersByTheDepthPlan) {
    Builtin("layer_create", {0, "Instances"});
    Builtin("layer_create", {100, "Ground"});
    Get(0, 0);
    Get(0, 3);
    Get(0, 2);
    EXPECT_EQ(Set(1, 2, 1), 1);
    Run(kzl_Script___background_set_colour, 0x102030);
    EXPECT_EQ(Depths(), (std::map<std::string, double>{{"Instances", 0},
                                                       {"Ground", 100},
                                                       {"Compatibility_Background_0", 1100},
                                                       {"Compatibility_Background_3", 800},
                                                       {"Compatibility_Foreground_2", -300},
                                                       {"Compatibility_Colour", 1200}}));
    // A new front layer moves the foregrounds at the next build only.
    Builtin("layer_create", {-1000, "Sky"});
    EXPECT_EQ(Depths()["Compatibility_Foreground_2"], -300);
    // Slot 6 is new, so this read builds it and lays everything out again: front is now -1000 -
    // 100 = -1100, and foreground 2 moves to -1100 - 200 = -1300.
    Get(0, 6);
    EXPECT_EQ(Depths()["Compatibility_Foreground_2"], -1300);
}

// Both ends start from 0, giving front -100 and back 1100: background 0 at 1000, foreground 1 at
// -100 - 100 = -200, the colour at 1100.
TEST_F(LegacyBackgrounds, ARoomWithNoOtherLayerPlansAroundDepthZero) {
    Get(0, 0);
    Get(0, 1);
    Set(1, 1, 1);
    // Called only to make the colour layer.
    Run(kzl_Script___background_get_showcolour);
    EXPECT_EQ(Depths(), (std::map<std::string, double>{{"Compatibility_Background_0", 1000},
                                                       {"Compatibility_Foreground_1", -200},
                                                       {"Compatibility_Colour", 1100}}));
}

TEST_F(LegacyBackgrounds, AnyReadOfASlotWithoutALayerMakesAnInvisibleDefaultBackground) {
    Builtin("layer_create", {0, "Instances"});
    EXPECT_EQ(Get(7, 4), 1) << "tiled";
    const std::vector<double> found = Found(4);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[2], 0);
    EXPECT_EQ(Get(0, 4), 1) << "the layer is visible";
    EXPECT_EQ(Builtin("layer_background_get_visible", {found[0]}).Real(), 0) << "its element is not";
    // In code order: image, width and height are all -1 because there is no sprite, both tilings
    // and both scales are 1, and position and speed are 0.
    EXPECT_EQ(Properties(4), (std::vector<double>{1, 0, -1, 0, 0, -1, -1, 1, 1, 1, 1, 0, 0, kWhite, 1}));
    EXPECT_EQ(Found(4), found) << "found again, not made again";
}

TEST_F(LegacyBackgrounds, TheForegroundSwitchRebuildsTheSlotKeepingEverySetting) {
    Builtin("layer_create", {0, "Instances"});
    // Codes 1, 5 and 6 are left out, being the switch itself and the read-only size. The image
    // comes before blend and alpha because writing an existing image resets both.
    const struct {
        int code;
        double value;
    } writes[] = {{0, 1}, {2, 0},  {3, 10},   {4, 20},  {7, 0},         {8, 0},
                  {9, 2}, {10, 3}, {11, 1.5}, {12, -1}, {13, 0x00FF00}, {14, 0.5}};
    for (const auto& w : writes) EXPECT_EQ(Set(w.code, 1, w.value), w.value) << w.code;
    // Set past the property codes, to a value other than the default 0, so that the check after
    // the switch shows it was carried over.
    Builtin("layer_background_stretch", {Found(1)[0], 1});
    const std::vector<double> before = Properties(1);
    const std::vector<double> ids = Found(1);

    EXPECT_EQ(Set(1, 1, 0), 0);
    EXPECT_EQ(Found(1), ids) << "the same flag changes nothing";

    EXPECT_EQ(Set(1, 1, 1), 1);
    const std::vector<double> foreground = Found(1);
    EXPECT_NE(foreground[0], ids[0]);
    EXPECT_NE(foreground[1], ids[1]);
    std::vector<double> expected = before;
    // The flag is the only property allowed to differ after the switch.
    expected[1] = 1;
    EXPECT_EQ(Properties(1), expected);
    EXPECT_EQ(Builtin("layer_background_get_stretch", {foreground[0]}).Real(), 1);
    EXPECT_EQ(Builtin("layer_background_get_visible", {foreground[0]}).Real(), 1);

    EXPECT_EQ(Set(1, 1, 0), 0);
    EXPECT_EQ(Properties(1), before);
    // 0.6 rounds to 1, unlike the background's 0, but only 1 makes a foreground: a new background.
    const std::vector<double> background = Found(1);
    EXPECT_EQ(Set(1, 1, 0.6), 0);
    // The flag reads 0 before and after, so only the new layer id shows that a rebuild took place.
    EXPECT_NE(Found(1)[1], background[1]);
    EXPECT_EQ(Properties(1), before);
    EXPECT_EQ(Depths().count("Compatibility_Foreground_1"), 0u);
}

TEST_F(LegacyBackgrounds, AnExistingImageComesUnblendedAndWidthAndHeightAreReadOnly) {
    Set(13, 0, 0x0000FF);
    Set(14, 0, 0.25);
    // The number is kept and read back even though no sprite has it; the next lines show that
    // blend and alpha survive and that the width is unknown.
    EXPECT_EQ(Set(2, 0, 99), 99) << "no such sprite";
    EXPECT_EQ(Get(13, 0), 0x0000FF);
    EXPECT_EQ(Get(14, 0), 0.25);
    EXPECT_EQ(Get(5, 0), -1);
    EXPECT_EQ(Set(2, 0, 0), 0);
    EXPECT_EQ(Get(13, 0), kWhite);
    EXPECT_EQ(Get(14, 0), 1);
    const std::vector<double> before = Properties(0);
    // The results 8 and 4 are the sprite's size read back, not the 50 that was written.
    EXPECT_EQ(Set(5, 0, 50), 8);
    EXPECT_EQ(Set(6, 0, 50), 4);
    EXPECT_EQ(Properties(0), before);
}

TEST_F(LegacyBackgrounds, CodesAreTruncatedAndUnknownCodesReadMinusOneAndWriteNothing) {
    Set(3, 0, 12);
    EXPECT_EQ(Get(3.9, 0), 12);
    // 2.7 selects code 2, so this sets sprite 0 as the image.
    EXPECT_EQ(Set(2.7, 0, 0), 0);
    EXPECT_EQ(Get(2, 0), 0);
    const std::vector<double> before = Properties(0);
    for (double code : {15.0, -1.0, 100.0}) {
        EXPECT_EQ(Get(code, 0), -1) << code;
        EXPECT_EQ(Set(code, 0, 7), -1) << code;
    }
    EXPECT_EQ(Properties(0), before);
}

TEST_F(LegacyBackgrounds, ASlotHasOneLayerAndANameWithoutASlotMovesNoEndOfThePlan) {
    Builtin("layer_create", {0, "Instances"});
    // These two names end right after the prefix and so name no slot. Their depths lie far out on
    // purpose: were 5000 counted, background 0 would land at 5000 + 1100 - 100 = 6000 and not at
    // 1000.
    Builtin("layer_create", {5000, "Compatibility_Background_"});
    Builtin("layer_create", {-5000, "Compatibility_Foreground_"});
    Get(0, 5);
    EXPECT_EQ(Set(1, 5, 1), 1);
    std::map<std::string, double> depths = Depths();
    EXPECT_EQ(depths.count("Compatibility_Background_5"), 0u);
    EXPECT_EQ(depths["Compatibility_Foreground_5"], -100 - 500);
    Get(0, 0);
    EXPECT_EQ(Depths()["Compatibility_Background_0"], 1000);
    // Instances, the two layers without a slot, foreground 5 and background 0; the first layer of
    // slot 5 went when it became a foreground.
    EXPECT_EQ(Numbers(Builtin("layer_get_all")).size(), 5u);
}

TEST_F(LegacyBackgrounds, TheColourIsTheColourLayersBlendAndItsVisibility) {
    // This first question builds the colour layer that the rest of the test works on.
    EXPECT_EQ(Run(kzl_Script___background_get_showcolour).Real(), 0);
    EXPECT_EQ(Run(kzl_Script___background_set_colour, 0x336699).Real(), 0x336699);
    EXPECT_EQ(Run(kzl_Script___background_set_showcolour, 1).Real(), 1);
    EXPECT_EQ(Run(kzl_Script___background_get_showcolour).Real(), 1);
    const std::vector<double> colour = Numbers(Run(kzl_Script___background_get_colour_element));
    ASSERT_EQ(colour.size(), 2u);
    EXPECT_EQ(Builtin("layer_background_get_blend", {colour[0]}).Real(), 0x336699);
    EXPECT_EQ(Builtin("layer_background_get_stretch", {colour[0]}).Real(), 1);

    // A colour layer without its element answers 0 and changes nothing.
    Builtin("layer_background_destroy", {colour[0]});
    EXPECT_EQ(Run(kzl_Script___background_set_colour, 0x112233).Real(), 0);
    EXPECT_EQ(Run(kzl_Script___background_set_showcolour, 0).Real(), 0);
    EXPECT_EQ(Run(kzl_Script___background_get_showcolour).Real(), 0);
    // The emptied layer is still found by its name, so the answer is a pair of -1 and no second
    // colour layer is made.
    EXPECT_EQ(Numbers(Run(kzl_Script___background_get_colour_element)), (std::vector<double>{-1, -1}));
}

TEST_F(LegacyBackgrounds, NamesAndTheInitialiser) {
    EXPECT_EQ(Text(Run(kzl_Script_background_get_name, 0)), "bg_hills");
    EXPECT_EQ(Text(Run(kzl_Script_background_get_name, -1)), "<undefined>");
    EXPECT_EQ(Run(kzl_Script___init_background).Real(), 0);
    // None of the calls above looks up a slot or the colour, so no layer has come into being.
    EXPECT_TRUE(Numbers(Builtin("layer_get_all")).empty());
}

// The creator's table covers slots 0 to 7. No layer is named for slot 9, so the finder goes on to
// build one, and looking up the old layer at index 9 falls outside the table.
TEST_F(LegacyBackgrounds, ASlotOutsideTheTableIsARuntimeError) {
    Run(kzl_Script___background_get_element, 9);
    EXPECT_FALSE(errors.All().empty());
}

}  // namespace legacy_backgrounds_test
