/*
 * Builds a sprite from its record in the data file and answers questions about its frames, box and
 * radius. Loading empties the sprite, reads the fields shared by all kinds, then follows the
 * bitmap, vector or skeleton branch, with a small reader checking offsets against the file image.
 * Page entries and packed masks are kept as pointers into that image, so it must outlive their
 * use. A load that returns false leaves the fields read so far in place.
 */
#include "sprites/sprite.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "core/console.h"
#include "datafile/game_data_image.h"
#include "graphics/texture_slots.h"
#include "sprites/skeleton_sprite.h"
#include "sprites/vector_payload.h"

namespace {

// Entries are used in place in the image, so the struct's layout has to match the file's.
constexpr uint32_t kPageEntrySize = sizeof(TexturePageEntry);
// Stands where the frame count would be and says that a kind and further fields follow.
constexpr int32_t kExtendedLayout = -1;
constexpr uint32_t kLastSkeletonPayloadVersion = 2;
// From this version on, a count and a list of page entries come before the vector payload.
constexpr uint32_t kFirstVectorVersionWithEntries = 8;

// Reads of one sprite record: file offsets checked against the image, each failure reported once on the chunk.
class RecordReader {
public:
    RecordReader(ChunkReader& chunk, uint32_t record) : m_chunk(chunk), m_record(record) {}

    // The sum is made in 64 bits, so a large record offset cannot wrap round to a small one that
    // passes the check.
    bool Word(uint32_t at, uint32_t& out) {
        if (m_chunk.Image().ReadU32(static_cast<uint64_t>(m_record) + at, out)) return true;
        m_chunk.Damaged("the sprite record at %u ends outside the file", m_record);
        return false;
    }
    bool Int(uint32_t at, int32_t& out) {
        uint32_t word;
        if (!Word(at, word)) return false;
        out = static_cast<int32_t>(word);
        return true;
    }
    bool Float(uint32_t at, float& out) {
        uint32_t word;
        if (!Word(at, word)) return false;
        // Copies the bit pattern instead of converting the number: 0x3F800000 becomes 1.0.
        std::memcpy(&out, &word, sizeof out);
        return true;
    }
    // A run of bytes from record offset at; false (reported) when it does not lie inside the image.
    bool Span(uint64_t at, uint64_t length, const char* what) {
        if (m_chunk.Image().Contains(static_cast<uint64_t>(m_record) + at, length)) return true;
        m_chunk.Damaged("the %s of the sprite record at %u lie outside the file", what, m_record);
        return false;
    }
    // Does no check of its own; call Span over the bytes first.
    const uint8_t* At(uint32_t at) { return m_chunk.Image().Data() + m_record + at; }
    // count page-entry offsets from record offset at; each non-zero one must hold a whole entry of the image.
    bool PageEntries(uint32_t at, uint32_t count, std::vector<TexturePageEntry*>& out) {
        // Checked before the list is sized, so a damaged count is reported instead of causing a
        // huge allocation. In 32 bits a count of 0x40000000 times 4 would come out as 0.
        if (!Span(at, static_cast<uint64_t>(count) * 4, "frame list")) return false;
        out.assign(count, nullptr);
        for (uint32_t i = 0; i < count; ++i) {
            uint32_t offset;
            // The result needs no test, since Span has already covered the whole list.
            Word(at + i * 4, offset);
            // An offset of 0 means a frame without a page entry; its slot stays null and keeps its
            // place, so later frames keep their numbers.
            if (offset == 0) continue;
            if (!m_chunk.Image().Contains(offset, kPageEntrySize)) {
                m_chunk.Damaged("frame %u of the sprite record at %u names a page entry outside the file", i,
                                m_record);
                return false;
            }
            out[i] = reinterpret_cast<TexturePageEntry*>(m_chunk.Image().Data() + offset);
        }
        return true;
    }
    ChunkReader& Chunk() { return m_chunk; }
    uint32_t Record() const { return m_record; }

private:
    ChunkReader& m_chunk;
    uint32_t m_record;
};

// Bytes of one stored mask: height rows of ceil(width / 8) bytes.
uint64_t PackedMaskBytes(int32_t width, int32_t height) {
    // Rows are padded to whole bytes: 10 x 3 takes (10 + 7) / 8 = 2 bytes a row, 6 in all. Neither
    // size may be negative, as the casts would turn it into a huge number.
    return (static_cast<uint64_t>(width) + 7) / 8 * static_cast<uint64_t>(height);
}

}  // namespace

CSprite::~CSprite() { Free(); }

