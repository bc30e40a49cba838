#include "world/room_draw.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "collision/bounding_box.h"
#include "core/game_data_flags.h"
#include "core/instance.h"
#include "core/resource_hold.h"
#include "core/runtime_error.h"
#include "core/value_conversion.h"
#include "datafile/options_chunk.h"
#include "graphics/batcher.h"
#include "graphics/device.h"
#include "graphics/draw_state.h"
#include "graphics/matrix.h"
#include "graphics/render_state.h"
#include "graphics/shader_resource.h"
#include "graphics/state_manager.h"
#include "graphics/surface.h"
#include "input/io_state.h"
#include "particles/particle_system.h"
#include "platform/window_settings.h"
#include "sprites/sprite.h"
#include "sprites/sprite_table.h"
#include "world/background.h"
#include "world/camera.h"
#include "world/event_dispatch.h"
#include "world/event_lists.h"
#include "world/gui_layer.h"
#include "world/layer.h"
#include "world/layer_walk.h"
#include "world/object.h"
#include "world/room.h"
#include "world/run_state.h"
#include "world/script.h"
#include "world/tile_walk.h"
#include "world/tilemap_draw.h"

namespace {

constexpr float kInstanceDepthLimit = 11000.0f;
constexpr float kBackgroundDepth = 12000.0f;
constexpr float kForegroundDepth = -12000.0f;
constexpr float kAboveForegroundDepth = -13000.0f;
constexpr uint32_t kClearColour = 1, kClearDepthStencil = 2;

int32_t DisplayWidth() { return GR_Display_GetBufferWidth(); }
int32_t DisplayHeight() { return GR_Display_GetBufferHeight(); }
GR_ViewBounds DisplayBounds() { return {0, 0, DisplayWidth(), DisplayHeight()}; }

// The extent from one edge of the view bounds to the other; an edge beyond 32 bits holds the indefinite value, so
// the difference is taken in 64 bits.
float Span(int32_t from, int32_t to) { return static_cast<float>(int64_t{to} - from); }

// The window colour without its alpha: colour, depth and stencil cleared, alpha 0.
void ClearToWindowColour() {
    GR_D3D_ClearTarget(gameOptions.windowColour & 0xFFFFFFu, 1.0f, 0, kClearColour | kClearDepthStencil);
}

void SetViewBounds(const GR_ViewBounds& rect) {
    view.bounds = rect;
    GR_MarkViewBoundsDirty();
}

// A layer draws at its depth unless game code forces one depth for all.
float LayerDrawDepth(const CLayer* layer) {
    return ForcedDrawDepth.forced ? ForcedDrawDepth.depth : static_cast<float>(layer->depth);
}

// A crowded layer's instance records lie far apart in memory. Its walk asks for the records a few elements ahead of
// the one it draws, so that their fetches overlap instead of each one waiting for the last.
class InstanceLookahead {
public:
    explicit InstanceLookahead(const CLayerElement* from) { Restart(from); }

    void Advance() {
        if (m_ahead == nullptr) return;
        Fetch(m_ahead);
        m_ahead = m_ahead->next;
    }

    // Game code ran and may have changed the layer's list: the walk ahead starts again from the next element.
    void Restart(const CLayerElement* from) {
        m_ahead = from;
        for (int32_t i = 0; i < kDistance && m_ahead != nullptr; ++i) Advance();
    }

private:
    static constexpr int32_t kDistance = 8;

    // The lines of the record that the walk reads: the flags and sprite, and the object after them; and those the
    // default draw reads to cull an instance out of view: its position, image index and scale.
    static void Fetch(const CLayerElement* element) {
        if (element->kind != eLayerElement_Instance) return;
        const CInstance* instance = static_cast<const CLayerInstanceElement*>(element)->instance;
        if (instance == nullptr) return;
        __builtin_prefetch(&instance->flags);
        __builtin_prefetch(&instance->object);
        __builtin_prefetch(&instance->imageIndex);
        __builtin_prefetch(&instance->imageXscale);
    }

