// Run-time sprites: frames decoded from images, cut from strips, grabbed from surfaces, copied and merged, and
// skeletons read from files. Each frame keeps a pixel copy, and the textures, page entries, box and masks are made
// again from the copies whenever the pixels change.
#include <strings.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "core/memory_manager.h"
#include "core/runtime_error.h"
#include "files/load_save.h"
#include "graphics/bitmap32.h"
#include "graphics/image_decode.h"
#include "graphics/pixels.h"
#include "graphics/readback.h"
#include "graphics/texture_slots.h"
#include "sprites/skeleton_sprite.h"
#include "sprites/sprite.h"

namespace {

constexpr uint32_t kOpaque = 0xFF000000u;

// The w x h part of the image at (x, 0), or an empty bitmap when it does not fit inside the image.
SpriteBitmap Cut(const uint32_t* image, int32_t imageWidth, int32_t imageHeight, int32_t x, int32_t w, int32_t h) {
    SpriteBitmap frame;
    // The right edge is checked as well as the size: in an image 10 wide, a cut of w = 4 at x = 8
    // would end at 12 and gives an empty bitmap.
    if (w <= 0 || h <= 0 || x + w > imageWidth || h > imageHeight) return frame;
    frame.width = w;
    frame.height = h;
    frame.pixels.resize(static_cast<size_t>(w) * h);
    for (int32_t y = 0; y < h; ++y) {
        // Image rows lie imageWidth pixels apart but frame rows only w, so each row is copied on
        // its own, at 4 bytes a pixel.
        std::memcpy(&frame.pixels[static_cast<size_t>(y) * w], image + static_cast<size_t>(y) * imageWidth + x,
                    static_cast<size_t>(w) * 4);
    }
    return frame;
}

// The image made into frame pixels where it lies: its own alpha kept, or every pixel opaque and then the
// background removal.
void Convert(uint32_t* pixels, int32_t w, int32_t h, bool transparent, bool smooth, bool keepAlpha) {
    // With the alpha kept, the transparent and smooth flags have no effect on the pixels.
    if (keepAlpha) return;
    const size_t count = static_cast<size_t>(w) * h;
    for (size_t i = 0; i < count; ++i) pixels[i] |= kOpaque;
    if (transparent) Pixels_RemoveBackground(pixels, w, h, smooth);
}

// Nearest-pixel stretch to w x h.
SpriteBitmap Stretch(const SpriteBitmap& source, int32_t w, int32_t h) {
    if (source.width == w && source.height == h) return source;
    SpriteBitmap out;
    out.width = w;
    out.height = h;
    out.pixels.assign(static_cast<size_t>(w) * h, 0);
    // A source without area gives a fully transparent frame of the wanted size, since there is no
    // pixel to pick from.
    if (source.width <= 0 || source.height <= 0) return out;
    for (int32_t y = 0; y < h; ++y) {
        // Rounding down keeps the row below source.height: from 2 rows to 6, rows 0 to 2 take row
        // 0 and rows 3 to 5 take row 1. The product is formed in 64 bits so that large sizes do
        // not overflow.
        const int32_t sy = static_cast<int32_t>(static_cast<int64_t>(y) * source.height / h);
        for (int32_t x = 0; x < w; ++x) {
            const int32_t sx = static_cast<int32_t>(static_cast<int64_t>(x) * source.width / w);
            out.pixels[static_cast<size_t>(y) * w + x] = source.pixels[static_cast<size_t>(sy) * source.width + sx];
        }
    }
    return out;
}

// How many times larger than its page stores it a frame draws; at least 1, as a page never stores a frame larger.
int32_t SpritePageScale(const TexturePageEntry& entry) {
    // Taken from the widths alone: a frame stored 32 wide and drawn 64 wide gives 2. A stored
    // width of 0 gives 1 and avoids the division.
    return entry.sourceWidth > 0 ? std::max(1, entry.targetWidth / entry.sourceWidth) : 1;
}

// The skeleton of a ".json" file (the extension in any case) beside its atlas; none for other files and for one
// whose skeleton does not load, which is then read as an image.
std::unique_ptr<CSkeletonSprite> SkeletonFromFile(const char* path) {
    const size_t length = std::strlen(path);
    // The length test comes first because path + length - 5 would otherwise point before the start
    // of a short name.
    if (length < 5 || strcasecmp(path + length - 5, ".json") != 0) return nullptr;
    auto loaded = std::make_unique<CSkeletonSprite>();
    if (!loaded->CreateFromFile(path) || !loaded->IsLoaded()) return nullptr;
    return loaded;
}

}  // namespace

