/*
 * Feeds short manifest texts to Manifest_Parse and checks either the Manifest it returns or the
 * message of the error it throws. The second argument takes the place of the manifest's path: it
 * heads the error messages, and its folder is where an include line is looked up. Two tests go on
 * to build the data file and search its bytes for chunk tags, and one of them also builds the
 * audio group files. The tests share no state, so they can run in any order; the include test
 * alone writes files, under the test temp folder.
 */
#include "manifest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "chunk_tiles.h"

namespace datafile {
namespace manifest_test {

// The three room sections at the end are needed by room_order = 3 1 2: an order that names a room
// without a section is an error, and the parse would throw before the first check.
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
    // The text has two spaces on both sides of this value. The ends are trimmed and the space
    // between the words stays.
    EXPECT_EQ(manifest.header.displayName, "Thicket Saga");
    EXPECT_EQ(manifest.header.infoFlags, 0x8000u);
    EXPECT_EQ(manifest.header.roomOrder, (std::vector<uint32_t>{3, 1, 2}));
    // 30.5 has an exact float form, so comparing with EXPECT_EQ is sound here; a value such as
    // 30.1 would need its f suffix on both sides of the thought.
    EXPECT_EQ(manifest.header.gameSpeed, 30.5f);
    // An assert, not an expect, because the lines below dereference the optional.
    ASSERT_TRUE(manifest.options.has_value());
    EXPECT_FALSE(manifest.options->useNewAudio);
    ASSERT_EQ(manifest.options->constants.size(), 1u);
    // The word constant is taken off the key and the rest is the name, with its @@ kept. The value
    // stays text, "25", and is not turned into a number.
    EXPECT_EQ(manifest.options->constants[0].first, "@@SleepMargin");
    EXPECT_EQ(manifest.options->constants[0].second, "25");
}

TEST(Manifest, NamesTheLineOfTheFirstError) {
    struct Case {
        const char* text;
        const char* message;
    };
    for (Case c : {
             // The range in a message depends on the key: format_version ends at 255, game_id at
             // 4294967295. 0x80000000 is 2147483648, one past the largest room speed. [room 0x0]
             // is the same index as [room 0], so it counts as a second one and is reported in
             // decimal.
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
             Case{"[room 0]\ninstance = 0 1\n",
                  "test:2: an instance needs the object index and the x and y position, and may add its two scales"},
             Case{"[room 0]\ninstance = 0 1 2 3\n",
                  "test:2: an instance needs the object index and the x and y position, and may add its two scales"},
             Case{"[object 0]\ndepth = 3000000000\n",
                  "test:2: '3000000000' is not a number from -2147483648 to 2147483647"},
             Case{"[object 0]\nmask = 1\n", "test:2: unknown key 'mask' in [object 0]"},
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
        // A parse that returns runs on to ADD_FAILURE, which records the failure without leaving
        // the loop, so the remaining cases are still tried.
        try {
            Manifest_Parse(c.text, "test");
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const std::runtime_error& error) {
            // Both sides are C strings: EXPECT_STREQ compares their characters, where EXPECT_EQ
            // would compare the two pointers.
            EXPECT_STREQ(error.what(), c.message);
        }
    }
}

// Object 1 names parent 0, and room 2 places object 1, before the sections they refer to have been
// read. References can therefore be checked only once the whole text is in.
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
        "instance = 1 30 40 3 0.5\n",
        "test");
    // A list is as long as its highest index plus one, so objects 0 and 1 give two entries.
    ASSERT_EQ(manifest.objects.size(), 2u);
    ASSERT_TRUE(manifest.objects[0] && manifest.objects[1]);
    EXPECT_EQ(manifest.objects[0]->name, "ObjBase");
    // ObjBase sets nothing but its name, so these two checks pin the defaults: -1 for no parent,
    // and visible.
    EXPECT_EQ(manifest.objects[0]->parent, -1);
    EXPECT_TRUE(manifest.objects[0]->visible);
    const ObjectDefinition& child = *manifest.objects[1];
    EXPECT_EQ(child.name, "ObjChild");
    EXPECT_EQ(child.parent, 0);
    EXPECT_EQ(child.depth, -100);
    EXPECT_FALSE(child.visible);
    EXPECT_TRUE(child.solid);
    EXPECT_TRUE(child.persistent);