// Returns the sprite to an empty 1 x 1 bitmap sprite. It runs at the start of each load and again
// from the destructor, so it must work on a sprite that is already empty.
void CSprite::Free() {
    ReleaseRunTimeData();
    masks.clear();
    textureSlots.clear();
    pageEntries.clear();
    // The sprite owns its skeleton; clearing the pointer afterwards keeps a second call from
    // deleting it twice.
    delete skeleton;
    skeleton = nullptr;
    FreeVector();
    name = nullptr;
    bboxMode = eSpriteBBox_Automatic;
    bboxLeft = bboxTop = bboxRight = bboxBottom = 0;
    frameCount = 0;
    width = height = 1;
    xOrigin = yOrigin = 0;
    boundingRadius = 0;
    index = 0;
    kind = eSpriteKind_Bitmap;
    precise = true;
    masksBuilt = false;
    transparent = true;
    smooth = false;
    preload = true;
}

// The version2 flag adds playback fields to the extended layout and moves the body that follows
// them. A true result does not promise a skeleton: one that cannot be read is reported on the
// console and the sprite is kept.
bool CSprite::LoadFromChunk(ChunkReader& chunk, uint32_t recordOffset, bool version2) {
    Free();
    RecordReader record(chunk, recordOffset);
    // Indexed by word number, so fields[3] is the word at byte 12. Word 0, the name's offset, is
    // skipped here.
    int32_t fields[15];
    for (uint32_t i = 1; i < 15; ++i) {
        if (!record.Int(i * 4, fields[i])) return false;
    }
    width = fields[1];
    height = fields[2];
    bboxLeft = fields[3];
    // The file's order is left, right, bottom, top, unlike the usual left, top, right, bottom.
    bboxRight = fields[4];
    bboxBottom = fields[5];
    bboxTop = fields[6];
    transparent = fields[7] != 0;
    smooth = fields[8] != 0;
    preload = fields[9] != 0;
    bboxMode = fields[10];
    // One word selects between two flags: 1 sets precise, 2 sets rotated rectangle, and other
    // values set neither.
    precise = fields[11] == 1;
    rotatedRectCollision = fields[11] == 2;
    xOrigin = fields[12];
    yOrigin = fields[13];
    // Must come before the mask size is worked out, which casts both sizes to unsigned.
    if (width < 0 || height < 0) {
        chunk.Damaged("the sprite record at %u has a negative size (%d x %d)", recordOffset, width, height);
        return false;
    }
    // Tested on both sides because an origin may be negative.
    const auto beyond = [](int32_t value) { return value < -kLargestSpriteExtent || value > kLargestSpriteExtent; };
    if (beyond(width) || beyond(height) || beyond(xOrigin) || beyond(yOrigin)) {
        chunk.Damaged("the sprite record at %u has a size or origin beyond any sprite's (%d x %d, origin %d, %d)",
                      recordOffset, width, height, xOrigin, yOrigin);
        return false;
    }

    int32_t count;
    if (!record.Int(56, count)) return false;
    // Holds the record offset of the next part to read; the plain layout's body starts right after
    // the count at 56.
    uint32_t data = 60;
    // In the extended layout the kind is at 64. With version2 the speed and its type follow at 68
    // and 72 and the body starts at 76, otherwise at 68. Plain records keep the bitmap kind that
    // Free set.
    if (count == kExtendedLayout) {
        if (!record.Int(64, kind)) return false;
        if (version2) {
            if (!record.Float(68, playbackSpeed) || !record.Int(72, speedType)) return false;
            data = 76;
        } else {
            data = 68;
        }
        count = 0;
    } else if (count < 0) {
        chunk.Damaged("the sprite record at %u has a frame count of %d", recordOffset, count);
        return false;
    }
    frameCount = count;

    switch (kind) {
        case eSpriteKind_Bitmap: {
            // The extended layout leaves the count at 0, and in version2 the body then opens with
            // the real one.
            if (version2 && frameCount == 0) {
                if (!record.Int(data, frameCount)) return false;
                data += 4;
                if (frameCount < 0) {
                    chunk.Damaged("the sprite record at %u has a frame count of %d", recordOffset, frameCount);
                    return false;
                }
            }
            if (!record.PageEntries(data, static_cast<uint32_t>(frameCount), pageEntries)) return false;
            data += static_cast<uint32_t>(frameCount) * 4;
            uint32_t stored;
            if (!record.Word(data, stored)) return false;
            data += 4;
            if (stored >= 1) {
                if (!record.Span(data, PackedMaskBytes(width, height) * stored, "collision masks")) return false;
                packedMasks = record.At(data);
                // As many masks as frames means one for each frame: 4 masks for 4 frames are
                // separate, 1 mask for 4 frames is not.
                separateMasks = static_cast<uint32_t>(frameCount) == stored;
            }
            storedMaskCount = static_cast<int32_t>(stored);
            ComputeBoundingRadius();
            return true;
        }
        case eSpriteKind_Vector: {
            uint32_t version;
            if (!record.Word(data, version)) return false;
            uint64_t payload = data + 4;
            if (version >= kFirstVectorVersionWithEntries) {
                uint32_t entries;
                if (!record.Word(data + 4, entries) || !record.PageEntries(data + 8, entries, pageEntries)) {
                    return false;
                }
                // Skips the version, the count and the list: with 3 entries the payload starts at
                // data + 20.
                payload = data + 8 + static_cast<uint64_t>(entries) * 4;
            }
            vectorFlag = true;
            // The payload holds no length of its own: it may run to the end of the chunk.
            const uint64_t start = static_cast<uint64_t>(recordOffset) + payload;
            const uint64_t end = static_cast<uint64_t>(chunk.BodyOffset()) + chunk.Size();
            // This text is reported when the start test below fails, as LoadVector is then not
            // called. That test also has to come first because end - start would wrap.
            std::string error = "it begins past the end of the chunk";
            if (start > end || !LoadVector(chunk.Image().Data() + start, static_cast<size_t>(end - start), xOrigin,
                                           yOrigin, false, error)) {
                chunk.Damaged("the vector payload of the sprite record at %u is damaged: %s", recordOffset,
                              error.c_str());
                return false;
            }
            return true;
        }
        case eSpriteKind_Skeleton: {
            uint32_t version, jsonLength, atlasLength;
            if (!record.Word(data, version) || !record.Word(data + 4, jsonLength) ||
                !record.Word(data + 8, atlasLength)) {
                return false;
            }
            // Set before anything can fail, so a sprite left without a skeleton still has this
            // frame count.
            frameCount = kSkeletonFrameCount;
            auto loaded = std::make_unique<CSkeletonSprite>();
            // Three words (version and two lengths) take 12 bytes. Versions below 2 add three more
            // words, making 24, and version 2 adds one, making 16.
            const uint32_t texts = version < 2 ? 24 : 16;
            bool read = false;
            // Stands as the message when the version is too new and no loader runs.
            std::string error = "unsupported skeleton payload version " + std::to_string(version);
            if (version <= kLastSkeletonPayloadVersion) {
                uint32_t words[3] = {};
                for (uint32_t i = 0; i < (version < 2 ? 3u : 1u); ++i) {
                    if (!record.Word(data + 12 + i * 4, words[i])) return false;
                }
                if (!record.Span(data + static_cast<uint64_t>(texts),
                                 static_cast<uint64_t>(jsonLength) + atlasLength, "skeleton texts")) {
                    return false;
                }
                const uint64_t start = static_cast<uint64_t>(recordOffset) + data + texts;
                // Cannot wrap, because Span has just shown that the texts lie inside the image. It
                // runs to the end of the file, beyond the two texts.
                const uint64_t available = chunk.Image().Size() - start;
                read = version < 2 ? loaded->CreateFromChunkSingle(record.At(data + texts), available, jsonLength,
                                                                    atlasLength, words[0],
                                                                    static_cast<int32_t>(words[1]),
                                                                    static_cast<int32_t>(words[2]))
                                   : loaded->CreateFromChunkMulti(record.At(data + texts), available, jsonLength,
                                                                  atlasLength, words[0]);
                error = loaded->Error();
            }
            if (read) {
                // Ownership passes to the sprite here; on the other paths the unique_ptr deletes
                // the half-loaded object.
                skeleton = loaded.release();
                return true;
            }
            // A skeleton that cannot be read is reported; the sprite stays, with no skeleton.
            const char bar[] = "!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!\n";
            const char* spriteName = nullptr;
            uint32_t nameOffset = 0;
            // The words after this one were read earlier, so this read lies inside the file and
            // its result is not tested.
            record.Word(0, nameOffset);
            if (!chunk.ReadText(nameOffset, spriteName)) return false;
            char message[512];
            // A long name or error is cut to fit the buffer. The finished text is later printed
            // through %s, so a percent sign in it is not taken as a format.
            std::snprintf(message, sizeof message, "Spine Error Detected: %s - %s\n",
                          spriteName != nullptr ? spriteName : "", error.c_str());
            releaseConsole.Output("%s%s", bar, bar);
            releaseConsole.Output("%s", message);
            releaseConsole.Output("%s%s", bar, bar);
            return true;
        }
        default:
            chunk.Damaged("the sprite record at %u has an unknown kind %d", recordOffset, kind);
            return false;
    }
}

