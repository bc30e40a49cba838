// The texture chunks: TPAG (the regions of texture pages that sprites, backgrounds, fonts and embedded images
// draw), TXTR (the pages with their image data), TGIN (named groups of pages and resources) and EMBI (named
// images, each a page entry). Chunks that refer to page entries take the marks WriteTexturePageEntries answers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data_file_writer.h"

namespace datafile {

// A region of a texture page; 22 bytes in the file, eleven 16-bit fields in this order.
struct TexturePageEntryInfo {
    int16_t sourceX = 0, sourceY = 0, sourceWidth = 0, sourceHeight = 0;
    int16_t targetX = 0, targetY = 0, targetWidth = 0, targetHeight = 0;
    int16_t untrimmedWidth = 0, untrimmedHeight = 0;
    int16_t texturePage = 0;  // index into the TXTR pages
};

struct TexturePageInfo {
    bool scalable = true;    // the page may be reduced by the global texture scale
    uint32_t mipLevels = 0;  // new format only: 0 none, n at most n levels beyond the first
    // A PNG stream or a "RAW " block, copied into the chunk as given; empty: the page has no data.
    std::vector<uint8_t> data;
};

struct TextureGroupInfo {
    std::string name;
    std::vector<int32_t> texturePages;
    std::vector<int32_t> sprites;
    std::vector<int32_t> skeletonSprites;
    std::vector<int32_t> fonts;
    std::vector<int32_t> tilesets;
};

struct EmbeddedImageInfo {
    std::string name;
    Mark entry;  // a page entry written by WriteTexturePageEntries
};

// Adds TPAG; answers the mark of each entry's record, in order.
std::vector<Mark> WriteTexturePageEntries(DataFileWriter& writer, const std::vector<TexturePageEntryInfo>& entries);
// Adds TXTR; newFormat gives every page record its mip level word.
void WriteTexturePages(DataFileWriter& writer, bool newFormat, const std::vector<TexturePageInfo>& pages);
// Adds TGIN.
void WriteTextureGroups(DataFileWriter& writer, const std::vector<TextureGroupInfo>& groups);
// Adds EMBI.
void WriteEmbeddedImages(DataFileWriter& writer, const std::vector<EmbeddedImageInfo>& images);

}  // namespace datafile
