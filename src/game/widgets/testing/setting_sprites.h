// For tests of the setting widgets: their sprites at their places in the sprite table, every sprite before them
// absent. The box of the check box and radio (254) is 32 x 32 with 4 frames, the slider's track (263) 120 x 40 and
// its handle (264) 40 x 24 with 2 frames each, the toggle's switch (265) 64 x 32 with 7 frames.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "game_asset_indices.h"
#include "sprites/testing/written_sprites.h"

namespace widgets_testing {

constexpr int kBoxSize = 32;
constexpr int kTrackWidth = 120, kTrackHeight = 40;
constexpr int kHandleWidth = 40, kHandleHeight = 24;
constexpr int kSwitchWidth = 64, kSwitchHeight = 32;

inline std::vector<std::optional<datafile::SpriteInfo>> SettingSpriteTable() {
    std::vector<std::optional<datafile::SpriteInfo>> table(sprites::spr_265_toggle_switch + 1);
    const auto sized = [&](int index, const char* name, uint32_t frames, int width, int height) {
        datafile::SpriteInfo sprite = WrittenSprites::Sheet(name, frames);
        sprite.width = width;
        sprite.height = height;
        table[static_cast<size_t>(index)] = sprite;
    };
    sized(sprites::spr_254_check_box_radio, "spr_254_check_box_radio", 4, kBoxSize, kBoxSize);
    sized(sprites::spr_263_slider_track, "spr_263_slider_track", 2, kTrackWidth, kTrackHeight);
    sized(sprites::spr_264_slider_handle, "spr_264_slider_handle", 2, kHandleWidth, kHandleHeight);
    sized(sprites::spr_265_toggle_switch, "spr_265_toggle_switch", 7, kSwitchWidth, kSwitchHeight);
    return table;
}

// Declare it as a member of the fixture: the sprites go with it.
class SettingSprites : public WrittenSprites {
public:
    SettingSprites() : WrittenSprites(SpriteStrip{2, 2, std::vector<uint32_t>(7, 0xFFFFFFFFu)}, SettingSpriteTable()) {}
};

}  // namespace widgets_testing