// The name and index are saved around Free, so a sprite can be filled again in place under the
// same identity. The loaders call this before they set any field.
void CSprite::FreeKeepingName() {
    const char* keptName = name;
    const int32_t keptIndex = index;
    Free();
    name = keptName;
    index = keptIndex;
}

void CSprite::ReleaseRunTimeData() {
    for (int32_t slot : textureSlots) {
        if (slot >= 0) GR_Texture_Free(slot);
    }
    textureSlots.clear();
    // Entries shared with the data file stay in the list and are not deleted; only those made by
    // CreateTexturePageEntries belong to the sprite. Each is forgotten by its handle before its
    // memory goes.
    if (ownsEntries) {
        for (TexturePageEntry* entry : pageEntries) {
            TPE_ForgetHandle(entry);
            delete entry;
        }
        pageEntries.clear();
        ownsEntries = false;
    }
    bitmaps.clear();
}

// Frees the old slots first, so it can be called again after every pixel change. It relies on
// bitmaps being final and on preload being set already.
void CSprite::CreateTextures() {
    for (int32_t slot : textureSlots) {
        if (slot >= 0) GR_Texture_Free(slot);
    }
    textureSlots.assign(bitmaps.size(), -1);
    for (size_t f = 0; f < bitmaps.size(); ++f) {
        const SpriteBitmap& b = bitmaps[f];
        // A frame without pixels keeps slot -1, so slot f still belongs to frame f.
        if (b.pixels.empty()) continue;
        textureSlots[f] = GR_Texture_CreateFromPixels(b.width, b.height, reinterpret_cast<const uint8_t*>(b.pixels.data()),
                                                      static_cast<uint32_t>(b.pixels.size() * 4));
        if (preload && textureSlots[f] >= 0) GR_Texture_Preload(textureSlots[f]);
    }
}

// Must follow CreateTextures, since each entry stores the slot of its frame. Old entries are
// deleted only when owned; shared ones are merely dropped from the list.
void CSprite::CreateTexturePageEntries() {
    if (ownsEntries) {
        for (TexturePageEntry* entry : pageEntries) {
            TPE_ForgetHandle(entry);
            delete entry;
        }
    }
    pageEntries.clear();
    for (size_t f = 0; f < bitmaps.size(); ++f) {
        const auto w = static_cast<int16_t>(bitmaps[f].width), h = static_cast<int16_t>(bitmaps[f].height);
        // The entry covers the frame's whole texture and draws it at its own size, so its page
        // scale is 1 until OwnReadBackFrames enlarges it.
        pageEntries.push_back(new TexturePageEntry{0, 0, w, h, 0, 0, w, h, w, h, static_cast<int16_t>(textureSlots[f])});
    }
    ownsEntries = true;
}

