// Turns a read manifest into the data file: the resources at their indices, the sprites painted and packed onto
// texture pages beside the fonts' glyph pages, the sounds made and shared out to their audio groups, and the code
// list with the records that objects, rooms and scripts name.
#include <map>
#include <stdexcept>

#include "code_writer.h"
#include "manifest.h"
#include "png_encoder.h"
#include "sound_file.h"
#include "sound_synth.h"
#include "sound_writer.h"
#include "sprite_painter.h"
#include "sprite_writer.h"
#include "texture_packer.h"
#include "texture_writer.h"

namespace datafile {
namespace {

constexpr int32_t kPageSize = 2048;
constexpr int32_t kPageGap = 1;

// The stored collision masks of a sprite whose box is its whole image: a precise sprite has one per frame, solid
// where the frame is painted (alpha above 0); any other sprite one mask of its box, which is all of it.
std::vector<std::vector<uint8_t>> SpriteMasks(const SpriteRecipe& recipe, const std::vector<uint8_t>* frames) {
    const size_t pixels = static_cast<size_t>(recipe.width) * static_cast<size_t>(recipe.height);
    if (!recipe.precise) return {std::vector<uint8_t>(pixels, 1)};
    std::vector<std::vector<uint8_t>> masks;
    for (int32_t f = 0; f < recipe.frames; ++f) {
        std::vector<uint8_t>& mask = masks.emplace_back(pixels);
        for (size_t p = 0; p < pixels; ++p) mask[p] = frames[f][p * 4 + 3] != 0 ? 1 : 0;
    }
    return masks;
}

// The fonts' glyphs, each font on a page of its own, then every sprite frame packed onto shared pages.
void WriteTextures(DataFileWriter& writer, const Manifest& manifest) {
    std::vector<TexturePageEntryInfo> entries;
    std::vector<TexturePageInfo> pages;
    std::vector<std::optional<FontInfo>> fonts(manifest.fonts.size());
    for (size_t i = 0; i < manifest.fonts.size(); ++i) {
        if (!manifest.fonts[i]) continue;
        const ManifestFont& font = *manifest.fonts[i];
        const RenderedFont rendered =
            RenderTrueTypeFont(font.file, font.info.size, font.info.first, font.info.last, font.antialias);
        const auto w = static_cast<int16_t>(rendered.width), h = static_cast<int16_t>(rendered.height);
        const auto page = static_cast<int16_t>(pages.size());
        entries.push_back({0, 0, w, h, 0, 0, w, h, w, h, page});
        pages.push_back({false, 0, RawImageFromAlpha(w, h, rendered.alpha)});
        fonts[i] = font.info;
        fonts[i]->antialias = font.antialias ? 2 : 1;  // the level plus one
        fonts[i]->glyphs = rendered.glyphs;
    }
    const size_t fontEntries = entries.size();

    std::vector<std::vector<uint8_t>> frames;
    std::vector<PackSize> sizes;
    std::vector<size_t> firstFrame(manifest.sprites.size());
    for (size_t i = 0; i < manifest.sprites.size(); ++i) {
        firstFrame[i] = frames.size();
        if (!manifest.sprites[i]) continue;
        for (std::vector<uint8_t>& frame : Sprite_PaintFrames(*manifest.sprites[i])) {
            frames.push_back(std::move(frame));
            sizes.push_back({manifest.sprites[i]->width, manifest.sprites[i]->height});
        }
    }
    const PackResult packed = Texture_Pack(sizes, kPageSize, kPageGap);
    std::vector<std::vector<uint8_t>> pixels(static_cast<size_t>(packed.pageCount),
                                             std::vector<uint8_t>(static_cast<size_t>(kPageSize) * kPageSize * 4));
    const auto firstSpritePage = static_cast<int16_t>(pages.size());
    for (size_t f = 0; f < frames.size(); ++f) {
        const PackPlace& place = packed.places[f];
        Texture_Blit(pixels[static_cast<size_t>(place.page)], kPageSize, frames[f], sizes[f], place.x, place.y);
        const auto x = static_cast<int16_t>(place.x), y = static_cast<int16_t>(place.y);
        const auto w = static_cast<int16_t>(sizes[f].width), h = static_cast<int16_t>(sizes[f].height);
        entries.push_back({x, y, w, h, 0, 0, w, h, w, h, static_cast<int16_t>(firstSpritePage + place.page)});
    }
    for (const std::vector<uint8_t>& page : pixels) pages.push_back({true, 0, Png_Encode(kPageSize, kPageSize, page)});

    const std::vector<Mark> marks = WriteTexturePageEntries(writer, entries);
    WriteTexturePages(writer, manifest.header.majorVersion >= 2, pages);
    if (!manifest.sprites.empty()) {
        std::vector<std::optional<SpriteInfo>> sprites(manifest.sprites.size());
        for (size_t i = 0; i < manifest.sprites.size(); ++i) {
            if (!manifest.sprites[i]) continue;
            const SpriteRecipe& recipe = *manifest.sprites[i];
            SpriteInfo& sprite = sprites[i].emplace();
            sprite.name = recipe.name;
            sprite.width = recipe.width;
            sprite.height = recipe.height;
            // A rectangle box, over the whole image unless the recipe gives one: a unit's box starts at its origin.
            const SpriteBox box = recipe.box.value_or(SpriteBox{0, 0, recipe.width - 1, recipe.height - 1});
            sprite.bboxLeft = box.left;
            sprite.bboxTop = box.top;
            sprite.bboxRight = box.right;
            sprite.bboxBottom = box.bottom;
            sprite.bboxMode = 2;
            sprite.collisionKind = recipe.precise ? 1 : 0;
            sprite.masks = SpriteMasks(recipe, frames.data() + firstFrame[i]);
            sprite.xOrigin = recipe.xOrigin;
            sprite.yOrigin = recipe.yOrigin;
            sprite.playbackSpeed = recipe.speed;
            for (int32_t f = 0; f < recipe.frames; ++f) sprite.frames.push_back(marks[fontEntries + firstFrame[i] + f]);
        }
        WriteSprites(writer, manifest.header.majorVersion >= 2, sprites);
    }
    size_t next = 0;
    for (auto& font : fonts) {
        if (font) font->entry = marks[next++];
    }
    if (!manifest.fonts.empty()) WriteFonts(writer, manifest.header.formatVersion, fonts);
}

// Each sound's data, by audio group: group 0's go into the data file, the others' into the groups' files.
std::map<int32_t, std::vector<std::vector<uint8_t>>> SoundDataByGroup(const Manifest& manifest,
                                                                       std::vector<SoundInfo>* records) {
    std::map<int32_t, std::vector<std::vector<uint8_t>>> groups;
    for (const std::optional<SoundRecipe>& recipe : manifest.sounds) {
        SoundInfo record;
        if (!recipe) {
            record.present = false;
        } else {
            std::vector<std::vector<uint8_t>>& entries = groups[recipe->group];
            record.name = recipe->name;
            record.fileName = recipe->name + ".wav";
            record.group = recipe->group;
            record.entry = static_cast<int32_t>(entries.size());
            if (recipe->file.empty()) {
                entries.push_back(Sound_MakeWav(*recipe));
            } else {
                // A recording keeps its own loudness: the recipe's volume becomes the sound's gain.
                record.kind = kSoundOgg;
                record.extension = ".ogg";
                record.fileName = recipe->name + ".ogg";
                record.volume = recipe->volume;
                entries.push_back(Sound_ReadFile(recipe->file).bytes);
            }
        }
        if (records) records->push_back(record);
    }
    return groups;
}

// The code records, each empty: the compiled game code's table runs them.
void WriteCode(DataFileWriter& writer, const Manifest& manifest) {
    std::vector<CodeEntry> entries;
    for (const std::string& name : manifest.codeList) entries.push_back(CodeEntry{name, 0, 0, {}, -1, 0});
    WriteCodeChunk(writer, manifest.header.formatVersion, entries);
}

}  // namespace

std::vector<uint8_t> Manifest_Build(const Manifest& manifest) {
    DataFileWriter writer;
    WriteHeader(writer, manifest.header);
    if (manifest.options) WriteOptions(writer, *manifest.options);
    std::vector<SoundInfo> sounds;
    auto soundData = SoundDataByGroup(manifest, &sounds);
    if (!sounds.empty()) WriteSounds(writer, sounds);
    if (!manifest.audioGroups.empty()) WriteAudioGroups(writer, manifest.audioGroups);
    if (!manifest.fonts.empty() || !manifest.sprites.empty()) WriteTextures(writer, manifest);
    if (!manifest.scripts.empty()) WriteScriptChunk(writer, manifest.scripts);
    if (manifest.globalScripts > 0) {
        std::vector<uint32_t> globals(manifest.globalScripts);
        for (uint32_t i = 0; i < manifest.globalScripts; ++i) globals[i] = i;  // first in the code list
        WriteWordList(writer, "GLOB", globals);
    }
    if (!manifest.objects.empty()) WriteObjectChunk(writer, manifest.header.formatVersion, manifest.objects);
    if (!manifest.rooms.empty()) WriteRooms(writer, manifest.rooms);
    if (!manifest.codeList.empty()) WriteCode(writer, manifest);
    if (!soundData[0].empty()) WriteAudio(writer, soundData[0]);
    return writer.Build();
}

std::vector<std::vector<uint8_t>> Manifest_BuildAudioGroupFiles(const Manifest& manifest) {
    auto soundData = SoundDataByGroup(manifest, nullptr);
    std::vector<std::vector<uint8_t>> files;
    for (size_t group = 1; group < manifest.audioGroups.size(); ++group) {
        files.push_back(AudioGroupFile(soundData[static_cast<int32_t>(group)]));
    }
    return files;
}

}  // namespace datafile
