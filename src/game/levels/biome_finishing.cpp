/*
 * Repaints one biome's scenery by walking the board's instances with WithEach and overwriting
 * their sprite, blend colour, layer or scale in place. The helpers in the unnamed namespace each
 * do one kind of change to every instance of an object, and the swaps among them are driven by
 * from/to tables. The BiomeFinish functions chain these helpers, or use their own visitor where
 * several changes depend on one instance's state. They keep nothing between calls: the sub-biome,
 * tint, level number and random percentages are read from globals, so those must be set before a
 * pass runs.
 */
#include "game/levels/biome_finishing.h"

#include <span>

#include "game/game_builtins.h"
#include "game/game_constants.h"
#include "game/game_variables.h"
#include "game/shell/player_settings.h"
#include "game/units/species_record.h"
#include "game/utility/logic_helpers.h"
#include "game/utility/random_helpers.h"
#include "game/utility/with_each.h"
#include "game_asset_indices.h"

using kzl::Value;

namespace {

// Packs red into the lowest byte, then green, then blue: (64, 64, 64) gives 64 + 16384 + 4194304 =
// 4210752. Each channel must stay within 0 to 255, since a larger one would carry into the next.
constexpr int BiomeRgb(int red, int green, int blue) { return red + 256 * green + 65536 * blue; }

// Compared with _Fam in the cave pass, to pick which decorations change layer.
constexpr int kTreeTopFamily = 5;
constexpr int kTreeTrunkSprite = sprites::spr_120_volcano_swamp_trunk;  // the bare trunk of the hot and wet biomes

// One row of a swap table. Tables are searched from the top and the first matching row wins, so a
// sprite should be listed as `from` only once.
struct ScenerySpriteSwap {
    int from;
    int to;
};

// The green forest's trunks and tops, and the farm's tops, which the cave and the desert take over too.
constexpr ScenerySpriteSwap kCaveBlockSwaps[] = {
    {sprites::spr_140_green_trunk_own_sprite_of_ob, sprites::spr_022_cave_trunk},
    {sprites::spr_141_green_trunk_own_sprite_of_ob, sprites::spr_023_cave_trunk},
};
// Two sources share each replacement: green 142 and farm 83 both end as 24. The difference between
// forest and farm tops is therefore gone after the pass.
constexpr ScenerySpriteSwap kCaveDecoSwaps[] = {
    {sprites::spr_142_green_tree_top_own_sprite_of, sprites::spr_024_cave_tree_top},
    {sprites::spr_083_farm_tree_top_own_sprite_of, sprites::spr_024_cave_tree_top},
    {sprites::spr_143_green_tree_top_own_sprite_of, sprites::spr_025_cave_tree_top},
    {sprites::spr_084_farm_tree_top_own_sprite_of, sprites::spr_025_cave_tree_top},
    {sprites::spr_144_green_tree_top_own_sprite_of, sprites::spr_026_cave_tree_top},
    {sprites::spr_085_farm_tree_top_own_sprite_of, sprites::spr_026_cave_tree_top},
    {sprites::spr_145_green_tree_top_own_sprite_of, sprites::spr_027_cave_tree_top},
    {sprites::spr_086_farm_tree_top_own_sprite_of, sprites::spr_027_cave_tree_top},
};
// Only the green tops are listed, so a farm top such as 83 keeps its sprite in the volcano; the
// swamp's table works the same way.
constexpr ScenerySpriteSwap kVolcanoDecoSwaps[] = {
    {sprites::spr_142_green_tree_top_own_sprite_of, sprites::spr_304_volcano_tree_top},
    {sprites::spr_143_green_tree_top_own_sprite_of, sprites::spr_305_volcano_tree_top},
    {sprites::spr_144_green_tree_top_own_sprite_of, sprites::spr_306_volcano_tree_top},
    {sprites::spr_145_green_tree_top_own_sprite_of, sprites::spr_307_volcano_tree_top},
};
constexpr ScenerySpriteSwap kSwampDecoSwaps[] = {
    {sprites::spr_142_green_tree_top_own_sprite_of, sprites::spr_284_swamp_tree_top},
    {sprites::spr_143_green_tree_top_own_sprite_of, sprites::spr_285_swamp_tree_top},
    {sprites::spr_144_green_tree_top_own_sprite_of, sprites::spr_286_swamp_tree_top},
    {sprites::spr_145_green_tree_top_own_sprite_of, sprites::spr_287_swamp_tree_top},
};
// A match here also decides which decorations the desert pass moves to another layer and resets in
// scale, so a new row brings those changes with it.
constexpr ScenerySpriteSwap kDesertDecoSwaps[] = {
    {sprites::spr_142_green_tree_top_own_sprite_of, sprites::spr_062_desert_tree_top},
    {sprites::spr_083_farm_tree_top_own_sprite_of, sprites::spr_062_desert_tree_top},
    {sprites::spr_143_green_tree_top_own_sprite_of, sprites::spr_063_desert_tree_top},
    {sprites::spr_084_farm_tree_top_own_sprite_of, sprites::spr_063_desert_tree_top},
    {sprites::spr_144_green_tree_top_own_sprite_of, sprites::spr_064_desert_tree_top},
    {sprites::spr_085_farm_tree_top_own_sprite_of, sprites::spr_064_desert_tree_top},
    {sprites::spr_145_green_tree_top_own_sprite_of, sprites::spr_065_desert_tree_top},
    {sprites::spr_086_farm_tree_top_own_sprite_of, sprites::spr_065_desert_tree_top},
};

// The visited instance's sprite, when the table lists it, becomes its replacement; answers whether it did.
bool SwapScenerySprite(kzl::Scope& u, std::span<const ScenerySpriteSwap> swaps) {
    const Value sprite = u.Var(builtin_var::sprite_index);
    for (const ScenerySpriteSwap& swap : swaps) {
        if (sprite == swap.from) {
            u.SetVar(builtin_var::sprite_index, swap.to);
            // Stopping at the first hit means a replacement is never looked up again in the same
            // call, so rows cannot chain.
            return true;
        }
    }
    return false;
}

// Compares the whole tag as a value, so the text must match exactly, capital letter included.
bool HasSceneryTag(kzl::Scope& u, const char* tag) { return u.Self(var::_Tag) == Value(tag); }

// Replaces the blend colour outright and does not mix it with the one already there. The name is
// handed on to WithEach; callers pass their writer's script name.
void TintEvery(kzl::Scope& s, int object, int colour, const char* name) {
    WithEach(s, object, name, [&](kzl::Scope& u) { u.Self(var::_ImageBlend) = colour; });
}

void SetSpriteOfEvery(kzl::Scope& s, int object, int sprite, const char* name) {
    WithEach(s, object, name, [&](kzl::Scope& u) { u.SetVar(builtin_var::sprite_index, sprite); });
}

// The rocks take the colour; the farm's tree bottom becomes the biome's own.
void RecolourBiomeBlocks(kzl::Scope& s, int rockColour, int treeBottomSprite, const char* name) {
    WithEach(s, objects::ObjParentBlock, name, [&](kzl::Scope& u) {
        if (HasSceneryTag(u, "Rock")) u.Self(var::_ImageBlend) = rockColour;
        // A table of one row, built here because the replacement is a parameter. The swap does not
        // depend on the tag: a rock that wears sprite 139 gets both the colour and the new sprite.
        const ScenerySpriteSwap bottom[] = {{sprites::spr_139_farm_tree_bottom_own_sprite, treeBottomSprite}};
        SwapScenerySprite(u, bottom);
    });
}

void SwapSpritesOfEvery(kzl::Scope& s, int object, std::span<const ScenerySpriteSwap> swaps, const char* name) {
    WithEach(s, object, name, [&](kzl::Scope& u) { SwapScenerySprite(u, swaps); });
}

void DestroyEvery(kzl::Scope& s, int object, const char* name) {
    WithEach(s, object, name, [](kzl::Scope& u) { fn::instance_destroy(u); });
}

// Still flowers: one resting frame, the same for the level's flowers within a step or drawn per flower, among all
// but the last two frames, which stay the moving and the sleeping frame.
void StillSwampFlower(kzl::Scope& u) {
    constexpr int kSwampFlowerSprite = sprites::spr_288_swamp_flower;
    u.SetVar(builtin_var::sprite_index, kSwampFlowerSprite);
    const Value frames = fn::sprite_get_number(u, kSwampFlowerSprite);
    // With five frames the modulus is 3, so a heartbeat of 7 gives frame 1 and a percentage of 8
    // gives frame 2. The sprite needs at least three frames, or the modulus would not be positive.
    const Value a = kzl::CallScript(u, kzl_Script_GetMod, u.Global(var::HeartBeat), frames - 2);
    const Value b = kzl::CallScript(u, kzl_Script_GetMod, u.Global(var::FrameRandomPercent), frames - 2);
    const Value rest = fn::choose(u, a, b);
    // Start and end are equal in each pair, which holds the flower on a single frame. With five
    // frames it rests on 0, 1 or 2, moves on 3 and sleeps on 4.
    kzl::CallScript(u, kzl_Script_SetUnitImageStyle, 0, rest, rest, frames - 2, frames - 2, frames - 1, frames - 1,
                    -1, -1, 0, 0, 0, 0, 0, 0.1);
}

}  // namespace

