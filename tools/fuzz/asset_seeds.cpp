// Seeds of the targets over sprites', sounds', fonts' and models' data, each made by the format's own writer
// where the project has one: skeleton texts of the tests' arm, shapes and rig, WAV images of the sound synthesiser, the
// sound theme's smallest Ogg file, MP3 files made as the tests make them, a DejaVu font, models written by the model
// writer, the media commands the legacy music and CD layers send.
#include <fstream>
#include <iterator>
#include <string>

#include "audio/testing/mp3_files.h"
#include "graphics/legacy3d_model.h"
#include "manifest.h"
#include "seeds.h"
#include "sound_synth.h"
#include "sound_writer.h"
#include "sprites/testing/skeleton_texts.h"

namespace seeds {

namespace {

Bytes Prefixed(const Bytes& head, const Bytes& rest) {
    Bytes out = head;
    out.insert(out.end(), rest.begin(), rest.end());
    return out;
}

Bytes Wav(const char* shape, uint32_t milliseconds) {
    datafile::SoundRecipe recipe;
    recipe.name = "seed";
    recipe.shape = shape;
    recipe.length = milliseconds;
    return datafile::Sound_MakeWav(recipe);
}

std::string ModelText(const Model3D& model, bool padded) {
    std::string text;
    for (const std::string& line : Model3D_Lines(model, padded)) text += line;
    return text;
}

}  // namespace

Bytes FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

Seeds SkeletonSeeds() {
    const std::string arm = std::string(kArmAtlas) + '\0' + kArmSkeleton;
    const std::string crlf = "page.png\r\nsize: 8, 8\r\nfilter: Linear, Linear\r\ndot\r\n  xy: 4, 4\r\n  size: 4, 4\r\n";
    const std::string shapes = std::string(kShapesAtlas) + '\0' + kShapesSkeleton;
    const std::string rig = std::string(kArmAtlas) + '\0' + kRigSkeleton;
    return {Of(arm), Of(shapes), Of(rig),
            Of(crlf + '\0' + "{\"bones\": [{\"name\": \"root\"}], \"slots\": [], \"animations\": {}}")};
}

// As sound_data_fuzz reads its input: the reader, then for a buffer sound its five parameters.
Seeds SoundDataSeeds() {
    const Bytes tone = Wav("tone", 20);
    Bytes pcm(tone.end() - 400, tone.end());
    return {Prefixed({0}, tone), Prefixed({0}, Wav("noise", 10)), Prefixed({1}, FileBytes(kSeedOggFile)),
            Prefixed({2, 1, 110, 8, 50, 0}, pcm), Prefixed({2, 0, 40, 20, 0, 1}, pcm), Prefixed({3}, FileBytes(kSeedOggFile))};
}

// As legacy_sound_file_fuzz reads its input: kind, extension and replacement in the first byte, then the file.
Seeds LegacySoundFileSeeds() {
    const Bytes tone = Wav("tone", 20);
    return {Prefixed({0x00}, tone), Prefixed({0x12}, Wav("noise", 10)), Prefixed({0x09}, tone),
            Prefixed({0x04}, FileBytes(kSeedOggFile))};
}

// Group 1's file of the data file audio_group_file_fuzz builds: a WAV and the Ogg file twice, and the same with
// the Ogg entries left empty.
Seeds AudioGroupFileSeeds() {
    const Bytes ogg = FileBytes(kSeedOggFile);
    return {datafile::AudioGroupFile({Wav("tone", 20), ogg, ogg}), datafile::AudioGroupFile({Wav("noise", 10), {}, {}})};
}

// The same group file with Ogg entries whose headers fail to read.
Seeds AudioGroupFileHeldOut() {
    Seeds out;
    for (const Bytes& ogg : OggFilesFailingInTheirHeaders()) {
        out.push_back(datafile::AudioGroupFile({Wav("tone", 20), ogg, ogg}));
    }
    return out;
}

// As mp3_file_fuzz reads its input: the repeat flag, then silent frames written byte by byte, and a tone
// encoded by lame when it is installed.
Seeds Mp3FileSeeds() {
    Seeds out = {Prefixed({0}, SilentMp3(8)), Prefixed({1}, SilentMp3(2))};
    const Bytes tone = ToneMp3(440.0f, 22050, 4410, 8000);
    if (!tone.empty()) out.push_back(Prefixed({1}, tone));
    return out;
}

Seeds MediaCommandSeeds() {
    return {Of("open \"music.mp3\" type mpegvideo alias MediaFile1\nset MediaFile1 time format milliseconds\n"
               "set MediaFile1 seek exactly on\nplay MediaFile1 repeat\nstatus MediaFile1 mode\n"
               "setaudio MediaFile1 volume to 500\nseek MediaFile1 to start\nstop MediaFile1\nclose MediaFile1"),
            Of("open cdaudio\nstatus cdaudio media present\nstatus cdaudio number of tracks\n"
               "status cdaudio length track 1\nplay cdaudio from 1 to 3\nstatus cdaudio position\n"
               "seek cdaudio to 2\nset cdaudio door open\nclose cdaudio")};
}

Seeds TrueTypeSeeds() { return {FileBytes(kSeedFontFile)}; }

Seeds ModelSeeds() {
    Model3D model;
    const ModelItem items[] = {
        {kItemPrimitiveBegin, {{.i = 4}}},
        {kItemVertexNormalTextureColour, {{.f = 1}, {.f = 2}, {.f = 3}, {.f = 0}, {.f = 0}, {.f = 1}, {.f = 0.5f},
                                          {.f = 0.25f}, {.i = 0xFF8040}, {.f = 0.75f}}},
        {kItemVertexColour, {{.f = 4}, {.f = 5}, {.f = 6}, {.i = 255}, {.f = 1}}},
        {kItemPrimitiveEnd, {}},
        {kItemBlock, {{.f = 0}, {.f = 0}, {.f = 0}, {.f = 8}, {.f = 8}, {.f = 8}, {.f = 1}, {.f = 1}}},
        {kItemCylinder, {{.f = 0}, {.f = 0}, {.f = 0}, {.f = 4}, {.f = 4}, {.f = 9}, {.f = 1}, {.f = 1}, {.i = 1}, {.i = 12}}},
        {kItemFloor, {{.f = 0}, {.f = 0}, {.f = 0}, {.f = 16}, {.f = 16}, {.f = 0}, {.f = 2}, {.f = 2}}},
    };
    for (const ModelItem& item : items) Model3D_AddItem(model, item);
    return {Of(ModelText(model, true)), Of(ModelText(model, false))};
}

// As gif_writer_fuzz reads its input: the GIF's width, height and background, six bytes per frame, then paint.
Seeds GifWriterSeeds() {
    Bytes fixed = {15, 11, 0, 15, 11, 128, 128, 10, 0, 7, 7, 132, 130, 25, 0, 0, 0, 128, 128, 0, 0, 0, 0, 128, 128, 0, 0};
    Bytes quantised = {31, 23, 200, 31, 23, 128, 128, 5, 1, 47, 47, 100, 90, 5, 1, 0, 0, 0, 0, 0, 1, 3, 3, 0, 0, 0, 0};
    for (int i = 0; i < 16 * 12 * 4; ++i) fixed.push_back(static_cast<uint8_t>(i * 37));
    for (int i = 0; i < 32 * 24 * 4; ++i) quantised.push_back(static_cast<uint8_t>((i / 4) * 11 + (i % 4) * 60));
    return {fixed, quantised};
}

}  // namespace seeds
