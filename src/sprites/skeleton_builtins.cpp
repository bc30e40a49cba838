/*
 * Gives scripts their skeleton functions. A handler reads its arguments by position, finds the
 * CSkeletonInstance record of an instance or the CSkeletonSprite of a sprite index, passes the
 * work on to it and stores an answer in result. Where a handler can return early, it stores the
 * failure answer first and overwrites it after the work is done, so result is set on every path.
 * Nothing is kept here between calls: lasting state belongs to the records, sprites, instances and
 * lists. The table at the end binds script names to handlers, and its span is what the rest of the
 * program sees.
 */
#include "sprites/skeleton_builtins.h"

#include <string>
#include <vector>

#include "core/array_results.h"
#include "core/builtin_function.h"
#include "core/debug_console.h"
#include "core/instance.h"
#include "core/instance_id_map.h"
#include "core/runtime_error.h"
#include "core/self_instance.h"
#include "core/shared_string.h"
#include "core/value_conversion.h"
#include "ds/ds_common.h"
#include "ds/ds_entry_points.h"
#include "ds/ds_list.h"
#include "ds/ds_map.h"
#include "sprites/skeleton_instance.h"
#include "sprites/skeleton_sprite.h"
#include "sprites/sprite.h"
#include "sprites/sprite_table.h"

