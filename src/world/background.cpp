/*
 * Builds the pixels, texture and page entry that stand behind one background. A background read
 * from the data file points at the file's own entry and has no bitmap; the other makers fill a
 * bitmap first and pass it to AdoptBitmap, which uploads it and then makes an entry naming the new
 * texture slot. That order matters, because the entry stores the slot id. File loads run through
 * LoadFromFile, LoadFromData and CreateFromBlock, and share BitmapOfPixels with raw pixel input.
 * ownsEntry tells an entry to delete from one that lies inside the loaded file.
 */
#include "world/background.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/debug_console.h"
#include "core/memory_manager.h"
#include "datafile/game_data_image.h"
#include "files/load_save.h"
#include "graphics/image_decode.h"
#include "graphics/pixels.h"
#include "graphics/readback.h"
#include "graphics/texture_object.h"
#include "graphics/texture_slots.h"

namespace {

constexpr uint32_t kRecordSize = 64;
// Entries are used in place through a pointer into the file image, so the struct's size and layout
// must match the file's.
constexpr uint32_t kPageEntrySize = sizeof(TexturePageEntry);
constexpr uint32_t kOpaque = 0xFF000000u;
constexpr uint32_t kOversizeColour = 0x0000FF;  // red, as 0xBBGGRR

uint32_t Pixel(uint32_t colour) { return kOpaque | (colour & 0xFFFFFFu); }

// Whether w x h fits the device's largest texture; a size that does not is reported and cut to it, so that no
// size a script asks for makes a bitmap past that square.
bool FitsTextureLimit(int32_t& w, int32_t& h) {
    // Each side is cut on its own, so the proportions can change: with a limit of 4096, 5000 x 300
    // becomes 4096 x 300. The arguments are references, so a caller that ignores the result still
    // gets the cut size.
    const int32_t limit = GR_Texture_GetMaxSize();
    if (w <= limit && h <= limit) return true;
    DebugConsole().Output("Error creating background: image width or height exceeds maximum texture size of %d\n",
                          limit);
    w = std::min(w, limit);
    h = std::min(h, limit);
    return false;
}

// Whether the bitmap of w x h (sides below 1 count as 1) stays within the memory bound of an image made at run
// time; one past it is reported and nothing is made.
bool FitsMemoryBound(int32_t w, int32_t h) {
    return Image_MadeSizeFits("Error creating background", std::max(w, 1), std::max(h, 1));
}

std::unique_ptr<BackgroundBitmap> NewBitmap(int32_t w, int32_t h, uint32_t pixel) {
    auto bitmap = std::make_unique<BackgroundBitmap>();
    bitmap->width = std::max(w, 1);
    bitmap->height = std::max(h, 1);
    // The cast comes before the product so that it is computed in size_t and not in 32-bit int.
    bitmap->pixels.assign(static_cast<size_t>(bitmap->width) * bitmap->height, pixel);
    return bitmap;
}

// The channels of two colours mixed by t in 0..1.
uint32_t Mix(uint32_t colour1, uint32_t colour2, double t) {
    // Each of the three colour bytes is mixed and rounded separately, and the top byte stays 0 for
    // Pixel to fill. Mixing 0x0000FF and 0xFF0000 at 0.5 gives 127.5 in two channels, rounded to
    // 128, so 0x800080.
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const double a = (colour1 >> shift) & 0xFF, b = (colour2 >> shift) & 0xFF;
        out |= static_cast<uint32_t>(std::lround(a + (b - a) * t)) << shift;
    }
    return out;
}

