// Seeds of the data-file targets, each written by the data-file writer: a small data file per kind of chunk (so
// that every chunk loader is reached from a file that loads in a moment), whole-game saves of the small running
// game, and shader records.
#include <algorithm>
#include <limits>

#include "background_writer.h"
#include "code_writer.h"
#include "buffers/buffer_manager.h"
#include "core/ibuffer.h"
#include "core/instance.h"
#include "core/variable_access.h"
#include "fuzz_game.h"
#include "manifest.h"
#include "options_writer.h"
#include "path_writer.h"
#include "seeds.h"
#include "shader_writer.h"
#include "sprites/testing/skeleton_sprites.h"
#include "sprites/testing/vector_shapes.h"
#include "vector_writer.h"
#include "world/camera.h"
#include "world/game_save.h"
#include "world/instance_lifecycle.h"
#include "world/room.h"
#include "world/run_state.h"

namespace seeds {

namespace {

constexpr const char* kHeader =
    "[header]\n"
    "format_version = 17\n"
    "game_name = Fuzz\n"
    "window_width = 64\n"
    "window_height = 48\n";

// Objects with events, a room placing them with its creation code and a view, a script, the options with a
// constant, and a global script: OPTN, CODE, VARI, FUNC, OBJT, ROOM, SCPT and GLOB.
constexpr const char* kObjectsAndRooms =
    "room_order = 0\n"
    "[options]\n"
    "use_new_audio = true\n"
    "constant DEPTH_TOP = -100\n"
    "[code]\n"
    "global_scripts = 1\n"
    "[object 0]\n"
    "name = ObjParent\n"
    "events = Create_0 Step_0 Draw_0\n"
    "[object 1]\n"
    "name = ObjChild\n"
    "parent = 0\n"
    "depth = -5\n"
    "events = Alarm_3 KeyPress_13 Collision_0 Other_10\n"
    "collision_object = 0\n"
    "[room 0]\n"
    "name = RoomFirst\n"
    "width = 128\n"
    "height = 96\n"
    "creation_code = true\n"
    "view = 0 0 64 48\n"
    "instance = 0 16 16\n"
    "instance = 1 40 24\n"
    "[script 0]\n"
    "name = ScrAdd\n";

// A sprite of two painted frames: SPRT, TPAG and TXTR.
constexpr const char* kSprite =
    "[sprite 0]\n"
    "name = spr_dot\n"
    "shape = critter\n"
    "size = 8 8\n"
    "frames = 2\n"
    "colours = 0xF2F2EE 0x101010\n"
    "precise = true\n";

// A font of a few characters rendered from a DejaVu font: FONT with its page.
constexpr const char* kFont =
    "[font 0]\n"
    "name = fnt_small\n"
    "file = /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf\n"
    "size = 6\n"
    "first = 48\n"
    "last = 57\n";

// WAV sounds in the default group and in a group of their own: SOND, AUDO and AGRP. Which layer reads them is the
// options' choice: each seed names it, so that what an earlier input left cannot decide.
constexpr const char* kNewAudio =
    "[options]\n"
    "use_new_audio = true\n";
constexpr const char* kLegacyAudio =
    "[options]\n"
    "use_new_audio = false\n";
constexpr const char* kSounds =
    "[audio_group 0]\n"
    "name = audiogroup_default\n"
    "[audio_group 1]\n"
    "name = audiogroup_extra\n"
    "[sound 0]\n"
    "name = snd_tone\n"
    "length = 20\n"
    "[sound 1]\n"
    "name = snd_grouped\n"
    "group = 1\n"
    "length = 20\n";

// Two rectangles, the second clipped by the first.
datafile::VectorPayloadInfo VectorShapes() {
    return vector_testing::OneFrame({vector_testing::Rectangle(1, 4, 4, 20, 12, 0xFF336699u),
                                     vector_testing::Rectangle(2, 8, 8, 40, 30, 0x80FF0000u)},
                                    {vector_testing::Place(0, 1, 2), vector_testing::Place(1, 2)});
}

Bytes FromManifest(const std::string& sections) {
    return datafile::Manifest_Build(datafile::Manifest_Parse(kHeader + sections, "seed"));
}

datafile::HeaderInfo SmallHeader() {
    datafile::HeaderInfo header;
    header.gameName = "Fuzz";
    header.windowWidth = 64;
    header.windowHeight = 48;
    return header;
}

// Paths, a tile background and a shader: PATH, BGND and SHDR.
Bytes PathsBackgroundsAndShaders() {
    datafile::DataFileWriter writer;
    datafile::WriteHeader(writer, SmallHeader());
    datafile::PathInfo loop;
    loop.name = "path_loop";
    loop.kind = 1;
    loop.closed = true;
    loop.points = {{0, 0, 100}, {64, 0, 50}, {64, 64, 100}};
    datafile::PathInfo emptySlot;
    emptySlot.present = false;
    datafile::WritePaths(writer, {loop, emptySlot});
    datafile::BackgroundInfo tiles;
    tiles.name = "bg_tiles";
    tiles.tileWidth = tiles.tileHeight = 16;
    tiles.tileColumns = 2;
    tiles.framesPerTile = 1;
    tiles.tileCount = 2;
    tiles.tileIds = {0, 1};
    datafile::WriteBackgrounds(writer, {tiles, std::nullopt});
    datafile::ShaderInfo tint;
    tint.name = "sh_tint";
    tint.attributes = {"in_Position", "in_Colour"};
    datafile::ShaderStageInfo stage;
    stage.constantBuffers = {{"globals", 0, 32}};
    stage.uniforms = {{"u_tint", 0, 0, 16, 3, 4, 1, 0}, {"u_matrix", 0, 16, 16, 3, 4, 1, 0}};
    stage.samplers = {{"base_texture", 0}};
    stage.inputs = {{"POSITION", 0}, {"COLOR", 0}, {"TEXCOORD", 1}};
    stage.bytecode = {0x44, 0x58, 0x42, 0x43, 1, 2, 3, 4};
    tint.vertex = tint.pixel = stage;
    datafile::WriteShaders(writer, {tint, std::nullopt});
    return writer.Build();
}

// A timeline of three moments, one without an event record: TMLN.
Bytes TimeLine() {
    datafile::DataFileWriter writer;
    datafile::WriteHeader(writer, SmallHeader());
    datafile::WriteTimeLineChunk(writer, {datafile::TimeLineDefinition{"tl_walk", {{0, 0}, {30, 1}, {60, {}}}},
                                          std::nullopt});
    return writer.Build();
}

// A vector sprite and a skeleton sprite, the page of an embedded image and a texture group naming them: SPRT of
// both kinds, TPAG, TXTR, EMBI and TGIN.
Bytes VectorAndSkeletonSprites() {
    datafile::DataFileWriter writer;
    datafile::WriteHeader(writer, SmallHeader());
    const std::vector<datafile::Mark> entries =
        datafile::WriteTexturePageEntries(writer, {{0, 0, 32, 16, 0, 0, 32, 16, 32, 16, 0}});
    datafile::WriteTexturePages(writer, true, {{true, 0, ArmPage().image}});
    datafile::SpriteInfo vector;
    vector.name = "spr_vector";
    vector.width = 64;
    vector.height = 48;
    vector.vector = VectorShapes();
    datafile::WriteSprites(writer, true, {vector, SkeletonSprite()});
    datafile::WriteEmbeddedImages(writer, {{"embedded", entries[0]}});
    datafile::WriteTextureGroups(writer, {{"Default", {0}, {0}, {1}, {}, {}}});
    return writer.Build();
}

// Ogg sounds of the given data held in memory, decoded when loaded and streamed from a file beside the game: SOND
// and AUDO.
Bytes OggSounds(const Bytes& data) {
    datafile::DataFileWriter writer;
    datafile::WriteHeader(writer, SmallHeader());
    datafile::SoundInfo ogg;
    ogg.name = "snd_ogg";
    ogg.kind = datafile::kSoundOgg;
    ogg.extension = ".ogg";
    datafile::SoundInfo decoded = ogg;
    decoded.name = "snd_decoded";
    decoded.kind = datafile::kSoundDecodeOnLoad;
    datafile::SoundInfo streamed = ogg;
    streamed.name = "snd_streamed";
    streamed.kind = datafile::kSoundStreamedOgg;
    streamed.fileName = "snd_streamed.ogg";
    streamed.entry = -1;
    datafile::WriteOptions(writer, datafile::OptionsInfo{});  // the engine, not the legacy layer, reads Ogg
    datafile::WriteSounds(writer, {ogg, decoded, streamed});
    datafile::WriteAudio(writer, {data});
    return writer.Build();
}

// Two languages of two texts, one text and one region left out: LANG.
Bytes Languages() {
    datafile::DataFileWriter writer;
    datafile::WriteHeader(writer, SmallHeader());
    datafile::ChunkBuilder& chunk = writer.AddChunk("LANG");
    for (uint32_t word : {0u, 2u, 2u}) chunk.U32(word);
    for (const char* text : {"greeting", "farewell", "English", "GB", "Hello", "Bye", "Deutsch"}) chunk.Text(text);
    chunk.U32(0);
    chunk.Text("Hallo");
    chunk.U32(0);
    return writer.Build();
}

// Code records whose instructions name a variable and a function, with their occurrence chains: CODE, VARI and
// FUNC.
Bytes CodeReferences() {
    datafile::DataFileWriter writer;
    datafile::WriteHeader(writer, SmallHeader());
    std::vector<datafile::CodeEntry> entries(2);
    entries[0].name = "kzl_Script_ScrWalk";
    entries[0].bytecode.assign(24, 0);
    for (size_t at : {0u, 8u, 16u}) entries[0].bytecode[at + 3] = 0xB0;
    entries[1].name = "kzl_Script_ScrRest";
    entries[1].bytecode.assign(8, 0);
    const datafile::CodeMarks marks = datafile::WriteCodeChunk(writer, 17, entries);
    datafile::WriteVariableChunk(writer, 17, 2, 1, 3, {{"speed", -1, 4, {{0, 0}, {0, 8}}}}, entries, marks);
    datafile::WriteFunctionChunk(writer, 17, {{"show_debug_message", {{0, 16}, {1, 0}}}}, {1, 0, 0, 0}, entries,
                                 marks);
    return writer.Build();
}

// An extension chunk naming two packages: EXTN.
Bytes Extensions() {
    datafile::DataFileWriter writer;
    datafile::WriteHeader(writer, SmallHeader());
    datafile::ChunkBuilder& chunk = writer.AddChunk("EXTN");
    for (uint32_t word : {2u, 64u, 128u}) chunk.U32(word);
    return writer.Build();
}

Bytes SaveOfRunningGame() {
    const int32_t handle = Buffer_Create(1024, eBuffer_Grow, 1);
    GameSave_Buffer(handle);
    const IBuffer* buffer = Buffer_Get(handle);
    Bytes out(buffer->data, buffer->data + buffer->usedSize);
    Buffer_Free(handle);
    return out;
}

}  // namespace

Seeds GameDataSeeds() {
    return {FromManifest(kObjectsAndRooms),
            FromManifest(kSprite),
            FromManifest(kFont),
            FromManifest(std::string(kNewAudio) + kSounds),
            FromManifest(std::string(kLegacyAudio) + kSounds),
            Languages(),
            PathsBackgroundsAndShaders(),
            TimeLine(),
            VectorAndSkeletonSprites(),
            OggSounds(FileBytes(kSeedOggFile)),
            CodeReferences(),
            Extensions()};
}

// A room whose physics gravity is not a number or out of any integer's range, a sprite whose origin lies at the
// ends of 32 bits, Ogg sounds whose headers fail to read: a damaged record, reported as such, a bounding radius that
// cannot overflow, sounds that fail to open and leak nothing of the runtime's.
Seeds GameDataHeldOut() {
    Seeds out;
    for (const float gravity : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                3e38f}) {
        datafile::Manifest manifest = datafile::Manifest_Parse(kHeader + std::string(kObjectsAndRooms), "seed");
        manifest.rooms[0].gravityX = gravity;
        manifest.rooms[0].gravityY = -gravity;
        out.push_back(datafile::Manifest_Build(manifest));
    }
    out.push_back(FromManifest(std::string(kSprite) + "origin = 2147483647 -2147483648\n"));
    out.push_back(FromManifest(std::string(kSprite) + "origin = -2147483648 2147483647\n"));
    for (const Bytes& ogg : OggFilesFailingInTheirHeaders()) out.push_back(OggSounds(ogg));
    return out;
}

