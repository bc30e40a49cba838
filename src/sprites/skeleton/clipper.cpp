/*
 * Cuts drawn triangles down to the inside of a clipping polygon. ClipStart takes the polygon in
 * world coordinates and splits it into counter-clockwise triangles, the parts; ClipTriangles then
 * intersects each drawn triangle with each part and collects the pieces as a new indexed mesh.
 * Working against convex parts is what lets a simple edge-by-edge cut handle a concave polygon.
 * The result and scratch buffers are members reused between calls, so a result lasts only until
 * the next ClipTriangles.
 */
#include "sprites/skeleton/clipper.h"

#include <algorithm>
#include <numeric>

namespace skeleton {
namespace {

// Twice the signed area of the triangle a, b, c: positive when c lies on the left of a to b in x-right, y-up terms.
float Cross(const float* a, const float* b, const float* c) {
    // For (0, 0), (4, 0), (0, 3) this is 4 * 3 - 0 * 0 = 12, twice the area of 6.
    return (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
}

bool SamePoint(const float* a, const float* b) { return a[0] == b[0] && a[1] == b[1]; }

// Cuts the polygon (x, y pairs) into triangles by ear clipping, appending those with a positive area to parts,
// each turned to a positive signed area. A twisted or degenerate polygon still ends: when no corner is an ear, the
// first corner is cut off.
void Triangulate(const std::vector<float>& polygon, std::vector<float>& parts) {
    const size_t n = polygon.size() / 2;
    // No parts result, so while such a polygon clips, nothing drawn remains.
    if (n < 3) return;
    float area = 0.0f;
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        area += polygon[j * 2] * polygon[i * 2 + 1] - polygon[i * 2] * polygon[j * 2 + 1];
    }
    std::vector<size_t> ring(n);
    std::iota(ring.begin(), ring.end(), size_t{0});
    // Only the order of the indices is turned. With the ring counter-clockwise, a positive Cross
    // at a corner means that it is convex, which isEar and cut rely on.
    if (area < 0.0f) std::reverse(ring.begin(), ring.end());
    auto point = [&](size_t k) { return &polygon[ring[k] * 2]; };
    auto isEar = [&](size_t i) {
        const size_t m = ring.size();
        const size_t before = (i + m - 1) % m, after = (i + 1) % m;
        const float *a = point(before), *b = point(i), *c = point(after);
        if (Cross(a, b, c) <= 0.0f) return false;
        for (size_t k = 0; k < m; ++k) {
            if (k == before || k == i || k == after) continue;
            const float* p = point(k);
            // A repeated point would count as lying on the triangle's edge and keep a valid corner
            // from being an ear.
            if (SamePoint(p, a) || SamePoint(p, b) || SamePoint(p, c)) continue;
            if (Cross(a, b, p) >= 0.0f && Cross(b, c, p) >= 0.0f && Cross(c, a, p) >= 0.0f) return false;
        }
        return true;
    };
    auto cut = [&](size_t i) {
        const size_t m = ring.size();
        const float *a = point((i + m - 1) % m), *b = point(i), *c = point((i + 1) % m);
        // A flat or inward corner adds no part but still leaves the ring, so each cut shortens it
        // by one and the loop ends.
        if (Cross(a, b, c) > 0.0f) parts.insert(parts.end(), {a[0], a[1], b[0], b[1], c[0], c[1]});
        ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
    };
    while (ring.size() > 3) {
        size_t ear = 0;
        for (size_t i = 0; i < ring.size(); ++i) {
            if (isEar(i)) {
                ear = i;
                break;
            }
        }
        cut(ear);
    }
    // With three corners left, cutting the middle one takes them in order 0, 1, 2.
    cut(1);
}

}  // namespace

void Clipper::ClipStart(const Skeleton& skeleton, const Slot& slot, const Attachment& clipping) {
    if (clipping_) return;
    polygon_.resize(clipping.WorldVerticesLength());
    skeleton.VertexWorldVertices(slot, clipping, polygon_.data());
    parts_.clear();
    Triangulate(polygon_, parts_);
    // Kept as an address within the skeleton data's slot list; ClipEnd compares it with the slot's
    // own data pointer, so both must come from the same skeleton data.
    end_ = clipping.endSlot >= 0 ? &skeleton.Data().slots[static_cast<size_t>(clipping.endSlot)] : nullptr;
    clipping_ = true;
}

// To be called after the slot is drawn, since the end slot itself is still clipped.
void Clipper::ClipEnd(const Slot& slot) {
    if (clipping_ && slot.data == end_) ClipEnd();
}

void Clipper::ClipEnd() {
    clipping_ = false;
    end_ = nullptr;
    parts_.clear();
}

// The inputs must not be this clipper's own results, which are emptied first. Leftover indices
// that make no full triangle are ignored, and a triangle reaching over several parts yields a
// separate piece for each.
void Clipper::ClipTriangles(const float* positions, const float* uvs, const uint32_t* indices, size_t indexCount) {
    positions_.clear();
    uvs_.clear();
    indices_.clear();
    for (size_t t = 0; t + 2 < indexCount; t += 3) {
        float triangle[6], triangleUVs[6];
        for (size_t k = 0; k < 3; ++k) {
            const size_t at = static_cast<size_t>(indices[t + k]) * 2;
            std::copy_n(positions + at, 2, triangle + k * 2);
            std::copy_n(uvs + at, 2, triangleUVs + k * 2);
        }
        for (size_t p = 0; p + 5 < parts_.size(); p += 6) ClipTriangle(triangle, triangleUVs, &parts_[p]);
    }
}

void Clipper::ClipTriangle(const float* triangle, const float* triangleUVs, const float* part) {
    // The sign is kept, as drawn triangles may wind either way; it cancels out in the weights
    // below. A zero area would be a division by zero there.
    const float area = Cross(triangle, triangle + 2, triangle + 4);
    if (area == 0.0f) return;
    // Sutherland-Hodgman: the triangle cut by each edge's inner side in turn.
    input_.assign(triangle, triangle + 6);
    for (int edge = 0; edge < 3 && !input_.empty(); ++edge) {
        const float* from = part + edge * 2;
        const float* to = part + (edge + 1) % 3 * 2;
        output_.clear();
        const size_t n = input_.size() / 2;
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            const float *previous = &input_[j * 2], *current = &input_[i * 2];
            const float sp = Cross(from, to, previous), sc = Cross(from, to, current);
            if ((sp >= 0.0f) != (sc >= 0.0f)) {
                // The ends lie on different sides, so the divisor is not zero. With sp 6 and sc
                // -2, s is 0.75: the crossing lies three quarters of the way to current.
                const float s = sp / (sp - sc);
                output_.push_back(previous[0] + (current[0] - previous[0]) * s);
                output_.push_back(previous[1] + (current[1] - previous[1]) * s);
            }
            // Added after any crossing, which keeps the outline in order when it comes back
            // inside.
            if (sc >= 0.0f) output_.insert(output_.end(), {current[0], current[1]});
        }
        // The outline just cut feeds the next edge, and after the last edge the result is in
        // input_.
        std::swap(input_, output_);
    }
    const size_t n = input_.size() / 2;
    if (n < 3) return;
    // Earlier pieces already fill the list, so this piece's indices start after their points.
    const auto base = static_cast<uint32_t>(positions_.size() / 2);
    for (size_t i = 0; i < n; ++i) {
        const float* p = &input_[i * 2];
        // The point's weights of the triangle's corners carry their uvs to it.
        const float wa = Cross(p, triangle + 2, triangle + 4) / area;
        const float wb = Cross(triangle, p, triangle + 4) / area;
        // For the triangle (0, 0), (4, 0), (0, 3) and the point (2, 0), wa and wb are 6 / 12 = 0.5
        // and wc is 0.
        const float wc = 1.0f - wa - wb;
        positions_.insert(positions_.end(), {p[0], p[1]});
        uvs_.push_back(triangleUVs[0] * wa + triangleUVs[2] * wb + triangleUVs[4] * wc);
        uvs_.push_back(triangleUVs[1] * wa + triangleUVs[3] * wb + triangleUVs[5] * wc);
    }
    // The piece is convex, so a fan from its first point covers it: five points give 0 1 2, 0 2 3
    // and 0 3 4, each offset by base.
    for (uint32_t i = 1; i + 1 < n; ++i) indices_.insert(indices_.end(), {base, base + i, base + i + 1});
}

}  // namespace skeleton
