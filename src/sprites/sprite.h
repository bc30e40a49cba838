// CSprite: the image resource that instances, layer elements and the drawing built-ins draw. A run of frames of one
// size with an origin, a bounding box, optional collision masks and a playback speed. Bitmap sprites draw from the
// data file's texture page entries (or from texture slots); vector and skeleton sprites share the record.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class ChunkReader;
class CInstance;
struct TexturePageEntry;

enum SpriteKind : int32_t {
    eSpriteKind_Bitmap = 0,
    eSpriteKind_Vector = 1,
    eSpriteKind_Skeleton = 2,
};

enum SpriteBBoxMode : int32_t {
    eSpriteBBox_Automatic = 0,
    eSpriteBBox_FullImage = 1,
    eSpriteBBox_Manual = 2,
};

// The frame count of a skeleton sprite.
constexpr int32_t kSkeletonFrameCount = 0x7FFFFFFF;

// No sprite is wider or taller than this, nor has its origin farther from its corner: a float holds every integer
// up to it exactly, and the sums made of sizes and origins stay far inside 32 bits.
constexpr int32_t kLargestSpriteExtent = 1 << 24;

// A radius worked out in float, rounded toward zero into an int; one beyond 32 bits is the largest there is.
inline int32_t Sprite_RadiusToInt(float radius) {
    return radius < 2147483520.0f ? static_cast<int32_t>(radius) : 0x7FFFFFFF;
}

// Skeleton sprite data (skeleton_sprite.h); none when the skeleton could not be read.
class CSkeletonSprite;
// The shapes and frames of a vector sprite (vector_payload.h).
struct VectorPayload;

// One collision mask: width x height bytes, 1 solid and 0 empty, row-major.
using SpriteMask = std::vector<uint8_t>;

// The pixel copy of one frame of a run-time sprite: width x height words 0xAABBGGRR, rows from the top.
struct SpriteBitmap {
    int32_t width = 0, height = 0;
    std::vector<uint32_t> pixels;
};

struct SpriteRect {
    int32_t left, top, right, bottom;
};

class CSprite {
public:
    CSprite() = default;
    CSprite(const CSprite&) = delete;
    CSprite& operator=(const CSprite&) = delete;
    ~CSprite();

    // Fills the sprite from its SPRT record at a file offset of the chunk's image. False, with the chunk reported
    // damaged, when a count, offset or mask of the record does not fit the image.
    bool LoadFromChunk(ChunkReader& chunk, uint32_t recordOffset, bool version2);
    // Releases everything the sprite holds and restores the values after construction.
    void Free();
    // The bounding radius and, by the bounding-box mode, the bounding box.
    void ComputeBoundingBox();
    void ComputeBoundingRadius();

    // The frame reduced into 0..frameCount-1 (remainder plus the count when negative); the count must be above 0.
    int32_t WrapFrame(int32_t frame) const {
        const int32_t wrapped = frame % frameCount;
        return wrapped < 0 ? wrapped + frameCount : wrapped;
    }
    bool HasPageEntries() const { return !pageEntries.empty(); }
    // The frame's page entry (null when the sprite has none or the file gave none), or its texture slot id.
    TexturePageEntry* FrameEntry(int32_t wrappedFrame) const;
    int32_t FrameSlot(int32_t wrappedFrame) const;
    // -1 for a vector sprite or a sprite without frames; else the wrapped frame's page-entry handle when the sprite
    // has page entries, else its texture slot id.
    double GetTexture(int32_t frame) const;
    // {target x, target y, target x + source width, target y + source height} of the frame's entry (a vector
    // sprite: the vector frame's bounds); all 0 for a frame out of range or a sprite without entries.
    SpriteRect GetFrameBounds(int32_t frame) const;