    const CLayerElement* m_ahead = nullptr;
};

bool IsDrawable(const CInstance* instance) {
    return (instance->flags & INSTANCE_VISIBLE) != 0 && Instance_IsActive(instance);
}

bool HasDrawEvent(const CInstance* instance, int32_t subtype) {
    return instance->object != nullptr && instance->object->HasEvent(kEventDraw, subtype);
}

// Whatever its flags, an instance without a sprite or a draw event draws nothing.
bool MayDraw(const CInstance* instance) { return instance->spriteIndex >= 0 || HasDrawEvent(instance, kDrawNormal); }

// Runs the event for the instance when it should get it, clearing first when asked and not yet done.
void DeliverDrawEvent(CInstance* instance, int32_t type, int32_t subtype, bool& clearPending, bool& cleared) {
    if (!IsDrawable(instance) || !HasDrawEvent(instance, subtype)) return;
    if (clearPending) {
        ClearToWindowColour();
        clearPending = false;
        cleared = true;
    }
    Perform_Event(instance, instance, type, subtype);
}

CCamera* DefaultCamera() { return CameraManager().GetCamera(DefaultCameraID); }

// The application surface at the start of the pass: made, resized or freed as the settings ask.
void PrepareApplicationSurface() {
    RoomDrawState& s = RoomDraw;
    if (!s.applicationSurfaceEnabled) {
        s.applicationSurfaceWidth = DisplayWidth();
        s.applicationSurfaceHeight = DisplayHeight();
        if (ApplicationSurfaceId != kNoApplicationSurface && Surface_Exists(ApplicationSurfaceId)) {
            s.savedWidth = Surface_GetWidth(ApplicationSurfaceId);
            s.savedHeight = Surface_GetHeight(ApplicationSurfaceId);
            Surface_Free(ApplicationSurfaceId, true);
        }
        ApplicationSurfaceId = kNoApplicationSurface;
        return;
    }
    if (!s.applicationSurfaceActive && s.savedWidth > 0 && s.savedHeight > 0) {
        s.applicationSurfaceWidth = s.savedWidth;
        s.applicationSurfaceHeight = s.savedHeight;
    }
    if (ApplicationSurfaceId < 0 || !Surface_Exists(ApplicationSurfaceId)) {
        Surface_CreateApplicationSurface(s.applicationSurfaceWidth, s.applicationSurfaceHeight);
        windowSettings.nominalWidth = s.applicationSurfaceWidth;
        windowSettings.nominalHeight = s.applicationSurfaceHeight;
    }
    if (s.resizePending) {
        s.resizePending = false;
        if (Surface_Resize(ApplicationSurfaceId, s.newWidth, s.newHeight)) {
            s.applicationSurfaceWidth = s.newWidth;
            s.applicationSurfaceHeight = s.newHeight;
        }
    }
}

// The application surface into a rectangle of the back buffer, letterboxed when the aspect is kept.
void DrawApplicationSurface(int32_t surface, float x, float y, float w, float h, bool keepAspect) {
    GR_Batch_Flush();
    const SurfaceRecord* record = Surface_Find(surface);
    if (record == nullptr || record->textureId < 0) return;
    const float sw = static_cast<float>(record->width), sh = static_cast<float>(record->height);
    for (int32_t state : {kRS_CullMode, kRS_DepthTest, kRS_BlendEnable, kRS_AlphaTest}) {
        StateManager_SetState(state, 0);
    }
    float dx = 0.0f, dy = 0.0f, dw = w, dh = h;
    if (keepAspect) {
        const float a = sw / sh;
        if (h > w / a) {
            dh = sh / sw * w;
            dy = (h - dh) * 0.5f;
        } else if (w / a > h) {
            dw = h * a;
            dx = (w - dw) * 0.5f;
        }
    }
    Surface_DrawStretched(surface, x + dx, y + dy, dw, dh, 0xFFFFFF, 1.0f);
    GR_Batch_Flush();
    StateManager_ApplyAll();
}

// The whole target in the element's colour: a strip over clip space with identity matrices.
void FillTarget(int32_t blend, float alpha) {
    Matrix4x4 saved[3], identity;
    for (int32_t slot : {kMatrixView, kMatrixProjection, kMatrixWorld}) GR_GetMatrix(slot, saved[slot]);
    Matrix_Identity(identity);
    GR_SetMatrices(&identity, &identity, &identity);
    StateManager_PushState();
    StateManager_SetState(kRS_CullMode, 0);
    const uint32_t colour = GR_ColourWithAlpha(static_cast<uint32_t>(blend), alpha);
    auto* v = static_cast<Vertex_PosColour*>(GR_Batch_Alloc(kPrimTriangleStrip, nullptr, kFormatPosColour, 4));
    if (v != nullptr) {
        v[0] = {-1.0f, -1.0f, 1.0f, colour};
        v[1] = {-1.0f, 1.0f, 1.0f, colour};
        v[2] = {1.0f, -1.0f, 1.0f, colour};
        v[3] = {1.0f, 1.0f, 1.0f, colour};
    }
    GR_Batch_Flush();
    GR_SetMatrices(&saved[kMatrixWorld], &saved[kMatrixView], &saved[kMatrixProjection]);
    StateManager_PopState();
}

// A background element: its sprite tiled over the view from the layer's corner, or, without a sprite, its colour
// over the whole target.
void DrawLayerBackground(const GR_ViewBounds& rect, const CLayer* layer, const CLayerBackgroundElement* element) {
    const LayerBackgroundData* d = element->data;
    if (d == nullptr || !d->visible) return;
    CSprite* sprite = Sprite_Get(d->sprite);
    if (sprite == nullptr) {
        FillTarget(d->blend, d->alpha);
        return;
    }
    float xscale = d->xscale, yscale = d->yscale;
    if (d->stretch && CurrentRoom != nullptr && sprite->width > 0 && sprite->height > 0) {
        xscale = static_cast<float>(CurrentRoom->width) / static_cast<float>(sprite->width);
        yscale = static_cast<float>(CurrentRoom->height) / static_cast<float>(sprite->height);
    }
    const int32_t xOrigin = sprite->xOrigin, yOrigin = sprite->yOrigin;
    sprite->xOrigin = sprite->yOrigin = 0;
    sprite->DrawTiled(Real_TruncateInt32(d->imageIndex), layer->x, layer->y, xscale, yscale, d->htiled, d->vtiled,
                      static_cast<float>(rect.left), static_cast<float>(rect.top),
                      Span(rect.left, rect.right), Span(rect.top, rect.bottom),
                      static_cast<uint32_t>(d->blend), d->alpha);
    sprite->xOrigin = xOrigin;
    sprite->yOrigin = yOrigin;
}

void DrawLayerSprite(const CLayer* layer, const CLayerSpriteElement* element) {
    CSprite* sprite = Sprite_Get(element->sprite);
    if (sprite == nullptr) return;
    sprite->DrawExt(element->imageIndex, element->x + layer->x, element->y + layer->y, element->xscale,
                    element->yscale, element->angle, static_cast<uint32_t>(element->blend), element->alpha);
}

// A legacy tile drawn when visible, its sprite exists and its rectangle meets the view (without the layer offset).
void DrawLegacyTile(const GR_ViewBounds& rect, const CLayer* layer, bool visible, int32_t spriteIndex, float x,
                    float y, int32_t left, int32_t top, int32_t width, int32_t height, float xscale, float yscale,
                    int32_t blend, float alpha) {
    CSprite* sprite = Sprite_Get(spriteIndex);
    if (!visible || sprite == nullptr) return;
    const float x2 = x + static_cast<float>(width) * xscale, y2 = y + static_cast<float>(height) * yscale;
    if (std::max(x, x2) < static_cast<float>(rect.left) || std::min(x, x2) > static_cast<float>(rect.right) ||
        std::max(y, y2) < static_cast<float>(rect.top) || std::min(y, y2) > static_cast<float>(rect.bottom)) {
        return;
    }
    sprite->DrawPart(0, static_cast<float>(left), static_cast<float>(top), static_cast<float>(width),
                     static_cast<float>(height), x + layer->x, y + layer->y, xscale, yscale,
                     static_cast<uint32_t>(blend), alpha);
}

// Draws the layer's elements in order, but for those the pass drew on another layer before game code moved them
// here. Tells whether every element it met was an instance element whose instance draws nothing, whatever its
// flags, and it met them all. A draw event that destroys the layer ends the walk, as its elements go with it.
bool DrawLayerElements(const GR_ViewBounds& rect, CLayer* layer, LayerPass& pass) {
    bool idle = true;
    InstanceLookahead lookahead(layer->elements.first);
    for (ElementWalk walk(layer->elements.first); CLayerElement* element = walk.At(); walk.Next()) {
        lookahead.Advance();
        if (element->kind != eLayerElement_Instance) {
            idle = false;
            if (pass.DrawnBefore(element)) continue;
        }
        if (element->kind == eLayerElement_Instance) {
            CInstance* instance = static_cast<CLayerInstanceElement*>(element)->instance;
            if (instance == nullptr) continue;
            // A layer keeps its deactivated instances last.
            if ((instance->flags & INSTANCE_DEACTIVATED) != 0) return false;
            if (pass.DrawnBefore(element)) continue;
            if (DrawLayerInstance(instance)) lookahead.Restart(walk.Onward());
            if (idle && MayDraw(instance)) idle = false;
        } else if (element->kind == eLayerElement_Background) {
            DrawLayerBackground(rect, layer, static_cast<CLayerBackgroundElement*>(element));
        } else if (element->kind == eLayerElement_Sprite) {
            DrawLayerSprite(layer, static_cast<CLayerSpriteElement*>(element));
        } else if (element->kind == eLayerElement_Tile) {
            const auto* t = static_cast<CLayerTileElement*>(element);
            DrawLegacyTile(rect, layer, t->visible, t->index, t->x, t->y, t->sourceLeft, t->sourceTop, t->width,
                           t->height, t->xscale, t->yscale, t->blend, t->alpha);
        } else if (element->kind == eLayerElement_OldTilemap) {
            const auto* map = static_cast<CLayerOldTilemapElement*>(element);
            for (const TileBlock* block = map->firstBlock; block != nullptr; block = block->next) {
                for (int32_t i = 0; i < block->count; ++i) {
                    const RuntimeTile& t = block->tiles[i];
                    DrawLegacyTile(rect, layer, t.visible, t.index, t.x, t.y, t.sourceLeft, t.sourceTop, t.width,
                                   t.height, t.xscale, t.yscale, t.blend, t.alpha);
                }
            }
        } else if (element->kind == eLayerElement_Tilemap) {
            DrawLayerTilemap(rect, layer, static_cast<CLayerTilemapElement*>(element));
        } else if (element->kind == eLayerElement_Particle) {
            ParticleSystem_DrawIfAutomatic(static_cast<CLayerParticleElement*>(element)->system);
        }
    }
    return idle;
}

// The room's layers run in ascending depth: drawing walks them from the deepest, the last one, to the first. A
// crowd of instances that draw nothing is walked once and then passed by until a change could make one draw.
// Game code in the layer's scripts and draw events may destroy the layer: what was left of it is skipped, the shader
// it selected is reset, and the pass goes on with the layers it has not drawn. A layer the code moves to another depth
// is drawn to its end where the pass stands, and not again where it went.
void DrawLayers(const GR_ViewBounds& rect) {
    for (LayerPass pass(CurrentRoom); CLayer* layer = pass.At(); pass.Next()) {
        if (!layer->visible) continue;
        GR_SetDepth(LayerDrawDepth(layer));
        const int32_t id = layer->id, shader = layer->shader;
        Layer_SetShader(shader);
        Layer_RunScript(id, layer->beginScript, kEventDraw, kDrawNormal);
        layer = pass.AfterGameCode();
        if (layer != nullptr && layer->idleAt != Instance_DrawChanges) {
            const uint64_t changes = Instance_DrawChanges;
            const bool idle = DrawLayerElements(rect, layer, pass);
            layer = pass.AfterGameCode();
            if (layer != nullptr) layer->idleAt = idle && Instance_DrawChanges == changes ? changes : 0;
        }
        if (layer != nullptr) Layer_RunScript(id, layer->endScript, kEventDraw, kDrawNormal);
        Layer_ResetShader(shader);
    }
    GR_Batch_Flush();
}

// Rooms without layers draw their instances deepest first. The active list runs in ascending depth, so the walks
// start at its end.

// A legacy tile of a room without layers: drawn when visible, its background exists and it meets the view.
void DrawRoomTile(const GR_ViewBounds& rect, const RuntimeTile& t) {
    CBackground* background = Background_Get(t.index);
    if (!t.visible || background == nullptr) return;
    const float x2 = t.x + static_cast<float>(t.width) * t.xscale, y2 = t.y + static_cast<float>(t.height) * t.yscale;
    if (std::max(t.x, x2) < static_cast<float>(rect.left) || std::min(t.x, x2) > static_cast<float>(rect.right) ||
        std::max(t.y, y2) < static_cast<float>(rect.top) || std::min(t.y, y2) > static_cast<float>(rect.bottom)) {
        return;
    }
    background->DrawPart(static_cast<float>(t.sourceLeft), static_cast<float>(t.sourceTop),
                         static_cast<float>(t.width), static_cast<float>(t.height), t.x, t.y, t.xscale, t.yscale,
                         static_cast<uint32_t>(t.blend), t.alpha);
}

// Instances, particle systems and legacy tiles (sorted deepest first before the pass) merged by depth; at equal
// depth the instance goes first, then the particle systems, then the tile. Only the full merge sets the draw depth
// outside 3D mode. The instances' draw events may change the tiles: the merge reads the tile it stands on afresh
// after each.
void DrawByDepth(const GR_ViewBounds& rect, bool withTiles) {
    TileWalk tiles(withTiles ? &CurrentRoom->tiles : nullptr);
    const bool setDepth = withTiles || threeDMode;
    float particles = ParticleSystem_MaxDepth();
    CInstance* instance = CurrentRoom->activeInstances.last;
    for (;;) {
        while (instance != nullptr && !IsDrawable(instance)) instance = instance->previous;
        const RuntimeTile* tile = tiles.At();
        const bool particlesLeft = particles > -1e8f;
        if (instance == nullptr && tile == nullptr && !particlesLeft) break;
        if (particlesLeft && (instance == nullptr || particles > instance->depth) &&
            (tile == nullptr || particles >= tile->depth)) {
            if (setDepth) GR_SetDepth(std::min(particles, kInstanceDepthLimit));
            ParticleSystem_DrawAtDepth(particles);
            particles = ParticleSystem_NextDepthBelow(particles);
        } else if (instance != nullptr && (tile == nullptr || instance->depth >= tile->depth)) {
            if (setDepth) GR_SetDepth(std::min(instance->depth, kInstanceDepthLimit));
            DrawLayerInstance(instance);
            instance = instance->previous;
        } else {
            GR_SetDepth(std::min(tile->depth, kInstanceDepthLimit));
            DrawRoomTile(rect, *tile);
            tiles.Next();
        }
    }
}

void DrawByDepthInstances() {
    for (CInstance* instance = CurrentRoom->activeInstances.last; instance != nullptr; instance = instance->previous) {
        if (!IsDrawable(instance)) continue;
        if (threeDMode) GR_SetDepth(std::min(instance->depth, kInstanceDepthLimit));
        DrawLayerInstance(instance);
    }
}

// The room's legacy backgrounds of one kind (behind or in front of the instances), tiled over the view.
void DrawRoomBackgrounds(const GR_ViewBounds& rect, bool foreground) {
    for (const RoomBackground& b : CurrentRoom->backgrounds) {
        if (!b.visible || b.foreground != foreground) continue;
        CBackground* background = Background_Get(b.index);
        if (background == nullptr) continue;
        background->DrawTiled(b.x, b.y, b.xscale, b.yscale, b.htiled, b.vtiled, static_cast<float>(rect.left),
                              static_cast<float>(rect.top), Span(rect.left, rect.right),
                              Span(rect.top, rect.bottom), static_cast<uint32_t>(b.blend), b.alpha);
    }
}

// The views of the room, or the whole room when views are off.
void DrawViews() {
    CRoom* room = CurrentRoom;
    RoomDrawState& s = RoomDraw;
    if (!room->viewsEnabled) {
        s.viewCurrent = 0;
        GR_Batch_Flush();
        GR_ViewportRaw(0, 0, s.applicationSurfaceWidth, s.applicationSurfaceHeight);
        if (LayerModeEnabled) {
            Camera_SetViewArea(0.0f, 0.0f, static_cast<float>(room->width), static_cast<float>(room->height), 0.0f,
                               DefaultCamera());
            CameraManager().SetActiveCamera(DefaultCameraID);
        } else {
            GR_SetViewProjection(0.0f, 0.0f, static_cast<float>(room->width), static_cast<float>(room->height), 0.0f);
        }
        DrawTheRoom(view.bounds);
        return;
    }
    if (room->viewClearScreen) ClearToWindowColour();
    for (int32_t index = 0; index < kRoomViewCount; ++index) {
        RoomView& v = room->views[index];
        if (!v.visible) continue;
        s.viewCurrent = index;
        const float scaleX = s.portScaleX, scaleY = s.portScaleY;
        const bool toSurface = v.surfaceId != -1 && Surface_Exists(v.surfaceId);
        if (toSurface) {
            GR_Batch_Flush();
            if (LayerModeEnabled) CameraManager().SetActiveCamera(v.camera);
            Surface_SetTarget(0, v.surfaceId);
            GR_ViewportRaw(0, 0, Surface_GetWidth(v.surfaceId), Surface_GetHeight(v.surfaceId));
        } else {
            GR_ViewportRaw(Real_TruncateInt32(static_cast<float>(v.xport) * scaleX),
                           Real_TruncateInt32(static_cast<float>(v.yport) * scaleY),
                           Real_TruncateInt32(static_cast<float>(v.wport) * scaleX),
                           Real_TruncateInt32(static_cast<float>(v.hport) * scaleY));
        }
        // Game code in the begin script or the room's draw may destroy the view's camera, and make another that
        // takes its id: the view holds the camera it began with, and once that one is gone what belonged to it
        // (applying it, its end script) is skipped and the new camera is left as the game made it.
        const ResourceHold hold;
        HeldResource<CCamera> held;
        if (LayerModeEnabled) {
            if (CCamera* camera = CameraManager().SetActiveCamera(v.camera); camera != nullptr) {
                held = HeldResource<CCamera>(camera->GetID(), camera);
                camera->RunBeginScript();
                if (CCamera* kept = Camera_Live(held); kept != nullptr) kept->Apply();
            }
        } else {
            GR_SetViewProjection(v.xview, v.yview, v.wview, v.hview, v.angle);
        }
        DrawTheRoom(view.bounds);
        if (toSurface) Surface_ResetTarget();
        s.portScaleX = scaleX;
        s.portScaleY = scaleY;
        if (LayerModeEnabled) {
            if (CCamera* camera = Camera_Live(held); camera != nullptr) camera->RunEndScript();
            CameraManager().SetActiveCamera(-1);
        }
    }
    GR_Batch_Flush();
}

// A view of a room without cameras follows its object.
void FollowViewObject(RoomView& v, const CRoom& room) {
    CInstance* instance = View_FollowedInstance(v.object);
    if (instance == nullptr) return;
    CInstance_FreshBox(instance);
    v.xview = View_Follow(v.xview, v.wview, static_cast<float>(v.hborder), static_cast<float>(v.hspeed),
                          std::floor(instance->x), static_cast<float>(room.width));
    v.yview = View_Follow(v.yview, v.hview, static_cast<float>(v.vborder), static_cast<float>(v.vspeed),
                          std::floor(instance->y), static_cast<float>(room.height));
}

// The cursor sprite above everything, in window pixels, never culled.
void DrawCursor() {
    CSprite* sprite = Sprite_Get(run::cursorSprite);
    if (sprite == nullptr) return;
    Matrix4x4 viewMatrix;
    Matrix_Identity(viewMatrix);
    viewMatrix(3, 0) = -static_cast<float>(DisplayWidth()) * 0.5f;
    viewMatrix(3, 1) = -static_cast<float>(DisplayHeight()) * 0.5f;
    viewMatrix(3, 2) = 16000.0f;
    GR_SetMatrix(kMatrixView, viewMatrix);
    const bool cullingOff = spriteCullingOff;
    spriteCullingOff = true;
    sprite->DrawExt(static_cast<float>(run::stepCounter), static_cast<float>(io::mouseX),
                    static_cast<float>(io::mouseY), 1.0f, 1.0f, 0.0f, 0xFFFFFFu, 1.0f);
    spriteCullingOff = cullingOff;
}

void DrawGUI() {
    RoomDraw.guiDrawing = true;
    const GR_ViewBounds rect = GUI_SetupProjection();
    PerformDrawEvent(rect, kEventDraw, kDrawGUIBegin);
    PerformDrawEvent(rect, kEventDraw, kDrawGUI);
    PerformDrawEvent(rect, kEventDraw, kDrawGUIEnd);
    RoomDraw.guiDrawing = false;
}

}  // namespace