// Where a pixel lies between colour 1 (0) and colour 2 (1) for a gradient kind; -1 for an unknown kind.
double GradientPosition(int32_t kind, int32_t x, int32_t y, int32_t w, int32_t h) {
    // Dividing by w - 1 makes the last column exactly 1; a side of one pixel would divide by zero
    // and takes 0 instead.
    const double fx = w > 1 ? static_cast<double>(x) / (w - 1) : 0.0;
    const double fy = h > 1 ? static_cast<double>(y) / (h - 1) : 0.0;
    switch (kind) {
        case 0: return fx;
        case 1: return fy;
        // Four times the distance to the nearest edge, capped at 1, so colour 2 is reached a
        // quarter of the way in: fx 0.125 with fy 0.5 gives 0.5.
        case 2: return std::min(1.0, 2.0 * std::min({fx, 1.0 - fx, fy, 1.0 - fy}) * 2.0);
        // Colour 2 sits at the centre and fades to colour 1 at distance 0.5, the middle of each
        // side; the corners lie farther out and are held at 0.
        case 3: return std::max(0.0, 1.0 - std::hypot(fx - 0.5, fy - 0.5) * 2.0);
        case 4: return 1.0 - std::fabs(2.0 * fx - 1.0);
        case 5: return 1.0 - std::fabs(2.0 * fy - 1.0);
        default: return -1.0;
    }
}

}  // namespace

bool CBackground::LoadFromChunk(ChunkReader& chunk, uint32_t record, bool version2) {
    Clear();
    GameDataImage& image = chunk.Image();
    uint32_t w[16] = {};
    // A version-2 record is read as 16 words, an older one as 5. Words not read stay 0.
    const uint32_t words = version2 ? kRecordSize / 4 : 5;
    for (uint32_t i = 0; i < words; ++i) {
        if (!image.ReadU32(uint64_t{record} + i * 4, w[i])) {
            chunk.Damaged("the background record at %u ends outside the file", record);
            return false;
        }
    }
    transparent = w[1] != 0;
    smooth = w[2] != 0;
    preload = w[3] != 0;
    if (w[4] != 0) {
        if (!image.Contains(w[4], kPageEntrySize)) {
            chunk.Damaged("the background record at %u names a page entry outside the file", record);
            return false;
        }
        // The entry stays the file's: Clear left ownsEntry false, so FreeEntry will only drop this
        // pointer. The image must outlive the background.
        entry = reinterpret_cast<TexturePageEntry*>(image.Data() + w[4]);
        width = entry->untrimmedWidth;
        height = entry->untrimmedHeight;
    }
    // Without a tile set the record is complete here, which is a success.
    if (!version2 || static_cast<int32_t>(w[5]) < 2) return true;
    const auto field = [&](int i) { return static_cast<int32_t>(w[i]); };
    if (field(6) < 0 || field(7) < 0 || field(8) < 0 || field(9) < 0 || field(10) < 0 || field(11) < 0 ||
        field(12) < 0) {
        chunk.Damaged("the tile set of the background record at %u has a negative size", record);
        return false;
    }
    // The counts were just checked as non-negative, so each is below 2^31 and the product times 4
    // fits 64 bits. Three tiles of 2 frames need 24 bytes.
    const uint64_t idBytes = uint64_t{w[12]} * w[11] * 4;
    if (!image.Contains(uint64_t{record} + kRecordSize, idBytes)) {
        chunk.Damaged("the tile ids of the background record at %u lie outside the file", record);
        return false;
    }
    // Tile fields are stored only once the id table is known to lie inside the file.
    tileWidth = field(6);
    tileHeight = field(7);
    tileBorderX = field(8);
    tileBorderY = field(9);
    tileColumns = field(10);
    framesPerTile = field(11);
    tileCount = field(12);
    frameValue = uint64_t{w[14]} | uint64_t{w[15]} << 32;
    tileIds = image.Data() + record + kRecordSize;
    return true;
}

// Only an entry made by MakeOwnEntry is deleted, and its handle is forgotten first, while the
// pointer is still valid. A shared entry is merely let go.
void CBackground::FreeEntry() {
    if (ownsEntry) {
        TPE_ForgetHandle(entry);
        delete entry;
    }
    entry = nullptr;
    ownsEntry = false;
}

