// The mapping database: the line and value syntax with its bounds, the text form, which record a GUID finds, and lines
// read from a file.
#include "input/gamepad_mapping.h"

#include <gtest/gtest.h>

#include <string>

#include "core/testing/captured_stdout.h"
#include "files/testing/temp_sandbox.h"

namespace gamepad_mapping_test {

// Checks the mapping database through its public functions. The table-driven cases parse one line
// with Mapping_ParseOne and look at a single element, so they leave the database alone. Other
// tests push lines in through Mapping_ParseLines or Mapping_LoadFile and read them back by GUID or
// as text. The database outlives a test and gives up no records, so these tests use GUIDs of their
// own; with a reused one, a look-up would find whichever record was added last.
struct ElementCase {
    const char* line;
    int32_t element;
    // An expected value of {} takes the member defaults, kind 0 with index and mask -1, so a
    // malformed item must leave all three fields untouched.
    MappingElement expected;
};

class ElementParse : public testing::TestWithParam<ElementCase> {};

TEST_P(ElementParse, ReadsKindIndexAndMask) {
    const ElementCase& c = GetParam();
    std::unique_ptr<GamepadMapping> mapping = Mapping_ParseOne(c.line);
    // A bad value still gives a record, so null here means the line itself was refused; the
    // assertion stops before the dereference below.
    ASSERT_NE(mapping, nullptr);
    const MappingElement& got = mapping->elements[c.element];
    EXPECT_EQ(got.kind, c.expected.kind);
    EXPECT_EQ(got.index, c.expected.index);
    EXPECT_EQ(got.mask, c.expected.mask);
}

// Positions in the element table: 17 is kElementLeftX + 1, and 20 is the last of the 21 ids.
constexpr int32_t kA = 0, kDpUp = 12, kLeftY = 17, kBack = 20;

// Two-digit numbers on both sides of the dot show that index and mask are whole decimals: h10.4 is
// hat 10 with mask 4, and h2.12 is hat 2 with mask 12, the bits 8 and 4 together. 99999999999 lies
// beyond the int32_t maximum of 2147483647 and must not wrap round into some index.
INSTANTIATE_TEST_SUITE_P(
    Values, ElementParse,
    testing::Values(ElementCase{"g,n,a:b3", kA, {kMappingButton, 3, -1}},
                    ElementCase{"g,n,lefty:a1", kLeftY, {kMappingAxis, 1, -1}},
                    ElementCase{"g,n,LeftY:+a2~", kLeftY, {kMappingAxis, 2, -1}},  // sign and mark: no effect
                    ElementCase{"g,n,dpup:h0.4", kDpUp, {kMappingHat, 0, 4}},
                    ElementCase{"g,n,dpup:h10.4", kDpUp, {kMappingHat, 10, 4}},
                    ElementCase{"g,n,dpup:h2.12", kDpUp, {kMappingHat, 2, 12}},
                    ElementCase{"g,n,back:b17,", kBack, {kMappingButton, 17, -1}},
                    // Malformed values leave the element unbound.
                    ElementCase{"g,n,dpup:h3", kDpUp, {}}, ElementCase{"g,n,dpup:h.4", kDpUp, {}},
                    ElementCase{"g,n,a:x3", kA, {}}, ElementCase{"g,n,a:b", kA, {}},
                    ElementCase{"g,n,a:b99999999999", kA, {}},
                    // An item without a colon ends the list.
                    ElementCase{"g,n,oops,a:b3", kA, {}}));

TEST(GamepadMapping, ALineWithATrailingCommaAddsOneRecordWhoseTextPutsThePlatformAfterTheName) {
    const std::string line = "03000000aabb0000ccdd000001000000,Test Pad,a:b0,b:b1,platform:Windows,";
    std::string printed;
    int32_t added = 0;
    printed = CapturedStdout([&] { added = Mapping_ParseLines(line); });
    EXPECT_EQ(added, 1);
    EXPECT_EQ(printed, "");
    // Upper-case digits on purpose: the stored GUID is lower case, and the look-up ignores case.
    const GamepadMapping* found = Mapping_FindByGuid("03000000AABB0000CCDD000001000000");
    ASSERT_NE(found, nullptr);
    EXPECT_TRUE(found->fromDatabase);
    EXPECT_EQ(Mapping_ToText(*found), "03000000aabb0000ccdd000001000000,Test Pad,platform:Windows,a:b0,b:b1,");
    // The substring is one longer than the record's text to take in the line feed. It matches
    // whatever other tests have added, since this record is the newest.
    EXPECT_EQ(Mapping_DatabaseText().substr(0, Mapping_ToText(*found).size() + 1), Mapping_ToText(*found) + "\n")
        << "newest first";
}

TEST(GamepadMapping, TheTextFormWritesHatsWithTheirMaskAndNamesEachPlatform) {
    std::unique_ptr<GamepadMapping> mapping = Mapping_ParseOne("g,Hat Pad,dpup:h10.4,leftx:a0,platform:linux");
    ASSERT_NE(mapping, nullptr);
    EXPECT_EQ(Mapping_ToText(*mapping), "g,Hat Pad,platform:linux,dpup:h10.4,leftx:a0,");
    // An unknown name such as Plan 9 leaves the record's default platform in place, written as
    // Windows; ANDROID shows that known names match without case.
    for (auto [key, text] :
         {std::pair{"Mac OS X", "Mac OS X"}, std::pair{"ANDROID", "android"}, std::pair{"Plan 9", "Windows"}}) {
        mapping = Mapping_ParseOne(std::string("g,n,platform:") + key);
        EXPECT_EQ(Mapping_ToText(*mapping), std::string("g,n,platform:") + text + ",");
    }
}

TEST(GamepadMapping, CommentsAreSilentAndLinesWithoutNameOrWithinLimitAreRefusedWithTheMessage) {
    // Starts at -1 so that the 0 expected below has to come from the call.
    int32_t added = -1;
    // Taken as data, this line would have both a GUID and a name; the leading # is what keeps it
    // out.
    EXPECT_EQ(CapturedStdout([&] { added = Mapping_ParseLines("# a comment,with,commas\r\n\r\n"); }), "");
    EXPECT_EQ(added, 0);
    EXPECT_EQ(CapturedStdout([&] { added = Mapping_ParseLines("justaguid,noname"); }),
              "Unable to parse mapping string - justaguid,noname\n");
    EXPECT_EQ(added, 0);

    // 4 + 2048 = 2052 characters, four past the limit, so the line is refused although its GUID
    // and name are present.
    const std::string longLine = "g,n," + std::string(kMappingLineLimit, 'x');
    const std::string printed = CapturedStdout([&] { added = Mapping_ParseLines(longLine); });
    EXPECT_EQ(added, 0);
    EXPECT_EQ(printed.rfind("Unable to parse mapping string - g,n,xxx", 0), 0u);
    EXPECT_LT(printed.size(), kMappingLineLimit + 64) << "the message shows no more than the limit";

    EXPECT_EQ(CapturedStdout([] { Mapping_ParseOne("g,n,a:q1"); }), "Unable to parse gamepad mapping value - q1\n");
}

TEST(GamepadMapping, RunsOfLineEndsSeparateLinesAndTheLastLineNeedsNone) {
    // The four line-end characters make one break. The second line has no items, as a GUID and a
    // name are enough for a record.
    EXPECT_EQ(
        Mapping_ParseLines("11110000000000000000000000000000,One,a:b0\r\n\n\r22220000000000000000000000000000,Two,"),
        2);
    ASSERT_NE(Mapping_FindByGuid("11110000000000000000000000000000"), nullptr);
    ASSERT_NE(Mapping_FindByGuid("22220000000000000000000000000000"), nullptr);
    EXPECT_EQ(Mapping_FindByGuid("22220000000000000000000000000000")->name, "Two");
}

TEST(GamepadMapping, AMacLineIsNeverFoundAndTheLaterLineOfAGuidWins) {
    // The line is stored with platform 1, while look-ups match platform 0.
    Mapping_ParseLines("33330000000000000000000000000000,Mac Pad,a:b0,platform:Mac OS X");
    EXPECT_EQ(Mapping_FindByGuid("33330000000000000000000000000000"), nullptr);

    Mapping_ParseLines("44440000000000000000000000000000,First,a:b0\n");
    Mapping_ParseLines("44440000000000000000000000000000,Second,a:b1\n");
    const GamepadMapping* found = Mapping_FindByGuid("44440000000000000000000000000000");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->name, "Second");
    // Button 1 comes from the second line, so the newer record hides the older one.
    EXPECT_EQ(found->elements[kA].index, 1);
}