    // Rooms 0 and 2 make a list of three. The gap at 1 is a RoomInfo with present false, where a
    // gap among the objects is an empty optional.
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
    // An instance line with three numbers leaves both scales out, and the scale is then 1.
    EXPECT_EQ(title.instances[0].xscale, 1.0f);
    EXPECT_EQ(title.instances[0].id, 100001);
    EXPECT_EQ(title.instances[1].xscale, 3.0f);
    EXPECT_EQ(title.instances[1].yscale, 0.5f);
    EXPECT_EQ(title.instances[1].id, 100002);
    ASSERT_EQ(manifest.rooms[2].instances.size(), 1u);
    EXPECT_EQ(manifest.rooms[2].instances[0].x, -16);
    // Room 2 stands first in the text but gets the third id, after the two instances of room 0.
    EXPECT_EQ(manifest.rooms[2].instances[0].id, 100003);
    // The text says 100001, but the last of the three instances has id 100003, so the header is
    // raised to that.
    EXPECT_EQ(manifest.header.lastInstanceId, 100003u);
    EXPECT_EQ(manifest.header.roomOrder, (std::vector<uint32_t>{2, 0}));
}

// A chunk room's tile layout becomes a tile layer of the room, its tiles numbered over every room in index order.
TEST(Manifest, LaysChunkTilesOnALayerOfTheirOwnAndNumbersThem) {
    // The four numbers are the sheet sprite, the seed, the chunk type and the top. Room 1 stands
    // before room 0 so that numbering in text order would fail the id check below.
    const Manifest manifest = Manifest_Parse(
        "[sprite 3]\nname = spr_ground\nshape = tiles\nsize = 128 32\n"
        "[room 1]\nname = RoomB\nwidth = 1024\ntile_layout = 3 5 1 96\n"
        "[room 0]\nname = RoomA\nwidth = 512\ntile_layout = 3 4 0 160\n",
        "test");
    // This counter is not reset between rooms: the first tile of room 1 must follow directly on
    // the last tile of room 0.
    uint32_t nextId = kFirstTileId;
    for (const RoomInfo& room : manifest.rooms) {
        ASSERT_EQ(room.layers.size(), 1u) << room.name;
        const RoomLayerInfo& layer = room.layers[0];
        EXPECT_EQ(layer.type, 3);
        // Without this an empty layer would pass, since the loop below would check nothing.
        ASSERT_FALSE(layer.tiles.empty());
        for (const RoomTileInfo& tile : layer.tiles) {
            EXPECT_EQ(tile.background, 3);
            EXPECT_LT(tile.x, room.width);
            EXPECT_EQ(tile.id, static_cast<int32_t>(nextId++));
        }
    }
    // The same layout and the room's width of 512, given straight to ChunkTiles_Layer, must yield
    // as many tiles as the parsed room holds.
    EXPECT_EQ(manifest.rooms[0].layers[0].tiles.size(), ChunkTiles_Layer({3, 4, 0, 160}, 512).tiles.size());
    // After the loop nextId is one past the last id used.
    EXPECT_EQ(manifest.header.lastTileId, nextId - 1);
}

// The game room's empty ground layer comes before a tile layout's layer, at the depth the chunks' tiles are laid at.
TEST(Manifest, PutsAnEmptyGroundLayerWhereTheChunksTilesLie) {
    const Manifest manifest = Manifest_Parse(
        "[sprite 3]\nname = spr_ground\nshape = tiles\nsize = 128 32\n"
        "[room 0]\nname = RoomA\nground_layer = true\ntile_layout = 3 4 0 160\n[room 1]\nname = RoomB\n"
        "ground_layer = false\n",
        "test");
    const std::vector<RoomLayerInfo>& layers = manifest.rooms[0].layers;
    // ground_layer adds one layer and tile_layout another, so the room has two of type 3: the
    // empty one at 0 and the filled one at 1.
    ASSERT_EQ(layers.size(), 2u);
    EXPECT_EQ(layers[0].type, 3);
    EXPECT_TRUE(layers[0].tiles.empty());
    EXPECT_EQ(layers[0].depth, layers[1].depth);
    // Sharing a depth does not mean sharing an id.
    EXPECT_NE(layers[0].id, layers[1].id);
    EXPECT_TRUE(manifest.rooms[1].layers.empty());
}