void CBackground::Clear() {
    bitmap.reset();
    width = height = 0;
    transparent = smooth = preload = false;
    FreeEntry();
    if (texture >= 0) GR_Texture_Free(texture);
    texture = -1;
    tileWidth = tileHeight = tileBorderX = tileBorderY = tileColumns = 0;
}

// Leaves texture at -1 when there is no bitmap. An owned entry still names the old slot
// afterwards, so callers follow with MakeOwnEntry.
void CBackground::RecreateTexture() {
    if (texture >= 0) GR_Texture_Free(texture);
    texture = -1;
    if (bitmap == nullptr) return;
    texture = GR_Texture_CreateFromPixels(bitmap->width, bitmap->height,
                                          reinterpret_cast<const uint8_t*>(bitmap->pixels.data()),
                                          static_cast<uint32_t>(bitmap->pixels.size() * 4));
    // The flag is read here, so makers must set preload after Clear and before adopting the
    // bitmap.
    if (preload) GR_Texture_Preload(texture);
}

void CBackground::MakeOwnEntry() {
    // A shared file entry is kept as it is; a caller that wants to replace one must call FreeEntry
    // first, as ReadBackBitmap does.
    if (entry != nullptr && !ownsEntry) return;
    FreeEntry();
    if (bitmap == nullptr) return;
    const auto w = static_cast<int16_t>(bitmap->width), h = static_cast<int16_t>(bitmap->height);
    // Source, target and untrimmed size all cover the whole bitmap, with no offset or trimming.
    entry = new TexturePageEntry{0, 0, w, h, 0, 0, w, h, w, h, static_cast<int16_t>(texture)};
    ownsEntry = true;
}

void CBackground::AdoptBitmap(std::unique_ptr<BackgroundBitmap> pixels) {
    bitmap = std::move(pixels);
    RecreateTexture();
    MakeOwnEntry();
}

void CBackground::Assign(const CBackground& other) {
    // The other must be a different background, since this one is emptied before anything is
    // copied.
    Clear();
    width = other.width;
    height = other.height;
    transparent = other.transparent;
    smooth = other.smooth;
    preload = other.preload;
    const bool shared = other.entry != nullptr && !other.ownsEntry;
    if (shared) entry = other.entry;
    // The pixels are copied deeply, so later changes to either bitmap leave the other alone.
    if (other.bitmap != nullptr) bitmap = std::make_unique<BackgroundBitmap>(*other.bitmap);
    RecreateTexture();
    if (!shared) MakeOwnEntry();
}

void CBackground::CreateColour(int32_t w, int32_t h, uint32_t colour, bool preloadFlag) {
    Clear();
    preload = preloadFlag;
    FitsTextureLimit(w, h);
    // A refusal leaves the background empty with size 0, because Clear has already run.
    if (!FitsMemoryBound(w, h)) return;
    width = w;
    height = h;
    AdoptBitmap(NewBitmap(w, h, Pixel(colour)));
}

void CBackground::CreateGradient(int32_t w, int32_t h, uint32_t colour1, uint32_t colour2, int32_t kind,
                                 bool preloadFlag) {
    Clear();
    preload = preloadFlag;
    FitsTextureLimit(w, h);
    if (!FitsMemoryBound(w, h)) return;
    width = w;
    height = h;
    auto b = NewBitmap(w, h, kOpaque);
    for (int32_t y = 0; y < b->height; ++y) {
        for (int32_t x = 0; x < b->width; ++x) {
            const double t = GradientPosition(kind, x, y, b->width, b->height);
            // An unknown kind gives -1 and leaves the pixel opaque black, as NewBitmap filled it.
            if (t >= 0.0) b->At(x, y) = Pixel(Mix(colour1, colour2, t));
        }
    }
    AdoptBitmap(std::move(b));
}