void RoomDraw_Reset(int32_t defaultWidth, int32_t defaultHeight) {
    RoomDraw = RoomDrawState{};
    RoomDraw.applicationSurfaceWidth = defaultWidth;
    RoomDraw.applicationSurfaceHeight = defaultHeight;
}

void Layer_RunScript(int32_t layerId, int32_t script, int32_t type, int32_t subtype) {
    if (script == -1) return;
    const CurrentEventState saved = CurrentEvent;
    CurrentEvent = CurrentEventState{layerId, type, subtype};
    Layer_EnsureScriptInstance();
    CInstance* self = LayerScriptInstance;
    self->flags |= INSTANCE_ON_LAYER;
    self->layer = layerId;
    TaggedValue result;
    Value_InitReal(&result, 0);
    Script_CallByIndex(self, self, result, 0, script, nullptr);
    Value_Release(&result);
    self->flags &= ~INSTANCE_ON_LAYER;
    self->layer = -1;
    CurrentEvent = saved;
}

void Layer_SetShader(int32_t shader) {
    if (shader != -1) Shader_Set(shader);
}

void Layer_ResetShader(int32_t shader) {
    if (shader != -1) Shader_Reset();
}

bool DrawLayerInstance(CInstance* instance) {
    if (!IsDrawable(instance)) return false;
    if (HasDrawEvent(instance, kDrawNormal)) {
        Perform_Event(instance, instance, kEventDraw, kDrawNormal);
        return true;
    }
    CSprite* sprite = Sprite_Get(instance->spriteIndex);
    if (sprite == nullptr) return false;
    if ((instance->flags & INSTANCE_PLAIN_DRAW) != 0) {
        sprite->DrawInstanceSimple(instance);
    } else {
        sprite->DrawInstance(instance);
    }
    return false;
}

