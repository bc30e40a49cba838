// fuzz_seeds TARGET FOLDER: writes the seeds of one fuzz target into the folder, each made by the writer of its
// format (the data-file writer, the data structures' and buffers' own writers, the saved-state writers, the PNG and
// JPEG encoders, libzip, the game save, the recording, the model writer, the game's own scripts), plus a few
// hand-made texts where the format is text. The writers of the newer targets live in the *_seeds.cpp beside this.
// Ends with status 1 when a seed comes out empty or cannot be written.
#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

// libjpeg's header needs FILE and size_t declared first.
#include <jpeglib.h>

#include "buffers/buffer_manager.h"
#include "buffers/high_score.h"
#include "core/instance.h"
#include "core/memory_manager.h"
#include "core/value_binary.h"
#include "core/variable_access.h"
#include "datafile/base64.h"
#include "ds/ds_entry_points.h"
#include "ds/ds_secure_map.h"
#include "files/ini_file.h"
#include "fuzz_support.h"
#include "graphics/image_decode.h"
#include "seeds.h"
#include "world/camera.h"
#include "world/room.h"
#include "world/saved_values.h"

namespace {

using seeds::Bytes;
using seeds::Of;
using seeds::Seeds;
using seeds::TakeBuffer;

Bytes Prefixed(uint8_t first, const Bytes& rest) {
    Bytes out(rest.size() + 1, first);
    std::copy(rest.begin(), rest.end(), out.begin() + 1);
    return out;
}

int32_t GrowBuffer() { return Buffer_Create(64, 1, 1); }

Seeds DsTextSeeds() {
    fuzz::Prepare();
    const fuzz::Value list = fuzz::Call("ds_list_create");
    fuzz::Call("ds_list_add", {list.Handle(), 1.5, "two", -3});
    const fuzz::Value map = fuzz::Call("ds_map_create");
    fuzz::Call("ds_map_add", {map.Handle(), "key", 7});
    fuzz::Call("ds_map_add", {map.Handle(), 2, "value"});
    const fuzz::Value grid = fuzz::Call("ds_grid_create", {2, 3});
    fuzz::Call("ds_grid_set", {grid.Handle(), 1, 2, "cell"});
    const fuzz::Value queue = fuzz::Call("ds_queue_create");
    fuzz::Call("ds_queue_enqueue", {queue.Handle(), 4, "five"});
    const fuzz::Value stack = fuzz::Call("ds_stack_create");
    fuzz::Call("ds_stack_push", {stack.Handle(), "six", 6});
    const fuzz::Value priority = fuzz::Call("ds_priority_create");
    fuzz::Call("ds_priority_add", {priority.Handle(), "low", 1});
    fuzz::Call("ds_priority_add", {priority.Handle(), "high", 9});
    const struct {
        uint8_t kind;
        const char* name;
        int handle;
    } kinds[] = {{0, "list", list.Handle()},   {1, "map", map.Handle()},     {2, "grid", grid.Handle()},
                 {3, "queue", queue.Handle()}, {4, "stack", stack.Handle()}, {5, "priority", priority.Handle()}};
    Seeds seeds;
    for (const auto& k : kinds) {
        const fuzz::Value text = fuzz::Call(("ds_" + std::string(k.name) + "_write").c_str(), {k.handle});
        seeds.push_back(Prefixed(k.kind, Of(Value_GetStringText(&text.v))));
    }
    // The legacy value form and the older map form.
    seeds.push_back(Prefixed(0x80, Of("2E01000002000000000000000000000000001440000000000100000000000000000000000"
                                      "20000006869")));
    seeds.push_back(Prefixed(1, Of("1:61:3FF0000000000000,3:62:6364,0:4000:4008")));
    DataStructures_FreeAll();
    return seeds;
}

Seeds JsonSeeds() {
    return {Of(R"({"name":"fox","hunger":0.5,"prey":["vole","hare",{"nested":true}],"none":null})"),
            Of(R"([1,2.5e3,-0,"text \u00e9\n",[[]],{}])"), Of("\"just a text\"")};
}

Seeds DsSecureSeeds() {
    Seeds seeds;
    for (const Bytes& json : JsonSeeds()) {
        seeds.push_back(Of(DsSecure_Encode(std::string(json.begin(), json.end()).c_str())));
    }
    return seeds;
}

Seeds IniSeeds() {
    IniFile ini;
    ini.WriteString("General", "name", "Thicket");
    ini.WriteString("General", "quoted", "say \"hi\"");
    ini.WriteString("Windows", "fullscreen", "0");
    return {Of(ini.Serialize()),
            Of("[DEFAULT]\r\nDebug=1\r\n; a comment\r\n[Windows]\r\nSwitchResolution = 1\r\nGpuMemory='2'\r\n")};
}

Seeds Base64Seeds() {
    Seeds seeds;
    for (const std::string& text : {std::string("f"), std::string("fo"), std::string("food web"),
                                    std::string("\x00\xff\x10 binary", 10)}) {
        std::vector<char> out(text.size() / 3 * 4 + 8);
        Base64_Encode(reinterpret_cast<const uint8_t*>(text.data()), static_cast<int32_t>(text.size()), out.data());
        seeds.push_back(Of(out.data()));
    }
    return seeds;
}

Seeds ValueBinarySeeds() {
    fuzz::Prepare();
    const int32_t buffer = GrowBuffer();
    const fuzz::Value values[] = {fuzz::Value(2.5), fuzz::Value("text"), fuzz::Value()};
    for (const fuzz::Value& v : values) Value_Serialise(&v.v, Buffer_Get(buffer));
    TaggedValue number;
    Value_InitInt64(&number, -1234567890123);
    Value_Serialise(&number, Buffer_Get(buffer));
    const fuzz::Value array = fuzz::Call("array_create", {3, "x"});
    Value_Serialise(&array.v, Buffer_Get(buffer));
    return {TakeBuffer(buffer)};
}

// As buffer_fuzz reads its input: a script of this many bytes, then the buffer's bytes.
constexpr size_t kBufferScriptBytes = 24;

Seeds BufferSeeds() {
    fuzz::Prepare();
    // Reads of ten types, a peek and a seek back to the start, over values of every type.
    Bytes typed;
    for (int type = 1; type <= 10; ++type) typed.insert(typed.end(), {0, static_cast<uint8_t>(type - 1)});
    typed.insert(typed.end(), {1, 8, 2, 16});
    const int32_t plain = GrowBuffer();
    for (int type = 1; type <= 12; ++type) {
        const fuzz::Value value = type == 11 ? fuzz::Value("text") : fuzz::Value(type * 3);
        fuzz::Call("buffer_write", {plain, type, value});
    }
    const Bytes content = TakeBuffer(plain);
    typed.insert(typed.end(), content.begin(), content.end());
    // Decompressions of a compressed block.
    const int32_t source = GrowBuffer();
    fuzz::Call("buffer_write", {source, 11, "a text to compress, a text to compress"});
    const fuzz::Value compressed = fuzz::Call("buffer_compress", {source, 0, 40});
    Buffer_Free(source);
    Bytes packed(kBufferScriptBytes, 3);
    const Bytes block = TakeBuffer(compressed.Handle());
    packed.insert(packed.end(), block.begin(), block.end());
    return {typed, packed};
}

// A saved room of one tile and instances of the given ids, active and deactivated.
Bytes SavedRoom(const std::vector<int32_t>& active, const std::vector<int32_t>& deactivated) {
    CRoom room;
    room.caption = "Saved";
    RuntimeTile tile;
    room.AddTile(tile);
    for (const int32_t id : active) {
        InstanceList_InsertByDepth(&room.activeInstances, new CInstance(16.0f, 32.0f, id, -1, false));
    }
    for (const int32_t id : deactivated) {
        InstanceList_InsertByDepth(&room.deactivatedInstances, new CInstance(0.0f, 0.0f, id, -1, false));
    }
    const int32_t buffer = GrowBuffer();
    room.WriteSaved(Buffer_Get(buffer));
    return TakeBuffer(buffer);
}

Seeds SavedStateSeeds() {
    fuzz::Prepare();
    Seeds seeds;
    const Bytes room = SavedRoom({100001}, {100002});
    seeds.push_back(Prefixed(0, room));
    seeds.push_back(Prefixed(1, room));
    {
        CInstance instance(1.0f, 2.0f, 100003, -1, false);
        const int32_t buffer = GrowBuffer();
        CInstance_WriteSaved(&instance, Buffer_Get(buffer));
        seeds.push_back(Prefixed(2, TakeBuffer(buffer)));
    }
    {
        const int32_t buffer = GrowBuffer();
        Variable_GlobalsSerialise(Buffer_Get(buffer));
        seeds.push_back(Prefixed(3, TakeBuffer(buffer)));
    }
    {
        CameraManager().Reset();
        CameraManager().CreateCamera();
        CameraManager().CreateCamera()->ViewX = 40.0f;
        const int32_t buffer = GrowBuffer();
        CameraManager().Serialise(Buffer_Get(buffer));
        CameraManager().Reset();
        seeds.push_back(Prefixed(4, TakeBuffer(buffer)));
    }
    return seeds;
}

Seeds HighScoreSeeds() {
    const std::string path = fuzz::Sandbox().SaveFolder() + "seed_scores.dat";
    HighScore_Reset();
    HighScore_Add("Fox", 120);
    HighScore_Add("Owl", 80);
    HighScore_Save(path.c_str());
    HighScore_Reset();
    std::ifstream in(path, std::ios::binary);
    return {Bytes(std::istreambuf_iterator<char>(in), {})};
}

Seeds CsvSeeds() {
    return {Of("name,\"a, b\",x\r\n\r\n\"say \"\"hi\"\"\",2\nlast,3,4,extra\n"), Of("one\n"), Of("a,b\r\nc,d")};
}

Seeds ZipSeeds() {
    const std::string path = fuzz::Sandbox().SaveFolder() + "seed.zip";
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    static const std::string kContents[] = {"meadow", std::string(200, 'g'), "deep"};
    const char* names[] = {"a.txt", "grass/long.txt", "grass/roots/deep.txt"};
    for (int i = 0; i < 3; ++i) {
        zip_source_t* source = zip_source_buffer(archive, kContents[i].data(), kContents[i].size(), 0);
        zip_file_add(archive, names[i], source, ZIP_FL_ENC_UTF_8);
    }
    zip_close(archive);
    std::ifstream in(path, std::ios::binary);
    return {Bytes(std::istreambuf_iterator<char>(in), {})};
}

Seeds CommandLineSeeds() {
    return {Of("runner -game \"data.win\" -debugoutput log.txt -noaudio"), Of("-game\ndata.win\n-exit\ndone.txt"),
            Of("\"quoted path\" -scale 2 -output \"a b\"")};
}

// A 1-bit grey PNG of blank pixels, written chunk by chunk (the project's encoder writes RGBA only): its rows
// deflate to a thousandth of their size, so a few kilobytes hold an image larger than a decode may take.
Bytes BlankGreyPng(uint32_t width, uint32_t height) {
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const auto put32 = [](Bytes& to, uint32_t value) {
        for (int shift = 24; shift >= 0; shift -= 8) to.push_back(static_cast<uint8_t>(value >> shift));
    };
    const auto chunk = [&](const char* type, const Bytes& data) {
        put32(out, static_cast<uint32_t>(data.size()));
        const size_t start = out.size();
        out.insert(out.end(), type, type + 4);
        out.insert(out.end(), data.begin(), data.end());
        put32(out, static_cast<uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
    };
    Bytes header;
    put32(header, width);
    put32(header, height);
    header.insert(header.end(), {1, 0, 0, 0, 0});  // 1 bit, grey, deflate, no filtering method, no interlace
    chunk("IHDR", header);
    const Bytes rows(static_cast<size_t>(height) * (1 + (width + 7) / 8), 0);  // a filter byte leads each row
    uLongf size = compressBound(rows.size());
    Bytes packed(size);
    compress2(packed.data(), &size, rows.data(), rows.size(), Z_BEST_COMPRESSION);
    packed.resize(size);
    chunk("IDAT", packed);
    chunk("IEND", {});
    return out;
}

Seeds ImageSeeds() {
    std::vector<uint8_t> pixels(8 * 4 * 4);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 5);
    uint32_t size = 0;
    uint8_t* png = PNG_EncodeToMemory(pixels.data(), 8, 4, size);
    Bytes pngBytes(png, png + size);
    MemoryManager::Free(png);
    // A one-pixel GIF: the project writes none, so its bytes are spelled out.
    static const uint8_t kGif[] = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0, 0,
                                   '!', 0xF9, 4, 1, 0, 0, 0, 0, ',', 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 'D', 1, 0, ';'};
    // The same GIF on a screen of 16384 x 4097 (little-endian words): a texture holds its sides, but its pixels are
    // more than a decode may take, as are the PNG's.
    Bytes wideGif(std::begin(kGif), std::end(kGif));
    const uint8_t screen[] = {0x00, 0x40, 0x01, 0x10};
    std::copy(std::begin(screen), std::end(screen), wideGif.begin() + 6);
    return {pngBytes, Bytes(std::begin(kGif), std::end(kGif)), seeds::JpegOf(16, 8, false),
            seeds::JpegOf(24, 16, true), BlankGreyPng(16384, 4097), wideGif};
}