std::unique_ptr<BackgroundBitmap> CBackground::BitmapOfPixels(const uint8_t* rgba, int32_t w, int32_t h,
                                                               bool removeBackground, bool smoothFlag,
                                                               bool preloadFlag, bool keepAlpha) {
    Clear();
    transparent = removeBackground;
    smooth = smoothFlag;
    preload = preloadFlag;
    width = w;
    height = h;
    std::unique_ptr<BackgroundBitmap> b;
    // The members are passed by reference, so width and height end up cut to the limit while w and
    // h keep the image's real size.
    const bool fitsTexture = FitsTextureLimit(width, height);
    if (!FitsMemoryBound(width, height)) {
        width = height = 0;
        return b;
    }
    if (!fitsTexture) {
        b = NewBitmap(width, height, Pixel(kOversizeColour));
    } else {
        // Here the size was not cut, so w x h matches the source and rgba must hold w * h * 4
        // bytes.
        b = NewBitmap(w, h, 0);
        std::memcpy(b->pixels.data(), rgba, b->pixels.size() * 4);
        // Without the image's own alpha every pixel starts opaque.
        if (!keepAlpha) {
            for (uint32_t& p : b->pixels) p |= kOpaque;
        }
    }
    // Runs after the alpha was forced to full; the other way round, the forcing would overwrite
    // any alpha set here.
    if (removeBackground) Pixels_RemoveBackground(b->pixels.data(), b->width, b->height, smoothFlag);
    return b;
}

void CBackground::CreateFromPixels(const uint8_t* rgba, int32_t w, int32_t h, bool removeBackground,
                                   bool smoothFlag, bool preloadFlag, bool keepAlpha) {
    AdoptBitmap(BitmapOfPixels(rgba, w, h, removeBackground, smoothFlag, preloadFlag, keepAlpha));
}

void CBackground::CreateFromBlock(uint8_t* block, int32_t w, int32_t h, bool removeBackground, bool smoothFlag,
                                  bool preloadFlag, bool keepAlpha) {
    std::unique_ptr<BackgroundBitmap> b = BitmapOfPixels(block, w, h, removeBackground, smoothFlag, preloadFlag,
                                                         keepAlpha);
    // The block is freed even when the memory bound refused the image; b is then null and adopting
    // it leaves no texture or entry.
    MemoryManager::Free(block);
    AdoptBitmap(std::move(b));
}

bool CBackground::LoadFromData(const char* name, const uint8_t* data, uint32_t size, bool removeBackground,
                               bool smoothFlag, bool preloadFlag, bool keepAlpha) {
    int32_t w = 0, h = 0;
    uint8_t* pixels = nullptr;
    // The format is chosen by the leading bytes, not by the name, and the size tests keep short
    // data from being read past its end. Data matching none leaves pixels null and takes the
    // failure path.
    if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) {
        pixels = JPEG_DecodeFromMemory(data, size, w, h);
    } else if (size >= 4 && std::memcmp(data, "GIF8", 4) == 0) {
        pixels = GIF_DecodeFromMemory(data, size, w, h);
    } else if (size >= 4 && data[0] == 0x89 && std::memcmp(data + 1, "PNG", 3) == 0) {
        // An image larger than any texture is never decoded: it becomes the one-colour image at the limit.
        const int32_t limit = GR_Texture_GetMaxSize();
        if (PNG_ReadSize(data, size, w, h, false) && (w > limit || h > limit)) {
            CreateFromPixels(nullptr, w, h, removeBackground, smoothFlag, preloadFlag, keepAlpha);
            return true;
        }
        pixels = PNG_DecodeFromMemory(data, size, w, h, false);
    }
    if (pixels == nullptr || w <= 0 || h <= 0) {
        // A decoder's block with an unusable size still has to be released here.
        if (pixels != nullptr) MemoryManager::Free(pixels);
        DebugConsole().Output("Failed to decode background data in %s\n", name != nullptr ? name : "");
        return false;
    }
    CreateFromBlock(pixels, w, h, removeBackground, smoothFlag, preloadFlag, keepAlpha);
    return true;
}

