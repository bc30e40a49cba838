/*
 * Checks option loading by writing an OptionsInfo into an in-memory data file, walking its chunks
 * and comparing the resulting GameOptions. Load does that round trip for most tests, and
 * Everything supplies a description in which the options differ from their defaults. Loading also
 * changes runner globals and the sleep margin, so the fixture puts those back after each test. The
 * display mode test needs no file and sets the codes directly.
 */
#include "datafile/options_chunk.h"

#include <gtest/gtest.h>

#include "core/game_data_flags.h"
#include "core/runner_globals.h"
#include "core/timing.h"
#include "datafile/testing/game_data_fixture.h"
#include "options_writer.h"

namespace options_chunk_test {

using datafile::OptionsInfo;

struct Loaded {
    bool answer = false;
    GameOptions options;
};

// The start value lets a caller see which fields a load leaves alone. The answer stays false both
// when OPTN_Load refuses the chunk and when the walk meets no OPTN chunk, so tests that depend on
// a load assert it first.
Loaded Load(const OptionsInfo& info, bool newFormat = false, GameOptions start = GameOptions()) {
    datafile::DataFileWriter writer;
    datafile::WriteOptions(writer, info);
    GameData data;
    UseFile(data, writer);
    Loaded loaded{false, std::move(start)};
    GameData_WalkChunks(data.image, [&](ChunkReader& chunk) {
        if (chunk.TagWord() == ChunkTag_Word("OPTN")) loaded.answer = OPTN_Load(chunk, loaded.options, newFormat);
    });
    return loaded;
}

// Each value is the opposite of, or different from, the GameOptions default, so a field that the
// loader forgets to read shows up as a failed expectation. The description is the same for both
// layouts, including the flags that layout B does not read.
OptionsInfo Everything(OptionsInfo::Layout layout) {
    OptionsInfo info;
    info.layout = layout;
    info.useNewAudio = true;
    info.showCursor = false;
    info.windowColour = 0x102030;
    info.setDisplayMode = true;
    info.colourDepthCode = 2;
    info.resolutionCode = 4;
    info.frequencyCode = 1;
    info.allowFullscreenSwitch = false;
    info.freezeWhenInactive = true;
    info.errorsShowExtra = true;
    info.collisionIndex = true;
    info.preciseBoundingBoxes = true;
    info.fileSandboxOff = true;
    info.constants = {{"VersionMajor", "3"}, {"VersionMinor", "14"}, {"MaxUnits", "250"}};
    return info;
}

// These three values are shared by the whole process. Without the restore, a sandbox flag or sleep
// margin set by one test would reach the next; 10 is the margin that Options_Reset sets by
// default.
class OptionsChunkTest : public ::testing::Test {
protected:
    void TearDown() override {
        runner::Options_SandboxOff = false;
        runner::SleepMarginGiven = false;
        Timing_SetSleepMargin(10);
    }
};

TEST_F(OptionsChunkTest, ReadsBothLayouts) {
    for (OptionsInfo::Layout layout : {OptionsInfo::Layout::A, OptionsInfo::Layout::B}) {
        const bool layoutA = layout == OptionsInfo::Layout::A;
        SCOPED_TRACE(layoutA ? "layout A" : "layout B");
        // The layout A pass sets this flag and a layout B load never clears it, so without this
        // line the second pass would see the first one's value.
        runner::Options_SandboxOff = false;
        const Loaded loaded = Load(Everything(layout));
        ASSERT_TRUE(loaded.answer);
        const GameOptions& o = loaded.options;
        EXPECT_TRUE(o.useNewAudio);
        EXPECT_FALSE(o.showCursor);
        EXPECT_EQ(o.windowColour, 0xFF102030u);
        EXPECT_TRUE(o.setDisplayMode);
        EXPECT_EQ(o.colourDepthCode, 2);
        EXPECT_EQ(o.resolutionCode, 4);
        EXPECT_EQ(o.frequencyCode, 1);
        EXPECT_FALSE(o.allowFullscreenSwitch);
        EXPECT_TRUE(o.freezeWhenInactive);
        EXPECT_TRUE(o.errorsShowExtra);
        // With newFormat false, layout A takes these from its flag bits, while layout B assigns
        // false whatever the description asked for.
        EXPECT_EQ(o.CollisionIndexEnabled, layoutA) << "layout B leaves it alone";
        EXPECT_EQ(o.preciseBoundingBoxes, layoutA);
        EXPECT_EQ(o.fileSandboxOff, layoutA);
        EXPECT_EQ(runner::Options_SandboxOff, layoutA) << "the file resolvers follow the option";
        EXPECT_EQ(o.versionMajor, 3);
        EXPECT_EQ(o.versionMinor, 14);
        ASSERT_EQ(o.optionConstants.size(), 3u);
        EXPECT_EQ(o.optionConstants[2].name, "MaxUnits");
        EXPECT_EQ(o.optionConstants[2].value, "250");
    }
}

// Layout A ORs newFormat into its flag bits and layout B assigns it directly; both routes have to
// end in true.
TEST_F(OptionsChunkTest, TheNewFormatAlwaysUsesTheCollisionIndexAndPreciseBoxes) {
    for (OptionsInfo::Layout layout : {OptionsInfo::Layout::A, OptionsInfo::Layout::B}) {
        SCOPED_TRACE(layout == OptionsInfo::Layout::A ? "layout A" : "layout B");
        OptionsInfo info;
        info.layout = layout;
        const Loaded loaded = Load(info, true);
        ASSERT_TRUE(loaded.answer);
        EXPECT_TRUE(loaded.options.CollisionIndexEnabled);
        EXPECT_TRUE(loaded.options.preciseBoundingBoxes);
    }
}

TEST_F(OptionsChunkTest, LayoutAOfAnotherVersionChangesNothing) {
    OptionsInfo info = Everything(OptionsInfo::Layout::A);
    // Only version 2 is accepted. Everything asks for a hidden cursor and another colour, so
    // finding the defaults below proves that the refusal came before any option was written.
    info.layoutVersion = 3;
    const Loaded loaded = Load(info);
    EXPECT_FALSE(loaded.answer);
    EXPECT_TRUE(loaded.options.showCursor);
    EXPECT_EQ(loaded.options.windowColour, 0xFFFFFFFFu);
    EXPECT_TRUE(loaded.options.optionConstants.empty());
}

// Three pairs go in and one constant comes out. "Speed" stands between the two special names to
// show that ordinary pairs are still kept around them.
TEST_F(OptionsChunkTest, SpecialConstantsSetOptionsInsteadOfBecomingConstants) {
    OptionsInfo info;
    info.constants = {{"@@SleepMargin", "25"}, {"Speed", "2"}, {"@@DrawColour", "0xFF0000"}};
    const Loaded loaded = Load(info);
    EXPECT_EQ(Timing_GetSleepMargin(), 25);
    EXPECT_EQ(loaded.options.drawColour, 0xFF0000u) << "blue, as colours are 0xBBGGRR";
    ASSERT_EQ(loaded.options.optionConstants.size(), 1u);
    EXPECT_EQ(loaded.options.optionConstants[0].name, "Speed");
}

TEST_F(OptionsChunkTest, DrawColourTakesAnyNotationOfC) {
    // The value is parsed with base 0, so the prefix decides: none is decimal, 0x is hexadecimal
    // and a leading 0 is octal, which makes "010" equal 8.
    for (auto [text, colour] : {std::pair{"255", 255u}, std::pair{"0x00FF00", 0xFF00u}, std::pair{"010", 8u}}) {
        OptionsInfo info;
        info.constants = {{"@@DrawColour", text}};
        EXPECT_EQ(Load(info).options.drawColour, colour) << text;
    }
}

// Both places that set the margin are tried: Options_Reset would make it 10 and the chunk's pair
// would make it 25. Each has to respect SleepMarginGiven for the 3 to remain.
TEST_F(OptionsChunkTest, ASleepMarginFromTheCommandLineOutlastsTheOptions) {
    runner::SleepMarginGiven = true;
    Timing_SetSleepMargin(3);
    GameOptions options;
    Options_Reset(options);
    OptionsInfo info;
    info.constants = {{"@@SleepMargin", "25"}};
    Load(info);
    EXPECT_EQ(Timing_GetSleepMargin(), 3);
}

TEST_F(OptionsChunkTest, ResetGivesTheDefaultsAndKeepsTheRest) {
    GameOptions options = Load(Everything(OptionsInfo::Layout::A)).options;
    // Everything holds no "@@DrawColour" pair, so a recognisable value is set by hand to show that
    // the reset keeps it.
    options.drawColour = 0x123;
    Timing_SetSleepMargin(40);
    runner::NoErrors = true;
    Options_Reset(options);
    EXPECT_TRUE(options.showCursor);
    EXPECT_EQ(options.windowColour, 0xFFFFFFFFu);
    EXPECT_FALSE(options.setDisplayMode);
    EXPECT_EQ(options.resolutionCode, 0);
    EXPECT_TRUE(options.allowFullscreenSwitch);
    EXPECT_FALSE(options.freezeWhenInactive);
    EXPECT_FALSE(options.errorsShowExtra);
    EXPECT_FALSE(runner::NoErrors) << "-noerrors holds only until the options reset";
    EXPECT_TRUE(options.optionConstants.empty());
    EXPECT_EQ(Timing_GetSleepMargin(), 10);
    EXPECT_FALSE(options.CollisionIndexEnabled);
    EXPECT_FALSE(options.preciseBoundingBoxes);
    EXPECT_TRUE(options.useNewAudio) << "options without a default keep their value";
    EXPECT_EQ(options.drawColour, 0x123u);
}

TEST_F(OptionsChunkTest, ReportsAConstantsListLongerThanTheChunk) {
    datafile::DataFileWriter writer;
    datafile::WriteOptions(writer, OptionsInfo());
    GameData data;
    UseFile(data, writer);
    // Offset 60 is where layout A keeps its constants count, and the two eights skip the bytes in
    // front of the chunk's data. A count of 1000 would need 8000 bytes of pairs, far more than
    // this chunk has.
    data.image.WriteU32(8 + 8 + 60, 1000);
    testing::internal::CaptureStdout();
    // The callback does not check the tag, so OPTN_Load must answer false for each chunk that the
    // walk visits.
    GameData_WalkChunks(data.image, [&](ChunkReader& chunk) { EXPECT_FALSE(OPTN_Load(chunk, gameOptions, false)); });
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Damaged chunk OPTN: 1000 constants do not fit"),
              std::string::npos);
}

