// Collision masks: the stored masks unpacked on first use, masks made from a box shape, and the pixel tests of
// instance collisions (sprite against sprite, rectangle, point, line and ellipse).
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "sprites/sprite.h"

#include "core/math_builtins.h"
#include "core/value_conversion.h"
#include "sprites/vector_payload.h"

namespace {

constexpr float kNoAngle = 0.0001f;

enum MaskKind : int32_t { eMask_Precise = 0, eMask_Rectangle = 1, eMask_Ellipse = 2, eMask_Diamond = 3 };

// The mapping of world points into a sprite's mask for one placement.
struct MaskPlacement {
    const CSprite& sprite;
    const SpriteMask& mask;
    float x, y, xscale, yscale;
    float sinT, cosT;

    MaskPlacement(const CSprite& s, const SpriteMask& m, float px, float py, float sx, float sy, float angle)
        : sprite(s), mask(m), x(px), y(py), xscale(sx), yscale(sy) {
        const float t = -angle * kPiF / 180.0f;
        sinT = std::sin(t);
        cosT = std::cos(t);
    }

    // The mask byte under the world point, 0 outside the frame.
    uint8_t At(float px, float py) const {
        const float dx = px - x, dy = py - y;
        const float mx = (dy * sinT + dx * cosT) / xscale + static_cast<float>(sprite.xOrigin);
        const float my = (dy * cosT - dx * sinT) / yscale + static_cast<float>(sprite.yOrigin);
        return Byte(mx, my);
    }
    uint8_t Byte(float mx, float my) const {
        if (!(mx >= 0.0f && mx < static_cast<float>(sprite.width) && my >= 0.0f &&
              my < static_cast<float>(sprite.height))) {
            return 0;
        }
        return mask[static_cast<size_t>(std::floor(my)) * sprite.width + static_cast<size_t>(std::floor(mx))];
    }
    // The unscaled, unrotated form: the pixel's own mask cell.
    uint8_t Direct(int32_t i, int32_t j) const {
        // In 64 bits: a placement near the ends of 32 bits lies far from the pixel, not wrapped round onto it.
        const int64_t mx = int64_t{i} - Real_TruncateInt32(x) + sprite.xOrigin;
        const int64_t my = int64_t{j} - Real_TruncateInt32(y) + sprite.yOrigin;
        if (mx < 0 || my < 0 || mx >= sprite.width || my >= sprite.height) return 0;
        return mask[static_cast<size_t>(my) * sprite.width + mx];
    }
    // Pixel (i, j) by its centre: the direct form when the placement is plain.
    uint8_t Pixel(int32_t i, int32_t j, bool plain) const {
        return plain ? Direct(i, j) : At(static_cast<float>(i) + 0.5f, static_cast<float>(j) + 0.5f);
    }
};

bool IsPlain(float xscale, float yscale, float angle) {
    return xscale == 1.0f && yscale == 1.0f && std::fabs(angle) < kNoAngle;
}

SpriteRect Overlap(SpriteRect a, SpriteRect b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

// The largest overlap walked pixel by pixel: 4096 by 4096 pixels (or as many in another shape), far past any room.
// A larger one, which only a box scaled past all sense spans, is walked on an even lattice of at most 4096 pixels a
// side (a line on at most 4096 x 4096 of its pixels): the cost stays bounded, and the walk finds every overlap wider
// than the lattice's spacing, where a pixel-by-pixel walk would run for billions of steps.
constexpr int64_t kWalkedSide = 4096;
constexpr int64_t kWalkedPixels = kWalkedSide * kWalkedSide;

// The step between the walked pixels of a side of the length: 1 up to the most, else as many as keep the walked
// pixels within the most.
int64_t WalkStep(int64_t length, int64_t most) { return length > most ? (length + most - 1) / most : 1; }

// The pixels of an overlap a pixel test walks, counted in 64 bits so that a box spanning 32 bits ends the loops.
struct OverlapWalk {
    int64_t left, top, right, bottom;
    int64_t stepX = 1, stepY = 1;

    explicit OverlapWalk(SpriteRect area) : left(area.left), top(area.top), right(area.right), bottom(area.bottom) {
        const int64_t width = right - left + 1, height = bottom - top + 1;
        if (width > 0 && height > 0 && width > kWalkedPixels / height) {
            stepX = WalkStep(width, kWalkedSide);
            stepY = WalkStep(height, kWalkedSide);
        }
    }
};

// A pixel counts as solid when its alpha, in the top byte, lies above the tolerance's.
bool Solid(uint32_t pixel, uint32_t tolerance) { return (pixel & 0xFF000000u) > tolerance; }

int32_t WrapByCount(int32_t frame, int32_t count) {
    const int32_t wrapped = frame % count;
    return wrapped < 0 ? wrapped + count : wrapped;
}

}  // namespace

void CSprite::UnpackMasks() {
    if (masksBuilt || packedMasks == nullptr) return;
    const size_t rowBytes = (static_cast<size_t>(width) + 7) / 8;
    const uint8_t* packed = packedMasks;
    masks.assign(static_cast<size_t>(storedMaskCount), SpriteMask(static_cast<size_t>(width) * height, 0));
    for (SpriteMask& mask : masks) {
        for (int32_t y = 0; y < height; ++y, packed += rowBytes) {
            for (int32_t x = 0; x < width; ++x) {
                mask[static_cast<size_t>(y) * width + x] = (packed[x / 8] >> (7 - x % 8)) & 1;
            }
        }
    }
    separateMasks = storedMaskCount == frameCount;
    masksBuilt = true;
}

void CSprite::FreeMasks() {
    if (!masksBuilt) return;
    masks.clear();
    masksBuilt = false;
}

const SpriteMask* CSprite::MaskForFrame(int32_t frame) const {
    if (!masksBuilt || masks.empty()) return nullptr;
    return &masks[static_cast<size_t>(WrapByCount(frame, static_cast<int32_t>(masks.size())))];
}

void CSprite::CreateCollisionMask(bool separate, int32_t mode, SpriteRect box, int32_t maskKind,
                                  uint32_t tolerance) {
    if (kind != eSpriteKind_Bitmap) return;
    FreeMasks();
    if (HasPageEntries() && !ownsEntries) return;  // data-file frames: no pixels to build from
    separateMasks = separate;
    masks.assign(static_cast<size_t>(frameCount), SpriteMask(static_cast<size_t>(width) * height, 0));
    switch (mode) {
        case eSpriteBBox_Automatic:
            if (!SolidBox(tolerance, box)) box = {0, 0, 0, 0};
            break;
        case eSpriteBBox_FullImage:
            box = {0, 0, width - 1, height - 1};
            break;
        case eSpriteBBox_Manual:
            box.left = std::clamp(box.left, 0, std::max(width - 1, 0));
            box.right = std::clamp(box.right, 0, std::max(width - 1, 0));
            box.top = std::clamp(box.top, 0, std::max(height - 1, 0));
            box.bottom = std::clamp(box.bottom, 0, std::max(height - 1, 0));
            break;
        default:
            box = {bboxLeft, bboxTop, bboxRight, bboxBottom};
            break;
    }
    bboxMode = mode;
    bboxLeft = box.left;
    bboxTop = box.top;
    bboxRight = box.right;
    bboxBottom = box.bottom;
    const int32_t cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
    const float rx = static_cast<float>(cx - box.left) + 0.5f, ry = static_cast<float>(cy - box.top) + 0.5f;
    for (size_t f = 0; f < masks.size(); ++f) {
        SpriteMask& mask = masks[f];
        if (maskKind == eMask_Precise && f < bitmaps.size()) {
            const SpriteBitmap& b = bitmaps[f];
            for (int32_t y = box.top; y <= std::min(box.bottom, b.height - 1); ++y) {
                for (int32_t x = box.left; x <= std::min(box.right, b.width - 1); ++x) {
                    if (Solid(b.pixels[static_cast<size_t>(y) * b.width + x], tolerance)) {
                        mask[static_cast<size_t>(y) * width + x] = 1;
                    }
                }
            }
        }
        if (maskKind >= eMask_Rectangle && maskKind <= eMask_Diamond) {
            for (int32_t y = box.top; y <= box.bottom; ++y) {
                for (int32_t x = box.left; x <= box.right; ++x) {
                    const float ex = (static_cast<float>(x - cx)) / rx, ey = (static_cast<float>(y - cy)) / ry;
                    bool solid = true;
                    if (maskKind == eMask_Ellipse) solid = ex * ex + ey * ey < 1.0f;
                    if (maskKind == eMask_Diamond) solid = std::fabs(ey) + std::fabs(ex) < 1.0f;
                    if (solid) mask[static_cast<size_t>(y) * width + x] = 1;
                }
            }
        }
        if (!separate && f > 0) {
            for (size_t k = 0; k < mask.size(); ++k) mask[k] |= masks[0][k];
        }
    }
    masksBuilt = true;
}

bool CSprite::SolidBox(uint32_t tolerance, SpriteRect& box) const {
    bool any = false;
    box = {width, height, -1, -1};
    for (const SpriteBitmap& b : bitmaps) {
        for (int32_t y = 0; y < b.height; ++y) {
            for (int32_t x = 0; x < b.width; ++x) {
                if (!Solid(b.pixels[static_cast<size_t>(y) * b.width + x], tolerance)) continue;
                box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x), std::max(box.bottom, y)};
                any = true;
            }
        }
    }
    return any;
}

