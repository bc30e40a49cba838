/*
 * Turns the bones' local values into world matrices and answers questions about the result: where
 * attachment vertices lie and which bounding box a point or segment meets. Choosing a skin decides
 * which bones and constraints are active, and from those flags an order of steps is built once.
 * UpdateWorldTransform then copies local values to applied values and replays that order, with
 * constraints changing bones between the bone steps. Vertex positions and Bounds read the world
 * matrices as they stand, so they need an UpdateWorldTransform after a change of pose, and Bounds
 * needs its own Update after that.
 */
#include "sprites/skeleton/skeleton.h"

#include <algorithm>
#include <cmath>

#include "sprites/skeleton/angles.h"

namespace skeleton {

// Resets the local values alone: the applied values and the world matrix keep the old pose until
// the next UpdateWorldTransform.
void Bone::SetToSetupPose() {
    x = data->x;
    y = data->y;
    rotation = data->rotation;
    scaleX = data->scaleX;
    scaleY = data->scaleY;
    shearX = data->shearX;
    shearY = data->shearY;
}

// Multiplies the world matrix by a rotation from the left, so both axes, the columns (a, c) and
// (b, d), turn alike in the world and keep their lengths and the angle between them. A turn of 90
// takes an x axis of (1, 0) to (0, 1). The position and the applied values stay as they were,
// which is why the constraints that use this call SetAppliedFromWorld afterwards.
void Bone::TurnWorld(float degrees) {
    if (degrees == 0.0f) return;
    const float cs = std::cos(degrees * kRadians), sn = std::sin(degrees * kRadians);
    // Copies, because a and b are overwritten before c and d are worked out from them.
    const float a0 = a, b0 = b, c0 = c, d0 = d;
    a = cs * a0 - sn * c0;
    b = cs * b0 - sn * d0;
    c = sn * a0 + cs * c0;
    d = sn * b0 + cs * d0;
}

// The angle of the x axis, from -180 to 180. WorldRotationY takes 90 off the y axis's angle, so
// that both agree, up to a full turn, for a bone without shear or reflection.
float Bone::WorldRotationX() const { return std::atan2(c, a) * kDegrees; }
float Bone::WorldRotationY() const { return std::atan2(d, b) * kDegrees - 90.0f; }
// Lengths of the axes and so never negative: a reflection shows in the sign of a * d - b * c, not
// here.
float Bone::WorldScaleX() const { return std::sqrt(a * a + c * c); }
float Bone::WorldScaleY() const { return std::sqrt(b * b + d * d); }

// Bones, slots and constraints keep pointers into data, so data must outlive the skeleton and its
// lists must not be reallocated meanwhile.
Skeleton::Skeleton(const SkeletonData& data) : data_(&data) {
    bones.resize(data.bones.size());
    // The children of bone i are to be children_[childStart_[i]] up to, but not including,
    // children_[childStart_[i + 1]]. Each count goes one place beyond its parent, so that the
    // running sum turns counts into starts. Parents -1, 0, 0, 1 give counts 0, 2, 1, 0, 0 and
    // starts 0, 2, 3, 3, 3, with children_ holding 1, 2, 3.
    childStart_.assign(bones.size() + 1, 0);
    for (size_t i = 0; i < bones.size(); ++i) {
        bones[i].data = &data.bones[i];
        bones[i].parent = data.bones[i].parent;
        if (bones[i].parent >= 0) ++childStart_[static_cast<size_t>(bones[i].parent) + 1];
    }
    for (size_t i = 1; i < childStart_.size(); ++i) childStart_[i] += childStart_[i - 1];
    children_.resize(static_cast<size_t>(childStart_.back()));
    // The next free place for each parent's children, counted up in a copy so that childStart_
    // keeps the starts.
    std::vector<int32_t> filled(childStart_.begin(), childStart_.end() - 1);
    for (size_t i = 0; i < bones.size(); ++i) {
        if (bones[i].parent >= 0) children_[static_cast<size_t>(filled[static_cast<size_t>(bones[i].parent)]++)] =
                                      static_cast<int32_t>(i);
    }
    slots.resize(data.slots.size());
    for (size_t i = 0; i < slots.size(); ++i) {
        slots[i].data = &data.slots[i];
        slots[i].bone = data.slots[i].bone;
    }
    ikConstraints.resize(data.ikConstraints.size());
    for (size_t i = 0; i < ikConstraints.size(); ++i) ikConstraints[i].data = &data.ikConstraints[i];
    transformConstraints.resize(data.transformConstraints.size());
    for (size_t i = 0; i < transformConstraints.size(); ++i) {
        transformConstraints[i].data = &data.transformConstraints[i];
    }
    pathConstraints.resize(data.pathConstraints.size());
    for (size_t i = 0; i < pathConstraints.size(); ++i) pathConstraints[i].data = &data.pathConstraints[i];
    // The slots look their attachments up by the bones and data set above. SetSkin comes last and
    // does its full work even for null, because the update order is still empty; it sets the
    // active flags and builds the first order.
    SetBonesToSetupPose();
    SetSlotsToSetupPose();
    SetSkin(nullptr);
}

void Skeleton::Inherit(Bone& bone) const {
    const float fx = FlipX(), fy = FlipY();
    const TransformMode mode = bone.data->transformMode;
    // Nothing of the parent's matrix is taken here but the skeleton's flips still count. A bone
    // with a parent still gets its position through that parent in UpdateBone.
    if (bone.parent < 0 || mode == TransformMode::OnlyTranslation) {
        bone.ia = fx;
        bone.ib = 0.0f;
        bone.ic = 0.0f;
        bone.id = fy;
        return;
    }
    const Bone& p = bones[static_cast<size_t>(bone.parent)];
    if (mode == TransformMode::Normal) {
        bone.ia = p.a;
        bone.ib = p.b;
        bone.ic = p.c;
        bone.id = p.d;
        return;
    }
    // The other modes put a matrix M of their own in the parent's place, made from the parent's matrix without
    // the flips, Q = F P, and turn the bone back by some degrees: I = F M R(-turn), F being its own inverse.
    const float qa = p.a * fx, qb = p.b * fx, qc = p.c * fy, qd = p.d * fy;
    float ma, mb, mc, md, turn;
    if (mode == TransformMode::NoRotationOrReflection) {
        // The parent's rotation t (that of its x axis) with the scales |q| (that axis's length) and |det Q| / |q|;
        // the bone turns by its own rotation less t.
        const float lengthSquared = qa * qa + qc * qc;
        if (lengthSquared > 1e-4f) {
            // The absolute value drops a reflection: the y axis built from s lies a quarter turn
            // on from the x axis whichever way the parent's own y axis pointed.
            const float s = std::fabs(qa * qd - qb * qc) / lengthSquared;
            ma = qa;
            mc = qc;
            mb = -qc * s;
            md = qa * s;
            turn = std::atan2(qc, qa) * kDegrees;
        } else {  // the x axis has collapsed: the y axis gives the rotation
            ma = mc = 0.0f;
            mb = -qb;
            md = qd;
            turn = 90.0f - std::atan2(qd, qb) * kDegrees;
        }
    } else {
        // The parent's matrix applied to the bone's own direction, brought to unit length, is the bone's x axis;
        // its y axis a quarter turn on, turned over only for NoScale under a reflecting parent. The bone's rotation
        // is then in M.
        const float r = bone.appliedRotation * kRadians;
        float za = qa * std::cos(r) + qb * std::sin(r), zc = qc * std::cos(r) + qd * std::sin(r);
        const float length = std::sqrt(za * za + zc * zc);
        // A direction the parent has collapsed has no length to divide by; it stays near zero and
        // the bone collapses with it.
        if (length > kTiny) {
            za /= length;
            zc /= length;
        }
        const float reflect = mode == TransformMode::NoScale && qa * qd - qb * qc < 0.0f ? -1.0f : 1.0f;
        ma = za;
        mc = zc;
        mb = -zc * reflect;
        md = za * reflect;
        // The local matrix in UpdateBone holds this rotation as well. Turning back by it here
        // cancels that one, leaving M to act on the bone's own scale and shear; otherwise the
        // rotation would count twice.
        turn = bone.appliedRotation;
    }
    // M times the rotation by -turn, with the flips taken out of the parent's matrix above put
    // back on the rows.
    const float cs = std::cos(turn * kRadians), sn = std::sin(turn * kRadians);
    bone.ia = fx * (ma * cs - mb * sn);
    bone.ib = fx * (ma * sn + mb * cs);
    bone.ic = fy * (mc * cs - md * sn);
    bone.id = fy * (mc * sn + md * cs);
}

void Skeleton::UpdateBone(Bone& bone) {
    if (bone.parent < 0) {
        // x and y are the skeleton's own place here. The flip mirrors the bone's offset from it,
        // not the place itself.
        bone.worldX = bone.ax * FlipX() + x;
        bone.worldY = bone.ay * FlipY() + y;
    } else {
        const Bone& p = bones[static_cast<size_t>(bone.parent)];
        bone.worldX = p.a * bone.ax + p.b * bone.ay + p.worldX;
        bone.worldY = p.c * bone.ax + p.d * bone.ay + p.worldY;
    }
    Inherit(bone);
    // The columns of the local matrix are the x axis at rotation plus shearX and the y axis at
    // rotation plus shearY plus 90, the latter written as (-sin, cos). Rotation 90 with scales 2
    // and 1 gives x axis (0, 2) and y axis (-1, 0).
    const float rx = (bone.appliedRotation + bone.ashearX) * kRadians;
    const float ry = (bone.appliedRotation + bone.ashearY) * kRadians;  // the y axis lies 90 degrees beyond
    const float la = std::cos(rx) * bone.ascaleX, lc = std::sin(rx) * bone.ascaleX;
    const float lb = -std::sin(ry) * bone.ascaleY, ld = std::cos(ry) * bone.ascaleY;
    bone.a = bone.ia * la + bone.ib * lc;
    bone.b = bone.ia * lb + bone.ib * ld;
    bone.c = bone.ic * la + bone.id * lc;
    bone.d = bone.ic * lb + bone.id * ld;
}

// Poses the bones from top down to bottom. Parents are known but not the way down, so the path is
// gathered upward and replayed backward, each parent before its child. top must be bottom itself
// or a bone above it, or the walk would not meet it.
void Skeleton::UpdateChain(int32_t top, int32_t bottom) {
    if (top == bottom) {
        UpdateBone(bones[static_cast<size_t>(bottom)]);
        return;
    }
    chain_.clear();
    for (int32_t i = bottom; i != top; i = bones[static_cast<size_t>(i)].parent) chain_.push_back(i);
    chain_.push_back(top);
    for (auto i = chain_.rbegin(); i != chain_.rend(); ++i) UpdateBone(bones[static_cast<size_t>(*i)]);
}

// Each call starts again from the local values, so what constraints did to the applied values does
// not build up from one call to the next. Inactive bones have no step in the order and keep
// whatever world transform they had.
void Skeleton::UpdateWorldTransform() {
    for (Bone& bone : bones) {
        bone.ax = bone.x;
        bone.ay = bone.y;
        bone.appliedRotation = bone.rotation;
        bone.ascaleX = bone.scaleX;
        bone.ascaleY = bone.scaleY;
        bone.ashearX = bone.shearX;
        bone.ashearY = bone.shearY;
    }
    // A bone may come up more than once: before a constraint that reads it, and again after a
    // constraint has moved something above it.
    for (const UpdateStep& step : updateOrder_) {
        const size_t i = static_cast<size_t>(step.index);
        switch (step.kind) {
            case UpdateStep::Kind::Bone: UpdateChain(step.top, step.index); break;
            case UpdateStep::Kind::Ik: ApplyIk(ikConstraints[i]); break;
            case UpdateStep::Kind::Transform: ApplyTransform(transformConstraints[i]); break;
            case UpdateStep::Kind::Path: ApplyPath(pathConstraints[i]); break;
        }
    }
}

// Rehearses the pose without computing it: each active constraint asks for the bones it reads,
// takes its own step, then marks what it disturbed as out of date. With bones 1 and 3 below 0,
// bone 2 below 1, and an IK constraint turning 1 toward 3, the order is 0 to 3 as one step, 1, the
// constraint, 2. The active flags must be set before this runs.
void Skeleton::BuildUpdateOrder() {
    updateOrder_.clear();
    // Whether a bone's world transform is up to date at the present end of the order. A bone up to date has its
    // parent up to date.
    std::vector<char> posed(bones.size(), 0);
    std::vector<int32_t> scratch;
    // The bone up to date, after those of its parents that are not: one step however long that chain is, so that
    // posing a long chain again takes no more room than a single bone.
    auto pose = [&](int32_t index) {
        // An active bone has active parents, so this test on the bone itself covers the chain
        // above it.
        if (!bones[static_cast<size_t>(index)].active || posed[static_cast<size_t>(index)]) return;
        int32_t top = index;
        // Climbs to the first bone already posed, marking on the way; top ends as the highest one
        // that was not. In a chain 0, 1, 2, 3 with 0 posed, asking for 3 adds one step with top 1
        // and index 3.
        for (int32_t i = index; i >= 0 && !posed[static_cast<size_t>(i)]; i = bones[static_cast<size_t>(i)].parent) {
            posed[static_cast<size_t>(i)] = 1;
            top = i;
        }
        updateOrder_.push_back({UpdateStep::Kind::Bone, index, top});
    };
    // The bone and those below it to be posed again when next read (and at the end).
    auto unpose = [&](int32_t index) {
        // Uses a list of its own instead of recursion, so the depth of the skeleton does not
        // matter to the call stack.
        scratch.assign(1, index);
        while (!scratch.empty()) {
            const size_t i = static_cast<size_t>(scratch.back());
            scratch.pop_back();
            if (!posed[i]) continue;  // then neither is any bone below it
            posed[i] = 0;
            scratch.insert(scratch.end(), children_.begin() + childStart_[i], children_.begin() + childStart_[i + 1]);
        }
    };
    // Leaves the bone itself up to date and marks what hangs below it.
    auto unposeChildren = [&](int32_t index) {
        const size_t i = static_cast<size_t>(index);
        for (int32_t k = childStart_[i]; k < childStart_[i + 1]; ++k) unpose(children_[static_cast<size_t>(k)]);
    };
    // A constraint leaves the world transforms of its bones as it set them (parents first, so that each still
    // has its parent up to date) and those below them to follow.
    auto placed = [&](std::vector<int32_t> constrained) {
        // Clearing comes first, since one constrained bone may lie below another. Sorting the copy
        // puts parents ahead of children, bone indices running that way.
        for (const int32_t b : constrained) unposeChildren(b);
        std::sort(constrained.begin(), constrained.end());
        for (const int32_t b : constrained) {
            const int32_t parent = bones[static_cast<size_t>(b)].parent;
            // If a constraint moves 1 and 3, with 2 between them unconstrained, 2 is out of date
            // and so 3 may not be marked. Bone 3 is then posed again from its applied values,
            // which the constraint has left to match its result.
            if (parent < 0 || posed[static_cast<size_t>(parent)]) posed[static_cast<size_t>(b)] = 1;
        }
    };
    // The weighted path attachments of every skin by their slot: a path constraint reads their bones.
    std::vector<std::pair<int32_t, const Attachment*>> weightedPaths;
    // A slot can change its attachment without the order being rebuilt, so the bones of all
    // weighted paths the slot could show are taken in, not just those of the present one. Paths
    // without weights follow the slot's bone alone.
    if (!pathConstraints.empty()) {
        for (const auto& skin : data_->skins) {
            for (const Skin::Entry& entry : skin->entries) {
                const Attachment& a = *entry.attachment;
                if (a.kind == AttachmentKind::Path && !a.bones.empty()) weightedPaths.emplace_back(entry.slot, &a);
            }
        }
        std::sort(weightedPaths.begin(), weightedPaths.end(),
                  [](const auto& l, const auto& r) { return l.first < r.first; });
    }
    // Constraints run in the order the data gives. Those that are active have an active target and
    // active bones, so the requests to pose them below are not passed over.
    for (const ConstraintRef& ref : data_->constraintOrder) {
        const size_t i = static_cast<size_t>(ref.index);
        switch (ref.kind) {
            case ConstraintRef::Kind::Ik: {
                if (!ikConstraints[i].active) break;
                const IkConstraintData& data = *ikConstraints[i].data;
                pose(data.target);
                for (const int32_t b : data.bones) pose(b);
                updateOrder_.push_back({UpdateStep::Kind::Ik, ref.index});
                placed(data.bones);
                break;
            }
            case ConstraintRef::Kind::Transform: {
                if (!transformConstraints[i].active) break;
                const TransformConstraintData& data = *transformConstraints[i].data;
                pose(data.target);
                if (data.local) {
                    // It changes its bones' local values: they are posed from them afterwards.
                    for (const int32_t b : data.bones) {
                        if (bones[static_cast<size_t>(b)].parent >= 0) pose(bones[static_cast<size_t>(b)].parent);
                    }
                    updateOrder_.push_back({UpdateStep::Kind::Transform, ref.index});
                    // Unlike the world branch, this clears the constrained bones too: their world
                    // matrices still show the values from before the constraint.
                    for (const int32_t b : data.bones) unpose(b);
                } else {
                    for (const int32_t b : data.bones) pose(b);
                    updateOrder_.push_back({UpdateStep::Kind::Transform, ref.index});
                    placed(data.bones);
                }
                break;
            }
            case ConstraintRef::Kind::Path: {
                if (!pathConstraints[i].active) break;
                const PathConstraintData& data = *pathConstraints[i].data;
                pose(slots[static_cast<size_t>(data.target)].bone);
                // The comparison looks at the slot alone, so the null pointer in the key plays no
                // part.
                const auto range = std::equal_range(
                    weightedPaths.begin(), weightedPaths.end(), std::make_pair(data.target, nullptr),
                    [](const auto& l, const auto& r) { return l.first < r.first; });
                for (auto path = range.first; path != range.second; ++path) {
                    const std::vector<int32_t>& weights = path->second->bones;
                    // The list holds, for each vertex, a count and then that many bone indices. In
                    // 2, 0, 3, 1, 5 the first vertex poses bones 0 and 3, k moves on to 3, and the
                    // second poses bone 5.
                    for (size_t k = 0; k < weights.size(); k += static_cast<size_t>(weights[k]) + 1) {
                        for (int32_t n = 1; n <= weights[k]; ++n) pose(weights[k + static_cast<size_t>(n)]);
                    }
                }
                for (const int32_t b : data.bones) pose(b);
                updateOrder_.push_back({UpdateStep::Kind::Path, ref.index});
                placed(data.bones);
                break;
            }
        }
    }
    // Picks up bones no constraint asked for and those left out of date, so that the order ends
    // with each active bone posed.
    for (size_t i = 0; i < bones.size(); ++i) pose(static_cast<int32_t>(i));
}

// Takes the constraints' mixes and settings back along with the bones, since these too can change
// from the data's values. Active flags and the update order stay.
void Skeleton::SetBonesToSetupPose() {
    for (Bone& bone : bones) bone.SetToSetupPose();
    for (IkConstraint& ik : ikConstraints) {
        ik.mix = ik.data->mix;
        ik.softness = ik.data->softness;
        ik.bendDirection = ik.data->bendDirection;
        ik.compress = ik.data->compress;
        ik.stretch = ik.data->stretch;
    }
    for (TransformConstraint& t : transformConstraints) {
        t.rotateMix = t.data->rotateMix;
        t.translateMix = t.data->translateMix;
        t.scaleMix = t.data->scaleMix;
        t.shearMix = t.data->shearMix;
    }
    for (PathConstraint& p : pathConstraints) {
        p.position = p.data->position;
        p.spacing = p.data->spacing;
        p.rotateMix = p.data->rotateMix;
        p.translateMix = p.data->translateMix;
    }
}

// Attachments are looked up through the current skin, so calling this after SetSkin shows the new
// skin's ones. A slot whose attachment is named but not found shows nothing. Clearing the deform
// puts vertices back at their undeformed places.
void Skeleton::SetSlotsToSetupPose() {
    for (size_t i = 0; i < slots.size(); ++i) {
        Slot& slot = slots[i];
        slot.colour = slot.data->colour;
        slot.dark = slot.data->dark;
        slot.deformAttachment = nullptr;
        slot.deform.clear();
        slot.attachment = slot.data->attachment.empty() ? nullptr
                                                        : GetAttachment(static_cast<int32_t>(i), slot.data->attachment);
    }
    SetDrawOrderToSetupPose();
}

// Slots are drawn in the order the data lists them.
void Skeleton::SetDrawOrderToSetupPose() {
    drawOrder.resize(slots.size());
    for (size_t i = 0; i < drawOrder.size(); ++i) drawOrder[i] = static_cast<int32_t>(i);
}

namespace {

// Marks of the indices the list holds, among count.
std::vector<char> Marks(const std::vector<int32_t>& list, size_t count) {
    // Indices must lie from 0 to count - 1; a repeated one sets the same mark again. The list 2, 0
    // with a count of 4 gives 1, 0, 1, 0.
    std::vector<char> marks(count, 0);
    for (const int32_t i : list) marks[static_cast<size_t>(i)] = 1;
    return marks;
}

// Active unless the constraint needs a skin that does not list it, or its target bone or one of its bones is not
// active.
template <typename Data>
bool ConstraintActive(const Data& data, bool listed, int32_t targetBone, const std::vector<Bone>& bones) {
    // Reads the bones' active flags, so those must be settled first. A path constraint passes the
    // bone of its target slot, its target being a slot and not a bone.
    if (data.skinRequired && !listed) return false;
    if (!bones[static_cast<size_t>(targetBone)].active) return false;
    for (int32_t b : data.bones) {
        if (!bones[static_cast<size_t>(b)].active) return false;
    }
    return true;
}

}  // namespace

// Sets the bones' flags, then the constraints' that depend on them, then the order that depends on
// both. Slots keep the attachments they show until someone sets them again. The skin is kept as a
// pointer, not copied, and must live as long as it is in use.
void Skeleton::SetSkin(const Skin* skin) {
    // The same skin leaves the active bones and constraints, and so the order, as they are.
    if (skin == skin_ && !updateOrder_.empty()) return;
    skin_ = skin;
    // Stands in for no skin: its lists are empty, so bones and constraints that require a skin are
    // inactive.
    static const Skin kNone;
    const Skin& listing = skin != nullptr ? *skin : kNone;
    // A bone the skin lists is posed with every bone above it, skin-required or not.
    std::vector<char> listed(bones.size(), 0);
    for (const int32_t b : listing.bones) {
        // Stops at a bone already marked, because whoever marked it went on to the root.
        for (int32_t i = b; i >= 0 && !listed[static_cast<size_t>(i)]; i = bones[static_cast<size_t>(i)].parent) {
            listed[static_cast<size_t>(i)] = 1;
        }
    }
    for (size_t i = 0; i < bones.size(); ++i) {
        Bone& bone = bones[i];
        // One pass is enough because a parent comes before its children in the list, so its flag
        // is already the new one.
        bone.active = (!bone.data->skinRequired || listed[i]) &&
                      (bone.parent < 0 || bones[static_cast<size_t>(bone.parent)].active);
    }
    const std::vector<char> ik = Marks(listing.ikConstraints, ikConstraints.size());
    for (size_t i = 0; i < ikConstraints.size(); ++i) {
        const IkConstraintData& data = *ikConstraints[i].data;
        ikConstraints[i].active = ConstraintActive(data, ik[i], data.target, bones);
    }
    const std::vector<char> transform = Marks(listing.transformConstraints, transformConstraints.size());
    for (size_t i = 0; i < transformConstraints.size(); ++i) {
        const TransformConstraintData& data = *transformConstraints[i].data;
        transformConstraints[i].active = ConstraintActive(data, transform[i], data.target, bones);
    }
    const std::vector<char> path = Marks(listing.pathConstraints, pathConstraints.size());
    for (size_t i = 0; i < pathConstraints.size(); ++i) {
        const PathConstraintData& data = *pathConstraints[i].data;
        pathConstraints[i].active =
            ConstraintActive(data, path[i], slots[static_cast<size_t>(data.target)].bone, bones);
    }
    BuildUpdateOrder();
}

// An unknown name returns false and leaves the present skin in place.
bool Skeleton::SetSkinByName(const std::string& name) {
    const Skin* skin = data_->FindSkin(name);
    if (skin == nullptr) return false;
    SetSkin(skin);
    return true;
}

// The current skin goes first and the default skin fills its gaps, so a skin need list only what
// it changes. Null when neither has the attachment.
const Attachment* Skeleton::GetAttachment(int32_t slot, const std::string& name) const {
    if (skin_ != nullptr) {
        if (const Attachment* a = skin_->Find(slot, name)) return a;
    }
    return data_->defaultSkin != nullptr ? data_->defaultSkin->Find(slot, name) : nullptr;
}

// Takes the four corners, stored as offsets in the bone's frame, to world x, y pairs.
void Skeleton::RegionWorldVertices(const Bone& bone, const Attachment& region, float out[8]) {
    for (int i = 0; i < 4; ++i) bone.LocalToWorld(region.offset[i * 2], region.offset[i * 2 + 1], out[i * 2], out[i * 2 + 1]);
}

// Writes x, y pairs in world coordinates; out must have room for WorldVerticesLength() floats, and
// the bones used must be posed.
void Skeleton::VertexWorldVertices(const Slot& slot, const Attachment& attachment, float* out) const {
    const std::vector<float>& v = attachment.vertices;
    // Offsets count only when they were made for this attachment's deform source and have exactly
    // its length. A deform left from another attachment is ignored, and the reads below stay
    // within the list.
    const bool deformed =
        slot.deformAttachment == attachment.DeformSource() && slot.deform.size() == attachment.DeformLength();
    auto offset = [&](size_t i) { return deformed ? slot.deform[i] : 0.0f; };
    if (attachment.bones.empty()) {
        const Bone& bone = bones[static_cast<size_t>(slot.bone)];
        for (size_t i = 0; i + 1 < v.size(); i += 2) {
            bone.LocalToWorld(v[i] + offset(i), v[i + 1] + offset(i + 1), out[i], out[i + 1]);
        }
        return;
    }
    // Each vertex is the weighted sum of the places its bones give it. Two bones putting it at x
    // 10 and 20 with weights 0.25 and 0.75 give 17.5; b has then moved by 3 (the count and two
    // indices), w by 6 and d by 4.
    size_t b = 0, w = 0, d = 0;  // into bones, into vertices (three a bone), into the offsets (two a bone)
    for (size_t i = 0; i < attachment.WorldVerticesLength(); i += 2) {
        float x = 0.0f, y = 0.0f;
        // A count of zero leaves the vertex at the world origin.
        for (int32_t n = attachment.bones[b++]; n > 0; --n, ++b, w += 3, d += 2) {
            float bx, by;
            bones[static_cast<size_t>(attachment.bones[b])].LocalToWorld(v[w] + offset(d), v[w + 1] + offset(d + 1),
                                                                          bx, by);
            x += bx * v[w + 2];
            y += by * v[w + 2];
        }
        out[i] = x;
        out[i + 1] = y;
    }
}

// The point's direction goes through the bone's matrix instead of being added to the bone's angle,
// so uneven scale, shear and reflection are respected. Under a bone with its y axis flipped to (0,
// -1), a rotation of 90 comes out as -90.
void Skeleton::PointWorld(const Bone& bone, const Attachment& point, float& wx, float& wy, float& worldRotation) {
    bone.LocalToWorld(point.x, point.y, wx, wy);
    const float r = point.rotation * kRadians;
    const float cs = std::cos(r), sn = std::sin(r);
    worldRotation = std::atan2(bone.c * cs + bone.d * sn, bone.a * cs + bone.b * sn) * kDegrees;
}

// Takes a snapshot of the bounding boxes shown, in world coordinates and draw order, with one box
// around them all. The queries work on this snapshot and do not follow later changes of pose.
void Bounds::Update(const Skeleton& skeleton) {
    polygons_.clear();
    // Starts inside out, so that the first point sets all four sides.
    minX = minY = 1e30f;
    maxX = maxY = -1e30f;
    for (const int32_t index : skeleton.drawOrder) {
        const Slot& slot = skeleton.slots[static_cast<size_t>(index)];
        if (slot.attachment == nullptr || slot.attachment->kind != AttachmentKind::BoundingBox) continue;
        // Inactive bones are not posed, so their world transforms would place the polygon by an
        // old pose.
        if (!skeleton.bones[static_cast<size_t>(slot.bone)].active) continue;
        Polygon polygon{slot.attachment, std::vector<float>(slot.attachment->WorldVerticesLength())};
        skeleton.VertexWorldVertices(slot, *slot.attachment, polygon.points.data());
        for (size_t i = 0; i + 1 < polygon.points.size(); i += 2) {
            minX = std::min(minX, polygon.points[i]);
            maxX = std::max(maxX, polygon.points[i]);
            minY = std::min(minY, polygon.points[i + 1]);
            maxY = std::max(maxY, polygon.points[i + 1]);
        }
        polygons_.push_back(std::move(polygon));
    }
    // With no polygons the inside-out start would remain, so it becomes an empty box at the
    // origin.
    if (polygons_.empty()) minX = minY = maxX = maxY = 0.0f;
}

// Returns the first polygon in draw order that holds the point, or null. The common box turns away
// far points before any edge is looked at.
const Attachment* Bounds::ContainsPoint(float px, float py) const {
    if (polygons_.empty() || px < minX || px > maxX || py < minY || py > maxY) return nullptr;
    for (const Polygon& polygon : polygons_) {
        const std::vector<float>& p = polygon.points;
        const size_t n = p.size() / 2;
        bool inside = false;
        // j trails i by one and starts at the last point, which brings in the closing edge.
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            const float xi = p[i * 2], yi = p[i * 2 + 1], xj = p[j * 2], yj = p[j * 2 + 1];
            // Counts the edges crossed by a ray toward greater x; an odd number means inside. The
            // first test skips edges that do not span py, so the division is never by zero and a
            // corner shared by two edges is not counted twice. For a square from 0 to 10 and the
            // point (5, 5), the edge at x = 10 flips the result and the one at x = 0 does not.
            if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi) inside = !inside;
        }
        if (inside) return polygon.attachment;
    }
    return nullptr;
}

