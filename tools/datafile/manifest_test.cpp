#include "manifest.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace datafile {
namespace {

TEST(Manifest, ReadsTheHeaderAndOptions) {
    const Manifest manifest = Manifest_Parse(
        "# comment\n"
        "[header]\n"
        "format_version = 16\n"
        "game_name = Thicket_Saga\n"
        "display_name =  Thicket Saga  \n"
        "info_flags = 0x8000\n"
        "room_order = 3 1 2\n"
        "game_speed = 30.5\n"
        "\n"
        "[options]\n"
        "use_new_audio = false\n"
        "constant @@SleepMargin = 25\n",
        "test");
    EXPECT_EQ(manifest.header.formatVersion, 16);
    EXPECT_EQ(manifest.header.gameName, "Thicket_Saga");
    EXPECT_EQ(manifest.header.displayName, "Thicket Saga");
    EXPECT_EQ(manifest.header.infoFlags, 0x8000u);
    EXPECT_EQ(manifest.header.roomOrder, (std::vector<uint32_t>{3, 1, 2}));
    EXPECT_EQ(manifest.header.gameSpeed, 30.5f);
    ASSERT_TRUE(manifest.options.has_value());
    EXPECT_FALSE(manifest.options->useNewAudio);
    ASSERT_EQ(manifest.options->constants.size(), 1u);
    EXPECT_EQ(manifest.options->constants[0].first, "@@SleepMargin");
    EXPECT_EQ(manifest.options->constants[0].second, "25");
}

TEST(Manifest, NamesTheLineOfTheFirstError) {
    struct Case {
        const char* text;
        const char* message;
    };
    for (Case c : {
             Case{"[header]\nformat_version = 300\n", "test:2: '300' is not a number from 0 to 255"},
             Case{"game_id = 1\n", "test:1: a setting stands before any section"},
             Case{"[rooms]\n", "test:1: unknown section [rooms]"},
             Case{"[header\n", "test:1: a section name needs its closing ']'"},
             Case{"[header]\n\nspeed = 3\n", "test:3: unknown key 'speed' in [header]"},
             Case{"[header]\ngame_id 3\n", "test:2: a setting needs the form key = value"},
             Case{"[options]\nshow_cursor = yes\n", "test:2: 'yes' is neither true nor false"},
             Case{"[header]\ngame_id = -1\n", "test:2: '-1' is not a number from 0 to 4294967295"},
         }) {
        try {
            Manifest_Parse(c.text, "test");
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
}

TEST(Manifest, TheGameManifestBuilds) {
    const Manifest manifest = Manifest_Load(ASSETS_FOLDER);
    EXPECT_EQ(manifest.header.gameName, "Thicket_Saga");
    EXPECT_GT(Manifest_Build(manifest).size(), 8u);
}

}  // namespace
}  // namespace datafile
