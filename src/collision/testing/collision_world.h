// For tests of collision geometry and events: an event world with the spatial index on or off, and sprites of known
// masks written into a data file and loaded as the runner loads them. The index and the options are restored at the
// end.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "collision/collision_events.h"
#include "collision/collision_tree.h"
#include "core/instance.h"
#include "datafile/options_chunk.h"
#include "graphics/texture_slots.h"
#include "motion/instance_motion.h"
#include "sprite_writer.h"
#include "sprites/testing/skeleton_sprites.h"
#include "sprites/testing/written_sprites.h"
#include "world/testing/event_world.h"

// The sprites every collision test has, by index.
enum TestSprite : int32_t {
    kBox32,      // 32 x 32, box 0..31, origin 0: an axis-aligned rectangle mask
    kRotated16,  // 16 x 16, box 0..15, origin at the centre: a rotated-rectangle mask
    kPrecise4,   // 4 x 4, box 0..3, origin 0, two frames: a precise mask solid only in its left half
    kSkeletonArm,  // a skeleton whose bounding polygon is the square -10..10 around its root
};

class CollisionWorld {
public:
    // index: whether the spatial index is used; rounded: whether collision coordinates are rounded.
    CollisionWorld(std::span<const CompiledFunction> functions, bool index, bool rounded = false)
        : m_saved(gameOptions), m_world(functions), m_sprites(kStrip, Sprites()) {
        gameOptions.CollisionIndexEnabled = index;
        gameOptions.preciseBoundingBoxes = rounded;
        CollisionTree_Reset();
    }
    CollisionWorld(const CollisionWorld&) = delete;
    CollisionWorld& operator=(const CollisionWorld&) = delete;
    ~CollisionWorld() {
        CollisionTree_Reset();
        gameOptions.CollisionIndexEnabled = m_saved.CollisionIndexEnabled;
        gameOptions.preciseBoundingBoxes = m_saved.preciseBoundingBoxes;
    }

    EventWorld& World() { return m_world; }

    // One step's worth of motion and then the collision-event pass: the previous positions are noted and every
    // instance of the current room moves by its speeds.
    static void Step() {
        for (CInstance* i = CurrentRoom->activeInstances.first; i != nullptr; i = i->next) {
            i->xprevious = i->x;
            i->yprevious = i->y;
        }
        for (CInstance* i = CurrentRoom->activeInstances.first; i != nullptr; i = i->next) {
            CInstance_SetPosition(i, i->x + i->hspeed, i->y + i->vspeed);
        }
        CollisionEvents_Run();
    }

    // A new object drawn with sprite (-1: none), solid or not.
    int32_t AddObject(int32_t sprite, bool solid) {
        const int32_t index = m_world.AddObject();
        CObject* object = Object_Find(index);
        object->spriteIndex = sprite;
        if (solid) object->flags |= OBJECT_SOLID;
        return index;
    }

private:
    static inline const SpriteStrip kStrip = {32, 32, {0xFFFFFFFFu, 0xFFFFFFFFu}};

    static std::vector<std::optional<datafile::SpriteInfo>> Sprites() {
        datafile::SpriteInfo box;
        box.name = "spr_box32";
        box.width = box.height = 32;
        box.bboxRight = box.bboxBottom = 31;
        box.bboxMode = 2;
        box.collisionKind = 0;
        box.frames = {WrittenSprites::Frame(0)};
        datafile::SpriteInfo rotated = box;
        rotated.name = "spr_rotated16";
        rotated.width = rotated.height = 16;
        rotated.bboxRight = rotated.bboxBottom = 15;
        rotated.xOrigin = rotated.yOrigin = 8;
        rotated.collisionKind = 2;
        datafile::SpriteInfo precise = box;
        precise.name = "spr_precise4";
        precise.width = precise.height = 4;
        precise.bboxRight = precise.bboxBottom = 3;
        precise.collisionKind = 1;
        precise.frames = {WrittenSprites::Frame(0), WrittenSprites::Frame(1)};
        const std::vector<uint8_t> leftHalf = {1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0};
        precise.masks = {leftHalf, leftHalf};
        return {box, rotated, precise, SkeletonSprite()};
    }

    // The skeleton sprite's page texture takes a texture slot; the slot table goes after the sprites.
    struct TextureTable {
        ~TextureTable() { GR_Texture_FreeTable(); }
    };

    GameOptions m_saved;
    TextureTable m_textures;
    EventWorld m_world;
    WrittenSprites m_sprites;
};
