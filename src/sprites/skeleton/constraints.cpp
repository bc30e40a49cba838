// The constraints of a pose: IK constraints turning one bone toward a target or bending a parent and child so the
// child's tip reaches it, and transform constraints moving bones toward a target bone's transform. Each changes its
// bones' applied values; the pose's order then reposes the bones below them (and, for local transform
// constraints, the bones themselves).
#include <algorithm>
#include <cmath>

#include "sprites/skeleton/angles.h"
#include "sprites/skeleton/skeleton.h"

namespace skeleton {
namespace {

// (x, y) through the inverse of [[a, b], [c, d]]; false when the matrix has no inverse.
bool Unapply(float a, float b, float c, float d, float& x, float& y) {
    const float det = a * d - b * c;
    if (std::fabs(det) < 1e-12f) return false;
    const float ux = (d * x - b * y) / det, uy = (a * y - c * x) / det;
    x = ux;
    y = uy;
    return true;
}

// The direction (degrees) of the world vector (dx, dy) in the frame the bone inherited, where its applied rotation
// plus shearX is the direction of its x axis; false when that frame has collapsed.
bool InheritedDirection(const Bone& bone, float dx, float dy, float& degrees) {
    if (!Unapply(bone.ia, bone.ib, bone.ic, bone.id, dx, dy)) return false;
    degrees = std::atan2(dy, dx) * kDegrees;
    return true;
}

// The turn (degrees, within half a turn) that points the bone's tip in the direction (degrees, in the frame the
// bone inherited): its tip lies along its x axis, or against it where its x scale is negative.
float TurnTipTo(const Bone& bone, float direction) {
    const float tip = bone.appliedRotation + bone.ashearX + (bone.ascaleX < 0.0f ? 180.0f : 0.0f);
    return WrapDegrees(direction - tip);
}

}  // namespace

void Skeleton::SetAppliedFromWorld(Bone& bone) {
    Inherit(bone);
    float px = bone.worldX, py = bone.worldY;
    if (bone.parent < 0) {
        px = (px - x) * FlipX();
        py = (py - y) * FlipY();
    } else {
        const Bone& p = bones[static_cast<size_t>(bone.parent)];
        px -= p.worldX;
        py -= p.worldY;
        if (!Unapply(p.a, p.b, p.c, p.d, px, py)) return;
    }
    // The local matrix L = I^-1 W, I being what the bone inherited.
    const float det = bone.ia * bone.id - bone.ib * bone.ic;
    if (std::fabs(det) < 1e-12f) return;
    const float la = (bone.id * bone.a - bone.ib * bone.c) / det, lc = (bone.ia * bone.c - bone.ic * bone.a) / det;
    const float lb = (bone.id * bone.b - bone.ib * bone.d) / det, ld = (bone.ia * bone.d - bone.ic * bone.b) / det;
    bone.ax = px;
    bone.ay = py;
    bone.ashearX = 0.0f;
    bone.ascaleX = std::sqrt(la * la + lc * lc);
    const float sy = std::sqrt(lb * lb + ld * ld);
    if (bone.ascaleX > kTiny) {
        bone.appliedRotation = std::atan2(lc, la) * kDegrees;
        bone.ascaleY = la * ld - lb * lc < 0.0f ? -sy : sy;
        // The y axis is the rotation plus 90 plus shearY, turned half a turn when scaleY is negative.
        bone.ashearY = sy > kTiny ? WrapDegrees(std::atan2(ld / bone.ascaleY, lb / bone.ascaleY) * kDegrees - 90.0f -
                                         bone.appliedRotation)
                                  : 0.0f;
    } else {
        bone.appliedRotation = std::atan2(ld, lb) * kDegrees - 90.0f;
        bone.ascaleY = sy;
        bone.ashearY = 0.0f;
    }
}

void Skeleton::ApplyIk(const IkConstraint& constraint) {
    const IkConstraintData& data = *constraint.data;
    const Bone& target = bones[static_cast<size_t>(data.target)];
    const float mix = constraint.mix;
    Bone& first = bones[static_cast<size_t>(data.bones[0])];
    if (data.bones.size() == 1) {
        // Point the bone's tip at the target, then stretch or compress it along its length to reach it.
        float direction;
        if (!InheritedDirection(first, target.worldX - first.worldX, target.worldY - first.worldY, direction)) {
            return;
        }
        first.appliedRotation += TurnTipTo(first, direction) * mix;
        UpdateBone(first);
        const float dx = target.worldX - first.worldX, dy = target.worldY - first.worldY;
        const float reach = first.data->length * first.WorldScaleX(), distance = std::sqrt(dx * dx + dy * dy);
        if (reach > kTiny && ((constraint.compress && distance < reach) || (constraint.stretch && distance > reach))) {
            const float s = (distance / reach - 1.0f) * mix + 1.0f;
            first.ascaleX *= s;
            if (data.uniform) first.ascaleY *= s;
            UpdateBone(first);
        }
        return;
    }
    Bone& second = bones[static_cast<size_t>(data.bones[1])];
    // Solved in the frame the first bone inherited, with its origin at the first bone: there turning the first
    // bone turns the elbow and the tip rigidly about the origin.
    struct Frame {
        float ex, ey, tx, ty, l1, l2;  // elbow, target; the two lengths
        float a, b, c, d, x, y;        // the frame in world coordinates
    };
    auto frame = [&](Frame& f) {
        float cx = second.worldX - first.worldX, cy = second.worldY - first.worldY;
        float tipX, tipY;
        second.LocalToWorld(second.data->length, 0.0f, tipX, tipY);
        tipX -= first.worldX;
        tipY -= first.worldY;
        f.tx = target.worldX - first.worldX;
        f.ty = target.worldY - first.worldY;
        if (!Unapply(first.ia, first.ib, first.ic, first.id, cx, cy) ||
            !Unapply(first.ia, first.ib, first.ic, first.id, tipX, tipY) ||
            !Unapply(first.ia, first.ib, first.ic, first.id, f.tx, f.ty)) {
            return false;
        }
        f.ex = cx;
        f.ey = cy;
        f.l1 = std::sqrt(cx * cx + cy * cy);
        f.l2 = std::sqrt((tipX - cx) * (tipX - cx) + (tipY - cy) * (tipY - cy));
        f.a = first.ia;
        f.b = first.ib;
        f.c = first.ic;
        f.d = first.id;
        f.x = first.worldX;
        f.y = first.worldY;
        return f.l1 > kTiny && f.l2 > kTiny;
    };
    Frame f;
    if (!frame(f)) return;
    const float distance = std::sqrt(f.tx * f.tx + f.ty * f.ty);
    if (distance < kTiny) return;
    if (constraint.stretch && distance > f.l1 + f.l2) {
        // Out of reach: the first bone grows along its length until the straight arm reaches.
        const float s = (distance / (f.l1 + f.l2) - 1.0f) * mix + 1.0f;
        first.ascaleX *= s;
        if (data.uniform) first.ascaleY *= s;
        UpdateBone(first);
        UpdateBone(second);
        if (!frame(f)) return;
    }
    const float reach = f.l1 + f.l2;
    // Where the tip goes: the target, at most full reach away. With softness the target is pulled toward the first
    // bone once it comes within the softness of full reach (by o - s (1 - q^2), o being how far it came and q =
    // min(1, o / 2s) - 1), so the arm straightens gradually; the softness counts in the bones' scale.
    float want = std::min(distance, reach);
    const float softness = constraint.softness * std::fabs(first.ascaleX) * (std::fabs(second.ascaleX) + 1.0f) / 2.0f;
    const float over = distance - reach + softness;
    if (softness > kTiny && over > 0.0f) {
        const float q = std::min(1.0f, over / (2.0f * softness)) - 1.0f;
        want = std::min(want, distance - (over - softness * (1.0f - q * q)));
    }
    want = std::max(want, std::fabs(f.l1 - f.l2));
    if (want < kTiny) return;
    // The elbow lies l1 from the origin and l2 from the tip, on the side the bend direction gives.
    const float cosAngle = std::clamp((want * want + f.l1 * f.l1 - f.l2 * f.l2) / (2.0f * want * f.l1), -1.0f, 1.0f);
    const float elbowDirection = std::atan2(f.ty, f.tx) * kDegrees -
                                 static_cast<float>(constraint.bendDirection) * std::acos(cosAngle) * kDegrees;
    const float firstRotation = first.appliedRotation;
    const float firstTurn = WrapDegrees(elbowDirection - std::atan2(f.ey, f.ex) * kDegrees);
    first.appliedRotation += firstTurn;
    UpdateBone(first);
    UpdateBone(second);
    // The second bone's tip toward the tip's place.
    const float tipFrameX = f.tx / distance * want, tipFrameY = f.ty / distance * want;
    const float tipX = f.a * tipFrameX + f.b * tipFrameY + f.x, tipY = f.c * tipFrameX + f.d * tipFrameY + f.y;
    float direction, secondTurn = 0.0f;
    if (InheritedDirection(second, tipX - second.worldX, tipY - second.worldY, direction)) {
        secondTurn = TurnTipTo(second, direction);
    }
    // Each bone turns from its own rotation toward the solved one by the mix.
    first.appliedRotation = firstRotation + firstTurn * mix;
    second.appliedRotation += secondTurn * mix;
    UpdateBone(first);
    UpdateBone(second);
}

void Skeleton::ApplyTransform(const TransformConstraint& constraint) {
    const TransformConstraintData& data = *constraint.data;
    const Bone& target = bones[static_cast<size_t>(data.target)];
    if (data.local) {
        for (const int32_t index : data.bones) {
            Bone& bone = bones[static_cast<size_t>(index)];
            if (data.relative) {
                bone.appliedRotation += (target.appliedRotation + data.offsetRotation) * constraint.rotateMix;
                bone.ax += (target.ax + data.offsetX) * constraint.translateMix;
                bone.ay += (target.ay + data.offsetY) * constraint.translateMix;
                bone.ascaleX *= (target.ascaleX - 1.0f + data.offsetScaleX) * constraint.scaleMix + 1.0f;
                bone.ascaleY *= (target.ascaleY - 1.0f + data.offsetScaleY) * constraint.scaleMix + 1.0f;
                bone.ashearY += (target.ashearY + data.offsetShearY) * constraint.shearMix;
            } else {
                bone.appliedRotation +=
                    WrapDegrees(target.appliedRotation + data.offsetRotation - bone.appliedRotation) * constraint.rotateMix;
                bone.ax += (target.ax + data.offsetX - bone.ax) * constraint.translateMix;
                bone.ay += (target.ay + data.offsetY - bone.ay) * constraint.translateMix;
                bone.ascaleX += (target.ascaleX + data.offsetScaleX - bone.ascaleX) * constraint.scaleMix;
                bone.ascaleY += (target.ascaleY + data.offsetScaleY - bone.ascaleY) * constraint.scaleMix;
                bone.ashearY += WrapDegrees(target.ashearY + data.offsetShearY - bone.ashearY) * constraint.shearMix;
            }
        }
        return;
    }
    // In world coordinates: a reflected target turns its offsets the other way.
    const float reflect = target.a * target.d - target.b * target.c < 0.0f ? -1.0f : 1.0f;
    const float offsetRotation = data.offsetRotation * reflect, offsetShearY = data.offsetShearY * reflect;
    const float targetRotation = std::atan2(target.c, target.a) * kDegrees;
    const float targetShear = WrapDegrees(std::atan2(target.d, target.b) * kDegrees - targetRotation - 90.0f * reflect);
    float tx, ty;
    target.LocalToWorld(data.offsetX, data.offsetY, tx, ty);
    for (const int32_t index : data.bones) {
        Bone& bone = bones[static_cast<size_t>(index)];
        const float rotation = std::atan2(bone.c, bone.a) * kDegrees;
        float turn = data.relative ? targetRotation + offsetRotation : WrapDegrees(targetRotation - rotation + offsetRotation);
        turn *= constraint.rotateMix;
        bone.TurnWorld(turn);
        if (data.relative) {
            bone.worldX += tx * constraint.translateMix;
            bone.worldY += ty * constraint.translateMix;
        } else {
            bone.worldX += (tx - bone.worldX) * constraint.translateMix;
            bone.worldY += (ty - bone.worldY) * constraint.translateMix;
        }
        // Scales: each axis's length toward the target's (or grown by it), plus the offset.
        const float sx = bone.WorldScaleX(), sy = bone.WorldScaleY();
        const float wantX = data.relative ? sx * ((target.WorldScaleX() - 1.0f + data.offsetScaleX) * constraint.scaleMix + 1.0f)
                                          : sx + (target.WorldScaleX() - sx + data.offsetScaleX) * constraint.scaleMix;
        const float wantY = data.relative ? sy * ((target.WorldScaleY() - 1.0f + data.offsetScaleY) * constraint.scaleMix + 1.0f)
                                          : sy + (target.WorldScaleY() - sy + data.offsetScaleY) * constraint.scaleMix;
        if (sx > kTiny) {
            bone.a *= wantX / sx;
            bone.c *= wantX / sx;
        }
        if (sy > kTiny) {
            bone.b *= wantY / sy;
            bone.d *= wantY / sy;
        }
        // Shear: the angle between the y axis and the x axis toward the target's.
        const float xAxis = std::atan2(bone.c, bone.a) * kDegrees;
        const float yAxis = std::atan2(bone.d, bone.b) * kDegrees;
        const float own = bone.a * bone.d - bone.b * bone.c < 0.0f ? -1.0f : 1.0f;
        const float shear = WrapDegrees(yAxis - xAxis - 90.0f * own);
        const float change = (data.relative ? targetShear + offsetShearY : WrapDegrees(targetShear + offsetShearY - shear)) *
                             constraint.shearMix;
        if (change != 0.0f && sy > kTiny) {
            const float length = std::sqrt(bone.b * bone.b + bone.d * bone.d);
            const float r = (yAxis + change) * kRadians;
            bone.b = std::cos(r) * length;
            bone.d = std::sin(r) * length;
        }
    }
    // Once every bone is placed, so that each bone's parent is where the constraint left it.
    for (const int32_t index : data.bones) SetAppliedFromWorld(bones[static_cast<size_t>(index)]);
}

}  // namespace skeleton
