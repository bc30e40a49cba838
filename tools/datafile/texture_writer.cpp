/*
 * Turns lists of texture records into four chunks of a data file. Apart from the embedded images,
 * each chunk holds a count, a table of offsets and then the records, with the offsets filled in as
 * each record's position becomes known. Page entries must be written before the embedded images,
 * which refer to them by the marks returned here.
 */
#include "texture_writer.h"

namespace datafile {
namespace {

// The only group and embedded image layouts the runner reads.
constexpr uint32_t kTextureGroupVersion = 1;
constexpr uint32_t kEmbeddedImageVersion = 1;

// A count, then the offsets of the records that follow it, each written by put.
template <typename T, typename Put>
void WriteRecords(ChunkBuilder& chunk, const std::vector<T>& items, Put put) {
    chunk.U32(static_cast<uint32_t>(items.size()));
    // The table is reserved before any record is written, since record sizes may vary. With the
    // count at 4, three slots lie at 8, 12 and 16 and the first record starts at 20.
    const uint32_t slots = chunk.Here().offset;
    chunk.Zeros(static_cast<uint32_t>(items.size()) * 4);
    for (size_t i = 0; i < items.size(); ++i) {
        chunk.PutOffset(slots + static_cast<uint32_t>(i) * 4, chunk.Here());
        put(items[i]);
    }
}

void WriteEntry(ChunkBuilder& chunk, const TexturePageEntryInfo& entry) {
    for (int16_t field : {entry.sourceX, entry.sourceY, entry.sourceWidth, entry.sourceHeight, entry.targetX,
                          entry.targetY, entry.targetWidth, entry.targetHeight, entry.untrimmedWidth,
                          entry.untrimmedHeight, entry.texturePage}) {
        // The cast keeps the bits of negative values: -1 is written as 0xFFFF.
        chunk.U16(static_cast<uint16_t>(field));
    }
}

void WriteIdList(ChunkBuilder& chunk, const std::vector<int32_t>& ids) {
    chunk.U32(static_cast<uint32_t>(ids.size()));
    for (int32_t id : ids) chunk.I32(id);
}

// The slot arithmetic relies on the name taking one word: for a record at 100, the slots run from
// 104 to 120 and the first list starts at 124. An empty list still gets an offset, to a zero
// count.
void WriteGroup(ChunkBuilder& chunk, const TextureGroupInfo& group) {
    const uint32_t record = chunk.Here().offset;
    chunk.Text(group.name);
    chunk.Zeros(20);  // the five list offsets, filled below
    const std::vector<int32_t>* lists[] = {&group.texturePages, &group.sprites, &group.skeletonSprites,
                                           &group.fonts, &group.tilesets};
    for (uint32_t k = 0; k < 5; ++k) {
        chunk.PutOffset(record + 4 + k * 4, chunk.Here());
        WriteIdList(chunk, *lists[k]);
    }
}

}  // namespace

std::vector<Mark> WriteTexturePageEntries(DataFileWriter& writer, const std::vector<TexturePageEntryInfo>& entries) {
    ChunkBuilder& chunk = writer.AddChunk("TPAG");
    std::vector<Mark> marks;
    WriteRecords(chunk, entries, [&](const TexturePageEntryInfo& entry) {
        // Taken before the entry is written, so the mark points at its first field.
        marks.push_back(chunk.Here());
        WriteEntry(chunk, entry);
    });
    return marks;
}

void WriteTexturePages(DataFileWriter& writer, bool newFormat, const std::vector<TexturePageInfo>& pages) {
    ChunkBuilder& chunk = writer.AddChunk("TXTR");
    std::vector<uint32_t> dataSlots;  // body offset of each record's data offset word
    WriteRecords(chunk, pages, [&](const TexturePageInfo& page) {
        chunk.U32(page.scalable ? 1 : 0);
        if (newFormat) chunk.U32(page.mipLevels);
        // Remembered because the word's place in the record depends on newFormat: 4 bytes in
        // without the mip word, 8 with it.
        dataSlots.push_back(chunk.Here().offset);
        chunk.U32(0);
    });
    // The image data follow the records, each on a word boundary.
    for (size_t i = 0; i < pages.size(); ++i) {
        // The offset word of a page without data stays 0.
        if (pages[i].data.empty()) continue;
        // Aligning must come before the offset is taken, or it would point at the padding.
        chunk.Align4();
        chunk.PutOffset(dataSlots[i], chunk.Here());
        chunk.Bytes(pages[i].data);
    }
}

void WriteTextureGroups(DataFileWriter& writer, const std::vector<TextureGroupInfo>& groups) {
    ChunkBuilder& chunk = writer.AddChunk("TGIN");
    chunk.U32(kTextureGroupVersion);
    WriteRecords(chunk, groups, [&](const TextureGroupInfo& group) { WriteGroup(chunk, group); });
}

void WriteEmbeddedImages(DataFileWriter& writer, const std::vector<EmbeddedImageInfo>& images) {
    ChunkBuilder& chunk = writer.AddChunk("EMBI");
    chunk.U32(kEmbeddedImageVersion);
    chunk.U32(static_cast<uint32_t>(images.size()));
    // These records follow the count directly, with no offset table.
    for (const EmbeddedImageInfo& image : images) {
        chunk.Text(image.name);
        chunk.Offset(image.entry);
    }
}

}  // namespace datafile