// The counterpart of the raised id in the test above: a single instance does not take the
// numbering past 200000, so the value stands as written.
TEST(Manifest, KeepsAHigherLastInstanceId) {
    const Manifest manifest =
        Manifest_Parse("[header]\nlast_instance_id = 200000\n[object 0]\nname = O\n[room 0]\nname = R\n"
                       "instance = 0 0 0\n",
                       "test");
    EXPECT_EQ(manifest.header.lastInstanceId, 200000u);
}

// The build renders the glyphs from the named file, so the DejaVu font has to be installed at this
// path on the machine that runs the test.
TEST(Manifest, ReadsFontsAndRendersTheirPagesWhenBuilt) {
    const Manifest manifest = Manifest_Parse(
        "[font 1]\nname = FntText\nfile = /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf\nsize = 10.5\n"
        "bold = true\nfirst = 32\nlast = 126\nantialias = false\n",
        "test");
    // Font 1 alone gives a list of two with an empty slot 0, which the build must skip without
    // losing the index.
    ASSERT_EQ(manifest.fonts.size(), 2u);
    EXPECT_FALSE(manifest.fonts[0]);
    ASSERT_TRUE(manifest.fonts[1]);
    EXPECT_EQ(manifest.fonts[1]->info.name, "FntText");
    EXPECT_EQ(manifest.fonts[1]->info.size, 10.5f);
    EXPECT_TRUE(manifest.fonts[1]->info.bold);
    EXPECT_EQ(manifest.fonts[1]->info.last, 126u);
    EXPECT_FALSE(manifest.fonts[1]->antialias);
    const std::vector<uint8_t> file = Manifest_Build(manifest);
    // The manifest has no sprites, so the texture entry and page found here come from the font's
    // glyphs alone.
    for (const char* tag : {"TPAG", "TXTR", "FONT"}) {
        // tag + 4 ends the search pattern before the terminating zero, which does not follow the
        // tag in the file.
        EXPECT_NE(std::search(file.begin(), file.end(), tag, tag + 4), file.end()) << tag;
    }
    EXPECT_THROW(Manifest_Parse("[font 0]\nname = F\n", "test"), std::runtime_error);
    // Parse and build both run inside this expectation, so it does not tell which of them reports
    // the font file that cannot be opened.
    EXPECT_THROW(Manifest_Build(Manifest_Parse("[font 0]\nname = F\nfile = /nonexistent.ttf\n", "test")),
                 std::runtime_error);
}