void CSprite::BuildPreciseMasks() {
    FreeMasks();
    // The old masks are gone by now, so a sprite that is not precise ends up with none.
    if (!precise || bitmaps.empty()) return;
    masks.assign(bitmaps.size(), SpriteMask(static_cast<size_t>(width) * height, 0));
    for (size_t f = 0; f < bitmaps.size(); ++f) {
        // A frame read back from a page stored smaller than drawn is smaller than the sprite: each pixel covers a
        // scale x scale square of the mask.
        const SpriteBitmap& b = bitmaps[f];
        if (b.pixels.empty()) continue;
        // The smaller of the two ratios is used, and at least 1. For a 64 x 64 sprite with a 32 x
        // 32 bitmap it is 2, and mask pixel (5, 7) reads bitmap pixel (2, 3).
        const int32_t scale = std::max(1, std::min(width / std::max(b.width, 1), height / std::max(b.height, 1)));
        // The limits keep both the read inside the bitmap and the write inside the mask; mask
        // pixels beyond a smaller bitmap stay 0.
        for (int32_t y = 0; y < std::min(b.height * scale, height); ++y) {
            for (int32_t x = 0; x < std::min(b.width * scale, width); ++x) {
                const uint32_t pixel = b.pixels[static_cast<size_t>(y / scale) * b.width + x / scale];
                // Any alpha above 0 counts as solid, even a faint edge pixel.
                masks[f][static_cast<size_t>(y) * width + x] = (pixel >> 24) > 0;
            }
        }
    }
    separateMasks = true;
    masksBuilt = true;
}

// Remakes everything derived from bitmaps. Textures come before entries because the entries hold
// the slot numbers; width, height, precise, preload and the box mode should be set before the
// call.
void CSprite::Refresh() {
    CreateTextures();
    CreateTexturePageEntries();
    ComputeBoundingBox();
    BuildPreciseMasks();
}

// Takes over the rgba block, changes it in place and frees it, so the caller must not use or free
// it afterwards. The block has to come from MemoryManager.
void CSprite::LoadFromPixels(uint8_t* rgba, int32_t imageWidth, int32_t imageHeight, int32_t frames,
                             bool preciseFlag, bool transparentFlag, bool smoothFlag, int32_t x, int32_t y,
                             bool keepAlpha) {
    FreeKeepingName();
    transparent = transparentFlag;
    smooth = smoothFlag;
    // A frame is at least one column of the strip: a larger count from a script would only make empty frames.
    frameCount = std::clamp(frames, 1, std::max(imageWidth, 1));
    // Columns left over by the division are dropped: a strip 100 wide with 3 frames gives frames
    // of 33 and leaves out the last column.
    const int32_t frameWidth = imageWidth / frameCount;
    width = frameWidth;
    height = imageHeight;
    // The frames are cut from the decoded block itself, which goes before their textures are made: an image is
    // held twice at most (block and frames, then frames and textures), never three times.
    auto* image = reinterpret_cast<uint32_t*>(rgba);
    // Done before the cut, so the background removal sees the strip as one picture and not frame
    // by frame.
    Convert(image, imageWidth, imageHeight, transparentFlag, smoothFlag, keepAlpha);
    for (int32_t f = 0; f < frameCount; ++f) {
        bitmaps.push_back(Cut(image, imageWidth, imageHeight, f * frameWidth, frameWidth, imageHeight));
    }
    MemoryManager::Free(rgba);
    precise = preciseFlag;
    xOrigin = x;
    yOrigin = y;
    bboxMode = eSpriteBBox_Automatic;
    preload = true;
    Refresh();
}

// The decoder is chosen by the leading bytes of the data, not by a file name. The sprite is
// touched only once decoding has succeeded, so on a false answer it keeps its old contents.
bool CSprite::LoadFromData(const uint8_t* data, uint32_t size, int32_t frames, bool preciseFlag, bool transparentFlag,
                           bool smoothFlag, int32_t x, int32_t y, bool keepAlpha) {
    int32_t w = 0, h = 0;
    uint8_t* pixels = nullptr;
    // FF D8 FF starts a JPEG, and GIF8 covers both GIF87a and GIF89a. Anything else is tried as
    // PNG, which then decides whether the data is an image at all.
    if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) {
        pixels = JPEG_DecodeFromMemory(data, size, w, h);
    } else if (size >= 4 && std::memcmp(data, "GIF8", 4) == 0) {
        pixels = GIF_DecodeFromMemory(data, size, w, h);
    } else {
        pixels = PNG_DecodeFromMemory(data, size, w, h, false);
    }
    const bool decoded = pixels != nullptr && w > 0 && h > 0;
    if (decoded) {
        // The pixel block passes to LoadFromPixels here, which is why only the other branch frees
        // it.
        LoadFromPixels(pixels, w, h, frames, preciseFlag, transparentFlag, smoothFlag, x, y, keepAlpha);
    } else {
        MemoryManager::Free(pixels);
    }
    return decoded;
}

