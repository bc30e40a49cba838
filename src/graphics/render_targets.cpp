/*
 * Keeps a stack of render-target sets and turns the current one into device bindings. Setting a
 * target or popping a level flushes the batch, edits the stack and rebinds; a push only copies.
 * Binding first lets the screen-frame code decide whether the target is drawn on the back buffer,
 * then uploads the textures and passes their device records on.
 */
#include "graphics/render_targets.h"

#include "graphics/batcher.h"
#include "graphics/device.h"
#include "graphics/gl/gl_targets.h"
#include "graphics/gl/gl_texture.h"
#include "graphics/render_state.h"
#include "graphics/screen_frame.h"
#include "graphics/texture_object.h"

namespace {

struct TargetLevel {
    TextureObject* targets[4];
    TextureObject* depthSource;
};

// Entries 0 to level are live; those above may still hold pointers from popped levels until a push
// overwrites them.
TargetLevel levels[kRenderTargetLevels] = {};
int32_t level = 0;

}  // namespace

bool GR_PushTargets() {
    // The last index is 8, so eight pushes fit above level 0; a refused push adds no level for a
    // later pop to remove.
    if (level == kRenderTargetLevels - 1) return false;
    // The copy has the same targets, so the device binding stays valid without a flush or rebind.
    levels[level + 1] = levels[level];
    ++level;
    return true;
}

bool GR_PopTargets() {
    // Queued drawing belongs to the targets still bound, so it must go out before the level
    // changes.
    GR_Batch_Flush();
    if (level > 0) --level;
    GR_BindRenderTargets();
    return true;
}

bool GR_SetRenderTarget(int32_t index, TextureObject* object) {
    GR_Batch_Flush();
    if (index < 0 || index > 3) return false;
    levels[level].targets[index] = object;
    // Depth follows target 0; setting targets 1 to 3 leaves the depth source alone.
    if (index == 0) levels[level].depthSource = object;
    GR_BindRenderTargets();
    return true;
}

void GR_BindRenderTargets() {
    if (!GR_DeviceExists()) return;
    const TargetLevel& current = levels[level];
    // This may lend or refuse the back buffer, which changes what GR_Screen_OnBackBuffer answers
    // below.
    GR_Screen_BeforeBind(current.targets);
    // The back buffer stands in for the screen target only as the one target.
    for (int32_t i = 0; i < 4; ++i) {
        if (GR_Screen_OnBackBuffer(current.targets[i]) &&
            (i != 0 || current.targets[1] != nullptr || current.targets[2] != nullptr ||
             current.targets[3] != nullptr)) {
            GR_Screen_MoveToTexture();
            // The move has already called this function again with the target in its texture, so
            // going on would bind twice.
            return;
        }
    }
    const TextureDeviceRecord* colour[4] = {};
    for (int32_t i = 0; i < 4; ++i) {
        TextureObject* target = current.targets[i];
        if (target == nullptr || GR_Screen_OnBackBuffer(target)) continue;
        GR_Texture_EnsureUploaded(target, false, -1);
        if (target->device == nullptr) continue;
        if (target->device->flags & kTD_Multisampled) target->device->flags |= kTD_NeedsResolve;
        colour[i] = target->device;
        for (int32_t stage = 0; stage < kSamplerStageCount; ++stage) {
            // OpenGL leaves sampling a texture while drawing into it undefined, so stages holding
            // the target are emptied.
            if (GR_GetStageTexture(stage) == target) GR_SetTextureStage(stage, nullptr, true);
        }
    }
    const TextureDeviceRecord* depth = nullptr;
    // A target on the back buffer keeps its depth-stencil buffer aside: the back buffer's own is the window's.
    if (current.depthSource != nullptr && (current.depthSource->flags & kTO_Depth) &&
        !GR_Screen_OnBackBuffer(current.depthSource)) {
        GR_Texture_EnsureUploaded(current.depthSource, false, -1);
        depth = current.depthSource->device;
    }
    gl::Targets_Bind(colour, depth);
    // A clear still owed to the screen's texture acts on the bound targets, so it has to follow
    // the bind.
    GR_Screen_AfterBind(current.targets[0]);
}

// Pushes copy pointers, so one texture can sit in several levels. Only the stack changes here;
// nothing is rebound.
void Surface_ForgetTexture(TextureObject* object) {
    for (TargetLevel& l : levels) {
        for (TextureObject*& t : l.targets) {
            if (t == object) t = nullptr;
        }
        if (l.depthSource == object) l.depthSource = nullptr;
    }
}

int32_t GR_TargetLevel() { return level; }

bool GR_IsTargetAtCurrentLevel(const TextureObject* object) {
    for (TextureObject* t : levels[level].targets) {
        if (t == object) return true;
    }
    return false;
}

bool GR_IsDepthSourceAtCurrentLevel(const TextureObject* object) { return levels[level].depthSource == object; }

bool GR_IsRenderTargetAnywhere(const TextureObject* object) {
    // Levels above the current one are skipped because their leftover pointers no longer count as
    // targets.
    for (int32_t l = 0; l <= level; ++l) {
        for (TextureObject* t : levels[l].targets) {
            if (t == object) return true;
        }
    }
    return false;
}

void GR_GetTargetsAtCurrentLevel(TextureObject* out[4]) {
    for (int32_t i = 0; i < 4; ++i) out[i] = levels[level].targets[i];
}

int32_t GR_CurrentTargetSize(int32_t& width, int32_t& height) {
    int32_t count = 0;
    // Empty slots may lie between set ones: targets 0 and 2 alone give 2.
    for (TextureObject* t : levels[level].targets) count += t != nullptr ? 1 : 0;
    TextureObject* first = levels[level].targets[0];
    if (first != nullptr) {
        width = first->width;
        height = first->height;
    } else {
        width = display.clientWidth;
        height = display.clientHeight;
    }
    return count;
}

void GR_ResetTargetStack() {
    for (TargetLevel& l : levels) l = TargetLevel{};
    level = 0;
}
