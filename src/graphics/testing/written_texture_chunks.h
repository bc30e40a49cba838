// A data file made with the writer and held in memory as the runner holds it, whose texture chunks are handed to
// their loaders one by one. The loaded entries, groups and embedded images point into the file, so they are
// forgotten, and the pages' slots freed, when it goes.
#pragma once

#include <string>

#include "data_file_writer.h"
#include "datafile/game_data_image.h"
#include "graphics/texture_chunks.h"
#include "graphics/texture_slots.h"

class WrittenTextureChunks {
public:
    explicit WrittenTextureChunks(const datafile::DataFileWriter& writer) : m_image(writer.Build()) {}
    WrittenTextureChunks(const WrittenTextureChunks&) = delete;
    WrittenTextureChunks& operator=(const WrittenTextureChunks&) = delete;
    ~WrittenTextureChunks() {
        for (int32_t page = 0; page < TXTR_PageCount(); ++page) GR_Texture_Free(TXTR_PageSlot(page));
        TextureChunks_Reset();
    }

    // The loader's answer for the chunk with this tag; false when the file has no such chunk.
    bool Load(const std::string& tag, bool newFormat = false) {
        bool loaded = false;
        GameData_WalkChunks(m_image, [&](ChunkReader& chunk) {
            if (chunk.Tag() != tag) return;
            const uint8_t* body = m_image.Data() + chunk.BodyOffset();
            const DataImage image{m_image.Data(), m_image.Size()};
            if (tag == "TPAG") loaded = TPAG_Load(body, chunk.Size(), image);
            if (tag == "TXTR") loaded = TXTR_Load(body, chunk.Size(), image, newFormat);
            if (tag == "TGIN") loaded = TGIN_Load(body, chunk.Size(), image);
            if (tag == "EMBI") loaded = EMBI_Load(body, chunk.Size(), image);
        });
        return loaded;
    }

private:
    GameDataImage m_image;
};