// The code list runs global scripts, rooms, objects, scripts, each by index and not by place in
// the text. Here 0 and 1 are the globals, 2 and 3 the rooms, 4 to 11 the object events, 12 and 13
// the scripts. The globals have to lead, because Manifest_Build writes them to GLOB as the indices
// from 0 up to their count.
TEST(Manifest, NumbersTheCodeListFromGlobalsRoomsObjectEventsAndScripts) {
    const Manifest manifest = Manifest_Parse(
        "[code]\nglobal_scripts = 2\n"
        "[script 3]\nname = Later\n[script 1]\nname = First\n"
        "[object 1]\nname = ObjUnit\nparent = 0\nevents = PreCreate_0 Create_0 Other_10 "
        "Collision_512be3c5 KeyRelease_38 Draw_73\ncollision_object = 0\n"
        "[object 0]\nname = ObjBase\nevents = Step_2 Alarm_11\n"
        "[room 4]\nname = RoomB\ncreation_code = true\n[room 2]\nname = RoomA\ncreation_code = true\n"
        "[room 3]\nname = RoomC\nview = 0 0 1024 600\n",
        "test");
    EXPECT_EQ(manifest.codeList,
              (std::vector<std::string>{"kzl_GlobalScript_0", "kzl_GlobalScript_1", "kzl_Room_RoomA_Create",
                                        "kzl_Room_RoomB_Create", "kzl_Object_ObjBase_Step_2",
                                        "kzl_Object_ObjBase_Alarm_11", "kzl_Object_ObjUnit_PreCreate_0",
                                        "kzl_Object_ObjUnit_Create_0", "kzl_Object_ObjUnit_Other_10",
                                        "kzl_Object_ObjUnit_Collision_512be3c5", "kzl_Object_ObjUnit_KeyRelease_38",
                                        "kzl_Object_ObjUnit_Draw_73", "kzl_Script_First", "kzl_Script_Later"}));
    EXPECT_EQ(manifest.rooms[2].creationCode, 2);
    EXPECT_EQ(manifest.rooms[4].creationCode, 3);
    // Room 3 has no creation code: it takes no place in the list, and -1 marks that.
    EXPECT_EQ(manifest.rooms[3].creationCode, -1);
    ASSERT_EQ(manifest.rooms[3].views.size(), 1u);
    // The one view line is enough to switch views on for the room and make the view visible, and
    // its width of 1024 also becomes the port's width.
    EXPECT_TRUE(manifest.rooms[3].viewsEnabled);
    EXPECT_TRUE(manifest.rooms[3].views[0].visible);
    EXPECT_EQ(manifest.rooms[3].views[0].portWidth, 1024);
    EXPECT_EQ(manifest.rooms[3].views[0].height, 600);
    struct Event {
        int32_t type, subtype, code;
    };
    std::vector<Event> events;
    for (const ObjectEvent& e : manifest.objects[1]->events) events.push_back({e.type, e.subtype, e.codeIndex});
    // Each row is type, subtype and code index, in the order of the events line and not sorted by
    // type. The subtype is the number after the underscore, as in Other_10, which is type 7 and
    // subtype 10. A collision differs: its subtype 0 comes from collision_object, while the suffix
    // 512be3c5 lives on only in the code name.
    const std::vector<Event> expected = {{14, 0, 6}, {0, 0, 7}, {7, 10, 8}, {4, 0, 9}, {10, 38, 10}, {8, 73, 11}};
    ASSERT_EQ(events.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(events[i].type, expected[i].type) << i;
        EXPECT_EQ(events[i].subtype, expected[i].subtype) << i;
        EXPECT_EQ(events[i].code, expected[i].code) << i;
    }
    // The second event on ObjBase's line, Alarm_11, gives type 2 and subtype 11.
    EXPECT_EQ(manifest.objects[0]->events[1].type, 2);
    EXPECT_EQ(manifest.objects[0]->events[1].subtype, 11);
    ASSERT_EQ(manifest.scripts.size(), 4u);
    EXPECT_FALSE(manifest.scripts[0]);
    EXPECT_EQ(manifest.scripts[1]->name, "First");
    // 2 globals, 2 rooms and 8 object events come before it, so the first script is at 12.
    EXPECT_EQ(manifest.scripts[1]->codeIndex, 12);
    EXPECT_EQ(manifest.scripts[3]->codeIndex, 13);
}

