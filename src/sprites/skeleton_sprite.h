// CSkeletonSprite: the skeleton of a skeleton sprite (sprite kind 2): its atlas with the page textures and its
// skeleton data, loaded from the sprite's record in the data file, and the drawing of posed skeletons.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "sprites/skeleton/atlas.h"
#include "sprites/skeleton/skeleton.h"
#include "sprites/skeleton/skeleton_data.h"

class CInstance;
class CSprite;
class CSkeletonInstance;

class CSkeletonSprite {
public:
    CSkeletonSprite() = default;
    CSkeletonSprite(const CSkeletonSprite&) = delete;
    CSkeletonSprite& operator=(const CSkeletonSprite&) = delete;
    // The instances' records made on the data are dropped before it goes.
    ~CSkeletonSprite();

    // From a data-file record: the scrambled texts, then (single) one page image of textureLength bytes or (multi)
    // textureCount entries of width, height, length and the image. available is the number of bytes from the
    // skeleton text to the end of the file image; nothing is read past it.
    bool CreateFromChunkSingle(const uint8_t* body, uint64_t available, uint32_t jsonLength, uint32_t atlasLength,
                               uint32_t textureLength, int32_t width, int32_t height);
    bool CreateFromChunkMulti(const uint8_t* body, uint64_t available, uint32_t jsonLength, uint32_t atlasLength,
                              uint32_t textureCount);

    // From files: the atlas "<folder><name>.atlas" and the skeleton "<folder><name>.json" beside the path (its
    // folder, its name without the extension), each found in the save area first, then in the game folder; the
    // atlas's page images are read from the same folder. A path without a folder is a name in the game's folders.
    bool CreateFromFile(const char* path);

    bool IsLoaded() const { return data_ != nullptr && atlas_ != nullptr; }
    // The reason the last load failed.
    const std::string& Error() const { return error_; }
    const skeleton::SkeletonData* Data() const { return data_.get(); }
    int32_t PageCount() const;
    int32_t PageTexture(int32_t n) const;

    void DrawFrame(float frame, float x, float y, float xscale, float yscale, float angle, uint32_t colour,
                   float alpha);
    void DrawAnimated(const std::string& animation, const std::string& skin, float frame, float x, float y,
                      float xscale, float yscale, float angle, uint32_t colour, float alpha, CInstance* instance);
    void DrawTimed(const std::string& animation, const std::string& skin, float time, float x, float y,
                   float xscale, float yscale, float angle, uint32_t colour, float alpha);
    void DrawInstanceCopy(const CSkeletonInstance& source, const std::string& animation, const std::string& skin,
                          float frame, float x, float y, float xscale, float yscale, float angle, uint32_t colour,
                          float alpha);
    void DrawCollision(const std::string& animation, float frame, float x, float y, float xscale, float yscale,
                       float angle, const CSprite* sprite);
    // Draws the posed skeleton: each slot's region or mesh as textured triangles in the slot's colour, cut by the
    // clipping attachments.
    static void Draw(const skeleton::Skeleton& skeleton, uint32_t colour, float alpha);
    // The bounds' enclosing box and every bounding polygon, in the draw colour.
    static void DrawOutlines(const CSkeletonInstance& record);

    // Names appended to a list (by handle), in data order.
    void AnimationsToList(int32_t list) const;
    void BonesToList(int32_t list) const;
    void SkinsToList(int32_t list) const;
    void SlotsToList(int32_t list) const;
    // One new map per slot of the data: "name", "bone", "attachment" (the setup one, or "(none)").
    void SlotMapsToList(int32_t list) const;

    // Gives up the data and the atlas (CSkeletonInstance_ReleaseData): the sprite table does so when the sprite
    // leaves its slot, at once, though the sprite itself is released only when nothing holds it.
    void Release();

private:
    // Reads the atlas, then the skeleton data over it; report writes the loading lines of file loads to the debug
    // console.
    bool Build(const char* json, size_t jsonLength, const char* atlas, size_t atlasLength,
               const skeleton::Atlas::PageLoader& loader, bool report);

    std::unique_ptr<skeleton::Atlas> atlas_;
    std::unique_ptr<skeleton::SkeletonData> data_;
    std::string error_;
};

// Pose the instance's record with the instance and list the slots under (px, py), topmost first.
void SkeletonSprite_FindSlots(CSkeletonInstance& record, CInstance* instance, float frame, float px, float py,
                              int32_t list);
