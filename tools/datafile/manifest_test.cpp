#include "manifest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

namespace datafile {
namespace manifest_test {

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
        "constant @@SleepMargin = 25\n"
        "[room 1]\nname = One\n[room 2]\nname = Two\n[room 3]\nname = Three\n",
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
             Case{"[room]\n", "test:1: [room] needs one index: [room N]"},
             Case{"[object 1 2]\n", "test:1: [object] needs one index: [object N]"},
             Case{"[room 70000]\n", "test:1: index 70000 is above 65535"},
             Case{"[room 0]\nname = A\n[room 0x0]\n", "test:3: [room 0] stands twice"},
             Case{"[room 0]\nwidth = -5\n", "test:2: '-5' is not a number from 0 to 4294967295"},
             Case{"[room 0]\nspeed = 0x80000000\n", "test:2: '0x80000000' is not a number from 0 to 2147483647"},
             Case{"[room 0]\ninstance = 0 1\n", "test:2: an instance needs the object index and the x and y position"},
             Case{"[object 0]\ndepth = 3000000000\n",
                  "test:2: '3000000000' is not a number from -2147483648 to 2147483647"},
             Case{"[object 0]\nsprite = 1\n", "test:2: unknown key 'sprite' in [object 0]"},
             // Errors of the whole manifest name no line.
             Case{"[object 0]\n", "test: [object 0] has no name"},
             Case{"[room 2]\n", "test: [room 2] has no name"},
             Case{"[object 0]\nname = A\nparent = 4\n", "test: [object 0] names parent 4, which is not an object"},
             Case{"[object 0]\nname = A\nparent = 1\n[object 1]\nname = B\nparent = 0\n",
                  "test: [object 0] is its own ancestor"},
             Case{"[room 0]\nname = R\ninstance = 3 0 0\n",
                  "test: [room 0] places an instance of object 3, which is not an object"},
             Case{"[header]\nroom_order = 0 1\n[room 0]\nname = R\n",
                  "test: room_order names room 1, which is not a room"},
         }) {
        try {
            Manifest_Parse(c.text, "test");
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
}

TEST(Manifest, ReadsObjectsAndRoomsAtTheirIndices) {
    const Manifest manifest = Manifest_Parse(
        "[header]\n"
        "room_order = 2 0\n"
        "last_instance_id = 100001\n"
        "[room 2]\n"
        "name = RoomTwo\n"
        "instance = 1 -16 32\n"
        "[object 1]\n"
        "name = ObjChild\n"
        "parent = 0\n"
        "depth = -100\n"
        "visible = false\n"
        "solid = true\n"
        "persistent = true\n"
        "[object 0]\n"
        "name = ObjBase\n"
        "[room 0]\n"
        "name = RoomTitle\n"
        "width = 1024\n"
        "height = 768\n"
        "speed = 0\n"
        "colour = 0x123456\n"
        "persistent = true\n"
        "instance = 0 10 20\n"
        "instance = 1 30 40\n",
        "test");
    ASSERT_EQ(manifest.objects.size(), 2u);
    ASSERT_TRUE(manifest.objects[0] && manifest.objects[1]);
    EXPECT_EQ(manifest.objects[0]->name, "ObjBase");
    EXPECT_EQ(manifest.objects[0]->parent, -1);
    EXPECT_TRUE(manifest.objects[0]->visible);
    const ObjectDefinition& child = *manifest.objects[1];
    EXPECT_EQ(child.name, "ObjChild");
    EXPECT_EQ(child.parent, 0);
    EXPECT_EQ(child.depth, -100);
    EXPECT_FALSE(child.visible);
    EXPECT_TRUE(child.solid);
    EXPECT_TRUE(child.persistent);

    ASSERT_EQ(manifest.rooms.size(), 3u);
    EXPECT_FALSE(manifest.rooms[1].present);
    const RoomInfo& title = manifest.rooms[0];
    EXPECT_TRUE(title.present);
    EXPECT_EQ(title.name, "RoomTitle");
    EXPECT_EQ(title.width, 1024);
    EXPECT_EQ(title.height, 768);
    EXPECT_EQ(title.speed, 0);
    EXPECT_EQ(title.colour, 0x123456u);
    EXPECT_TRUE(title.persistent);
    // Ids follow the room indices, then the lines, whatever order the sections stand in.
    ASSERT_EQ(title.instances.size(), 2u);
    EXPECT_EQ(title.instances[0].object, 0);
    EXPECT_EQ(title.instances[0].x, 10);
    EXPECT_EQ(title.instances[0].y, 20);
    EXPECT_EQ(title.instances[0].id, 100001);
    EXPECT_EQ(title.instances[1].id, 100002);
    ASSERT_EQ(manifest.rooms[2].instances.size(), 1u);
    EXPECT_EQ(manifest.rooms[2].instances[0].x, -16);
    EXPECT_EQ(manifest.rooms[2].instances[0].id, 100003);
    EXPECT_EQ(manifest.header.lastInstanceId, 100003u);
    EXPECT_EQ(manifest.header.roomOrder, (std::vector<uint32_t>{2, 0}));
}

TEST(Manifest, KeepsAHigherLastInstanceId) {
    const Manifest manifest =
        Manifest_Parse("[header]\nlast_instance_id = 200000\n[object 0]\nname = O\n[room 0]\nname = R\n"
                       "instance = 0 0 0\n",
                       "test");
    EXPECT_EQ(manifest.header.lastInstanceId, 200000u);
}

TEST(Manifest, ReadsFontsAndRendersTheirPagesWhenBuilt) {
    const Manifest manifest = Manifest_Parse(
        "[font 1]\nname = FntText\nfile = /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf\nsize = 10.5\n"
        "bold = true\nfirst = 32\nlast = 126\nantialias = false\n",
        "test");
    ASSERT_EQ(manifest.fonts.size(), 2u);
    EXPECT_FALSE(manifest.fonts[0]);
    ASSERT_TRUE(manifest.fonts[1]);
    EXPECT_EQ(manifest.fonts[1]->info.name, "FntText");
    EXPECT_EQ(manifest.fonts[1]->info.size, 10.5f);
    EXPECT_TRUE(manifest.fonts[1]->info.bold);
    EXPECT_EQ(manifest.fonts[1]->info.last, 126u);
    EXPECT_FALSE(manifest.fonts[1]->antialias);
    const std::vector<uint8_t> file = Manifest_Build(manifest);
    for (const char* tag : {"TPAG", "TXTR", "FONT"}) {
        EXPECT_NE(std::search(file.begin(), file.end(), tag, tag + 4), file.end()) << tag;
    }
    EXPECT_THROW(Manifest_Parse("[font 0]\nname = F\n", "test"), std::runtime_error);
    EXPECT_THROW(Manifest_Build(Manifest_Parse("[font 0]\nname = F\nfile = /nonexistent.ttf\n", "test")),
                 std::runtime_error);
}

TEST(Manifest, TheGameManifestBuilds) {
    const Manifest manifest = Manifest_Load(ASSETS_FOLDER);
    EXPECT_EQ(manifest.header.gameName, "Thicket_Saga");
    // The first room of the order is the game's first screen.
    ASSERT_FALSE(manifest.header.roomOrder.empty());
    const uint32_t first = manifest.header.roomOrder[0];
    ASSERT_LT(first, manifest.rooms.size());
    EXPECT_EQ(manifest.rooms[first].name, "RoomTitle");
    EXPECT_GT(Manifest_Build(manifest).size(), 8u);
}

}  // namespace manifest_test
}  // namespace datafile