TEST_F(OptionsChunkTest, MapsTheDisplayModeCodes) {
    struct Case {
        int32_t resolution, frequency, depth;
        DisplayMode mode;
    };
    // The first six rows cover every resolution, and the codes just past each table are included:
    // depth 3, frequency 6 and resolution 7. Such a code gives -1 for its own setting only, as in
    // the third row, where the size and frequency still resolve but the depth does not.
    for (Case c : {Case{1, 1, 1, {320, 240, 60, 16}}, Case{2, 2, 2, {640, 480, 70, 32}},
                   Case{3, 3, 3, {800, 600, 85, -1}}, Case{4, 4, 0, {1024, 768, 100, -1}},
                   Case{5, 5, 0, {1280, 1024, 120, -1}}, Case{6, 6, 0, {1600, 1200, -1, -1}},
                   Case{7, 0, 0, {-1, -1, -1, -1}}}) {
        GameOptions options;
        options.resolutionCode = c.resolution;
        options.frequencyCode = c.frequency;
        options.colourDepthCode = c.depth;
        const DisplayMode mode = Options_DisplayMode(options);
        EXPECT_EQ(mode.width, c.mode.width) << c.resolution;
        EXPECT_EQ(mode.height, c.mode.height);
        EXPECT_EQ(mode.frequency, c.mode.frequency) << c.frequency;
        EXPECT_EQ(mode.bits, c.mode.bits) << c.depth;
    }
}

}  // namespace options_chunk_test