void BiomeFinish_GreenForest(kzl::Scope& s) {
    constexpr const char* kName = "kzl_Script_Lev_ForestGreen_Tiles";
    // A level with a tint of its own leaves here, before any rock is touched.
    if (s.Global(var::LevelBlend) != kWhite) return;
    const Value sub = s.Global(var::LevelSubBiom);
    WithEach(s, objects::ObjParentBlock, kName, [&](kzl::Scope& u) {
        if (!HasSceneryTag(u, "Rock")) return;
        // Sub-biomes other than 0 and 1 match neither branch, so their rocks keep the colour they
        // had.
        if (sub == 1) {
            u.Self(var::_ImageBlend) = BiomeRgb(148, 162, 136);
        } else if (sub == 0) {
            u.Self(var::_ImageBlend) = BiomeRgb(157, 130, 121);
        }
    });
}

// The barn sub-biomes keep a tinted level's own colours; the snowy farm is recoloured whatever the tint.
void BiomeFinish_Farm(kzl::Scope& s) {
    constexpr const char* kName = "kzl_Script_Lev_ForestFarm_Tiles";
    const Value sub = s.Global(var::LevelSubBiom);
    // A tinted level of sub-biome 4 or 5 fails this test and the one for 6 as well, so nothing
    // changes.
    if ((sub == 4 || sub == 5) && s.Global(var::LevelBlend) == kWhite) {
        WithEach(s, objects::ObjParentBlock, kName, [&](kzl::Scope& u) {
            if (HasSceneryTag(u, "Rock")) {
                u.Self(var::_ImageBlend) = BiomeRgb(242, 182, 130);
            } else if (HasSceneryTag(u, "Tree")) {
                u.Self(var::_ImageBlend) = BiomeRgb(242, 242, 85);
            }
        });
    } else if (sub == 6) {
        WithEach(s, objects::ObjParentBlock, kName, [&](kzl::Scope& u) {
            if (HasSceneryTag(u, "Rock") || HasSceneryTag(u, "Tree")) {
                u.Self(var::_ImageBlend) = BiomeRgb(135, 206, 250);
            }
        });
    }
}