    // Run-time sprites (sprite_runtime.cpp): frames kept as pixel copies, with textures and page entries of their
    // own made from them.
    // Cuts frameCount frames (at least 1) of equal width from the RGBA image, which is converted where it lies
    // (made opaque, its background removed) and freed once cut (a memory-manager block the call takes); the options
    // are stored and the refresh sequence runs.
    void LoadFromPixels(uint8_t* rgba, int32_t imageWidth, int32_t imageHeight, int32_t frames, bool precise,
                        bool transparent, bool smooth, int32_t xOrigin, int32_t yOrigin, bool keepAlpha);
    // Reads the file from the save area, else the game folder, and decodes JPEG, GIF or PNG; false when nothing
    // was read or decoded. A ".json" file is first read as a skeleton with its atlas (the sprite becomes a
    // skeleton sprite), and as an image when that fails.
    bool LoadFromFile(const char* path, int32_t frames, bool precise, bool transparent, bool smooth,
                      int32_t xOrigin, int32_t yOrigin, bool keepAlpha);
    bool LoadFromData(const uint8_t* data, uint32_t size, int32_t frames, bool precise, bool transparent,
                      bool smooth, int32_t xOrigin, int32_t yOrigin, bool keepAlpha);
    // One frame of the image's size (the name is kept).
    void CreateFromBitmap(const uint8_t* rgba, int32_t imageWidth, int32_t imageHeight, bool precise,
                          bool transparent, bool smooth, bool preload, int32_t xOrigin, int32_t yOrigin,
                          bool keepAlpha);
    // A copy of a bitmap source's options, frames and pixels (nothing for other kinds).
    void CopyFrom(const CSprite& source);
    // Pixel copies of a data-file sprite's frames read back from its pages; false when a frame cannot be read.
    bool RebuildBitmapsFromTextures();
    // After the read-back, textures and page entries of the copy's own replace the shared ones, drawn at the size
    // the shared ones drew (a page stored smaller than drawn keeps its drawn size); then the masks.
    void OwnReadBackFrames();
    // Appends the source's frames stretched to this sprite's size; reports when either has no pixel copies.
    void Merge(const CSprite& source);
    // Appends one frame made from an image (the first frame sets the sprite's size, later ones are stretched to it).
    void AddFrameFromBitmap(const uint8_t* rgba, int32_t imageWidth, int32_t imageHeight, bool transparent,
                            bool smooth, bool keepAlpha);
    // Each frame's alpha becomes at most the brightness of the source frame of the same number (wrapped).
    void SetAlphaFromSprite(const CSprite& source);
    // The frame's pixel copy; none for a frame out of range or a sprite without copies.
    const SpriteBitmap* FrameBitmap(int32_t frame) const;
    // Textures, page entries, box and masks made again from the pixel copies.
    void Refresh();
    bool HasBitmaps() const { return !bitmaps.empty(); }