Seeds GameSaveSeeds() {
    fuzz::SmallGameRunning();
    Seeds out = {SaveOfRunningGame()};
    // A text in a global, a third instance made at run time, a score.
    Value_SetString(ZARaziduRira_GetSlot(GlobalObject, 1), "saved text");
    Command_CreateInstance(0, 50, 50);
    run::score = 120;
    out.push_back(SaveOfRunningGame());
    return out;
}

// Saves of the small running game whose running room's second instance takes the first one's id or a negative
// one or a depth that is not a number, or with a camera whose id lies past the saved table or below it: the check
// of the whole save refuses each before anything of the game changes. The game is put back as it was after each.
Seeds GameSaveHeldOut() {
    fuzz::SmallGameRunning();
    Seeds out;
    CInstance* second = CurrentRoom->activeInstances.first->next;
    const int32_t id = second->id;
    for (const int32_t damaged : {CurrentRoom->activeInstances.first->id, -3}) {
        second->id = damaged;
        out.push_back(SaveOfRunningGame());
    }
    second->id = id;
    const float depth = second->depth;
    second->depth = std::numeric_limits<float>::quiet_NaN();
    out.push_back(SaveOfRunningGame());
    second->depth = depth;
    CCamera* camera = CameraManager().CreateCamera();
    const int32_t cameraId = camera->Id;
    for (const int32_t damaged : {0x7FFFFFF0, -5}) {
        camera->Id = damaged;
        out.push_back(SaveOfRunningGame());
    }
    camera->Id = cameraId;
    CameraManager().DestroyCamera(cameraId);
    return out;
}