void CSprite::SetBBox(SpriteRect box) {
    if (bboxMode != eSpriteBBox_Manual) return;
    bboxLeft = box.left;
    bboxTop = box.top;
    bboxRight = box.right;
    bboxBottom = box.bottom;
}

void CSprite::SetBBoxMode(int32_t mode) {
    if (static_cast<uint32_t>(mode) > eSpriteBBox_Manual || mode == bboxMode) return;
    bboxMode = mode;
    ComputeBoundingBox();
}

void CSprite::SetPrecise(bool flag) {
    if (flag == precise) return;
    precise = flag;
    // Precise masks are made from frame pixels, which only run-time sprites hold; the stored masks of data-file
    // sprites are unpacked again on the next test. A vector sprite makes its masks from its runs again.
    if (kind == eSpriteKind_Bitmap) BuildPreciseMasks();
    if (kind == eSpriteKind_Vector && vector != nullptr) SetMasksFromRuns(vector->maskRuns);
}

void CSprite::SetMasksFromRuns(const std::vector<std::vector<uint8_t>>& runs) {
    FreeMasks();
    if (precise && !runs.empty()) {
        const size_t pixels = static_cast<size_t>(std::max(width, 0)) * static_cast<size_t>(std::max(height, 0));
        masks.assign(runs.size(), SpriteMask(pixels, 0));
        for (size_t m = 0; m < runs.size(); ++m) {
            size_t at = 0;
            for (uint8_t run : runs[m]) {
                const size_t length = std::min<size_t>((run & 0x7Fu) + 1u, pixels - at);
                std::fill_n(masks[m].begin() + static_cast<std::ptrdiff_t>(at), length, static_cast<uint8_t>(run >> 7));
                at += length;
                if (at == pixels) break;
            }
        }
        separateMasks = static_cast<int32_t>(runs.size()) == frameCount;
    }
    masksBuilt = true;
}