// Takes the distance from the origin to the farthest corner, rounded up, so a circle about the
// origin holds the sprite at any angle. A 4 x 4 sprite with origin (2, 2) gives the root of 8,
// about 2.83, so 3.
void CSprite::ComputeBoundingRadius() {
    const float corners[4][2] = {{0.0f, 0.0f},
                                 {static_cast<float>(width), 0.0f},
                                 {0.0f, static_cast<float>(height)},
                                 {static_cast<float>(width), static_cast<float>(height)}};
    int32_t radius = 0;
    for (const auto& corner : corners) {
        const float dx = corner[0] - static_cast<float>(xOrigin);
        const float dy = corner[1] - static_cast<float>(yOrigin);
        const int32_t r = Sprite_RadiusToInt(std::ceil(std::sqrt(dx * dx + dy * dy)));
        if (r > radius) radius = r;
    }
    boundingRadius = radius;
}

void CSprite::ComputeBoundingBox() {
    ComputeBoundingRadius();
    // A manual box is kept as it is, though the radius above has still been refreshed.
    if (bboxMode == eSpriteBBox_Manual) return;
    if (!transparent || bboxMode == eSpriteBBox_FullImage) {
        if (frameCount == 0) {
            bboxLeft = bboxTop = bboxRight = bboxBottom = 0;
        } else {
            bboxLeft = 0;
            bboxTop = 0;
            // Right and bottom are the last pixels inside the box: a 32 x 16 sprite gets 0, 0, 31,
            // 15.
            bboxRight = width - 1;
            bboxBottom = height - 1;
        }
    }
    // A vector sprite with frames takes its own box here, even over the full-image box just set.
    if (kind == eSpriteKind_Vector) {
        if (vector != nullptr && !vector->frames.empty()) TakeVectorBox();
        return;
    }
    // Mode 0 takes the union of the frames' visible pixels, which needs pixel copies of the frames; data-file
    // sprites have none, so their box stays as set so far.
    if (bboxMode != eSpriteBBox_Automatic || !transparent || bitmaps.empty()) return;
    SpriteRect box;
    // If no solid box is found, the box collapses to zeros instead of keeping its old values.
    if (!SolidBox(0, box)) box = {0, 0, 0, 0};
    bboxLeft = box.left;
    bboxTop = box.top;
    bboxRight = box.right;
    bboxBottom = box.bottom;
}

