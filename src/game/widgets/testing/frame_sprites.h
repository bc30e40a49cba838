// For tests of the widget frames: the window frame (sprite 266, 128 x 128) and the caption bar (sprite 267, 256 x 40,
// two frames) at their places in the sprite table, every sprite before them absent; and the draw colour and alpha
// put back as a test found them.
#pragma once

#include <optional>
#include <vector>

#include "core/testing/builtin_calls.h"
#include "game_asset_indices.h"
#include "sprites/testing/written_sprites.h"

namespace widgets_testing {

constexpr int kFrameSize = 128;
constexpr int kBarWidth = 256;
constexpr int kBarHeight = 40;

inline std::vector<std::optional<datafile::SpriteInfo>> FrameSpriteTable() {
    std::vector<std::optional<datafile::SpriteInfo>> table(sprites::spr_267_window_caption_bar + 1);
    datafile::SpriteInfo frame = WrittenSprites::Sheet("spr_266_window_container_frame", 1);
    frame.width = frame.height = kFrameSize;
    datafile::SpriteInfo bar = WrittenSprites::Sheet("spr_267_window_caption_bar", 2);
    bar.width = kBarWidth;
    bar.height = kBarHeight;
    table[sprites::spr_266_window_container_frame] = frame;
    table[sprites::spr_267_window_caption_bar] = bar;
    return table;
}

// Declare it as a member of the fixture: the sprites go with it.
class FrameSprites : public WrittenSprites {
public:
    FrameSprites() : WrittenSprites(SpriteStrip{2, 2, {0xFFFFFFFFu, 0xFF0000FFu}}, FrameSpriteTable()) {}
};

// Declare it as a member of the fixture and make it in SetUp, once the built-ins are registered.
class KeptDrawState {
public:
    KeptDrawState()
        : m_colour(core_testing::Call("draw_get_colour").v.real),
          m_alpha(core_testing::Call("draw_get_alpha").v.real) {}
    KeptDrawState(const KeptDrawState&) = delete;
    KeptDrawState& operator=(const KeptDrawState&) = delete;
    ~KeptDrawState() {
        core_testing::Call("draw_set_colour", {m_colour});
        core_testing::Call("draw_set_alpha", {m_alpha});
    }

private:
    double m_colour, m_alpha;
};

}  // namespace widgets_testing
