// Sprite drawing: the frame wrap, the view culling and the hand-over of one frame to the texture-page-entry or
// texture draws, to the vector draw or to the skeleton draw.
#include <algorithm>
#include <cmath>

#include "core/debug_console.h"
#include "core/instance.h"
#include "core/value_conversion.h"
#include "datafile/game_data.h"
#include "graphics/draw_state.h"
#include "graphics/texture_slots.h"
#include "graphics/view.h"
#include "sprites/skeleton_instance.h"
#include "sprites/skeleton_sprite.h"
#include "sprites/sprite.h"
#include "sprites/sprite_instance.h"
#include "world/camera.h"

namespace {

// Degrees to radians as angle x pi / 180 in single precision.
float Radians(float degrees) { return degrees * 3.1415927f / 180.0f; }

// True when a circle of radius r about (x, y) lies wholly outside the view and no rotated camera of version-2 data
// lets it through.
bool IsCulled(float r, float x, float y) {
    GR_ComputeViewBounds();
    const GR_ViewBounds& b = view.localBounds;
    if (r >= static_cast<float>(b.top) - y && r >= y - static_cast<float>(b.bottom) &&
        r >= static_cast<float>(b.left) - x && r >= x - static_cast<float>(b.right)) {
        return false;
    }
    if (!gameData.header.newFormat) return true;
    const CCamera* camera = CameraManager().GetActiveCamera();
    return camera == nullptr || camera->IsAxisAligned2D();
}

// True when a scaled, rotated draw of a bitmap or vector sprite at (x, y) is culled: its bounding radius at the larger
// scale lies wholly outside the view. Culling is off in 3D mode and while a plain projection is set.
bool IsScaledDrawCulled(const CSprite& sprite, float x, float y, float xscale, float yscale) {
    if (threeDMode || spriteCullingOff) return false;
    const float r = static_cast<float>(sprite.boundingRadius);
    return IsCulled(std::max(std::fabs(r * xscale), std::fabs(r * yscale)), x, y);
}

void ReportFailure(const CSprite& sprite, bool drawn) {
    if (!drawn) DebugConsole().Output("Error attempting to draw sprite %s\n", sprite.name != nullptr ? sprite.name : "");
}

}  // namespace

void CSprite::Draw(int32_t frame, float x, float y) {
    if (kind == eSpriteKind_Skeleton) {
        if (skeleton != nullptr) skeleton->DrawFrame(static_cast<float>(frame), x, y, 1.0f, 1.0f, 0.0f, 0xFFFFFF, 1.0f);
        return;
    }
    if (frameCount <= 0) return;
    if (!spriteCullingOff && IsCulled(static_cast<float>(boundingRadius), x, y)) return;
    const int32_t f = WrapFrame(frame);
    if (kind == eSpriteKind_Vector) {
        DrawVector(f, static_cast<float>(xOrigin), static_cast<float>(yOrigin), x, y, 1.0f, 1.0f, 0.0f, 0xFFFFFFFFu,
                   1.0f);
        return;
    }
    const float left = x - static_cast<float>(xOrigin), top = y - static_cast<float>(yOrigin);
    ReportFailure(*this, HasPageEntries() ? GR_TPE_Draw(FrameEntry(f), left, top)
                                          : GR_Texture_DrawSimple(FrameSlot(f), left, top));
}

void CSprite::DrawExt(float frame, float x, float y, float xscale, float yscale, float angle, uint32_t colour,
                      float alpha) {
    if (kind == eSpriteKind_Skeleton) {
        if (skeleton != nullptr) skeleton->DrawFrame(frame, x, y, xscale, yscale, angle, colour, alpha);
        return;
    }
    if (frameCount <= 0 || IsScaledDrawCulled(*this, x, y, xscale, yscale)) return;
    const int32_t f = WrapFrame(Real_TruncateInt32(std::floor(frame)));
    const float ox = static_cast<float>(xOrigin), oy = static_cast<float>(yOrigin);
    if (kind == eSpriteKind_Vector) {
        DrawVector(f, ox, oy, x, y, xscale, yscale, angle, colour, alpha);
        return;
    }
    const float radians = Radians(angle);
    ReportFailure(*this, HasPageEntries()
                             ? GR_TPE_DrawExt(FrameEntry(f), ox, oy, x, y, xscale, yscale, radians, colour, alpha)
                             : GR_Texture_DrawExt(FrameSlot(f), ox, oy, x, y, xscale, yscale, radians, colour, alpha));
}

void CSprite::DrawInstance(CInstance* instance) {
    if (kind == eSpriteKind_Skeleton) {
        // A skeleton poses at the instance's fractional frame, and raises its events on the instance.
        const SkeletonEventScope scope(instance);
        DrawExt(CInstance_RescaleImageIndex(instance), instance->x, instance->y, instance->imageXscale,
                instance->imageYscale, instance->imageAngle, instance->imageBlend, instance->imageAlpha);
        return;
    }
    // The instance's index truncated toward zero, which DrawExt's floor then keeps.
    const float frame = std::trunc(CInstance_RescaleImageIndex(instance));
    // Most instances of a full board lie outside the view: they are turned away on their position and scale alone,
    // before the rest of their drawing state is read.
    if (frameCount <= 0 ||
        IsScaledDrawCulled(*this, instance->x, instance->y, instance->imageXscale, instance->imageYscale)) {
        return;
    }
    DrawExt(frame, instance->x, instance->y, instance->imageXscale, instance->imageYscale, instance->imageAngle,
            instance->imageBlend, instance->imageAlpha);
}