TEST(GamepadMapping, AFileIsReadFromTheGameFolderElseTheSaveAreaAndAMissingFileAddsNothing) {
    TempSandbox sandbox;
    sandbox.PutGameFile(
        "pads.txt",
        "# pads\n55550000000000000000000000000000,Game Pad,a:b2\n66660000000000000000000000000000,Other,\n");
    // This name exists in the save area alone, so the load must fall through to the second place.
    sandbox.PutSaveFile("saved.txt", "77770000000000000000000000000000,Saved Pad,a:b2\n");
    EXPECT_EQ(Mapping_LoadFile("pads.txt"), 2);
    EXPECT_NE(Mapping_FindByGuid("55550000000000000000000000000000"), nullptr);
    EXPECT_EQ(Mapping_LoadFile("saved.txt"), 1);
    EXPECT_NE(Mapping_FindByGuid("77770000000000000000000000000000"), nullptr);
    EXPECT_EQ(Mapping_LoadFile("missing.txt"), 0);
}

TEST(GamepadMapping, GuidBytesBecomeLowerCaseDigitsInMemoryOrder) {
    // The first four bytes must give 0300abcd; read as a little-endian number they would come out
    // as cdab0003. 0x03 also needs its leading zero.
    const uint8_t guid[16] = {0x03, 0x00, 0xAB, 0xCD, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x10, 0xFF};
    EXPECT_EQ(Mapping_GuidText(guid), "0300abcd0000000000000000000010ff");
}

}  // namespace gamepad_mapping_test
