// Background resources: single images addressed by index in one table for the whole run. They come from the BGND
// chunk (drawing through the data file's texture page entries, and in version-2 data describing a tile set) or are
// made at run time from files, URLs, colours, gradients, the screen or surfaces; a run-time background keeps its
// pixels beside its texture and draws through a page entry of its own that covers them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/resource_hold.h"

class ChunkReader;
struct TexturePageEntry;

// 32-bit pixels, each word 0xAABBGGRR (bytes red, green, blue, alpha in memory), rows from the top.
struct BackgroundBitmap {
    int32_t width = 0, height = 0;
    std::vector<uint32_t> pixels;

    uint32_t& At(int32_t x, int32_t y) { return pixels[static_cast<size_t>(y) * width + x]; }
};

class CBackground {
public:
    CBackground() = default;
    CBackground(const CBackground&) = delete;
    CBackground& operator=(const CBackground&) = delete;
    ~CBackground() { Clear(); }

    // Fills the record from its BGND record at a file offset; false, with the chunk reported damaged, when the
    // record, its page entry or its tile id table does not lie inside the file.
    bool LoadFromChunk(ChunkReader& chunk, uint32_t record, bool version2);

    void Clear();
    // A copy of the other's size, flags and pixels; a shared page entry is shared again.
    void Assign(const CBackground& other);
    void CreateColour(int32_t w, int32_t h, uint32_t colour, bool preload);
    void CreateGradient(int32_t w, int32_t h, uint32_t colour1, uint32_t colour2, int32_t kind, bool preload);
    // From 32-bit RGBA pixels. An image wider or higher than the largest texture becomes an opaque red image of
    // the clamped size, with the message on the debug console (its pixels are not read and may be none).
    void CreateFromPixels(const uint8_t* rgba, int32_t w, int32_t h, bool removeBackground, bool smooth,
                          bool preload, bool keepAlpha);
    // The same from a memory-manager block the call takes: it is freed once copied, before the texture is made,
    // so that an image is held twice at most (the block and the copy, then the copy and the texture's).
    void CreateFromBlock(uint8_t* block, int32_t w, int32_t h, bool removeBackground, bool smooth, bool preload,
                         bool keepAlpha);
    // Reads the file from the save area, else the game folder, and decodes it; false when nothing was read or
    // decoded (the background then has no texture).
    bool LoadFromFile(const char* name, bool removeBackground, bool smooth, bool preload, bool keepAlpha);
    // Decodes PNG, GIF or JPEG data; false, with "Failed to decode background data in %s\n", otherwise.
    bool LoadFromData(const char* name, const uint8_t* data, uint32_t size, bool removeBackground, bool smooth,
                      bool preload, bool keepAlpha);
    // Gives a background that shares a data-file page entry pixels of its own; false when it already has them or
    // the page cannot be read.
    bool ReadBackBitmap();
    // Alpha from the other's brightness; false (with a console line) when either has no pixels.
    bool SetAlphaFrom(const CBackground& other);
    void RecreateTexture();
    void MakeOwnEntry();

    // The page entry's handle when there is an entry, else the texture slot id.
    double GetTexture() const;

    // Drawing (background_draw.cpp): through the page entry, else through the whole texture slot.
    void Draw(float x, float y);
    void DrawExt(float x, float y, float xscale, float yscale, float rotation, uint32_t colour, float alpha);
    void DrawStretched(float x, float y, float w, float h, uint32_t colour, float alpha);
    void DrawPart(float left, float top, float w, float h, float x, float y, float xscale, float yscale,
                  uint32_t colour, float alpha);
    void DrawGeneral(float left, float top, float w, float h, float x, float y, float xscale, float yscale,
                     float rotation, uint32_t colour1, uint32_t colour2, uint32_t colour3, uint32_t colour4,
                     float alpha);
    void DrawTiled(float x, float y, float xscale, float yscale, bool tileHorizontally, bool tileVertically,
                   float left, float top, float w, float h, uint32_t colour, float alpha);

    int32_t width = 0, height = 0;
    bool transparent = false, smooth = false, preload = false;
    int32_t texture = -1;
    std::unique_ptr<BackgroundBitmap> bitmap;
    TexturePageEntry* entry = nullptr;
    bool ownsEntry = false;
    // Tile set (version-2 records only).
    int32_t tileWidth = 0, tileHeight = 0, tileBorderX = 0, tileBorderY = 0, tileColumns = 0;
    int32_t framesPerTile = 0, tileCount = 0;
    uint64_t frameValue = 0;
    const uint8_t* tileIds = nullptr;  // inside the loaded data file: 32-bit entries, tile x frames per tile + frame

private:
    // The options and size set and the pixels copied, made opaque and their background removed as asked.
    std::unique_ptr<BackgroundBitmap> BitmapOfPixels(const uint8_t* rgba, int32_t w, int32_t h, bool removeBackground,
                                                     bool smooth, bool preload, bool keepAlpha);
    void AdoptBitmap(std::unique_ptr<BackgroundBitmap> pixels);
    void FreeEntry();
};

// The table. Indices only grow: a deleted background leaves an empty slot that no add hands out again (an assign or
// replace into it fills it). A deleted background is retired (core/resource_hold.h): a built-in that took it reads
// it until the call ends.
// Reads the BGND chunk into the table (after it was emptied); false when the chunk is damaged.
bool BGND_Load(ChunkReader& chunk, bool version2);
void Background_InstallChunkLoader();
// Every background and name freed, the table emptied.
void Background_Free();
CBackground* Background_Get(int32_t index);
// The background of index as a built-in keeps it across game code it runs (a text argument's toString), and that
// same background while index still names it: null once it was deleted, even when another was put in its slot.
HeldResource<CBackground> Background_Hold(int32_t index);
CBackground* Background_Live(const HeldResource<CBackground>& held);
bool Background_Exists(int32_t index);
int32_t Background_FindByName(const char* name);
// "<undefined>" for a missing background.
const char* Background_GetName(int32_t index);
int32_t Background_Count();
int32_t Background_Create();
int32_t Background_AddFromFile(const char* name, bool removeBackground, bool smooth, bool preload);
int32_t Background_AddAlpha(const char* name, bool preload);
bool Background_Replace(int32_t index, const char* name, bool removeBackground, bool smooth, bool preload);
bool Background_ReplaceAlpha(int32_t index, const char* name, bool preload);
bool Background_Assign(int32_t destination, int32_t source);
int32_t Background_Duplicate(int32_t index);
bool Background_Delete(int32_t index);
void Background_InitTextures();
// The size of background index; false (outputs untouched) when there is none.
bool Background_GetSize(int32_t index, int32_t* width, int32_t* height);