    // Masks (sprite_mask.cpp).
    void UnpackMasks();
    void FreeMasks();
    const SpriteMask* MaskForFrame(int32_t frame) const;
    void CreateCollisionMask(bool separate, int32_t mode, SpriteRect box, int32_t maskKind, uint32_t tolerance);
    void SetBBox(SpriteRect box);
    void SetBBoxMode(int32_t mode);
    void SetPrecise(bool flag);
    bool CollideRectangle(int32_t frame, SpriteRect ownBox, int32_t x, int32_t y, float xscale, float yscale,
                          float angle, SpriteRect rect);
    int32_t CollidePoint(int32_t frame, int32_t x, int32_t y, float xscale, float yscale, float angle, int32_t px,
                         int32_t py);
    bool CollideLine(int32_t frame, SpriteRect ownBox, int32_t x, int32_t y, float xscale, float yscale, float angle,
                     int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    bool CollideEllipse(int32_t frame, SpriteRect ownBox, int32_t x, int32_t y, float xscale, float yscale,
                        float angle, SpriteRect ellipse);
    bool CollideSprite(int32_t frame, SpriteRect ownBox, int32_t x, int32_t y, float xscale, float yscale, float angle,
                       CSprite* other, int32_t otherFrame, SpriteRect otherBox, int32_t otherX, int32_t otherY,
                       float otherXscale, float otherYscale, float otherAngle);

    // Vector sprites (vector_sprite.cpp, vector_draw.cpp). Reads a vector payload of size bytes with the given
    // origin; fromFile for a sprite file rather than the data file. False, with error saying why, when the payload
    // is damaged (the sprite then holds no vector data).
    bool LoadVector(const uint8_t* payload, size_t size, int32_t x, int32_t y, bool fromFile, std::string& error);
    // Reads a vector sprite file from the save area, else the game folder; false when found nowhere or damaged.
    bool LoadVectorFile(const char* path, int32_t x, int32_t y);
    void FreeVector();
    bool HasVectorFrames() const;
    void DrawVector(int32_t frame, float xo, float yo, float x, float y, float xscale, float yscale, float angle,
                    uint32_t colour, float alpha);
    void DrawVectorTiled(int32_t frame, float x, float y, float xscale, float yscale, bool tileHorizontally,
                         bool tileVertically, float left, float top, float width, float height, uint32_t colour,
                         float alpha);
    // One shape by style id (draw_shape); ids -1 and -2 open and close a run of clipped shapes.
    void DrawShape(int32_t id, int32_t depth, int32_t clipDepth, float x, float y, float xscale, float yscale,
                   float angle, uint32_t colour, uint32_t colour2, float alpha);
    bool ShapeContainsPoint(int32_t id, float x, float y, float angle, float xscale, float yscale, float px,
                            float py) const;
    // Masks made from run-length data: each byte b is (b & 0x7F) + 1 pixels of value b >> 7, row by row; made
    // only while precise is set.
    void SetMasksFromRuns(const std::vector<std::vector<uint8_t>>& runs);

    // Drawing (sprite_draw.cpp). Frames are wrapped by the frame count; a sprite without frames draws nothing.
    void Draw(int32_t frame, float x, float y);
    void DrawExt(float frame, float x, float y, float xscale, float yscale, float angle, uint32_t colour, float alpha);
    void DrawInstance(CInstance* instance);
    void DrawInstanceSimple(CInstance* instance);
    void DrawGeneral(int32_t frame, float left, float top, float width, float height, float x, float y, float xscale,
                     float yscale, float angle, uint32_t colour1, uint32_t colour2, uint32_t colour3,
                     uint32_t colour4, float alpha);
    void DrawPart(int32_t frame, float left, float top, float width, float height, float x, float y, float xscale,
                  float yscale, uint32_t colour, float alpha);
    void DrawPos(int32_t frame, float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                 uint32_t colour, float alpha);
    void DrawStretched(int32_t frame, float x, float y, float width, float height, uint32_t colour, float alpha);
    void DrawTiled(int32_t frame, float x, float y, float xscale, float yscale, bool tileHorizontally,
                   bool tileVertically, float left, float top, float width, float height, uint32_t colour,
                   float alpha);

    std::vector<SpriteMask> masks;
    std::vector<SpriteBitmap> bitmaps;                // run-time sprites: one per frame (empty: none for it)
    std::vector<int32_t> textureSlots;                // run-time sprites: one slot per frame, -1 once freed
    std::vector<TexturePageEntry*> pageEntries;       // one per frame (null: the file gave none)
    CSkeletonSprite* skeleton = nullptr;              // owned
    VectorPayload* vector = nullptr;                  // owned
    const uint8_t* packedMasks = nullptr;             // the stored masks inside the data image
    const char* name = nullptr;                       // shared with the sprite table
    int32_t bboxMode = eSpriteBBox_Automatic;
    int32_t bboxLeft = 0, bboxTop = 0, bboxRight = 0, bboxBottom = 0;
    int32_t frameCount = 0;
    int32_t width = 1, height = 1;
    int32_t xOrigin = 0, yOrigin = 0;
    int32_t boundingRadius = 0;
    int32_t index = 0;
    int32_t storedMaskCount = 0;
    float playbackSpeed = 30.0f;
    int32_t speedType = 0;  // 0 frames per second, 1 frames per game frame
    int32_t kind = eSpriteKind_Bitmap;
    bool vectorFlag = false;
    bool precise = true;
    bool rotatedRectCollision = false;
    bool masksBuilt = false;
    bool transparent = true;
    bool smooth = false;
    bool preload = true;
    bool separateMasks = true;
    bool ownsEntries = false;  // the page entries were made for the pixel copies and are freed with them

private:
    // Free, keeping the name and index the table gave the sprite.
    void FreeKeepingName();
    void ReleaseRunTimeData();
    // The union of the pixel copies' pixels whose alpha lies above the tolerance's top byte; false when none.
    bool SolidBox(uint32_t tolerance, SpriteRect& box) const;
    void CreateTextures();
    void CreateTexturePageEntries();
    void BuildPreciseMasks();
    // The box becomes the integer parts of the vector frame list's bounds; a vector frame's bounds likewise.
    void TakeVectorBox();
    SpriteRect VectorFrameBounds(int32_t frame) const;
};