void CSprite::DrawInstanceSimple(CInstance* instance) {
    if (kind == eSpriteKind_Skeleton) {
        DrawInstance(instance);
        return;
    }
    Draw(Real_TruncateInt32(CInstance_RescaleImageIndex(instance)), instance->x, instance->y);
}

void CSprite::DrawGeneral(int32_t frame, float left, float top, float width, float height, float x, float y,
                          float xscale, float yscale, float angle, uint32_t colour1, uint32_t colour2,
                          uint32_t colour3, uint32_t colour4, float alpha) {
    if (frameCount <= 0 || kind != eSpriteKind_Bitmap) return;
    const float radians = Radians(angle);
    if (!spriteCullingOff) {
        // The centre follows the signed scale; the radius takes its size, so that a part flipped by two negative
        // scales is not culled while it is on view.
        const float s = std::max(xscale, yscale);
        const float c = std::cos(radians), n = std::sin(radians);
        const float cx = x + (c * width / 2.0f + n * height / 2.0f) * s;
        const float cy = y - (n * width / 2.0f - c * height / 2.0f) * s;
        const float r = std::sqrt(width * width + height * height) * std::fabs(s) * 0.5f;
        if (IsCulled(r, cx, cy)) return;
    }
    const int32_t f = WrapFrame(frame);
    ReportFailure(*this, HasPageEntries()
                             ? GR_TPE_DrawGeneral(FrameEntry(f), left, top, width, height, x, y, xscale, yscale,
                                                  radians, colour1, colour2, colour3, colour4, alpha)
                             : GR_Texture_DrawGeneral(FrameSlot(f), left, top, width, height, x, y, xscale, yscale,
                                                      radians, colour1, colour2, colour3, colour4, alpha));
}

void CSprite::DrawPart(int32_t frame, float left, float top, float width, float height, float x, float y,
                       float xscale, float yscale, uint32_t colour, float alpha) {
    if (frameCount <= 0 || kind != eSpriteKind_Bitmap) return;
    const int32_t f = WrapFrame(frame);
    ReportFailure(*this, HasPageEntries() ? GR_TPE_DrawPart(FrameEntry(f), left, top, width, height, x, y, xscale,
                                                            yscale, 0.0f, colour, alpha)
                                          : GR_Texture_DrawPart(FrameSlot(f), left, top, width, height, x, y, xscale,
                                                                yscale, 0.0f, colour, alpha));
}

void CSprite::DrawPos(int32_t frame, float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                      uint32_t colour, float alpha) {
    if (frameCount <= 0 || kind != eSpriteKind_Bitmap || !HasPageEntries()) return;
    ReportFailure(*this, GR_TPE_DrawPos(FrameEntry(WrapFrame(frame)), x1, y1, x2, y2, x3, y3, x4, y4, colour, alpha));
}

void CSprite::DrawStretched(int32_t frame, float x, float y, float w, float h, uint32_t colour, float alpha) {
    if (frameCount <= 0 || kind == eSpriteKind_Skeleton) return;
    if (w <= 0.0f || h <= 0.0f || width <= 0 || height <= 0) return;
    const int32_t f = WrapFrame(frame);
    const float xscale = w / static_cast<float>(width), yscale = h / static_cast<float>(height);
    if (kind == eSpriteKind_Vector) {
        DrawVector(f, 0.0f, 0.0f, x, y, xscale, yscale, 0.0f, colour, alpha);
        return;
    }
    ReportFailure(*this, HasPageEntries()
                             ? GR_TPE_DrawExt(FrameEntry(f), 0.0f, 0.0f, x, y, xscale, yscale, 0.0f, colour, alpha)
                             : GR_Texture_DrawExt(FrameSlot(f), 0.0f, 0.0f, x, y, xscale, yscale, 0.0f, colour,
                                                  alpha));
}

void CSprite::DrawTiled(int32_t frame, float x, float y, float xscale, float yscale, bool tileHorizontally,
                        bool tileVertically, float left, float top, float width, float height, uint32_t colour,
                        float alpha) {
    if (frameCount <= 0 || kind == eSpriteKind_Skeleton) return;
    const int32_t f = WrapFrame(frame);
    if (kind == eSpriteKind_Vector) {
        DrawVectorTiled(f, x, y, xscale, yscale, tileHorizontally, tileVertically, left, top, width, height, colour,
                        alpha);
        return;
    }
    const float ox = static_cast<float>(xOrigin), oy = static_cast<float>(yOrigin);
    ReportFailure(*this, HasPageEntries()
                             ? GR_TPE_DrawTiled(FrameEntry(f), ox, oy, x, y, xscale, yscale, tileHorizontally,
                                                tileVertically, colour, alpha)
                             : GR_Texture_DrawTiled(FrameSlot(f), ox, oy, x, y, xscale, yscale, tileHorizontally,
                                                    tileVertically, left, top, width, height, colour, alpha));
}
