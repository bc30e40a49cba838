// Path constraints: bones placed one after another along the path attachment a slot shows, measured in world
// coordinates.
#include <algorithm>
#include <cmath>
#include <vector>

#include "sprites/skeleton/angles.h"
#include "sprites/skeleton/skeleton.h"

namespace skeleton {
namespace {

constexpr int kPieces = 16;  // each curve is measured as this many straight pieces

// A cubic bezier: its start, two control points and end.
struct Bezier {
    float x[4], y[4];

    void At(float t, float& px, float& py) const {
        const float u = 1.0f - t;
        const float w[4] = {u * u * u, 3.0f * u * u * t, 3.0f * u * t * t, t * t * t};
        px = w[0] * x[0] + w[1] * x[1] + w[2] * x[2] + w[3] * x[3];
        py = w[0] * y[0] + w[1] * y[1] + w[2] * y[2] + w[3] * y[3];
    }
    // The direction (degrees) the curve runs at t; where it stops (a control point on its end), its chord's.
    float Direction(float t) const {
        const float u = 1.0f - t;
        const float dx = 3.0f * u * u * (x[1] - x[0]) + 6.0f * u * t * (x[2] - x[1]) + 3.0f * t * t * (x[3] - x[2]);
        const float dy = 3.0f * u * u * (y[1] - y[0]) + 6.0f * u * t * (y[2] - y[1]) + 3.0f * t * t * (y[3] - y[2]);
        if (std::fabs(dx) + std::fabs(dy) > kTiny) return std::atan2(dy, dx) * kDegrees;
        return std::atan2(y[3] - y[0], x[3] - x[0]) * kDegrees;
    }
};

// The path's curves with the length along it at the end of each of their pieces.
class PathWalk {
public:
    PathWalk(const float* world, const Attachment& path) : constantSpeed_(path.constantSpeed), closed_(path.closed) {
        const int32_t points = path.vertexCount / 3;
        const int32_t curves = path.closed ? points : points - 1;
        for (int32_t k = 0; k < curves; ++k) {
            // Point k, its handle out, the next point's handle in, the next point.
            const size_t next = static_cast<size_t>((k + 1) % points) * 6;
            const size_t at = static_cast<size_t>(k) * 6;
            curves_.push_back(Bezier{{world[at + 2], world[at + 4], world[next], world[next + 2]},
                                     {world[at + 3], world[at + 5], world[next + 1], world[next + 3]}});
        }
        lengths_.push_back(0.0f);
        for (const Bezier& curve : curves_) {
            float lx = curve.x[0], ly = curve.y[0];
            for (int i = 1; i <= kPieces; ++i) {
                float px, py;
                curve.At(static_cast<float>(i) / kPieces, px, py);
                lengths_.push_back(lengths_.back() + std::sqrt((px - lx) * (px - lx) + (py - ly) * (py - ly)));
                lx = px;
                ly = py;
            }
        }
    }

    float Length() const { return lengths_.back(); }

