/*
 * Keeps the table of surfaces, each a record that points at a texture slot, and the stack of
 * render targets that drawing goes through. Setting target 0 saves the view and all four targets
 * in a stack entry, and a reset puts them back, so sets of target 0 and resets have to be paired.
 * Freeing moves a record from the table to a retired list, where it waits until no call holds it.
 * Whatever changes a target or gives up a texture flushes the batch first, since batched drawing
 * still refers to the old ones.
 */
#include "graphics/surface.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "core/resource_hold.h"
#include "core/runtime_error.h"
#include "graphics/batcher.h"
#include "graphics/device.h"
#include "graphics/draw_state.h"
#include "graphics/render_targets.h"
#include "graphics/texture_object.h"
#include "graphics/texture_slots.h"
#include "graphics/view.h"

int32_t ApplicationSurfaceId = kNoApplicationSurface;

namespace {

// What Surface_SetTarget saves before it changes target 0: the view, the culling switch and all
// four targets, so one reset can undo changes to targets 1 to 3 as well.
struct SurfaceTargetEntry {
    GR_Viewport viewport;
    float viewX, viewY, viewWidth, viewHeight, viewAngle;
    bool spriteCullingOff;
    int32_t targets[4];
};

// The table owns its records, and each key equals its record's id.
std::map<int32_t, std::unique_ptr<SurfaceRecord>> surfaces;
// Surfaces freed while a call holds them: their records and textures wait for the call's end.
std::vector<SurfaceRecord*> retiredSurfaces;
// Only counts up, so a freed id isn't handed out again soon and a stale id finds nothing.
int32_t nextSurfaceId = 0;
// Size of the application surface, kept apart from its record. It falls back to 1 by 1 while the
// surface has no texture, so size queries don't give 0.
int32_t applicationWidth = 1, applicationHeight = 1;
// Entries 0 to stackDepth - 1 are in use.
SurfaceTargetEntry stack[kSurfaceStackSize];
int32_t stackDepth = 0;
// An empty slot holds -1.
int32_t currentTargets[4] = {-1, -1, -1, -1};
bool (*stackEmptiedHook)() = nullptr;

int32_t NewSurfaceId() {
    while (surfaces.count(nextSurfaceId) != 0) ++nextSurfaceId;
    return nextSurfaceId++;
}

bool IsCurrentTarget(int32_t id) {
    for (int32_t t : currentTargets) {
        if (t == id) return true;
    }
    return false;
}

// Gives back a retired surface's texture (after drawing what was batched from it) and its record.
void ReleaseSurface(void* retired) {
    auto* record = static_cast<SurfaceRecord*>(retired);
    // The record leaves the list before it is deleted, so RetireAll can't meet a dangling pointer.
    std::erase(retiredSurfaces, record);
    // RetireAll may have given the texture up already and left -1 in the record; the slot lookup
    // keeps it from being freed a second time.
    if (GR_Texture_GetSlot(record->textureId) != nullptr) {
        GR_Batch_Flush();
        GR_Texture_Free(record->textureId);
    }
    delete record;
}

// Takes the surface out of the table: its id names nothing from now on, and a call that holds it keeps its record
// and texture until the call ends.
void Retire(std::map<int32_t, std::unique_ptr<SurfaceRecord>>::iterator found) {
    // Ownership is taken out first, because erasing the table entry would otherwise delete the
    // record.
    SurfaceRecord* record = found->second.release();
    surfaces.erase(found);
    // Listed before it is handed over: if the release runs at once, ReleaseSurface must find the
    // record in the list to remove it.
    retiredSurfaces.push_back(record);
    Resource_Retire(record, ReleaseSurface);
}

// Every surface leaves the table. The textures, those of surfaces retired earlier too, go with the device: each
// slot id is handed to forgetTexture at once.
template <class ForgetTexture>
void RetireAll(ForgetTexture forgetTexture) {
    // The records stay in the list, since calls may still hold them. The -1 tells ReleaseSurface
    // that no texture is left.
    for (SurfaceRecord* record : retiredSurfaces) {
        forgetTexture(record->textureId);
        record->textureId = -1;
    }
    // Takes the first entry each time, because Retire erases it and would invalidate a running
    // iterator.
    while (!surfaces.empty()) {
        SurfaceRecord& record = *surfaces.begin()->second;
        if (IsCurrentTarget(record.id)) Surface_ResetTarget();
        forgetTexture(record.textureId);
        record.textureId = -1;
        // The record may be deleted in here, so its textureId is cleared before and nothing reads
        // it afterwards.
        Retire(surfaces.begin());
    }
    ApplicationSurfaceId = kNoApplicationSurface;
}

}  // namespace