bool CSprite::CollideRectangle(int32_t frame, SpriteRect ownBox, int32_t x, int32_t y, float xscale, float yscale,
                               float angle, SpriteRect rect) {
    UnpackMasks();
    if (frameCount <= 0) return false;
    const SpriteMask* mask = MaskForFrame(frame);
    if (mask == nullptr) return true;
    const MaskPlacement place(*this, *mask, static_cast<float>(x), static_cast<float>(y), xscale, yscale, angle);
    const bool plain = IsPlain(xscale, yscale, angle);
    const OverlapWalk walk(Overlap(ownBox, rect));
    for (int64_t j = walk.top; j <= walk.bottom; j += walk.stepY) {
        for (int64_t i = walk.left; i <= walk.right; i += walk.stepX) {
            if (place.Pixel(static_cast<int32_t>(i), static_cast<int32_t>(j), plain) != 0) return true;
        }
    }
    return false;
}

int32_t CSprite::CollidePoint(int32_t frame, int32_t x, int32_t y, float xscale, float yscale, float angle,
                              int32_t px, int32_t py) {
    UnpackMasks();
    if (frameCount <= 0) return 0;
    const SpriteMask* mask = MaskForFrame(frame);
    if (mask == nullptr) return 1;
    if (std::fabs(angle) < kNoAngle) angle = 0.0f;
    const MaskPlacement place(*this, *mask, static_cast<float>(x), static_cast<float>(y), xscale, yscale, angle);
    return place.At(static_cast<float>(px) + 0.5f, static_cast<float>(py) + 0.5f);
}