bool PerformDrawEvent(const GR_ViewBounds& viewRect, int32_t type, int32_t subtype, bool clearFirst) {
    SetViewBounds(viewRect);
    CRoom* room = CurrentRoom;
    bool cleared = false;
    if (room == nullptr) return false;
    // Rooms pay nothing for draw events no object has, unless a layer script must still see them.
    const bool anyObject = EventObjectList_Get(type, subtype).count != 0;
    if (room->layers.count == 0) {
        if (!anyObject) return false;
        for (CInstance* instance = room->activeInstances.last; instance != nullptr; instance = instance->previous) {
            DeliverDrawEvent(instance, type, subtype, clearFirst, cleared);
        }
        return cleared;
    }
    if (LayerScriptInstance == nullptr && !anyObject) return false;
    for (LayerPass pass(room); CLayer* layer = pass.At(); pass.Next()) {
        if (!layer->visible) continue;
        const int32_t id = layer->id, shader = layer->shader;
        Layer_SetShader(shader);
        Layer_RunScript(id, layer->beginScript, type, subtype);
        layer = pass.AfterGameCode();
        if (layer != nullptr) {
            GR_SetDepth(LayerDrawDepth(layer));
            for (ElementWalk elements(layer->elements.first); CLayerElement* element = elements.At();
                 elements.Next()) {
                if (element->kind != eLayerElement_Instance) break;
                CInstance* instance = static_cast<CLayerInstanceElement*>(element)->instance;
                if (instance == nullptr) continue;
                if ((instance->flags & INSTANCE_DEACTIVATED) != 0) break;
                if (pass.DrawnBefore(element)) continue;
                DeliverDrawEvent(instance, type, subtype, clearFirst, cleared);
            }
            layer = pass.AfterGameCode();
        }
        if (layer != nullptr) Layer_RunScript(id, layer->endScript, type, subtype);
        Layer_ResetShader(shader);
    }
    return cleared;
}