bool CSprite::LoadFromFile(const char* path, int32_t frames, bool preciseFlag, bool transparentFlag, bool smoothFlag,
                           int32_t x, int32_t y, bool keepAlpha) {
    // The skeleton is loaded before the old contents are freed. For a skeleton the frame count,
    // the flags and the origin passed in are not used.
    if (std::unique_ptr<CSkeletonSprite> loaded = SkeletonFromFile(path)) {
        FreeKeepingName();
        kind = eSpriteKind_Skeleton;
        frameCount = kSkeletonFrameCount;
        // The sprite takes over the raw pointer, and release keeps the unique_ptr from deleting it
        // on return.
        skeleton = loaded.release();
        return true;
    }
    int32_t size = 0;
    uint8_t* data = LoadSave_ReadLookup(path, &size);
    if (data == nullptr) return false;
    // The size is tested before the cast, since a negative one would turn into a huge unsigned
    // length.
    const bool loaded = size > 0 && LoadFromData(data, static_cast<uint32_t>(size), frames, preciseFlag,
                                                 transparentFlag, smoothFlag, x, y, keepAlpha);
    MemoryManager::Free(data);
    return loaded;
}

void CSprite::CreateFromBitmap(const uint8_t* rgba, int32_t imageWidth, int32_t imageHeight, bool preciseFlag,
                               bool transparentFlag, bool smoothFlag, bool preloadFlag, int32_t x, int32_t y,
                               bool keepAlpha) {
    FreeKeepingName();
    // A count of 0 makes AddFrameFromBitmap take the sprite's size from this image. The other
    // fields are set first because that call ends in Refresh, which reads them. Unlike
    // LoadFromPixels, rgba is copied and stays with the caller.
    frameCount = 0;
    precise = preciseFlag;
    transparent = transparentFlag;
    smooth = smoothFlag;
    preload = preloadFlag;
    bboxMode = eSpriteBBox_Automatic;
    xOrigin = x;
    yOrigin = y;
    AddFrameFromBitmap(rgba, imageWidth, imageHeight, transparentFlag, smoothFlag, keepAlpha);
}

void CSprite::CopyFrom(const CSprite& source) {
    // A source of another kind is ignored before anything is freed, so this sprite then stays as
    // it was.
    if (source.kind != eSpriteKind_Bitmap) return;
    FreeKeepingName();
    width = source.width;
    height = source.height;
    bboxLeft = source.bboxLeft, bboxTop = source.bboxTop, bboxRight = source.bboxRight;
    bboxBottom = source.bboxBottom;
    transparent = source.transparent;
    smooth = source.smooth;
    preload = source.preload;
    bboxMode = source.bboxMode;
    precise = source.precise;
    xOrigin = source.xOrigin;
    yOrigin = source.yOrigin;
    frameCount = source.frameCount;
    boundingRadius = source.boundingRadius;
    playbackSpeed = source.playbackSpeed;
    speedType = source.speedType;
    // Only shared entries may be copied as pointers. Entries the source owns are deleted with it,
    // so this sprite makes its own below.
    if (!source.ownsEntries) pageEntries = source.pageEntries;
    bitmaps = source.bitmaps;
    if (bitmaps.empty()) return;  // a data-file sprite: drawn through the shared entries until read back
    // The steps are called one by one in place of Refresh, which would also run
    // ComputeBoundingBox; the box copied from the source is kept as it is.
    CreateTextures();
    CreateTexturePageEntries();
    BuildPreciseMasks();
}