int32_t Surface_Create(int32_t width, int32_t height, int32_t id) { return Surface_CreateExt(width, height, id, 4); }

// A negative id makes a new surface; any other id must exist and gets a new texture in its old
// record. The previous texture isn't freed here, which is why Surface_Resize clears the surface
// first.
int32_t Surface_CreateExt(int32_t width, int32_t height, int32_t id, int32_t formatKind) {
    SurfaceRecord* record;
    if (id < 0) {
        id = NewSurfaceId();
        record = (surfaces[id] = std::make_unique<SurfaceRecord>()).get();
        record->id = id;
    } else {
        record = Surface_Find(id);
        if (record == nullptr) return -1;
    }
    record->textureId = GR_Texture_Create(width, height, true, false, formatKind);
    record->width = width;
    record->height = height;
    if (id == ApplicationSurfaceId) {
        applicationWidth = width;
        applicationHeight = height;
    }
    return id;
}

int32_t Surface_CreateApplicationSurface(int32_t width, int32_t height) {
    ApplicationSurfaceId = Surface_Create(width, height, -1);
    // Surface_CreateExt couldn't cache the size, because ApplicationSurfaceId didn't name this
    // surface yet while it ran.
    applicationWidth = width;
    applicationHeight = height;
    return ApplicationSurfaceId;
}

bool Surface_Exists(int32_t id) { return Surface_Find(id) != nullptr; }

int32_t Surface_Count() { return static_cast<int32_t>(surfaces.size()); }

// The table keeps ownership of the result. A retired surface isn't found, even while a call still
// holds its record.
SurfaceRecord* Surface_Find(int32_t id) {
    auto found = surfaces.find(id);
    return found != surfaces.end() ? found->second.get() : nullptr;
}

int32_t Surface_GetTexture(int32_t id) {
    SurfaceRecord* record = Surface_Find(id);
    return record != nullptr ? record->textureId : -1;
}

int32_t Surface_GetWidth(int32_t id) {
    // The second test matters while there is no application surface: the placeholder id would
    // equal ApplicationSurfaceId and be answered from the cache instead of with -1.
    if (id == ApplicationSurfaceId && id != kNoApplicationSurface) return applicationWidth;
    SurfaceRecord* record = Surface_Find(id);
    return record != nullptr ? record->width : -1;
}

int32_t Surface_GetHeight(int32_t id) {
    if (id == ApplicationSurfaceId && id != kNoApplicationSurface) return applicationHeight;
    SurfaceRecord* record = Surface_Find(id);
    return record != nullptr ? record->height : -1;
}

// The application surface goes only when force is set.
void Surface_Free(int32_t id, bool force) {
    if (id == ApplicationSurfaceId && !force) return;
    GR_Batch_Flush();
    auto found = surfaces.find(id);
    if (found == surfaces.end()) return;
    if (IsCurrentTarget(id)) Surface_ResetTarget();
    Retire(found);
}

// On return the record still carries the id of the freed slot; Surface_ClearTexture replaces it
// with -1.
SurfaceRecord* Surface_ReleaseTexture(int32_t id) {
    SurfaceRecord* record = Surface_Find(id);
    if (record == nullptr) return nullptr;
    if (IsCurrentTarget(id)) Surface_ResetTarget();
    GR_Texture_Free(record->textureId);
    return record;
}

// The surface stays in the table with no texture and size 0 by 0, ready for Surface_CreateExt to
// fill again under the same id.
bool Surface_ClearTexture(int32_t id) {
    GR_Batch_Flush();
    SurfaceRecord* record = Surface_ReleaseTexture(id);
    if (record == nullptr) return false;
    record->textureId = -1;
    record->width = record->height = 0;
    if (id == ApplicationSurfaceId) applicationWidth = applicationHeight = 1;
    return true;
}

