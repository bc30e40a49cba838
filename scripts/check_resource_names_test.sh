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
}
CODE
status=0
expected=$(grep -n 'refused' "$work"/game/*.{h,cpp} | cut -d: -f1,2 | sed "s#^$work/##" | sort)
found=$(perl check_resource_names.pl "$work"/game/codes.h "$work"/game/unit.cpp | cut -d: -f1,2 |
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