// The farm's tree bottom stays as an invisible, shadowless block: it still holds its cell. Tree tops go to layer 0.
void BiomeFinish_Cave(kzl::Scope& s) {
    constexpr const char* kName = "kzl_Script_Lev_Cave_Tiles";
    WithEach(s, objects::ObjParentBlock, kName, [&](kzl::Scope& u) {
        if (HasSceneryTag(u, "Rock")) u.Self(var::_ImageBlend) = BiomeRgb(128, 32, 128);
        // Tests the sprite, not the tag, so a rock drawn with the farm's tree bottom is hidden
        // too, after taking the rock colour above.
        if (u.Var(builtin_var::sprite_index) == sprites::spr_139_farm_tree_bottom_own_sprite) {
            u.SetVar(builtin_var::sprite_index, sprites::spr_303_cave_volcano_tree_bottom);
            u.Self(var::_ShadowScale) = 0;
            u.Self(var::_ImageAlpha) = 0;
        } else {
            SwapScenerySprite(u, kCaveBlockSwaps);
        }
    });
    // 16711935 is 255 + 65536 * 255: full red and full blue with no green, in the same packing as
    // BiomeRgb.
    TintEvery(s, objects::ObjPond, 16711935, kName);
    WithEach(s, objects::ObjParentDeco, kName, [&](kzl::Scope& u) {
        SwapScenerySprite(u, kCaveDecoSwaps);
        // Depends on the family and not on the swap's answer: a tree top whose sprite is not in
        // the table still moves to layer 0, while a decoration of another family keeps its layer.
        if (u.Self(var::_Fam) == kTreeTopFamily) kzl::CallScript(u, kzl_Script_SetLayerId, 0);
    });
    // Drawn once, outside the loop, so all grizzlies darken together or none does. A random draw
    // added earlier in this pass would change the outcome for a given seed.
    if (Chance(s, 35)) TintEvery(s, objects::ObjGrizzly, BiomeRgb(32, 8, 32), kName);
}