// The id survives but the content doesn't: the old texture is freed and a new one made. A surface
// on the stack is refused, because a later reset would bring back a target whose texture is gone.
bool Surface_Resize(int32_t id, int32_t width, int32_t height) {
    if (Surface_IsOnStack(id)) {
        Error_Raise("Surface in use via surface_set_target(). It can not be resized until it has been removed from "
                    "the surface stack.");
        return false;
    }
    if (!Surface_ClearTexture(id)) return false;
    return Surface_Create(width, height, id) >= 0;
}

void Surface_FreeAll() { RetireAll(GR_Texture_Free); }

void Surface_HashClear() {
    // The slot ids are just forgotten, because freeing them would touch a texture table that has
    // been emptied already.
    RetireAll([](int32_t) {});
}

// Covers the saved entries too. After setting A and then B as target 0, B is current and A is
// found in stack[1].
bool Surface_IsOnStack(int32_t id) {
    if (IsCurrentTarget(id)) return true;
    for (int32_t d = 0; d < stackDepth; ++d) {
        for (int32_t t : stack[d].targets) {
            if (t == id) return true;
        }
    }
    return false;
}

bool Surface_Draw(int32_t id, float x, float y) {
    SurfaceRecord* record = Surface_Find(id);
    return record != nullptr && GR_Texture_DrawSimple(record->textureId, x, y);
}

bool Surface_DrawExt(int32_t id, float x, float y, float xScale, float yScale, float angle, uint32_t colour,
                     float alpha) {
    SurfaceRecord* record = Surface_Find(id);
    return record != nullptr && GR_Texture_DrawExt(record->textureId, 0.0f, 0.0f, x, y, xScale, yScale,
                                                   angle * kDegreesToRadians, colour, alpha);
}

bool Surface_DrawStretched(int32_t id, float x, float y, float width, float height, uint32_t colour, float alpha) {
    SurfaceRecord* record = Surface_Find(id);
    // A cleared surface has size 0, which would divide by zero below. Otherwise a surface 200 wide
    // drawn 50 wide gets scale 0.25.
    if (record == nullptr || width <= 0.0f || height <= 0.0f || record->width <= 0 || record->height <= 0) {
        return false;
    }
    return GR_Texture_DrawExt(record->textureId, 0.0f, 0.0f, x, y, width / static_cast<float>(record->width),
                              height / static_cast<float>(record->height), 0.0f, colour, alpha);
}

bool Surface_DrawPart(int32_t id, float left, float top, float width, float height, float x, float y, float xScale,
                      float yScale, uint32_t colour, float alpha) {
    SurfaceRecord* record = Surface_Find(id);
    if (record == nullptr) {
        GR_ReportError("Trying to use non-existing surface.");
        return false;
    }
    return GR_Texture_DrawPart(record->textureId, left, top, width, height, x, y, xScale, yScale, 0.0f, colour,
                               alpha);
}

bool Surface_DrawGeneral(int32_t id, float left, float top, float width, float height, float x, float y, float xScale,
                         float yScale, float angle, uint32_t colour1, uint32_t colour2, uint32_t colour3,
                         uint32_t colour4, float alpha) {
    SurfaceRecord* record = Surface_Find(id);
    return record != nullptr &&
           GR_Texture_DrawGeneral(record->textureId, left, top, width, height, x, y, xScale, yScale,
                                  angle * kDegreesToRadians, colour1, colour2, colour3, colour4, alpha);
}

bool Surface_DrawTiled(int32_t id, float x, float y, float xScale, float yScale, bool tileHorizontally,
                       bool tileVertically, float regionLeft, float regionTop, float regionWidth, float regionHeight,
                       uint32_t colour, float alpha) {
    SurfaceRecord* record = Surface_Find(id);
    return record != nullptr &&
           GR_Texture_DrawTiled(record->textureId, 0.0f, 0.0f, x, y, xScale, yScale, tileHorizontally,
                                tileVertically, regionLeft, regionTop, regionWidth, regionHeight, colour, alpha);
}

int32_t Surface_GetTarget() { return currentTargets[0]; }

