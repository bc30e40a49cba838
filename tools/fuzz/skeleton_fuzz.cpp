// Skeleton sprites' texts: the atlas text, a zero byte, then the skeleton text read against that atlas. A skeleton
// that reads is posed under each of its skins and none by each animation at its start, middle and end, and its
// triangles are made and clipped as drawing makes them.
#include <algorithm>
#include <string>

#include "fuzz_support.h"
#include "sprites/skeleton/animation_state.h"
#include "sprites/skeleton/atlas.h"
#include "sprites/skeleton/clipper.h"
#include "sprites/skeleton/skeleton.h"
#include "sprites/skeleton/skeleton_data.h"
#include "sprites/skeleton/slot_geometry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    fuzz::Prepare();
    const auto* text = reinterpret_cast<const char*>(bytes);
    const size_t split = static_cast<size_t>(std::find(text, text + size, '\0') - text);
    skeleton::Atlas atlas;
    std::string error;
    atlas.Read(text, split, nullptr, error);
    if (split >= size) return 0;
    const auto data = skeleton::ReadSkeletonData(text + split + 1, size - split - 1, atlas, error);
    if (data == nullptr) return 0;
    skeleton::Skeleton pose(*data);
    skeleton::Clipper clipper;
    skeleton::Bounds bounds;
    skeleton::WorldVertexBuffer buffer;
    // Each skin in turn (its own bones and constraints active), then none.
    for (size_t skin = 0; skin <= data->skins.size(); ++skin) {
        pose.SetSkin(skin < data->skins.size() ? data->skins[skin].get() : nullptr);
        for (const skeleton::Animation& animation : data->animations) {
            for (const float time : {0.0f, animation.duration / 2.0f, animation.duration}) {
                skeleton::ApplyAnimation(animation, pose, time, true, 1.0f);
                pose.UpdateWorldTransform();
                bounds.Update(pose);
                skeleton::ForEachSlotGeometry(pose, clipper, buffer, [](const skeleton::SlotGeometry&) {});
            }
        }
    }
    return 0;
}
