// Skeleton sprites for tests: a data file whose SPRT chunk holds skeleton records, written with the data-file
// writer and loaded as the runner loads it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/memory_manager.h"
#include "data_file_writer.h"
#include "graphics/image_decode.h"
#include "sprite_writer.h"
#include "sprites/testing/skeleton_texts.h"
#include "sprites/testing/written_sprites.h"

// The page image of kArmAtlas: 32 x 16, its left half (the upper region) red, its right half (the lower) green.
inline datafile::SkeletonTexture ArmPage() {
    std::vector<uint32_t> pixels(32 * 16);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = (i % 32) < 16 ? 0xFF0000FFu : 0xFF00FF00u;
    uint32_t size = 0;
    uint8_t* block = PNG_EncodeToMemory(reinterpret_cast<const uint8_t*>(pixels.data()), 32, 16, size);
    datafile::SkeletonTexture page{32, 16, std::vector<uint8_t>(block, block + size)};
    MemoryManager::Free(block);
    return page;
}

// A skeleton sprite named "arm" of the texts and page images given (by default the arm and its page).
inline datafile::SpriteInfo SkeletonSprite(std::string skeleton = kArmSkeleton, std::string atlas = kArmAtlas,
                                           uint32_t version = 2,
                                           std::vector<datafile::SkeletonTexture> pages = {ArmPage()}) {
    datafile::SpriteInfo info;
    info.name = "arm";
    info.skeleton = datafile::SkeletonRecord{version, std::move(skeleton), std::move(atlas), std::move(pages)};
    return info;
}

// The sprites written into a data file of their own (no texture pages) and loaded.
inline std::vector<uint8_t> SkeletonSpritesFile(const std::vector<std::optional<datafile::SpriteInfo>>& sprites,
                                                bool version2 = true) {
    datafile::DataFileWriter writer;
    datafile::WriteSprites(writer, version2, sprites);
    return writer.Build();
}