namespace {

// Copies the argument into a string of its own. A null pointer becomes empty text, because
// building a std::string from null is undefined.
std::string Text(TaggedValue* args, int n) {
    const char* text = QBGS(args, n);
    return text != nullptr ? text : "";
}

// May run twice on the same result within one call, first with the failure value and then with the
// success value; the later one stands.
void Answer(TaggedValue& result, double value) { Value_InitReal(&result, value); }

// The skeleton sprite of that index, or null.
CSkeletonSprite* SkeletonOf(int32_t index) {
    // The kind is tested before the skeleton pointer is handed out, so a bitmap sprite gives null
    // just as an unknown index does. Callers need only the one null test.
    const CSprite* sprite = Sprite_Get(index);
    return sprite != nullptr && sprite->kind == eSpriteKind_Skeleton ? sprite->skeleton : nullptr;
}

// The list of that index; "Data structure with index does not exist." when there is none.
bool ListExists(int32_t list) { return DsList_FromIndex(list) != nullptr; }

// Drawing.

void F_DrawSkeleton(TaggedValue& result, CInstance* self, CInstance*, int, TaggedValue* args) {
    // The drawing functions have no success value: -1 stays in result whether or not anything was
    // drawn.
    Answer(result, -1);
    const int32_t index = QBGI32(args, 0);
    CSkeletonSprite* sprite = SkeletonOf(index);
    if (sprite == nullptr) return;
    // Self is passed as owner only when it is an instance whose own sprite is the one being drawn.
    // If self shows sprite 5 and the script draws sprite 7, owner is null. The instance test has
    // to come first, since the second half reads through self.
    CInstance* owner = Self_Instance(self) != nullptr && self->spriteIndex == index ? self : nullptr;
    // The frame is read as an integer and then widened, so no fraction reaches DrawAnimated.
    // F_DrawSkeletonTime reads the same argument position as a float and keeps the fraction.
    sprite->DrawAnimated(Text(args, 1), Text(args, 2), static_cast<float>(QBGI32(args, 3)), QBGF(args, 4),
                         QBGF(args, 5), QBGF(args, 6), QBGF(args, 7), QBGF(args, 8),
                         static_cast<uint32_t>(QBGI32(args, 9)), QBGF(args, 10), owner);
}

void F_DrawSkeletonTime(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Answer(result, -1);
    CSkeletonSprite* sprite = SkeletonOf(QBGI32(args, 0));
    if (sprite == nullptr) return;
    // No instance takes part here: the pose depends on the sprite and the arguments, so self is
    // left unnamed in the signature.
    sprite->DrawTimed(Text(args, 1), Text(args, 2), QBGF(args, 3), QBGF(args, 4), QBGF(args, 5), QBGF(args, 6),
                      QBGF(args, 7), QBGF(args, 8), static_cast<uint32_t>(QBGI32(args, 9)), QBGF(args, 10));
}

// Takes an instance id where the other drawing functions take a sprite index. Both the record and
// the sprite come from that target instance, not from self. A missing instance or a missing record
// is reported on the console, while a target whose sprite is not a skeleton is passed over
// silently.
void F_DrawSkeletonInstance(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Answer(result, -1);
    const int32_t id = QBGI32(args, 0);
    CInstance* target = Instance_FindById(id);
    if (target == nullptr) {
        DebugConsole().Output("skeleton_draw_instance: could not find specified instance %d\n", id);
        return;
    }
    CSkeletonInstance* record = CInstance_GetSkeleton(target);
    if (record == nullptr) {
        DebugConsole().Output("skeleton_draw_instance: specified instance %d does not have skeleton data\n", id);
        return;
    }
    CSkeletonSprite* sprite = SkeletonOf(target->spriteIndex);
    if (sprite == nullptr) return;
    sprite->DrawInstanceCopy(*record, Text(args, 1), Text(args, 2), QBGF(args, 3), QBGF(args, 4), QBGF(args, 5),
                             QBGF(args, 6), QBGF(args, 7), QBGF(args, 8), static_cast<uint32_t>(QBGI32(args, 9)),
                             QBGF(args, 10));
}

void F_DrawSkeletonCollision(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Answer(result, -1);
    const int32_t index = QBGI32(args, 0);
    CSkeletonSprite* sprite = SkeletonOf(index);
    if (sprite == nullptr) return;
    // DrawCollision also receives the general sprite entry. The second Sprite_Get cannot give null
    // here, because SkeletonOf has just found the same index.
    sprite->DrawCollision(Text(args, 1), QBGF(args, 2), QBGF(args, 3), QBGF(args, 4), QBGF(args, 5), QBGF(args, 6),
                          QBGF(args, 7), Sprite_Get(index));
}

// Animation.

void F_SkeletonAnimationSet(TaggedValue& result, CInstance* self, CInstance*, int, TaggedValue* args) {
    // Failure is 0 here but -1 in the track form below, so a script cannot test both functions
    // against the same value.
    Answer(result, 0);
    CSkeletonInstance* record = CInstance_GetSkeleton(self);
    if (record == nullptr) return;
    record->SetAnimation(Text(args, 0));
    // The instance's imageIndex and the frame of track 0 are reset together, so that the two agree
    // on the start of the new animation. The reset follows SetAnimation so that it applies to the
    // new animation and not to the one being replaced.
    self->imageIndex = 0.0f;
    record->SetFrame(0, 0.0f);
    Answer(result, 1);
}

void F_SkeletonAnimationSetExt(TaggedValue& result, CInstance* self, CInstance*, int, TaggedValue* args) {
    Answer(result, -1);
    CSkeletonInstance* record = CInstance_GetSkeleton(self);
    if (record == nullptr) return;
    const int32_t track = QBGI32(args, 1);
    record->SetAnimationOnTrack(Text(args, 0), track);
    // Only track 0 is tied to the instance's imageIndex. Setting an animation on track 2, for
    // example, leaves imageIndex and the frame of track 0 where they were, so the base animation
    // plays on undisturbed.
    if (track == 0) {
        self->imageIndex = 0.0f;
        record->SetFrame(0, 0.0f);
    }
    Answer(result, 1);
}

void F_SkeletonAnimationGet(TaggedValue& result, CInstance* self, CInstance*, int argc, TaggedValue* args) {
    CSkeletonInstance* record = CInstance_GetSkeleton(self);
    // Serves two script functions: skeleton_animation_get passes no argument and means track 0,
    // while skeleton_animation_get_ext passes the track. Testing argc keeps args[0] from being
    // read when it was not given.
    const int32_t track = argc == 1 ? QBGI32(args, 0) : 0;
    Value_MakeString(&result, record != nullptr ? record->AnimationName(track).c_str() : "");
}

void F_SkeletonAnimationClear(TaggedValue& result, CInstance* self, CInstance*, int, TaggedValue* args) {
    // The answer is 0 both when the track was cleared and when self has no record.
    Answer(result, 0);
    if (CSkeletonInstance* record = CInstance_GetSkeleton(self)) record->ClearTrack(QBGI32(args, 0));
}

void F_SkeletonAnimationMix(TaggedValue& result, CInstance* self, CInstance*, int, TaggedValue* args) {
    Answer(result, -1);
    CSkeletonInstance* record = CInstance_GetSkeleton(self);
    if (record == nullptr) return;
    record->SetMix(Text(args, 0), Text(args, 1), QBGF(args, 2));
    Answer(result, 1);
}

void F_SkeletonAnimationGetFrame(TaggedValue& result, CInstance* self, CInstance*, int, TaggedValue* args) {
    CSkeletonInstance* record = CInstance_GetSkeleton(self);
    // Without a record this gives -1, which stands apart from frame 0; the duration and frame
    // count functions below give 0 in that case.
    Answer(result, record != nullptr ? record->GetFrame(QBGI32(args, 0)) : -1.0);
}

void F_SkeletonAnimationSetFrame(TaggedValue& result, CInstance* self, CInstance*, int, TaggedValue* args) {
    Answer(result, 0);
    // Writes to the record only. Unlike the functions that set an animation, it does not touch
    // self->imageIndex, even for track 0.
    if (CSkeletonInstance* record = CInstance_GetSkeleton(self)) record->SetFrame(QBGI32(args, 0), QBGF(args, 1));
}

void F_SkeletonAnimationGetDuration(TaggedValue& result, CInstance* self, CInstance*, int, TaggedValue* args) {
    CSkeletonInstance* record = CInstance_GetSkeleton(self);
    Answer(result, record != nullptr ? record->Duration(Text(args, 0)) : 0.0);
}

void F_SkeletonAnimationGetFrames(TaggedValue& result, CInstance* self, CInstance*, int, TaggedValue* args) {
    CSkeletonInstance* record = CInstance_GetSkeleton(self);
    Answer(result, record != nullptr ? record->FrameCount(Text(args, 0)) : 0.0);
}

// Skins, attachments and slots.

void F_SkeletonSkinGet(TaggedValue& result, CInstance* self, CInstance*, int, TaggedValue*) {
    CSkeletonInstance* record = CInstance_GetSkeleton(self);
    Value_MakeString(&result, record != nullptr ? record->SkinName().c_str() : "");
}

void F_SkeletonSkinSet(TaggedValue& result, CInstance* self, CInstance*, int, TaggedValue* args) {
    Answer(result, -1);
    CSkeletonInstance* record = CInstance_GetSkeleton(self);
    if (record == nullptr) return;
    record->SetSkin(Text(args, 0));
    Answer(result, 1);
}

void F_SkeletonAttachmentGet(TaggedValue& result, CInstance* self, CInstance*, int, TaggedValue* args) {
    CSkeletonInstance* record = CInstance_GetSkeleton(self);
    Value_MakeString(&result, record != nullptr ? record->AttachmentName(Text(args, 0)).c_str() : "");
}

void F_SkeletonAttachmentSet(TaggedValue& result, CInstance* self, CInstance*, int, TaggedValue* args) {
    Answer(result, -1);
    CSkeletonInstance* record = CInstance_GetSkeleton(self);
    if (record == nullptr) return;
    const std::string slot = Text(args, 0);
    std::string name;
    // The second argument may be text or a sprite index, so its kind is tested with the flag bits
    // masked off. Text is used directly as the attachment name; any other kind is read as a sprite
    // index.
    if ((args[1].kind & VALUE_KIND_MASK) == VALUE_STRING) {
        name = Text(args, 1);
    } else if (const CSprite* sprite = Sprite_Get(QBGI32(args, 1))) {
        name = sprite->name != nullptr ? sprite->name : "";
        // A sprite is turned into an attachment under its own name the first time the slot needs
        // it; once FindAttachment finds that name, later calls reuse it. The new attachment takes
        // subimage 0, the sprite's own origin, unit scale, white and full alpha.
        if (!record->FindAttachment(slot, name)) {
            record->CreateAttachmentFromSprite(name, *sprite, 0, static_cast<float>(sprite->xOrigin),
                                               static_cast<float>(sprite->yOrigin), 1.0f, 1.0f, 0.0f, 0xFFFFFFFF,
                                               1.0f);
        }
    }
    // Reached for text, for a sprite and for an index with no sprite. In the last case name is
    // still empty and is passed on like that, and the answer is still 1.
    record->SetSlotAttachment(slot, name, false);
    Answer(result, 1);
}

// skeleton_attachment_create and its colour forms: the colour and alpha are arguments 8 and 9 when given.
void F_SkeletonAttachmentCreate(TaggedValue& result, CInstance* self, CInstance*, int argc, TaggedValue* args) {
    Answer(result, -1);
    CSkeletonInstance* record = CInstance_GetSkeleton(self);
    const CSprite* sprite = Sprite_Get(QBGI32(args, 1));
    const int32_t subimage = QBGI32(args, 2);
    // The three conditions share the silent -1: no record on self, no such sprite, or a negative
    // subimage. A sprite of the wrong kind is handled separately below because it is also
    // reported.
    if (record == nullptr || sprite == nullptr || subimage < 0) return;
    if (sprite->kind != eSpriteKind_Bitmap) {
        DebugConsole().Output("ERROR: Sprite '%s' is not valid for use as an attachment (must be a bitmap)\n",
                              sprite->name != nullptr ? sprite->name : "");
        return;
    }
    // Colour and alpha come as a pair. The 8-argument form stops at args[7], so positions 8 and 9
    // must not be read for it; it gets white and alpha 1 instead.
    const bool coloured = argc >= 10;
    record->CreateAttachmentFromSprite(Text(args, 0), *sprite, subimage, QBGF(args, 3), QBGF(args, 4),
                                       QBGF(args, 5), QBGF(args, 6), QBGF(args, 7),
                                       coloured ? static_cast<uint32_t>(QBGI32(args, 8)) : 0xFFFFFFFF,
                                       coloured ? QBGF(args, 9) : 1.0f);
    Answer(result, 1);
}

void F_SkeletonSlotColourGet(TaggedValue& result, CInstance* self, CInstance*, int, TaggedValue* args) {
    CSkeletonInstance* record = CInstance_GetSkeleton(self);
    Answer(result, record != nullptr ? record->SlotColour(Text(args, 0)) : -1.0);
}

void F_SkeletonSlotColourSet(TaggedValue& result, CInstance* self, CInstance*, int, TaggedValue* args) {
    Answer(result, -1);
    CSkeletonInstance* record = CInstance_GetSkeleton(self);
    if (record == nullptr) return;
    const std::string slot = Text(args, 0);
    // Colour and alpha are stored by separate calls, matching the two separate functions that read
    // them back. The answer is 1 once both calls are made, whatever slot name was given.
    record->SetSlotColour(slot, static_cast<uint32_t>(QBGI32(args, 1)));
    record->SetSlotAlpha(slot, QBGF(args, 2));
    Answer(result, 1);
}

void F_SkeletonSlotAlphaGet(TaggedValue& result, CInstance* self, CInstance*, int, TaggedValue* args) {
    CSkeletonInstance* record = CInstance_GetSkeleton(self);
    Answer(result, record != nullptr ? record->SlotAlpha(Text(args, 0)) : -1.0);
}

void F_SkeletonCollisionDrawSet(TaggedValue& result, CInstance* self, CInstance*, int, TaggedValue* args) {
    Answer(result, -1);
    CSkeletonInstance* record = CInstance_GetSkeleton(self);
    if (record == nullptr) return;
    record->collisionDraw = QBGB(args, 0);
    Answer(result, 1);
}

// Answers through the list; its own result is an empty array.
void F_SkeletonFindSlot(TaggedValue& result, CInstance* self, CInstance*, int, TaggedValue* args) {
    // Set before any check so that a script receives an array on every path, including the early
    // returns.
    ReturnRealArray(result, {});
    const int32_t list = QBGI32(args, 2);
    // The list is checked before the record, so a bad list index is reported even when self has no
    // skeleton.
    if (!ListExists(list)) return;
    CSkeletonInstance* record = CInstance_GetSkeleton(self);
    if (record == nullptr || !record->HasSkeleton()) return;
    const float length = record->AnimationLength(Sprite_Get(self->spriteIndex), 0);
    // The search needs the pose at the frame self is showing, and imageIndex may have run past the
    // end of the animation. WrapFloat is used only for a positive length; with a length of zero or
    // less there is no range to wrap into, so imageIndex goes in as it is.
    const float frame = length > 0.0f ? WrapFloat(self->imageIndex, length) : self->imageIndex;
    SkeletonSprite_FindSlots(*record, self, frame, QBGF(args, 0), QBGF(args, 1), list);
}

// Bones: a map filled from, or read into, a bone of self's skeleton.
template <bool (CSkeletonInstance::*Operation)(const std::string&, int32_t)>
void F_SkeletonBoneMap(TaggedValue& result, CInstance* self, CInstance*, int, TaggedValue* args) {
    Answer(result, -1);
    CSkeletonInstance* record = CInstance_GetSkeleton(self);
    if (record == nullptr) return;
    // Operation is a template argument, so each of the four bone entries in the table gets its own
    // plain function with the signature the table requires. Scripts can tell three outcomes apart:
    // -1 for no record, 0 when the operation returned false and 1 when it succeeded.
    Answer(result, (record->*Operation)(Text(args, 0), QBGI32(args, 1)) ? 1 : 0);
}

// Bounds.

void F_SkeletonGetNumBounds(TaggedValue& result, CInstance* self, CInstance*, int, TaggedValue*) {
    CSkeletonInstance* record = CInstance_GetSkeleton(self);
    Answer(result, record != nullptr ? record->BoundsCount() : 0);
}

void F_SkeletonGetMinMax(TaggedValue& result, CInstance* self, CInstance*, int, TaggedValue*) {
    // Zeroed first, so an instance without a record answers with four zeros instead of unset
    // memory.
    float box[4] = {};
    if (CSkeletonInstance* record = CInstance_GetSkeleton(self)) record->MinMax(box[0], box[1], box[2], box[3]);
    const double values[4] = {box[0], box[1], box[2], box[3]};
    ReturnRealArray(result, values);
}

void F_SkeletonGetBounds(TaggedValue& result, CInstance* self, CInstance*, int, TaggedValue* args) {
    CSkeletonInstance* record = CInstance_GetSkeleton(self);
    std::string name;
    std::vector<float> points;
    if (record == nullptr || !record->BoundsPolygon(QBGI32(args, 0), name, &points)) {
        // An element whose text pointer is null is a number, otherwise it is text. This answer is
        // therefore 0 followed by an empty string, which keeps the count and name positions of a
        // filled answer.
        const MixedElement empty[2] = {{0.0, nullptr}, {0.0, ""}};
        ReturnMixedArray(result, empty);
        return;
    }
    // The points are stored flat as x, y, so half their number is the vertex count. A
    // four-cornered polygon has 8 floats and gives 10 elements: 4, the name, then the 8
    // coordinates. The element holds only a pointer into name, so name must stay alive and
    // unchanged until the array has been made.
    std::vector<MixedElement> elements{{static_cast<double>(points.size() / 2), nullptr}, {0.0, name.c_str()}};
    for (float p : points) elements.push_back({p, nullptr});
    ReturnMixedArray(result, elements);
}

// Lists of a skeleton sprite's names.
template <void (CSkeletonSprite::*Fill)(int32_t) const>
void ListNames(TaggedValue& result, TaggedValue* args, const char* notASkeleton, double success) {
    // Shared body of the five functions that list a sprite's contents; Fill selects what is
    // written. The sprite is checked before the list, so when both are bad only the sprite is
    // reported under the caller's own message.
    Answer(result, -1);
    CSkeletonSprite* sprite = SkeletonOf(QBGI32(args, 0));
    if (sprite == nullptr) {
        Error_Report(notASkeleton, false);
        return;
    }
    const int32_t list = QBGI32(args, 1);
    if (!ListExists(list)) return;
    (sprite->*Fill)(list);
    // The caller chooses the success value. The four name lists pass -1, the same as failure, so
    // their scripts must look at the list itself to see whether it was filled.
    Answer(result, success);
}

void F_SkeletonAnimationList(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    ListNames<&CSkeletonSprite::AnimationsToList>(result, args, "skeleton_animation_list: Sprite is not a Skeleton",
                                                  -1);
}
void F_SkeletonSkinList(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    ListNames<&CSkeletonSprite::SkinsToList>(result, args, "skeleton_skin_list: Sprite is not a Skeleton", -1);
}
void F_SkeletonBoneList(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    ListNames<&CSkeletonSprite::BonesToList>(result, args, "skeleton_bone_list: Sprite is not a Skeleton", -1);
}
void F_SkeletonSlotList(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    ListNames<&CSkeletonSprite::SlotsToList>(result, args, "skeleton_slot_list: Sprite is not a Skeleton", -1);
}
void F_SkeletonSlotData(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    // The one caller that passes 1, so here the answer does show that the list was filled.
    ListNames<&CSkeletonSprite::SlotMapsToList>(result, args, "skeleton_slot_map: Sprite is not a Skeleton", 1);
}

void F_SkeletonSlotDataInstance(TaggedValue& result, CInstance* self, CInstance*, int, TaggedValue* args) {
    Answer(result, -1);
    const int32_t list = QBGI32(args, 0);
    if (!ListExists(list)) return;
    CSkeletonInstance* record = CInstance_GetSkeleton(self);
    // The record may exist without a skeleton in it, so both are tested before the slots are read.
    if (record == nullptr || !record->HasSkeleton()) return;
    record->SlotsToList(list);
    Answer(result, 1);
}

// Each row holds the script name, the handler and the argument count. Handlers index args without
// checking, so a row's count must cover the highest position its handler reads. Several names
// share a handler: the colour and color spellings behave alike, while the skeleton_animation_get
// and skeleton_attachment_create families rely on different counts to tell their forms apart
// through argc.
const BuiltinSpec kSkeletonBuiltins[] = {
    {"skeleton_animation_set", F_SkeletonAnimationSet, 1},
    {"skeleton_animation_get", F_SkeletonAnimationGet, 0},
    {"skeleton_animation_mix", F_SkeletonAnimationMix, 3},
    {"skeleton_animation_set_ext", F_SkeletonAnimationSetExt, 2},
    {"skeleton_animation_get_ext", F_SkeletonAnimationGet, 1},
    {"skeleton_animation_get_duration", F_SkeletonAnimationGetDuration, 1},
    {"skeleton_animation_get_frames", F_SkeletonAnimationGetFrames, 1},
    {"skeleton_animation_clear", F_SkeletonAnimationClear, 1},
    {"skeleton_skin_set", F_SkeletonSkinSet, 2},
    {"skeleton_skin_get", F_SkeletonSkinGet, 2},
    {"skeleton_attachment_set", F_SkeletonAttachmentSet, 2},
    {"skeleton_attachment_get", F_SkeletonAttachmentGet, 2},
    {"skeleton_attachment_create", F_SkeletonAttachmentCreate, 8},
    {"skeleton_attachment_create_colour", F_SkeletonAttachmentCreate, 10},
    {"skeleton_attachment_create_color", F_SkeletonAttachmentCreate, 10},
    {"skeleton_collision_draw_set", F_SkeletonCollisionDrawSet, 1},
    {"skeleton_bone_data_get", F_SkeletonBoneMap<&CSkeletonInstance::BoneDataToMap>, 2},
    {"skeleton_bone_data_set", F_SkeletonBoneMap<&CSkeletonInstance::MapToBoneData>, 2},
    {"skeleton_bone_state_get", F_SkeletonBoneMap<&CSkeletonInstance::BoneStateToMap>, 2},
    {"skeleton_bone_state_set", F_SkeletonBoneMap<&CSkeletonInstance::MapToBoneState>, 2},
    {"draw_skeleton", F_DrawSkeleton, 11},
    {"draw_skeleton_time", F_DrawSkeletonTime, 11},
    {"draw_skeleton_instance", F_DrawSkeletonInstance, 11},
    {"draw_skeleton_collision", F_DrawSkeletonCollision, 9},
    {"skeleton_animation_list", F_SkeletonAnimationList, 2},
    {"skeleton_skin_list", F_SkeletonSkinList, 2},
    {"skeleton_bone_list", F_SkeletonBoneList, 2},
    {"skeleton_slot_list", F_SkeletonSlotList, 2},
    {"skeleton_slot_data", F_SkeletonSlotData, 2},
    {"skeleton_slot_data_instance", F_SkeletonSlotDataInstance, 1},
    {"skeleton_slot_colour_set", F_SkeletonSlotColourSet, 3},
    {"skeleton_slot_color_set", F_SkeletonSlotColourSet, 3},
    {"skeleton_slot_colour_get", F_SkeletonSlotColourGet, 1},
    {"skeleton_slot_color_get", F_SkeletonSlotColourGet, 1},
    {"skeleton_slot_alpha_get", F_SkeletonSlotAlphaGet, 1},
    {"skeleton_animation_get_frame", F_SkeletonAnimationGetFrame, 1},
    {"skeleton_animation_set_frame", F_SkeletonAnimationSetFrame, 2},
    {"skeleton_get_minmax", F_SkeletonGetMinMax, 0},
    {"skeleton_get_num_bounds", F_SkeletonGetNumBounds, 0},
    {"skeleton_get_bounds", F_SkeletonGetBounds, 1},
    {"skeleton_find_slot", F_SkeletonFindSlot, 3},
};

}  // namespace

// The table has static storage, so the span stays valid for the whole run. Its length comes from
// the array type, so a new row needs no count changed elsewhere.
std::span<const BuiltinSpec> SkeletonBuiltins() { return kSkeletonBuiltins; }