namespace {

// Positive when b lies counterclockwise from a with y upward, negative the other way, zero when
// they are parallel.
float Cross(float ax, float ay, float bx, float by) { return ax * by - ay * bx; }

// True when the segments (x1, y1)-(x2, y2) and (x3, y3)-(x4, y4) share a point.
bool SegmentsCross(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4) {
    // d1 and d2 tell on which side of the second segment's line the first one's ends lie; d3 and
    // d4 the same with the roles exchanged.
    const float d1 = Cross(x4 - x3, y4 - y3, x1 - x3, y1 - y3);
    const float d2 = Cross(x4 - x3, y4 - y3, x2 - x3, y2 - y3);
    const float d3 = Cross(x2 - x1, y2 - y1, x3 - x1, y3 - y1);
    const float d4 = Cross(x2 - x1, y2 - y1, x4 - x1, y4 - y1);
    // Each segment's ends must lie on opposite sides of the other's line, or touch it. Segments on
    // one line make all four values zero, so the box tests must decide: (0, 0)-(1, 0) and (2,
    // 0)-(3, 0) fail because 2 is beyond 1.
    return ((d1 > 0.0f && d2 < 0.0f) || (d1 < 0.0f && d2 > 0.0f) || d1 == 0.0f || d2 == 0.0f) &&
           ((d3 > 0.0f && d4 < 0.0f) || (d3 < 0.0f && d4 > 0.0f) || d3 == 0.0f || d4 == 0.0f) &&
           std::min(x1, x2) <= std::max(x3, x4) && std::min(x3, x4) <= std::max(x1, x2) &&
           std::min(y1, y2) <= std::max(y3, y4) && std::min(y3, y4) <= std::max(y1, y2);
}

}  // namespace

// Returns the first polygon in draw order with an edge the segment meets. The edges alone are
// tested, so a segment lying wholly inside a polygon does not meet it; ContainsPoint on one of its
// ends tells that case.
const Attachment* Bounds::IntersectsSegment(float x1, float y1, float x2, float y2) const {
    for (const Polygon& polygon : polygons_) {
        const std::vector<float>& p = polygon.points;
        const size_t n = p.size() / 2;
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            if (SegmentsCross(x1, y1, x2, y2, p[j * 2], p[j * 2 + 1], p[i * 2], p[i * 2 + 1])) {
                return polygon.attachment;
            }
        }
    }
    return nullptr;
}

}  // namespace skeleton