void DrawTheRoom(const GR_ViewBounds& viewRect) {
    CRoom* room = CurrentRoom;
    SetViewBounds(viewRect);
    const bool colourClear = room->showBackgroundColour;
    const bool depthClear = threeDMode || LayerModeEnabled;
    if (colourClear || depthClear) {
        const uint32_t colour = 0xFF000000u | (static_cast<uint32_t>(room->backgroundColour) & 0xFFFFFFu);
        GR_D3D_ClearTarget(colour, 1.0f, 0, (colourClear ? kClearColour : 0) | kClearDepthStencil);
    }
    PerformDrawEvent(viewRect, kEventDraw, kDrawBegin);
    if (room->layers.count > 0) {
        DrawLayers(viewRect);
    } else {
        GR_SetDepth(kBackgroundDepth);
        DrawRoomBackgrounds(viewRect, false);
        const bool hasTiles = !room->tiles.empty();
        if (hasTiles || room->activeInstances.first == nullptr) {
            DrawByDepth(viewRect, true);
        } else if (ParticleSystem_MaxDepth() > kNoParticleDepth) {
            DrawByDepth(viewRect, false);
        } else {
            DrawByDepthInstances();
        }
        GR_SetDepth(kForegroundDepth);
        DrawRoomBackgrounds(viewRect, true);
        GR_SetDepth(kAboveForegroundDepth);
    }
    PerformDrawEvent(viewRect, kEventDraw, kDrawEnd);
}