// As sprite_file_fuzz reads its input: the reader, the options (frames in the low bits, then precise, background
// removal, smoothing and kept alpha), then the file.
Seeds SpriteFileSeeds() {
    Seeds out;
    const Seeds images = ImageSeeds();
    for (size_t i = 0; i < images.size(); ++i) {
        const auto options = static_cast<uint8_t>(i % 2 == 0 ? 0x3A : 0x41);
        for (uint8_t reader : {0, 1, 2}) out.push_back(Prefixed(reader, Prefixed(options, images[i])));
    }
    for (const Bytes& payload : seeds::VectorPayloadSeeds()) out.push_back(Prefixed(3, Prefixed(0, payload)));
    for (const Bytes& skeleton : seeds::SkeletonSeeds()) out.push_back(Prefixed(4, Prefixed(0, skeleton)));
    return out;
}

Seeds FilesSeeds() {
    return {Of("first line\r\n12.5 word\nsecond\n\n-3e2\n"), Of("no line end"), Of(std::string("\0\x01\xff\r", 4))};
}

Seeds HttpHeaderSeeds() {
    return {Of("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 12\r\nSet-Cookie: a=b\r\n\r\n"),
            Of("Name: value\nName: second\nbroken line\r\n: empty name\r\n")};
}

}  // namespace