// Reads each frame back from its texture page into a local list. If any frame fails, the answer is
// false and bitmaps is left unchanged, never half filled.
bool CSprite::RebuildBitmapsFromTextures() {
    if (kind != eSpriteKind_Bitmap || !HasPageEntries()) return false;
    std::vector<SpriteBitmap> rebuilt;
    for (int32_t f = 0; f < frameCount; ++f) {
        const TexturePageEntry* entry = FrameEntry(f);
        TextureObject* page = entry != nullptr ? GR_Texture_GetObject(entry->texture) : nullptr;
        const int32_t sw = entry != nullptr ? entry->sourceWidth : 0, sh = entry != nullptr ? entry->sourceHeight : 0;
        if (page == nullptr || sw <= 0 || sh <= 0) return false;
        uint8_t* block = GR_ReadTextureRect(page, entry->sourceX, entry->sourceY, sw, sh);
        if (block == nullptr) return false;
        const int32_t scale = SpritePageScale(*entry);
        SpriteBitmap b;
        // The bitmap is built at the stored size, with the trimmed margins put back as transparent
        // pixels. An entry 32 wide on the page, drawn 64 wide at targetX 8 in an untrimmed width
        // of 80, has scale 2: the bitmap is 40 wide and the pixels start at column 4.
        b.width = entry->untrimmedWidth / scale;
        b.height = entry->untrimmedHeight / scale;
        b.pixels.assign(static_cast<size_t>(std::max(b.width, 0)) * std::max(b.height, 0), 0);
        const int32_t left = entry->targetX / scale, top = entry->targetY / scale;
        const auto* rows = reinterpret_cast<const uint32_t*>(block);
        // Rounding in the divisions can leave the stored part reaching past the bitmap, so both
        // loops also stop at its edges.
        for (int32_t y = 0; y < sh && top + y < b.height; ++y) {
            for (int32_t x = 0; x < sw && left + x < b.width; ++x) {
                b.pixels[static_cast<size_t>(top + y) * b.width + left + x] = rows[static_cast<size_t>(y) * sw + x];
            }
        }
        MemoryManager::Free(block);
        rebuilt.push_back(std::move(b));
    }
    bitmaps = std::move(rebuilt);
    return true;
}

void CSprite::OwnReadBackFrames() {
    // The shared entries are copied by value, because their scale is still needed after the list
    // is cleared and refilled. When the sprite already owns its entries this stays empty and the
    // loop below does nothing.
    std::vector<TexturePageEntry> shared;
    if (!ownsEntries) {
        for (const TexturePageEntry* entry : pageEntries) shared.push_back(entry != nullptr ? *entry : TexturePageEntry{});
        pageEntries.clear();
    }
    CreateTextures();
    CreateTexturePageEntries();
    // The new entries have the size of the reduced bitmaps. Multiplying the target and untrimmed
    // sizes brings back the drawn size, so 40 becomes 80 at scale 2, while the source size stays
    // 40 to match the texture.
    for (size_t f = 0; f < shared.size() && f < pageEntries.size(); ++f) {
        const int32_t scale = SpritePageScale(shared[f]);
        TexturePageEntry& entry = *pageEntries[f];
        entry.targetWidth = static_cast<int16_t>(entry.targetWidth * scale);
        entry.untrimmedWidth = static_cast<int16_t>(entry.untrimmedWidth * scale);
        entry.targetHeight = static_cast<int16_t>(entry.targetHeight * scale);
        entry.untrimmedHeight = static_cast<int16_t>(entry.untrimmedHeight * scale);
    }
    BuildPreciseMasks();
}

