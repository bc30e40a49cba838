/*
 * Fills the skeleton group of the built-in table with entries that all end in a raised error. The
 * table pairs each script name with its own instance of one handler template, and that handler
 * reads the name back out of the same table by its index. Index and position therefore have to
 * agree, or the error names another built-in.
 */
#include "sprites/skeleton_stand_in.h"

#include <cstddef>

#include "core/builtin_function.h"
#include "core/runtime_error.h"

namespace {

// Sizes both the declaration and the definition of the table: an entry beyond it fails to compile,
// a missing one leaves a zeroed entry at the end.
constexpr size_t kSkeletonBuiltinCount = 41;
// Declared ahead of its definition because the handler below reads the table while the table takes
// the handler's address.
extern const BuiltinSpec kSkeletonBuiltins[kSkeletonBuiltinCount];

// Each entry raises the error under its own name; the two spellings of a colour built-in share the colour one.
template <size_t Index>
void F_SkeletonUnavailable(TaggedValue&, CInstance*, CInstance*, int, TaggedValue*) {
    // The call passes no name to the handler, so the template index supplies it: instance 5
    // reports skeleton_animation_get_duration.
    Error_Raise("%s: skeleton sprites are not available yet", kSkeletonBuiltins[Index].name);
}

// An entry's index is its position from 0. The second spelling of a colour built-in reuses the
// index before it and its own number is skipped, so 13, 13 is followed by 15.
const BuiltinSpec kSkeletonBuiltins[kSkeletonBuiltinCount] = {
    {"skeleton_animation_set", F_SkeletonUnavailable<0>, 1},
    {"skeleton_animation_get", F_SkeletonUnavailable<1>, 0},
    {"skeleton_animation_mix", F_SkeletonUnavailable<2>, 3},
    {"skeleton_animation_set_ext", F_SkeletonUnavailable<3>, 2},
    {"skeleton_animation_get_ext", F_SkeletonUnavailable<4>, 1},
    {"skeleton_animation_get_duration", F_SkeletonUnavailable<5>, 1},
    {"skeleton_animation_get_frames", F_SkeletonUnavailable<6>, 1},
    {"skeleton_animation_clear", F_SkeletonUnavailable<7>, 1},
    {"skeleton_skin_set", F_SkeletonUnavailable<8>, 2},
    {"skeleton_skin_get", F_SkeletonUnavailable<9>, 2},
    {"skeleton_attachment_set", F_SkeletonUnavailable<10>, 2},
    {"skeleton_attachment_get", F_SkeletonUnavailable<11>, 2},
    {"skeleton_attachment_create", F_SkeletonUnavailable<12>, 8},
    {"skeleton_attachment_create_colour", F_SkeletonUnavailable<13>, 10},
    {"skeleton_attachment_create_color", F_SkeletonUnavailable<13>, 10},
    {"skeleton_collision_draw_set", F_SkeletonUnavailable<15>, 1},
    {"skeleton_bone_data_get", F_SkeletonUnavailable<16>, 2},
    {"skeleton_bone_data_set", F_SkeletonUnavailable<17>, 2},
    {"skeleton_bone_state_get", F_SkeletonUnavailable<18>, 2},
    {"skeleton_bone_state_set", F_SkeletonUnavailable<19>, 2},
    {"draw_skeleton", F_SkeletonUnavailable<20>, 11},
    {"draw_skeleton_time", F_SkeletonUnavailable<21>, 11},
    {"draw_skeleton_instance", F_SkeletonUnavailable<22>, 11},
    {"draw_skeleton_collision", F_SkeletonUnavailable<23>, 9},
    {"skeleton_animation_list", F_SkeletonUnavailable<24>, 2},
    {"skeleton_skin_list", F_SkeletonUnavailable<25>, 2},
    {"skeleton_bone_list", F_SkeletonUnavailable<26>, 2},
    {"skeleton_slot_list", F_SkeletonUnavailable<27>, 2},
    {"skeleton_slot_data", F_SkeletonUnavailable<28>, 2},
    {"skeleton_slot_data_instance", F_SkeletonUnavailable<29>, 1},
    {"skeleton_slot_colour_set", F_SkeletonUnavailable<30>, 3},
    {"skeleton_slot_color_set", F_SkeletonUnavailable<30>, 3},
    {"skeleton_slot_colour_get", F_SkeletonUnavailable<32>, 1},
    {"skeleton_slot_color_get", F_SkeletonUnavailable<32>, 1},
    {"skeleton_slot_alpha_get", F_SkeletonUnavailable<34>, 1},
    {"skeleton_animation_get_frame", F_SkeletonUnavailable<35>, 1},
    {"skeleton_animation_set_frame", F_SkeletonUnavailable<36>, 2},
    {"skeleton_get_minmax", F_SkeletonUnavailable<37>, 0},
    {"skeleton_get_num_bounds", F_SkeletonUnavailable<38>, 0},
    {"skeleton_get_bounds", F_SkeletonUnavailable<39>, 1},
    {"skeleton_find_slot", F_SkeletonUnavailable<40>, 3},
};

}  // namespace

// The span views the static table, so it stays valid for the whole run and callers own nothing.
std::span<const BuiltinSpec> SkeletonBuiltins() { return {kSkeletonBuiltins, kSkeletonBuiltinCount}; }