Seeds ShaderSeeds() { return {PathsBackgroundsAndShaders()}; }

// Shader records a damaged data file can hold. A shader whose uniforms name the constant buffer INT32_MAX or
// INT32_MIN of their stage, beside a buffer far larger than a device allows and a uniform claiming a huge column
// count. Then the shader file of the seeds with one word made huge: the chunk's count or its first slot, the
// record's stage offsets, attribute count or first attribute, each count and table offset of the vertex stage's
// header (two of which the reader skips), its first constant buffer's name.
Seeds ShaderHeldOut() {
    datafile::DataFileWriter writer;
    datafile::WriteHeader(writer, SmallHeader());
    datafile::ShaderInfo shader;
    shader.name = "sh_damaged";
    datafile::ShaderStageInfo stage;
    stage.constantBuffers = {{"huge", 0, 0x7FFFFFF0}, {"small", 1, 16}};
    stage.uniforms = {{"largest", 0x7FFFFFFF, 0, 16, 3, 4, 1, 0},
                      {"least", 0x80000000u, 0, 16, 3, 4, 1, 0},
                      {"wide", 1, 0, 16, 3, 0x7C000000, 1, 2},
                      {"own", 1, 0, 16, 3, 4, 1, 0}};
    shader.vertex = shader.pixel = stage;
    datafile::WriteShaders(writer, {shader});
    Seeds out = {writer.Build()};

    const Bytes file = PathsBackgroundsAndShaders();
    const auto word = [&file](size_t at) {
        return static_cast<uint32_t>(file[at]) | static_cast<uint32_t>(file[at + 1]) << 8 |
               static_cast<uint32_t>(file[at + 2]) << 16 | static_cast<uint32_t>(file[at + 3]) << 24;
    };
    const char tag[] = "SHDR";
    const auto chunk = std::search(file.begin(), file.end(), tag, tag + 4) - file.begin() + 8;
    const size_t record = word(static_cast<size_t>(chunk) + 4);
    const size_t vertex = word(record + 32);
    std::vector<size_t> words = {static_cast<size_t>(chunk), static_cast<size_t>(chunk) + 4, record + 32,
                                 record + 36,  record + 40, record + 44, vertex + word(vertex + 28)};
    for (size_t w = 1; w <= 12; ++w) words.push_back(vertex + 4 * w);
    for (const size_t at : words) {
        for (const uint32_t huge : {0x7FFFFFFFu, 0xFFFFFFF0u}) {
            Bytes damaged = file;
            for (int i = 0; i < 4; ++i) damaged[at + i] = static_cast<uint8_t>(huge >> (8 * i));
            out.push_back(damaged);
        }
    }
    return out;
}

Seeds VectorPayloadSeeds() {
    datafile::VectorPayloadInfo old = VectorShapes();
    old.version = 4;
    old.versionInHead = false;
    return {datafile::WriteVectorPayload(VectorShapes()), datafile::WriteVectorPayload(old)};
}

}  // namespace seeds