void CSprite::Merge(const CSprite& source) {
    if (frameCount == 0) {
        width = source.width;
        height = source.height;
    }
    // Merging works on pixel copies, so a sprite still drawn only through shared page entries is
    // reported and left without new frames.
    if (bitmaps.empty()) {
        Error_Report("sprite_merge() requires the destination sprite to have been duplicated", false);
        return;
    }
    if (source.bitmaps.empty()) {
        Error_Report("sprite_merge() requires the source sprite to have been duplicated", false);
        return;
    }
    // The source may be this sprite: its frames are counted, and room made for their copies, before any is added.
    const size_t added = source.bitmaps.size();
    bitmaps.reserve(bitmaps.size() + added);
    // Each copy is stretched to this sprite's size, as all frames share one width and height.
    for (size_t f = 0; f < added; ++f) bitmaps.push_back(Stretch(source.bitmaps[f], width, height));
    frameCount += source.frameCount;
    Refresh();
}

void CSprite::AddFrameFromBitmap(const uint8_t* rgba, int32_t imageWidth, int32_t imageHeight, bool transparentFlag,
                                 bool smoothFlag, bool keepAlpha) {
    // The first frame fixes the sprite's size; later ones are stretched to it.
    if (frameCount == 0) {
        width = imageWidth;
        height = imageHeight;
    }
    SpriteBitmap frame;
    frame.width = imageWidth;
    frame.height = imageHeight;
    frame.pixels.resize(static_cast<size_t>(imageWidth) * imageHeight);
    std::memcpy(frame.pixels.data(), rgba, frame.pixels.size() * 4);
    // Runs on the image at its own size, before the stretch can repeat or drop pixels that the
    // background removal looks at.
    Convert(frame.pixels.data(), imageWidth, imageHeight, transparentFlag, smoothFlag, keepAlpha);
    bitmaps.push_back(Stretch(frame, width, height));
    ++frameCount;
    // Every added frame remakes the textures, entries and masks of all frames, so adding many
    // costs more with each one.
    Refresh();
}

void CSprite::SetAlphaFromSprite(const CSprite& source) {
    if (source.frameCount == 0) return;
    // Entries that are not owned belong to the data file, and changing the alpha needs frames of
    // the sprite's own. The source is held to the same rule below.
    if (!pageEntries.empty() && !ownsEntries) {
        Error_Report("sprite_set_alpha_from_sprite() requires the destination sprite to have been duplicated", false);
        return;
    }
    if (!source.pageEntries.empty() && !source.ownsEntries) {
        Error_Report("sprite_set_alpha_from_sprite() requires the source sprite to have been duplicated", false);
        return;
    }
    if (source.bitmaps.empty()) return;
    for (size_t f = 0; f < bitmaps.size(); ++f) {
        // The source's frames repeat when it has fewer: with 2 of them, frames 0 to 4 take their
        // alpha from 0, 1, 0, 1, 0.
        const SpriteBitmap& from = source.bitmaps[f % source.bitmaps.size()];
        CBitmap32 frame = CBitmap32::FromPixels(bitmaps[f].width, bitmaps[f].height, bitmaps[f].pixels.data());
        frame.SetAlphaFrom(CBitmap32::FromPixels(from.width, from.height, from.pixels.data()));
        // The work is done on a separate bitmap and copied back only if that is valid; otherwise
        // the frame keeps its pixels.
        if (frame.Valid()) std::memcpy(bitmaps[f].pixels.data(), frame.Data(), bitmaps[f].pixels.size() * 4);
    }
    CreateTextures();
    CreateTexturePageEntries();
}

// Null stands for an index out of range as well as a frame without pixels. The pointer leads into
// bitmaps, so it holds only until the frames are next changed or freed.
const SpriteBitmap* CSprite::FrameBitmap(int32_t frame) const {
    if (frame < 0 || static_cast<size_t>(frame) >= bitmaps.size() || bitmaps[frame].pixels.empty()) return nullptr;
    return &bitmaps[frame];
}