namespace seeds {

Bytes TakeBuffer(int32_t handle) {
    uint8_t* data = nullptr;
    int64_t length = 0;
    Buffer_Get(handle)->GetBytes(&data, &length, 0, -1);
    Bytes out(data, data + length);
    MemoryManager::Free(data);
    Buffer_Free(handle);
    return out;
}

// Saved rooms whose instance ids are negative or repeat one earlier in the save (in the same list or across the
// two), and camera tables of one entry whose camera id lies past the table, far past it or below it: each read
// fails and files nothing.
Seeds SavedStateHeldOut() {
    fuzz::Prepare();
    Seeds out;
    const std::pair<std::vector<int32_t>, std::vector<int32_t>> rooms[] = {
        {{100050, -3}, {}}, {{100050, 100051, 100050}, {}}, {{100050}, {100050}}, {{}, {-2147483647 - 1}}};
    for (const auto& [active, deactivated] : rooms) {
        const Bytes room = SavedRoom(active, deactivated);
        out.push_back(Prefixed(0, room));
        out.push_back(Prefixed(1, room));
    }
    for (const int32_t id : {1, 0x7FFFFFF0, -5}) {
        const int32_t buffer = GrowBuffer();
        Saved_WriteS32(Buffer_Get(buffer), 1);  // one entry, present
        Saved_WriteS32(Buffer_Get(buffer), 1);
        CCamera camera;
        camera.Id = id;
        camera.Serialise(Buffer_Get(buffer));
        out.push_back(Prefixed(4, TakeBuffer(buffer)));
    }
    return out;
}

Bytes JpegOf(int width, int height, bool progressive) {
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* memory = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &memory, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    if (progressive) jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<uint8_t> row(static_cast<size_t>(width) * 3);
    for (int y = 0; y < height; ++y) {
        for (size_t x = 0; x < row.size(); ++x) row[x] = static_cast<uint8_t>(x * 7 + y * 13);
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    Bytes out(memory, memory + size);
    std::free(memory);
    return out;
}

std::string GridText(int width, int height) {
    fuzz::Prepare();
    const fuzz::Value grid = fuzz::Call("ds_grid_create", {width, height});
    const fuzz::Value text = fuzz::Call("ds_grid_write", {grid.Handle()});
    std::string out = Value_GetStringText(&text.v);
    DataStructures_FreeAll();
    return out;
}

// The built-in sweep's calls, four bytes each (built-in, argument position, palette value): 64 seeds that together
// call every built-in of a table of up to 4096 once, each argument position and palette value taking turns.
Seeds BuiltinSweepSeeds() {
    Seeds out(64);
    for (uint32_t builtin = 0; builtin < 4096; ++builtin) {
        Bytes& seed = out[builtin % out.size()];
        const uint8_t call[] = {static_cast<uint8_t>(builtin), static_cast<uint8_t>(builtin >> 8),
                                static_cast<uint8_t>(builtin / 64), static_cast<uint8_t>(builtin * 7)};
        seed.insert(seed.end(), std::begin(call), std::end(call));
    }
    // Sequences (an input starting with 0xFF): each template in each place, with a value by turns, eight seeds.
    for (uint8_t slice = 0; slice < 8; ++slice) {
        Bytes& seed = out.emplace_back(1, 0xFF);
        for (uint8_t sequence = slice; sequence < 64; sequence += 8) {
            for (uint8_t place = 0; place < 5; ++place) {
                const uint8_t part[] = {sequence, place, static_cast<uint8_t>(sequence + place)};
                seed.insert(seed.end(), std::begin(part), std::end(part));
            }
        }
    }
    return out;
}

}  // namespace seeds

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s TARGET FOLDER\n", argv[0]);
        return 2;
    }
    const std::map<std::string, std::function<Seeds()>> writers = {
        {"game_data_fuzz", seeds::GameDataSeeds},
        {"game_save_fuzz", seeds::GameSaveSeeds},
        {"builtin_sweep_fuzz", seeds::BuiltinSweepSeeds},
        {"shader_fuzz", seeds::ShaderSeeds},
        {"shader_stage_fuzz", seeds::ShaderStageSeeds},
        {"vector_payload_fuzz", seeds::VectorPayloadSeeds},
        {"skeleton_fuzz", seeds::SkeletonSeeds},
        {"sound_data_fuzz", seeds::SoundDataSeeds},
        {"legacy_sound_file_fuzz", seeds::LegacySoundFileSeeds},
        {"audio_group_file_fuzz", seeds::AudioGroupFileSeeds},
        {"mp3_file_fuzz", seeds::Mp3FileSeeds},
        {"media_command_fuzz", seeds::MediaCommandSeeds},
        {"truetype_fuzz", seeds::TrueTypeSeeds},
        {"model_fuzz", seeds::ModelSeeds},
        {"gif_writer_fuzz", seeds::GifWriterSeeds},
        {"io_recording_fuzz", seeds::RecordingSeeds},
        {"gamepad_mapping_fuzz", seeds::GamepadMappingSeeds},
        {"virtual_buttons_fuzz", seeds::VirtualButtonSeeds},
        {"gesture_tracks_fuzz", seeds::GestureTrackSeeds},
        {"replay_script_fuzz", seeds::ReplayScriptSeeds},
        {"protected_save_fuzz", seeds::ProtectedSaveSeeds},
        {"game_text_files_fuzz", seeds::GameTextFileSeeds},
        {"config_file_fuzz", seeds::ConfigFileSeeds},
        {"ds_text_fuzz", DsTextSeeds},
        {"ds_secure_map_fuzz", DsSecureSeeds},
        {"json_fuzz", JsonSeeds},
        {"ini_fuzz", IniSeeds},
        {"base64_fuzz", Base64Seeds},
        {"value_binary_fuzz", ValueBinarySeeds},
        {"buffer_fuzz", BufferSeeds},
        {"saved_state_fuzz", SavedStateSeeds},
        {"high_score_fuzz", HighScoreSeeds},
        {"csv_fuzz", CsvSeeds},
        {"zip_fuzz", ZipSeeds},
        {"command_line_fuzz", CommandLineSeeds},
        {"image_decode_fuzz", ImageSeeds},
        {"sprite_file_fuzz", SpriteFileSeeds},
        {"splash_image_fuzz", ImageSeeds},
        {"files_fuzz", FilesSeeds},
        {"http_headers_fuzz", HttpHeaderSeeds},
    };
    const auto writer = writers.find(argv[1]);
    if (writer == writers.end()) {
        std::fprintf(stderr, "fuzz_seeds: no seeds for %s\n", argv[1]);
        return 2;
    }
    // A seed that comes out empty is a writer that failed (a file read back from where its writer did not put it),
    // not an input worth fuzzing.
    const auto write = [&](const char* prefix, const Seeds& files) {
        for (size_t i = 0; i < files.size(); ++i) {
            const std::string path = std::string(argv[2]) + "/" + prefix + std::to_string(i);
            if (files[i].empty()) {
                std::fprintf(stderr, "fuzz_seeds: %s of %s came out empty\n", path.c_str(), argv[1]);
                return false;
            }
            std::ofstream file(path, std::ios::binary | std::ios::trunc);
            file.write(reinterpret_cast<const char*>(files[i].data()), static_cast<std::streamsize>(files[i].size()));
            if (!file) {
                std::fprintf(stderr, "fuzz_seeds: cannot write %s\n", path.c_str());
                return false;
            }
        }
        return true;
    };
    return write("seed-", writer->second()) && write("held-out-", seeds::HeldOutInputs(argv[1])) ? 0 : 1;
}