// Faults that one line shows by itself name that line. Those that depend on another key or
// section, such as a missing group or a box outside the image, are found later and name the
// resource instead.
TEST(Manifest, RejectsResourcesThatNameWhatIsNotThere) {
    struct Case {
        const char* text;
        const char* message;
    };
    for (Case c : {
             // An event name needs a known word and a number after it, so both Jump_0 and Step_x
             // fail. Further down, a box includes its right and bottom edges: with size 64 32 the
             // last row is 31, so a bottom of 63 lies outside. That size line stands after the
             // box, so the two can be compared only when both are read. A bottom of 39 under a top
             // of 40 is refused as well.
             Case{"[object 0]\nname = O\nevents = Jump_0\n",
                  "test: 'Jump_0' is not an event name such as Create_0 or Step_1"},
             Case{"[object 0]\nname = O\nevents = Step_x\n",
                  "test: 'Step_x' is not an event name such as Create_0 or Step_1"},
             Case{"[object 0]\nname = O\nevents = Collision_1\n", "test: 'Collision_1' needs its collision_object"},
             Case{"[object 0]\nname = O\nevents = Collision_1\ncollision_object = 3\n",
                  "test: [object 0] collides with object 3, which is not an object"},
             Case{"[object 0]\nname = O\nsprite = 2\n", "test: [object 0] names sprite 2, which is not a sprite"},
             Case{"[sound 0]\nname = S\ngroup = 2\n", "test: [sound 0] is in audio group 2, which is not a group"},
             Case{"[sprite 0]\nshape = plain\n", "test: [sprite 0] has no name"},
             Case{"[sprite 0]\nsize = 0 4\n", "test:2: a sprite is 1 to 2048 pixels wide and high"},
             Case{"[sprite 0]\nsize = 4\n", "test:2: '4' is not two numbers"},
             Case{"[sprite 0]\nframes = 0\n", "test:2: a sprite has 1 to 256 frames"},
             Case{"[sprite 0]\npicture_size = 0\n", "test:2: a picture size is 1 to 2048 pixels"},
             Case{"[sprite 0]\nbox = 0 32 63\n", "test:2: a box is its left, top, right and bottom"},
             Case{"[sprite 0]\nname = S\nbox = 0 32 63 63\nsize = 64 32\n",
                  "test: [sprite 0]'s box does not lie inside its image"},
             Case{"[sprite 0]\nname = S\nsize = 64 64\nbox = 0 40 63 39\n",
                  "test: [sprite 0]'s box does not lie inside its image"},
             Case{"[sprite 0]\nname = S\nbox = -1 0 7 7\n", "test: [sprite 0]'s box does not lie inside its image"},
             Case{"[sound 0]\nlength = 0\n", "test:2: a sound lasts 1 to 60000 milliseconds"},
             Case{"[room 0]\nview = 0 0 10\n", "test:2: a view needs its x, y, width and height"},
             Case{"[room 0]\ntile_layout = 0 1 2\n",
                  "test:2: a tile layout needs the sheet sprite, the seed, the chunk type and the top"},
             Case{"[room 0]\ntile_layout = 0 1 2 460\n", "test:2: the top of a tile layout lies from 0 to 448"},
             Case{"[room 0]\nname = R\ntile_layout = 4 1 0 160\n",
                  "test: [room 0] lays tiles from sprite 4, which is not a sprite"},
             Case{"[script 0]\n", "test: [script 0] has no name"},
             Case{"[audio_group 1]\nname = A\n[audio_group 1]\n", "test:3: [audio_group 1] stands twice"},
             Case{"[code]\nglobal_scripts = x\n", "test:2: 'x' is not a number from 0 to 4294967295"},
         }) {
        try {
            Manifest_Parse(c.text, "test");
            ADD_FAILURE() << "no error for: " << c.text;
        } catch (const std::runtime_error& error) {
            // Turned into a std::string so that the text is compared and not the pointers.
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }
}

TEST(Manifest, IncludedFilesJoinTheManifestAndTheirErrorsNameBothPlaces) {
    const std::string folder = ::testing::TempDir() + "manifest_include_test";
    // This does not fail when the folder is left over from an earlier run, and the files below are
    // written anew.
    std::filesystem::create_directories(folder);
    auto write = [&](const std::string& name, const std::string& text) {
        // The stream is a temporary, destroyed at the end of the statement, so the file is flushed
        // and closed before a parse opens it.
        std::ofstream(folder + "/" + name) << text;
    };
    write("objects.manifest", "[object 0]\nname = ObjIncluded\n");
    write("broken.manifest", "[object 1]\nname = O\n\nbad line\n");
    // A file that includes itself would be read without end if the parser set no limit on the
    // depth.
    write("self.manifest", "include self.manifest\n");
    // No file called game is written: only the folder part of the path matters. The instance of
    // object 0 is valid only if the included object has joined the same manifest.
    const Manifest manifest =
        Manifest_Parse("include objects.manifest\n[room 0]\nname = R\ninstance = 0 1 2\n", folder + "/game");
    ASSERT_EQ(manifest.objects.size(), 1u);
    EXPECT_EQ(manifest.objects[0]->name, "ObjIncluded");
    try {
        Manifest_Parse("\ninclude broken.manifest\n", folder + "/game");
        ADD_FAILURE();
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), folder + "/broken.manifest:4: a setting needs the form key = value\n"
                                                      "  included from " + folder + "/game:2");
    }
    EXPECT_THROW(Manifest_Parse("include missing.manifest\n", folder + "/game"), std::runtime_error);
    try {
        Manifest_Parse("include self.manifest\n", folder + "/game");
        ADD_FAILURE();
    } catch (const std::runtime_error& error) {
        // Looking for this phrase alone keeps the test independent of the depth at which the
        // parser stops.
        EXPECT_NE(std::string(error.what()).find("includes nest too deep"), std::string::npos);
    }
}

