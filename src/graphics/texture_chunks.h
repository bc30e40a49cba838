// Loaders of the data file's texture chunks: page entries (TPAG), pages (TXTR), texture groups (TGIN) and embedded
// images (EMBI). Each takes the chunk's body and the whole loaded image, checks every offset and count against the
// image, and answers false for a chunk it cannot use.
#pragma once

#include <cstdint>

struct TexturePageEntry;

struct DataImage {
    const uint8_t* data;
    uint32_t size;
};

struct TextureGroup {
    const char* name;
    int32_t textureCount;
    int32_t spriteCount;
    int32_t skeletonSpriteCount;
    int32_t fontCount;
    int32_t tilesetCount;
    int32_t pageListCount;  // the first pageListCount texture ids came from the file's page list
    int32_t* textureIds;
    const uint8_t* spriteIds;  // little-endian 32-bit ids inside the image
    const uint8_t* skeletonSpriteIds;
    const uint8_t* fontIds;
    const uint8_t* tilesetIds;
};

struct EmbeddedImage {
    const char* name;
    const uint8_t* data;
    uint32_t size;  // bytes from the data to the end of the image
};

bool TPAG_Load(const uint8_t* chunk, uint32_t size, DataImage image);
bool TXTR_Load(const uint8_t* chunk, uint32_t size, DataImage image, bool newFormat);
bool TGIN_Load(const uint8_t* chunk, uint32_t size, DataImage image);
void TGIN_RemapTextures();
bool EMBI_Load(const uint8_t* chunk, uint32_t size, DataImage image);
// Forgets every loaded page entry, page, group and embedded image (a new game file).
void TextureChunks_Reset();

int32_t TPAG_Count();
TexturePageEntry* TPAG_Entry(int32_t index);
int32_t TXTR_PageCount();
int32_t TXTR_PageSlot(int32_t page);

const TextureGroup* TextureGroup_Find(const char* name);
const TextureGroup* TextureGroup_FindByTexture(int32_t slotId);
const EmbeddedImage* EmbeddedImage_Find(const char* name, bool substring);
