// For tests of the level tiles and the paged panel container: the badge (242, 120 x 80, 4 frames), the check box's
// sprite whose frame 1 marks a tile (254, 32 x 32), the level tile (256, 96 x 96, 4 frames) and the arrows (260,
// 32 x 32, 2 frames) at their places in the sprite table, every other sprite absent.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "game_asset_indices.h"
#include "sprites/testing/written_sprites.h"

namespace widgets_testing {

constexpr int kBadgeWidth = 120, kBadgeHeight = 80;
constexpr int kMarkerSize = 32;
constexpr int kTileSize = 96;
constexpr int kArrowSize = 32;

inline std::vector<std::optional<datafile::SpriteInfo>> LevelSpriteTable() {
    std::vector<std::optional<datafile::SpriteInfo>> table(sprites::spr_260_panel_container_navigation_a + 1);
    const auto sized = [&](int index, const char* name, uint32_t frames, int width, int height) {
        datafile::SpriteInfo sprite = WrittenSprites::Sheet(name, frames);
        sprite.width = width;
        sprite.height = height;
        table[static_cast<size_t>(index)] = sprite;
    };
    sized(sprites::spr_242_generic_look_fallback_specie, "spr_242_generic_look_fallback_specie", 4, kBadgeWidth,
          kBadgeHeight);
    sized(sprites::spr_254_check_box_radio, "spr_254_check_box_radio", 4, kMarkerSize, kMarkerSize);
    sized(sprites::spr_256_level_tile, "spr_256_level_tile", 4, kTileSize, kTileSize);
    sized(sprites::spr_260_panel_container_navigation_a, "spr_260_panel_container_navigation_a", 2, kArrowSize,
          kArrowSize);
    return table;
}

// Declare it as a member of the fixture: the sprites go with it.
class LevelSprites : public WrittenSprites {
public:
    LevelSprites() : WrittenSprites(SpriteStrip{2, 2, std::vector<uint32_t>(4, 0xFFFFFFFFu)}, LevelSpriteTable()) {}
};

}  // namespace widgets_testing
