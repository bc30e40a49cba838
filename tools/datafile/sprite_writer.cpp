/*
 * Writes the SPRT chunk: a count, a table of offsets, then the records those offsets point to.
 * WriteSprites fills the table while WriteSprite appends the records, which start with shared
 * fields and end in a skeleton, a vector payload, or frames with packed masks. The order of the
 * writes is the format itself, so moving a line changes what a reader sees.
 */
#include "sprite_writer.h"

#include "sprites/skeleton/text_scramble.h"

namespace datafile {
namespace {

// Stands where a plain record has its frame count. A count is not negative, so -1 tells the two
// layouts apart.
constexpr int32_t kExtendedLayout = -1;
constexpr uint32_t kExtendedLayoutVersion = 1;
constexpr int32_t kBitmapKind = 0;
constexpr int32_t kVectorKind = 1;
// Below this version the payload follows the version number directly, with no list of page
// entries.
constexpr uint32_t kFirstVectorVersionWithEntries = 8;
constexpr int32_t kSkeletonKind = 2;

// Scrambles a copy, so the record's own text stays readable. No length is written here; the caller
// has to store it beforehand.
void WriteScrambled(ChunkBuilder& chunk, const std::string& text) {
    std::vector<uint8_t> bytes(text.begin(), text.end());
    SkeletonText_Scramble(bytes.data(), bytes.size());
    chunk.Bytes(bytes);
}

void WriteSkeleton(ChunkBuilder& chunk, const SkeletonRecord& record) {
    chunk.U32(record.version);
    chunk.U32(static_cast<uint32_t>(record.skeleton.size()));
    chunk.U32(static_cast<uint32_t>(record.atlas.size()));
    // A single-image record keeps the image's length and size in the header; later versions store
    // a count there and put width, height and length before each image.
    const bool single = record.version < 2;
    if (single) {
        // at() throws when the record has no image, so no header is written for one that is
        // absent.
        const SkeletonTexture& t = record.textures.at(0);
        chunk.U32(static_cast<uint32_t>(t.image.size()));
        chunk.I32(t.width);
        chunk.I32(t.height);
    } else {
        chunk.U32(static_cast<uint32_t>(record.textures.size()));
    }
    WriteScrambled(chunk, record.skeleton);
    WriteScrambled(chunk, record.atlas);
    for (const SkeletonTexture& t : record.textures) {
        if (!single) {
            chunk.I32(t.width);
            chunk.I32(t.height);
            chunk.U32(static_cast<uint32_t>(t.image.size()));
        }
        chunk.Bytes(t.image);
    }
}

// Rows of ceil(width / 8) bytes, the leftmost pixel in the highest bit of a row's first byte.
void WritePackedMask(ChunkBuilder& chunk, const SpriteInfo& sprite, const std::vector<uint8_t>& mask) {
    // Rounds up to whole bytes: a width of 10 gives (10 + 7) / 8 = 2, with the last six bits left
    // 0.
    const int32_t rowBytes = (sprite.width + 7) / 8;
    for (int32_t y = 0; y < sprite.height; ++y) {
        for (int32_t b = 0; b < rowBytes; ++b) {
            uint8_t byte = 0;
            for (int32_t bit = 0; bit < 8; ++bit) {
                const int32_t x = b * 8 + bit;
                const size_t at = static_cast<size_t>(y) * sprite.width + x;
                // The width test keeps the padding bits from picking up pixels of the next row,
                // and the size test reads a short mask as clear. Pixel 10 is bit 2 of byte 1, so
                // it sets 0x20.
                if (x < sprite.width && at < mask.size() && mask[at] != 0) byte |= static_cast<uint8_t>(0x80 >> bit);
            }
            chunk.U8(byte);
        }
    }
}

void WriteSprite(ChunkBuilder& chunk, bool version2, const SpriteInfo& sprite) {
    chunk.Text(sprite.name);
    for (int32_t field : {sprite.width, sprite.height, sprite.bboxLeft, sprite.bboxRight, sprite.bboxBottom,
                          sprite.bboxTop}) {
        chunk.I32(field);
    }
    for (bool option : {sprite.transparent, sprite.smooth, sprite.preload}) chunk.U32(option ? 1 : 0);
    for (int32_t field : {sprite.bboxMode, sprite.collisionKind, sprite.xOrigin, sprite.yOrigin}) chunk.I32(field);
    const auto frames = static_cast<int32_t>(sprite.frames.size());
    // Skeletons and vectors need the kind field to be recognised, so they take the extended layout
    // in older data too.
    if (version2 || sprite.skeleton || sprite.vector) {
        chunk.I32(kExtendedLayout);
        chunk.U32(kExtendedLayoutVersion);
        // A skeleton wins if both are set; the branches below test in the same order, so that kind
        // and payload agree.
        chunk.I32(sprite.skeleton ? kSkeletonKind : sprite.vector ? kVectorKind : kBitmapKind);
        if (version2) {
            chunk.F32(sprite.playbackSpeed);
            chunk.I32(sprite.speedType);
        }
    }
    if (sprite.skeleton) {
        WriteSkeleton(chunk, *sprite.skeleton);
        // The texts and images can have any length, so the end of the record is padded.
        chunk.Align4();
        return;
    }
    if (sprite.vector) {
        chunk.U32(sprite.vector->version);
        if (sprite.vector->version >= kFirstVectorVersionWithEntries) {
            chunk.I32(frames);
            for (const Mark& frame : sprite.frames) chunk.Offset(frame);
        }
        chunk.Bytes(WriteVectorPayload(*sprite.vector));
        return;
    }
    chunk.I32(frames);
    for (const Mark& frame : sprite.frames) chunk.Offset(frame);
    // Masks have a count of their own, which need not equal the frame count.
    chunk.U32(static_cast<uint32_t>(sprite.masks.size()));
    for (const std::vector<uint8_t>& mask : sprite.masks) WritePackedMask(chunk, sprite, mask);
    chunk.Align4();
}

}  // namespace

void WriteSprites(DataFileWriter& writer, bool version2, const std::vector<std::optional<SpriteInfo>>& sprites) {
    ChunkBuilder& chunk = writer.AddChunk("SPRT");
    chunk.U32(static_cast<uint32_t>(sprites.size()));
    const uint32_t slots = chunk.Here().offset;
    // Reserves the whole table first, so a slot's position is the sprite's index and skipped slots
    // keep their 0.
    chunk.Zeros(static_cast<uint32_t>(sprites.size()) * 4);
    for (size_t i = 0; i < sprites.size(); ++i) {
        if (!sprites[i]) continue;
        // The slot must be filled before WriteSprite runs, while Here() still marks the record's
        // start.
        chunk.PutOffset(slots + static_cast<uint32_t>(i) * 4, chunk.Here());
        WriteSprite(chunk, version2, *sprites[i]);
    }
}

}  // namespace datafile
