#!/usr/bin/env bash
# The resource-name check on a small game file: each line marked "refused" must be reported, and no other line.
set -euo pipefail
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/game"
cat >"$work/game/codes.h" <<'CODE'
constexpr int kMarker = 110;
constexpr int kFallbackSprite = 242;  // refused
CODE
cat >"$work/game/unit.cpp" <<'CODE'
namespace {
constexpr int kBlock = 46;
constexpr int kCount = 3;
constexpr int kLooks[] = {189, 190};
}  // namespace
void Create(kzl::Scope& s) {
    fn::ds_list_add(s, s.Self(var::_PreyList), objects::ObjPond, objects::ObjEgg,
                    12);  // refused
    fn::ds_list_add(s, s.Self(var::_PreyList), 23);  // refused
    fn::ds_list_add(s, s.Self(var::_PreyList), s.Self(var::_Spec));
    if (fn::ds_list_find_index(s, s.Self(var::_PreyList), 7) != -1) return;  // refused
    fn::ds_list_add(s, route, 23, kCount);
    const Value look = fn::choose(s, sprites::spr_189_rabbit, 190);  // refused
    const Value n = fn::choose(s, 1, 2, kCount);
    WithEach(s, kMarker, "kzl_Script_X", [&](kzl::Scope& u) {  // refused
        fn::instance_destroy(u, 5);  // refused
    });
    WithEach(s, objects::ObjParentUnit, "kzl_Script_Y", [&](kzl::Scope& u) { fn::instance_destroy(u); });
    WithEach(s, kNoone, "kzl_Script_Z", [&](kzl::Scope&) {});
    if (fn::place_meeting(s, s.x() + kCount, 0, kBlock)) return;  // refused
    if (fn::position_meeting(s, 1, 2, objects::ObjParentBlock)) return;
    if (fn::collision_line(s, 0, 0, 10, 10, 46, false, true)) return;  // refused
    s.Self(var::_Spec) = sprites::spr_189_rabbit;
    s.Self(var::_Spec) = 3;  // refused
    s.SetVar(builtin_var::sprite_index, kMarker);  // refused
    fn::show_debug_message(s, "fn::instance_destroy(s, 5)");
    // fn::instance_destroy(s, 5);
    kzl::CallScript(s, kzl_Script_PlaySoundHi, 36, 0, 1);  // refused
    kzl::CallScript(s, kzl_Script_PlaySoundHi, sounds::snd_36_thunder, 0, 1);
    fn::draw_sprite(s, -1, 0, 0, 0);
    fn::audio_play_sound_at(s, 12, 0, 0, 0, 100, 300, 1, false, 1);  // refused
    fn::sprite_set_offset(s, kBlock, 16, 16);  // refused
    if (fn::instance_nearest(s, 0, 0, 20) != kNoone) return;  // refused
    if (fn::collision_point(s, 0, 0, objects::ObjPond, false, true)) return;
    if (fn::collision_rectangle(s, 0, 0, 8, 8, kLooks[1], false, true)) return;  // refused
    fn::room_goto(s, rooms::RoomGame);
    fn::script_execute(s, 7);  // refused
    for (int look : kLooks) {
        fn::draw_sprite(s, look, 0, 0, 0);  // refused
    }
}
CODE
cat >"$work/game/helpers.cpp" <<'CODE'
namespace {
constexpr int kChewSounds[] = {13, 14};  // refused
constexpr int kDeer = 7;
}  // namespace
// A helper that passes its parameter on to a built-in, one that keeps it as a sprite, and one that passes it on to
// the first helper.
void DestroyEvery(kzl::Scope& s, int object) { fn::instance_destroy(s, object); }
void SetSpriteOfEvery(kzl::Scope& s, int object, int sprite) {
    WithEach(s, object, "x", [&](kzl::Scope& u) { u.SetVar(builtin_var::sprite_index, sprite); });
}
void DestroyTwice(kzl::Scope& s, int count, const kzl::Value& which) {
    for (int i = 0; i < count; ++i) DestroyEvery(s, which);
}
// A script that passes an argument on, and one that passes it on to the first script.
TaggedValue& kzl_Script_Spawn(CInstance* self, CInstance* other, TaggedValue& result, int argc, TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_Spawn");
    const Value object = Argument(argc, args, 2);
    return Return(result, fn::instance_create_layer(s, Argument(argc, args, 0), 0, "Units", object));
}
TaggedValue& kzl_Script_SpawnAt(CInstance* self, CInstance* other, TaggedValue& result, int argc, TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_SpawnAt");
    return Return(result, kzl::CallScript(s, kzl_Script_Spawn, 0, 0, Argument(argc, args, 1)));
}
// A script whose argument receives a sound elsewhere, and compares it.
TaggedValue& kzl_Script_IsLoud(CInstance* self, CInstance* other, TaggedValue& result, int argc, TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_IsLoud");
    const Value sound = Argument(argc, args, 0);
    const int visible = Argument(argc, args, 1) ? 1 : 0;
    return Return(result, sound == 36 || visible == 1);  // refused
}
void Use(kzl::Scope& s) {
    DestroyEvery(s, objects::ObjDeer);
    DestroyEvery(s, kDeer);  // refused
    SetSpriteOfEvery(s, objects::ObjDeer, 189);  // refused
    DestroyTwice(s, 3, 12);  // refused
    kzl::CallScript(s, kzl_Script_Spawn, 10, 20, kDeer);  // refused
    kzl::CallScript(s, kzl_Script_SpawnAt, 10, 21);  // refused
    kzl::CallScript(s, kzl_Script_IsLoud, sounds::snd_36_thunder, 1);
    kzl::CallScript(s, kzl_Script_IsLoud, 37, 1);  // refused
    kzl::CallScript(s, kzl_Script_AddLevelUnits, objects::ObjPowerup, 46, 1, 0, 0, 0);  // refused
    fn::choose(s, kChewSounds[0], kChewSounds[1]);
}
CODE
cat >"$work/game/looks.cpp" <<'CODE'
namespace {
// A table whose rows name a sprite: the field is a resource's by its other rows.
struct Look {
    int sprite;
    int frames;
};
constexpr Look kLooks[] = {
    {sprites::spr_189_rabbit, 3},
    {190, 2},  // refused
};
constexpr Look kLone = {.sprite = 191, .frames = 1};  // refused
// A table whose rows name a sprite: the field is a resource's where it is drawn.
struct Badge {
    var::Slot slot;
    int icon, count;
};
constexpr std::array<Badge, 2> kBadges = {{
    {var::_Food, 243, 4},  // refused
    {var::_Health, kNoone, 5},
}};
}  // namespace
void DrawBadges(kzl::Scope& s) {
    for (const Badge& badge : kBadges) fn::draw_sprite(s, badge.icon, 0, 0, badge.count);
}
// Locals that hold a resource by where they go.
void Locals(kzl::Scope& s, bool big) {
    const int look = 189;  // refused
    fn::draw_sprite(s, look, 0, 0, 0);
    Value kept = sprites::spr_189_rabbit;
    if (big) kept = 190;  // refused
    s.SetVar(builtin_var::sprite_index, kept);
    int frames{3};
    fn::draw_sprite(s, sprites::spr_189_rabbit, frames, 0, 0);
    Value first = 46;  // refused
    const Value target = big ? first : objects::ObjPond;
    fn::instance_create_depth(s, 0, 0, 0, target);
    const Value stored{47};  // refused
    s.Self(var::_Spec) = stored;
    for (int each : {sprites::spr_189_rabbit,
                     190}) {  // refused
        fn::draw_sprite(s, each, 0, 0, 0);
    }
    // Each branch of a choice.
    fn::draw_sprite(s, big ? sprites::spr_189_rabbit : 190, 0, 0, 0);  // refused
    fn::draw_sprite(s, big ? sprites::spr_189_rabbit : sprites::spr_190_hare, 0, 0, 0);
    s.SetVar(builtin_var::sprite_index, big ? 189 : kNoone);  // refused
    fn::instance_destroy(s, (big ? objects::ObjPond
                                 : 12));  // refused
    if (s.Self(var::_Spec) == (big ? 2 : sprites::spr_189_rabbit)) return;  // refused
    // Arithmetic on a constant.
    fn::draw_sprite(s, sprites::spr_189_rabbit + 1, 0, 0, 0);  // refused
    fn::room_goto(s, rooms::RoomGame - 1);  // refused
    fn::draw_sprite(s, kept + 2, 0, 0, 0);  // refused
    s.Self(var::_Spec) = Value(sprites::spr_189_rabbit) * 2;  // refused
    fn::draw_sprite(s, sprites::spr_189_rabbit, frames + 1, -frames, 0);
    fn::draw_sprite(s, kept, frames * 2, 0, 0);
}
CODE
status=0
expected=$(grep -n 'refused' "$work"/game/*.{h,cpp} | cut -d: -f1,2 | sed "s#^$work/##" | sort)
found=$(perl check_resource_names.pl "$work"/game/codes.h "$work"/game/unit.cpp "$work"/game/helpers.cpp \
    "$work"/game/looks.cpp | cut -d: -f1,2 |
    sed "s#^$work/##" | sort) || true
if [ "$expected" != "$found" ]; then
    echo "expected to be refused:"
    echo "$expected"
    echo "refused:"
    echo "$found"
    status=1
fi
# The game's own code passes.
cd ../src
# shellcheck disable=SC2046 # one argument per file; game file names hold no spaces
perl ../scripts/check_resource_names.pl $(find game \( -name '*.cpp' -o -name '*.h' \) -not -name '*_test.cpp' \
    -not -path '*/testing/*') || status=1
exit "$status"