// Checks the upper end only, so the frame must not be negative; callers wrap it or test its range
// first. Null means no entry, either past the list or left empty by the loader.
TexturePageEntry* CSprite::FrameEntry(int32_t wrappedFrame) const {
    return wrappedFrame < static_cast<int32_t>(pageEntries.size()) ? pageEntries[wrappedFrame] : nullptr;
}

int32_t CSprite::FrameSlot(int32_t wrappedFrame) const {
    return wrappedFrame < static_cast<int32_t>(textureSlots.size()) ? textureSlots[wrappedFrame] : -1;
}

// Frame numbers outside the range wrap round. The result is a page entry's handle for a sprite
// that has entries and a texture slot otherwise, with -1 for vector sprites, sprites without
// frames and missing slots.
double CSprite::GetTexture(int32_t frame) const {
    if (kind == eSpriteKind_Vector || frameCount <= 0) return -1;
    const int32_t wrapped = WrapFrame(frame);
    if (HasPageEntries()) return TPE_ToHandle(FrameEntry(wrapped));
    return FrameSlot(wrapped);
}

// Unlike GetTexture, this does not wrap: a frame out of range gives an empty rectangle.
SpriteRect CSprite::GetFrameBounds(int32_t frame) const {
    if (frame < 0 || frame >= frameCount) return {0, 0, 0, 0};
    if (kind == eSpriteKind_Vector && vector != nullptr) return VectorFrameBounds(frame);
    const TexturePageEntry* entry = FrameEntry(frame);
    if (entry == nullptr) return {0, 0, 0, 0};
    // Right and bottom lie one past the last pixel, unlike the sprite's box: a target of 2 and a
    // source width of 10 give a right edge of 12.
    return {entry->targetX, entry->targetY, entry->targetX + entry->sourceWidth,
            entry->targetY + entry->sourceHeight};
}