// Dark pumas only on the last level.
void BiomeFinish_Volcano(kzl::Scope& s) {
    constexpr const char* kName = "kzl_Script_Lev_Volcano_Tiles";
    constexpr int kLastLevel = 49;
    RecolourBiomeBlocks(s, BiomeRgb(210, 98, 90), sprites::spr_303_cave_volcano_tree_bottom, kName);
    TintEvery(s, objects::ObjPond, BiomeRgb(220, 132, 120), kName);
    // Sets the trunk sprite whatever it was before, so no table is needed, unlike in the cave,
    // where trunks are matched by sprite.
    SetSpriteOfEvery(s, objects::ObjTreeTrunk32X32, kTreeTrunkSprite, kName);
    SwapSpritesOfEvery(s, objects::ObjParentDeco, kVolcanoDecoSwaps, kName);
    if (s.Global(var::CfgLevel) == kLastLevel) TintEvery(s, objects::ObjPuma, BiomeRgb(64, 64, 64), kName);
}

// Insects and butterflies do not live here; their destroy events run. The decorations left take the swamp's tops.
void BiomeFinish_Swamp(kzl::Scope& s) {
    constexpr const char* kName = "kzl_Script_Lev_Swamp_Tiles";
    RecolourBiomeBlocks(s, BiomeRgb(210, 98, 90), sprites::spr_283_swamp_tree_bottom, kName);
    // Runs before the decoration swap at the end, so that loop has only the remaining decorations
    // to visit.
    DestroyEvery(s, objects::ObjDecoInsects, kName);
    DestroyEvery(s, objects::ObjDecoButterfly, kName);
    SetSpriteOfEvery(s, objects::ObjDecoGnats, sprites::spr_280_swamp_gnats, kName);
    SetSpriteOfEvery(s, objects::ObjMiniPrey, sprites::spr_282_swamp_insect, kName);
    // Only eggs showing sprite 167 change; one showing 168, for example, stays as it is.
    constexpr ScenerySpriteSwap kSwampEggSwaps[] = {{sprites::spr_167_special_egg, sprites::spr_166_special_egg}};
    SwapSpritesOfEvery(s, objects::ObjEgg, kSwampEggSwaps, kName);
    TintEvery(s, objects::ObjPond, BiomeRgb(123, 220, 120), kName);
    WithEach(s, objects::ObjVegiFlower, kName, StillSwampFlower);
    SetSpriteOfEvery(s, objects::ObjTreeTrunk32X32, kTreeTrunkSprite, kName);
    SwapSpritesOfEvery(s, objects::ObjParentDeco, kSwampDecoSwaps, kName);
}

// The level's one percentage decides the butterflies' look for all of them: black below 50, a bright colour of
// each one's own below 75, their own colour above. Tree tops become the desert's own, on layer -32 at full size.
void BiomeFinish_Desert(kzl::Scope& s) {
    constexpr const char* kName = "kzl_Script_Lev_Desert_Tiles";
    RecolourBiomeBlocks(s, BiomeRgb(240, 240, 0), sprites::spr_061_desert_tree_bottom, kName);
    WithEach(s, objects::ObjVegiFlower, kName,
             [](kzl::Scope& u) {
                 // The choice is made inside the visitor, so flowers of the same level can differ.
                 u.SetVar(builtin_var::sprite_index,
                          fn::choose(u, sprites::spr_066_desert_flower, sprites::spr_067_desert_flower));
             });
    WithEach(s, objects::ObjParentDeco, kName, [&](kzl::Scope& u) {
        if (u.Var(builtin_var::object_index) == objects::ObjDecoButterfly) {
            const Value percent = u.Global(var::LevelRandomPercent);
            // The bounds are exclusive: 49 is black, 50 and 74 are bright, and from 75 the blend
            // is not written at all.
            if (percent < 50) {
                u.Self(var::_ImageBlend) = kBlack;
            } else if (percent < 75) {
                // The draw is made per butterfly. The first value unpacks to red 255, green 160,
                // blue 64, since 255 + 256 * 160 + 65536 * 64 = 4235519.
                u.Self(var::_ImageBlend) = fn::choose(u, 4235519, 65535, 255);  // orange, yellow, red
            }
        }
        // Layer and scale change only when a sprite was swapped, so butterflies and unlisted tops
        // keep theirs. A top stretched to 2 by 3 returns to 1 by 1.
        if (SwapScenerySprite(u, kDesertDecoSwaps)) {
            kzl::CallScript(u, kzl_Script_SetLayerId, -32);
            u.SetVar(builtin_var::image_xscale, 1);
            u.SetVar(builtin_var::image_yscale, 1);
        }
    });
    TintEvery(s, objects::ObjPond, BiomeRgb(220, 180, 10), kName);
}