TEST(Manifest, BuildsSpritesSoundsAndAudioGroups) {
    // The sprite leaves a gap at index 0 and the sounds one at index 1, so the build also runs
    // over empty slots.
    const Manifest manifest = Manifest_Parse(
        "[header]\nmajor_version = 2\n"
        "[sprite 1]\nname = spr_fox\nshape = critter\nsize = 32 32\nframes = 12\ncolours = 0xE06820\n"
        "[audio_group 0]\nname = audiogroup_default\n[audio_group 1]\nname = audiogroup_music\n"
        "[audio_group 2]\nname = audiogroup_empty\n"
        "[sound 0]\nname = snd_click\nlength = 50\n[sound 2]\nname = mus_title\nshape = music\ngroup = 1\n"
        "length = 1000\n",
        "test");
    const std::vector<uint8_t> file = Manifest_Build(manifest);
    // AUDO is written only when group 0 has data. mus_title is in group 1, so it is snd_click,
    // which names no group, that brings the chunk in.
    for (const char* tag : {"TPAG", "TXTR", "SPRT", "SOND", "AGRP", "AUDO"}) {
        EXPECT_NE(std::search(file.begin(), file.end(), tag, tag + 4), file.end()) << tag;
    }
    // Two builds of one manifest must match byte for byte, so painting, packing and sound making
    // may not depend on the time or on state left by an earlier build.
    EXPECT_EQ(file, Manifest_Build(manifest));
    const std::vector<std::vector<uint8_t>> groups = Manifest_BuildAudioGroupFiles(manifest);
    ASSERT_EQ(groups.size(), 2u);  // groups 1 and 2: an empty group still has its file
    const char* riff = "RIFF";
    // Group 0 has no file of its own, so groups[0] is group 1. It holds mus_title, which names no
    // recording and is made as a WAV, hence the RIFF tag.
    EXPECT_NE(std::search(groups[0].begin(), groups[0].end(), riff, riff + 4), groups[0].end());
    EXPECT_EQ(std::search(groups[1].begin(), groups[1].end(), riff, riff + 4), groups[1].end());
    EXPECT_EQ(std::string(groups[1].begin(), groups[1].begin() + 4), "FORM");
    // An unknown shape ends in std::invalid_argument, which is not a std::runtime_error: a caller
    // that catches only the manifest's own errors lets this one through.
    EXPECT_THROW(Manifest_Build(Manifest_Parse("[sprite 0]\nname = s\nshape = blob\n", "test")),
                 std::invalid_argument);
    EXPECT_THROW(Manifest_Build(Manifest_Parse("[sound 0]\nname = s\nshape = hum\n", "test")),
                 std::invalid_argument);
}

}  // namespace manifest_test
}  // namespace datafile