    // The place and direction (degrees) at that distance from the start; an open path goes on straight beyond
    // its ends, a closed one round again.
    void At(float distance, float& px, float& py, float& degrees) const {
        const float total = Length();
        if (!(total >= kTiny) || !std::isfinite(total) || !std::isfinite(distance)) {  // nothing to follow
            px = curves_.front().x[0];
            py = curves_.front().y[0];
            degrees = 0.0f;
            return;
        }
        if (closed_) {
            distance = std::fmod(distance, total);
            if (distance < 0.0f) distance += total;
        } else if (distance < 0.0f || distance > total) {
            const bool before = distance < 0.0f;
            const Bezier& end = before ? curves_.front() : curves_.back();
            const float t = before ? 0.0f : 1.0f, beyond = before ? distance : distance - total;
            end.At(t, px, py);
            degrees = end.Direction(t);
            px += std::cos(degrees * kRadians) * beyond;
            py += std::sin(degrees * kRadians) * beyond;
            return;
        }
        size_t curve;
        float t;
        if (constantSpeed_) {
            // The piece holding the distance, and the fraction of it.
            const size_t after =
                static_cast<size_t>(std::upper_bound(lengths_.begin(), lengths_.end(), distance) - lengths_.begin());
            const size_t piece = std::clamp<size_t>(after, 1, lengths_.size() - 1) - 1;
            const float from = lengths_[piece], to = lengths_[piece + 1];
            const float fraction = to > from ? (distance - from) / (to - from) : 0.0f;
            curve = piece / kPieces;
            t = (static_cast<float>(piece % kPieces) + fraction) / kPieces;
        } else {
            const float share = distance / total * static_cast<float>(curves_.size());
            curve = std::min(static_cast<size_t>(share), curves_.size() - 1);
            t = share - static_cast<float>(curve);
        }
        curves_[curve].At(t, px, py);
        degrees = curves_[curve].Direction(t);
    }

private:
    std::vector<Bezier> curves_;
    std::vector<float> lengths_;
    bool constantSpeed_, closed_;
};

}  // namespace

void Skeleton::ApplyPath(const PathConstraint& constraint) {
    const PathConstraintData& data = *constraint.data;
    const Slot& slot = slots[static_cast<size_t>(data.target)];
    if (slot.attachment == nullptr || slot.attachment->kind != AttachmentKind::Path) return;
    pathWorld_.resize(slot.attachment->WorldVerticesLength());
    VertexWorldVertices(slot, *slot.attachment, pathWorld_.data());
    const PathWalk walk(pathWorld_.data(), *slot.attachment);
    const float total = walk.Length();
    const bool tangent = data.rotateMode == PathConstraintData::RotateMode::Tangent;
    const bool chainScale = data.rotateMode == PathConstraintData::RotateMode::ChainScale;
    // The places along the path, four values each (x, y, direction, the spacing on to the next): one per bone
    // from the position on, and in the chain modes one more, where the last bone points.
    const size_t count = data.bones.size(), places = tangent ? count : count + 1;
    pathPlaces_.resize(places * 4);
    float distance = data.positionMode == PathConstraintData::PositionMode::Percent ? constraint.position * total
                                                                                     : constraint.position;
    for (size_t i = 0; i < places; ++i) {
        float* place = &pathPlaces_[i * 4];
        walk.At(distance, place[0], place[1], place[2]);
        place[3] = 0.0f;
        if (i == count) break;
        const Bone& bone = bones[static_cast<size_t>(data.bones[i])];
        float spacing = constraint.spacing;
        if (data.spacingMode == PathConstraintData::SpacingMode::Length) {
            spacing += bone.data->length * bone.WorldScaleX();
        }
        if (data.spacingMode == PathConstraintData::SpacingMode::Percent) spacing *= total;
        place[3] = spacing;
        distance += spacing;
    }
    // In the chain mode without an offset each bone starts at the tip of the one before (where that one's turn
    // took it), else at its place. The offset turns the other way where the path's bone is reflected.
    const Bone& pathBone = bones[static_cast<size_t>(slot.bone)];
    const bool fromTip = data.offsetRotation == 0.0f && data.rotateMode == PathConstraintData::RotateMode::Chain;
    const float offset = pathBone.a * pathBone.d - pathBone.b * pathBone.c < 0.0f ? -data.offsetRotation
                                                                                : data.offsetRotation;
    float startX = pathPlaces_[0], startY = pathPlaces_[1];
    // Each bone moves and turns from its own world transform, as the pose left it before the constraint.
    for (size_t i = 0; i < count; ++i) {
        Bone& bone = bones[static_cast<size_t>(data.bones[i])];
        bone.worldX += (startX - bone.worldX) * constraint.translateMix;
        bone.worldY += (startY - bone.worldY) * constraint.translateMix;
        const float* place = &pathPlaces_[i * 4];
        const float* next = i + 1 < places ? place + 4 : place;
        const float dx = next[0] - startX, dy = next[1] - startY;
        if (chainScale) {
            const float length = bone.data->length * bone.WorldScaleX();
            if (length > kTiny) {
                const float s = (std::sqrt(dx * dx + dy * dy) / length - 1.0f) * constraint.rotateMix + 1.0f;
                bone.a *= s;
                bone.c *= s;
            }
        }
        startX = next[0];
        startY = next[1];
        // Along the path at its place, else toward the next start (along the path there when it is no farther on).
        float direction = place[2];
        if (!tangent) direction = place[3] == 0.0f ? next[2] : std::atan2(dy, dx) * kDegrees;
        float turn = direction - bone.WorldRotationX();
        if (fromTip) {
            // The tip of the bone turned the whole way, the mix taking the start of the next from the place.
            const float cs = std::cos(turn * kRadians), sn = std::sin(turn * kRadians);
            startX += (bone.data->length * (cs * bone.a - sn * bone.c) - dx) * constraint.rotateMix;
            startY += (bone.data->length * (sn * bone.a + cs * bone.c) - dy) * constraint.rotateMix;
        } else {
            turn += offset;
        }
        bone.TurnWorld(WrapDegrees(turn) * constraint.rotateMix);
    }
    // Once every bone is placed, so that each bone's parent is where the constraint left it.
    for (const int32_t index : data.bones) SetAppliedFromWorld(bones[static_cast<size_t>(index)]);
}

}  // namespace skeleton