// An index outside 0 to 3 reads like an empty slot.
int32_t Surface_GetTargetExt(int32_t index) { return index >= 0 && index <= 3 ? currentTargets[index] : -1; }

int32_t Surface_StackDepth() { return stackDepth; }

void Surface_SetStackEmptiedHook(bool (*hook)()) { stackEmptiedHook = hook; }

// Target 0 pushes a stack entry even when the surface is already current, so that each set has a
// reset to match. Targets 1 to 3 push nothing: after A on target 0 and B on target 1, one reset
// undoes both.
bool Surface_SetTarget(int32_t index, int32_t id) {
    if (index < 0 || index > 3) return false;
    bool differs = id != currentTargets[index];
    if (differs) {
        if (!GR_DeviceExists()) return false;
        GR_Batch_Flush();
    }
    SurfaceRecord* record = Surface_Find(id);
    if (record == nullptr) {
        Error_Raise("Trying to set a surface target that does not exist.");
        return false;
    }
    TextureObject* texture = GR_Texture_GetObject(record->textureId);
    if (texture == nullptr) return false;
    if (index == 0) {
        if (stackDepth == kSurfaceStackSize) {
            Error_Raise("Surface stack is full - ensure surface_reset_target() is called for each "
                        "surface_set_target().");
            return false;
        }
        SurfaceTargetEntry& entry = stack[stackDepth];
        entry.viewport = view.storedViewport;
        entry.viewX = view.regionX, entry.viewY = view.regionY;
        entry.viewWidth = view.regionWidth, entry.viewHeight = view.regionHeight;
        entry.viewAngle = view.regionAngle;
        entry.spriteCullingOff = spriteCullingOff;
        for (int32_t i = 0; i < 4; ++i) entry.targets[i] = currentTargets[i];
        ++stackDepth;
        if (differs) {
            if (!GR_PushTargets()) {
                Error_Raise("surface stack is full - ensure surface_reset_target() is called for each "
                            "surface_set_target().");
                return false;
            }
            if (!GR_SetRenderTarget(0, texture)) return false;
            // The viewport and view cover the whole surface: on one of 320 by 180, coordinates run
            // from 0, 0 to 320, 180.
            GR_ViewportRaw(0, 0, record->width, record->height);
            GR_SetViewProjection(0.0f, 0.0f, static_cast<float>(record->width), static_cast<float>(record->height),
                                 0.0f);
            currentTargets[0] = id;
            GR_MarkViewBoundsDirty();
        }
    } else if (differs) {
        currentTargets[index] = id;
        GR_SetRenderTarget(index, texture);
    }
    return true;
}

bool Surface_ResetTarget() {
    if (stackDepth < 1) {
        Error_Raise("Unbalanced surface stack. you are trying to pop a surface that has not been set.");
        return false;
    }
    // The entry is still read after stackDepth drops, which holds as long as nothing pushes in
    // between. A hook that answers false must therefore not set a target.
    const SurfaceTargetEntry& entry = stack[stackDepth - 1];
    bool changed = false;
    // All four are compared, since targets 1 to 3 may have changed while target 0 stayed.
    for (int32_t i = 0; i < 4; ++i) changed = changed || entry.targets[i] != currentTargets[i];
    if (changed) {
        if (!GR_DeviceExists()) return false;
        GR_Batch_Flush();
        if (!GR_PopTargets()) return false;
    }
    // Lowered only after the device calls, so a failed pop leaves the entry in place.
    --stackDepth;
    for (int32_t i = 0; i < 4; ++i) currentTargets[i] = entry.targets[i];
    spriteCullingOff = entry.spriteCullingOff;
    // The hook runs with the targets already restored, whether or not they changed. When it
    // answers true, the saved view must not overwrite the one it set.
    if (stackDepth == 0 && stackEmptiedHook != nullptr && stackEmptiedHook()) return true;
    if (changed) {
        GR_ViewportRaw(entry.viewport.x, entry.viewport.y, entry.viewport.width, entry.viewport.height);
        GR_SetViewProjection(entry.viewX, entry.viewY, entry.viewWidth, entry.viewHeight, entry.viewAngle);
        GR_MarkViewBoundsDirty();
    }
    return true;
}
