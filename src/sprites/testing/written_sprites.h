// Sprites for tests: a data file with texture pages, page entries and a SPRT chunk, written with the data-file
// writer and loaded as the runner loads it (entries, pages when there is a device, then the sprite table). Everything loaded points into
// the file, so the sprites, entries and pages go when it does.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/memory_manager.h"
#include "data_file_writer.h"
#include "datafile/game_data_image.h"
#include "graphics/device.h"
#include "graphics/image_decode.h"
#include "graphics/texture_chunks.h"
#include "graphics/texture_slots.h"
#include "sprite_writer.h"
#include "sprites/sprite_table.h"
#include "texture_writer.h"

// An image of solid colours: frame f of a strip is width x height pixels of colours[f] (RGBA in memory order),
// laid out left to right on one page.
struct SpriteStrip {
    int32_t width, height;
    std::vector<uint32_t> colours;
};

class WrittenSprites {
public:
    // Writes the strip as one page with one entry per frame, and the sprites; sprites name frames by strip index.
    WrittenSprites(const SpriteStrip& strip, std::vector<std::optional<datafile::SpriteInfo>> sprites,
                   bool version2 = true) {
        datafile::DataFileWriter writer;
        std::vector<datafile::TexturePageEntryInfo> entries;
        const auto frames = static_cast<int16_t>(strip.colours.size());
        for (int16_t f = 0; f < frames; ++f) {
            const auto w = static_cast<int16_t>(strip.width), h = static_cast<int16_t>(strip.height);
            entries.push_back({static_cast<int16_t>(f * w), 0, w, h, 0, 0, w, h, w, h, 0});
        }
        m_entries = datafile::WriteTexturePageEntries(writer, entries);
        datafile::WriteTexturePages(writer, version2, {{true, 0, Png(strip)}});
        for (auto& sprite : sprites) {
            if (!sprite) continue;
            for (datafile::Mark& frame : sprite->frames) frame = m_entries[frame.offset];
        }
        datafile::WriteSprites(writer, version2, sprites);
        Load(writer.Build(), version2);
    }
    // Any file: its TPAG, TXTR and SPRT chunks are loaded.
    WrittenSprites(std::vector<uint8_t> file, bool version2) { Load(std::move(file), version2); }
    WrittenSprites(const WrittenSprites&) = delete;
    WrittenSprites& operator=(const WrittenSprites&) = delete;
    ~WrittenSprites() {
        Sprite_ResetTable();
        for (int32_t page = 0; page < TXTR_PageCount(); ++page) GR_Texture_Free(TXTR_PageSlot(page));
        TextureChunks_Reset();
    }

    bool Loaded() const { return m_loaded; }

    // A frame reference for SpriteInfo::frames: frame f of the strip.
    static datafile::Mark Frame(uint32_t f) { return {0, f}; }
    // A 2 x 2 sprite named name whose frames are the strip's first frames.
    static datafile::SpriteInfo Sheet(const char* name, uint32_t frames) {
        datafile::SpriteInfo sprite;
        sprite.name = name;
        sprite.width = sprite.height = 2;
        for (uint32_t f = 0; f < frames; ++f) sprite.frames.push_back(Frame(f));
        return sprite;
    }

private:
    static std::vector<uint8_t> Png(const SpriteStrip& strip) {
        const int32_t width = strip.width * static_cast<int32_t>(strip.colours.size());
        std::vector<uint32_t> pixels(static_cast<size_t>(width) * strip.height);
        for (int32_t y = 0; y < strip.height; ++y) {
            for (int32_t x = 0; x < width; ++x) pixels[static_cast<size_t>(y) * width + x] = strip.colours[x / strip.width];
        }
        uint32_t size = 0;
        uint8_t* block = PNG_EncodeToMemory(reinterpret_cast<const uint8_t*>(pixels.data()), width, strip.height, size);
        std::vector<uint8_t> png(block, block + size);
        MemoryManager::Free(block);
        return png;
    }

    void Load(std::vector<uint8_t> file, bool version2) {
        Sprite_ResetTable();
        m_image = GameDataImage(std::move(file));
        m_loaded = true;
        GameData_WalkChunks(m_image, [&](ChunkReader& chunk) {
            const std::string tag = chunk.Tag();
            const uint8_t* body = m_image.Data() + chunk.BodyOffset();
            const DataImage image{m_image.Data(), m_image.Size()};
            if (tag == "TPAG") TPAG_Load(body, chunk.Size(), image);
            // Pages are only made on a device; without one the entries keep their page numbers.
            if (tag == "TXTR" && GR_DeviceExists()) TXTR_Load(body, chunk.Size(), image, version2);
            if (tag == "SPRT") m_loaded = SPRT_Load(chunk, version2);
        });
    }

    GameDataImage m_image;
    std::vector<datafile::Mark> m_entries;
    bool m_loaded = false;
};