void Views_Update() {
    CRoom* room = CurrentRoom;
    RoomDrawState& s = RoomDraw;
    if (!room->viewsEnabled) return;
    int32_t left = 999999, top = 999999, right = -999999, bottom = -999999;
    for (int32_t index = 0; index < kRoomViewCount; ++index) {
        RoomView& v = room->views[index];
        if (!v.visible) continue;
        if (LayerModeEnabled) {
            if (CCamera* camera = CameraManager().GetCamera(v.camera); camera != nullptr) {
                s.viewCurrent = index;
                camera->Update();
                s.viewCurrent = 0;
            }
        } else {
            FollowViewObject(v, *room);
        }
        left = std::min(left, v.xport);
        top = std::min(top, v.yport);
        right = std::max(right, v.xport + v.wport);
        bottom = std::max(bottom, v.yport + v.hport);
    }
    s.portScaleX = static_cast<float>(s.applicationSurfaceWidth) / static_cast<float>(right - left);
    s.portScaleY = static_cast<float>(s.applicationSurfaceHeight) / static_cast<float>(bottom - top);
}

void DrawRoom() {
    CRoom* room = CurrentRoom;
    if (room == nullptr) return;
    RoomDrawState& s = RoomDraw;
    const bool device = GR_DeviceExists();
    if (device) PrepareApplicationSurface();
    s.applicationSurfaceActive = s.applicationSurfaceEnabled && device;
    const bool saved3D = threeDMode;
    if (LayerModeEnabled) threeDMode = false;

    GR_ViewportRaw(0, 0, DisplayWidth(), DisplayHeight());
    if (LayerModeEnabled) {
        Camera_SetViewArea(0.0f, 0.0f, static_cast<float>(DisplayWidth()), static_cast<float>(DisplayHeight()), 0.0f,
                           DefaultCamera());
        CameraManager().SetActiveCamera(DefaultCameraID);
    } else {
        GR_SetViewProjection(0.0f, 0.0f, static_cast<float>(DisplayWidth()), static_cast<float>(DisplayHeight()), 0.0f);
    }
    s.portScaleX = s.portScaleY = 1.0f;

    const bool clearFirst = room->clearDisplayBuffer && s.applicationSurfaceActive;
    const bool clearedAtPreDraw = PerformDrawEvent(DisplayBounds(), kEventDraw, kDrawPre, clearFirst);
    const bool clearAtPostDraw = clearFirst && !clearedAtPreDraw;
    if (LayerModeEnabled) threeDMode = saved3D;

    if (s.applicationSurfaceActive) Surface_SetTarget(0, ApplicationSurfaceId);
    Views_Update();
    // A frame drawn from inside a draw event leaves the tiles in the order the outer frame is walking them.
    if (room->layers.count == 0 && !TileWalk::Open(room->tiles)) room->SortTiles();
    DrawViews();
    if (s.applicationSurfaceActive) Surface_ResetTarget();

    const bool post3D = threeDMode;
    threeDMode = false;
    GR_ViewportRaw(0, 0, DisplayWidth(), DisplayHeight());
    GR_SetViewProjection(0.0f, 0.0f, static_cast<float>(DisplayWidth()), static_cast<float>(DisplayHeight()), 0.0f);
    const float scaleX = s.portScaleX, scaleY = s.portScaleY;
    s.portScaleX = s.portScaleY = 1.0f;
    if (clearAtPostDraw) ClearToWindowColour();
    PerformDrawEvent(DisplayBounds(), kEventDraw, kDrawPost);

    if (Surface_StackDepth() != 0) {
        Error_Show("Unbalanced surface stack. You MUST use surface_reset_target() for each set.", false);
        threeDMode = post3D;
        return;
    }
    s.portScaleX = scaleX;
    s.portScaleY = scaleY;
    if (LayerModeEnabled) GR_SetDepth(0.0f);
    if (s.applicationSurfaceDrawEnabled && s.applicationSurfaceActive) {
        DrawApplicationSurface(ApplicationSurfaceId, 0.0f, 0.0f, static_cast<float>(DisplayWidth()),
                               static_cast<float>(DisplayHeight()), display.keepAspectRatio);
    }
    threeDMode = false;
    if (!LayerModeEnabled) GR_SetDepth(0.0f);
    DrawGUI();
    DrawCursor();
    threeDMode = post3D;
    s.viewCurrent = 0;
}