bool CSprite::CollideLine(int32_t frame, SpriteRect ownBox, int32_t x, int32_t y, float xscale, float yscale,
                          float angle, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    if (x1 == x2 || y1 == y2) {
        return CollideRectangle(frame, ownBox, x, y, xscale, yscale, angle,
                                {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)});
    }
    UnpackMasks();
    if (frameCount <= 0) return false;
    const SpriteMask* mask = MaskForFrame(frame);
    if (mask == nullptr) return true;
    const MaskPlacement place(*this, *mask, static_cast<float>(x), static_cast<float>(y), xscale, yscale, angle);
    // In 64 bits: the ends may lie 32 bits apart.
    if (std::abs(int64_t{x2} - x1) < std::abs(int64_t{y2} - y1)) {
        if (y1 > y2) {
            std::swap(x1, x2);
            std::swap(y1, y2);
        }
        const float step = static_cast<float>(int64_t{x2} - x1) / static_cast<float>(int64_t{y2} - y1);
        const int64_t first = std::max(y1, ownBox.top), last = std::min(y2, ownBox.bottom);
        const int64_t stride = WalkStep(last - first + 1, kWalkedPixels);
        for (int64_t row = first; row <= last; row += stride) {
            const float lineX = static_cast<float>(x1) + static_cast<float>(row - y1) * step;
            if (place.At(lineX + 0.5f, static_cast<float>(row) + 0.5f) != 0) return true;
        }
    } else {
        if (x1 > x2) {
            std::swap(x1, x2);
            std::swap(y1, y2);
        }
        const float step = static_cast<float>(int64_t{y2} - y1) / static_cast<float>(int64_t{x2} - x1);
        const int64_t first = std::max(x1, ownBox.left), last = std::min(x2, ownBox.right);
        const int64_t stride = WalkStep(last - first + 1, kWalkedPixels);
        for (int64_t column = first; column <= last; column += stride) {
            const float lineY = static_cast<float>(y1) + static_cast<float>(column - x1) * step;
            if (place.At(static_cast<float>(column) + 0.5f, lineY + 0.5f) != 0) return true;
        }
    }
    return false;
}

bool CSprite::CollideEllipse(int32_t frame, SpriteRect ownBox, int32_t x, int32_t y, float xscale, float yscale,
                             float angle, SpriteRect ellipse) {
    UnpackMasks();
    if (frameCount <= 0) return false;
    const SpriteMask* mask = MaskForFrame(frame);
    if (mask == nullptr) return true;
    const MaskPlacement place(*this, *mask, static_cast<float>(x), static_cast<float>(y), xscale, yscale, angle);
    const bool plain = IsPlain(xscale, yscale, angle);
    // In 64 bits: the ellipse's sides may lie 32 bits apart.
    const int64_t cx = (int64_t{ellipse.left} + ellipse.right) / 2, cy = (int64_t{ellipse.top} + ellipse.bottom) / 2;
    const auto rx = static_cast<float>((int64_t{ellipse.right} - ellipse.left) / 2);
    const auto ry = static_cast<float>((int64_t{ellipse.bottom} - ellipse.top) / 2);
    const OverlapWalk walk(Overlap(ownBox, ellipse));
    for (int64_t j = walk.top; j <= walk.bottom; j += walk.stepY) {
        for (int64_t i = walk.left; i <= walk.right; i += walk.stepX) {
            const float ex = static_cast<float>(i - cx) / rx, ey = static_cast<float>(j - cy) / ry;
            if (ex * ex + ey * ey > 1.0f) continue;
            if (place.Pixel(static_cast<int32_t>(i), static_cast<int32_t>(j), plain) != 0) return true;
        }
    }
    return false;
}