bool CBackground::LoadFromFile(const char* name, bool removeBackground, bool smoothFlag, bool preloadFlag,
                               bool keepAlpha) {
    int32_t size = 0;
    uint8_t* data = LoadSave_ReadLookup(name, &size);
    if (texture >= 0) GR_Texture_Free(texture);
    texture = -1;
    bool decoded = false;
    if (data != nullptr) {
        // The size test comes before the cast, so a negative size cannot turn into a huge unsigned
        // one.
        decoded = size > 0 && LoadFromData(name, data, static_cast<uint32_t>(size), removeBackground, smoothFlag,
                                           preloadFlag, keepAlpha);
        MemoryManager::Free(data);
    }
    return decoded;
}

bool CBackground::ReadBackBitmap() {
    if (bitmap != nullptr || entry == nullptr) return false;
    TextureObject* page = GR_Texture_GetObject(entry->texture);
    const int32_t sw = entry->sourceWidth, sh = entry->sourceHeight;
    if (page == nullptr || sw <= 0 || sh <= 0) return false;
    uint8_t* block = GR_ReadTextureRect(page, entry->sourceX, entry->sourceY, sw, sh);
    if (block == nullptr) return false;
    // A page scaled down below its target reads back at scale 1.
    const int32_t scale = std::max(1, entry->targetWidth / sw);
    // The bitmap has the untrimmed size in page pixels: a source 64 wide with a target of 128
    // gives scale 2, so an untrimmed width of 200 makes 100 pixels. Trimmed margins stay
    // transparent.
    auto b = NewBitmap(entry->untrimmedWidth / scale, entry->untrimmedHeight / scale, 0);
    const int32_t left = entry->targetX / scale, top = entry->targetY / scale;
    const auto* rows = reinterpret_cast<const uint32_t*>(block);
    for (int32_t y = 0; y < sh && top + y < b->height; ++y) {
        for (int32_t x = 0; x < sw && left + x < b->width; ++x) b->At(left + x, top + y) = rows[y * sw + x];
    }
    MemoryManager::Free(block);
    // The shared entry must go before AdoptBitmap, or MakeOwnEntry would keep it. Its fields are
    // not needed past this point.
    FreeEntry();
    AdoptBitmap(std::move(b));
    // The new entry has the bitmap's size, so the target is multiplied back to draw at the old
    // size: 100 pixels at scale 2 cover 200 again.
    entry->targetWidth = static_cast<int16_t>(entry->targetWidth * scale);
    entry->targetHeight = static_cast<int16_t>(entry->targetHeight * scale);
    entry->untrimmedWidth = entry->targetWidth;
    entry->untrimmedHeight = entry->targetHeight;
    return true;
}

bool CBackground::SetAlphaFrom(const CBackground& other) {
    if (bitmap == nullptr || other.bitmap == nullptr) {
        DebugConsole().Output("Both bitmaps need to be duplicated first\n");
        return false;
    }
    BackgroundBitmap& b = *bitmap;
    BackgroundBitmap& o = *other.bitmap;
    // Only the overlap from the top left corner changes; pixels beyond the other bitmap keep their
    // alpha.
    for (int32_t y = 0; y < std::min(b.height, o.height); ++y) {
        for (int32_t x = 0; x < std::min(b.width, o.width); ++x) {
            const uint32_t p = o.At(x, y);
            const uint32_t brightness = ((p & 0xFF) + ((p >> 8) & 0xFF) + ((p >> 16) & 0xFF)) / 3;
            uint32_t& q = b.At(x, y);
            // Taking the smaller value means alpha is never raised: pure red has brightness 255 /
            // 3 = 85, so alpha 255 drops to 85 while alpha 40 stays.
            q = (q & 0xFFFFFFu) | (std::min(q >> 24, brightness) << 24);
        }
    }
    // The changed pixels need a new upload, and the entry must then be remade for the new slot.
    RecreateTexture();
    MakeOwnEntry();
    return true;
}

// Gives -1 when there is neither an entry nor a texture.
double CBackground::GetTexture() const { return entry != nullptr ? TPE_ToHandle(entry) : texture; }