bool CSprite::CollideSprite(int32_t frame, SpriteRect ownBox, int32_t x, int32_t y, float xscale, float yscale,
                            float angle, CSprite* other, int32_t otherFrame, SpriteRect otherBox, int32_t otherX,
                            int32_t otherY, float otherXscale, float otherYscale, float otherAngle) {
    if (other == nullptr || frameCount == 0 || other->frameCount == 0) return false;
    if (xscale == 0.0f || yscale == 0.0f || otherXscale == 0.0f || otherYscale == 0.0f) return false;
    UnpackMasks();
    other->UnpackMasks();
    // A sprite without built masks is solid everywhere inside its frame.
    const SpriteMask solidA(static_cast<size_t>(width) * height, masksBuilt ? 0 : 1);
    const SpriteMask solidB(static_cast<size_t>(other->width) * other->height, other->masksBuilt ? 0 : 1);
    const SpriteMask* maskA = MaskForFrame(frame);
    const SpriteMask* maskB = other->MaskForFrame(otherFrame);
    if (maskA == nullptr) maskA = &solidA;
    if (maskB == nullptr) maskB = &solidB;
    const OverlapWalk walk(Overlap(ownBox, otherBox));

    if (xscale == 1.0f && yscale == 1.0f && otherXscale == 1.0f && otherYscale == 1.0f && angle == 0.0f &&
        otherAngle == 0.0f) {
        const MaskPlacement a(*this, *maskA, static_cast<float>(x), static_cast<float>(y), 1, 1, 0);
        const MaskPlacement b(*other, *maskB, static_cast<float>(otherX), static_cast<float>(otherY), 1, 1, 0);
        for (int64_t i = walk.left; i <= walk.right; i += walk.stepX) {
            for (int64_t j = walk.top; j <= walk.bottom; j += walk.stepY) {
                const auto pi = static_cast<int32_t>(i), pj = static_cast<int32_t>(j);
                if (a.Direct(pi, pj) != 0 && b.Direct(pi, pj) != 0) return true;
            }
        }
        return false;
    }
    // A mirrored sprite moves one pixel back so that its mirrored columns cover the same pixels.
    // The places may be the indefinite value of a position beyond 32 bits: the step back is taken in 64 bits.
    const auto back = [](int32_t place, float scale) {
        return static_cast<float>(scale < 0.0f ? int64_t{place} - 1 : place);
    };
    const float ax = back(x, xscale), ay = back(y, yscale);
    const float bx = back(otherX, otherXscale), by = back(otherY, otherYscale);
    const MaskPlacement a(*this, *maskA, ax, ay, xscale, yscale, angle);
    const MaskPlacement b(*other, *maskB, bx, by, otherXscale, otherYscale, otherAngle);
    const bool rotated = angle != 0.0f || otherAngle != 0.0f;
    auto unrotated = [](const MaskPlacement& p, float i, float j) {
        const float mx = (i - p.x) / p.xscale + static_cast<float>(p.sprite.xOrigin);
        const float my = (j - p.y) / p.yscale + static_cast<float>(p.sprite.yOrigin);
        return p.Byte(mx, my);
    };
    for (int64_t i = walk.left; i <= walk.right; i += walk.stepX) {
        for (int64_t j = walk.top; j <= walk.bottom; j += walk.stepY) {
            const auto pi = static_cast<float>(i), pj = static_cast<float>(j);
            const uint8_t inA = rotated ? a.At(pi, pj) : unrotated(a, pi, pj);
            if (inA == 0) continue;
            const uint8_t inB = rotated ? b.At(pi, pj) : unrotated(b, pi, pj);
            if (inB != 0) return true;
        }
    }
    return false;
}
