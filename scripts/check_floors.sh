#!/usr/bin/env bash
# Every area of src/ sits on a floor; an area may include its own floor and those below, never one above.
# Tests and test helpers are exempt: they may set up whatever they exercise. Prints each violation and fails.
# Areas on one floor may include each other; the pairs that do so both ways are printed (without failing), so that a
# new direction between them is a visible choice. Each folder of game/ counts as an area of its own there.
set -euo pipefail
cd "$(dirname "$0")/../src"

floor_of() {
    case "$1" in
        platform) echo 1 ;;
        core) echo 2 ;;
        datafile) echo 3 ;;
        ds | files | buffers) echo 4 ;;
        graphics | input | audio) echo 5 ;;
        world | sprites | text | particles | motion | collision | physics) echo 6 ;;
        services | actions) echo 7 ;;
        shell) echo 8 ;;
        game) echo 9 ;;
        *) echo "" ;;
    esac
}

status=0
declare -A same_floor=()
while IFS= read -r file; do
    area=${file%%/*}
    own=$(floor_of "$area")
    if [ -z "$own" ]; then
        echo "$file: the folder '$area' has no floor (add it to scripts/check_floors.sh and src/README.md)"
        status=1
        continue
    fi
    while IFS= read -r target; do
        target_area=${target%%/*}
        theirs=$(floor_of "$target_area")
        [ -z "$theirs" ] && continue
        if [ "$theirs" -gt "$own" ]; then
            echo "$file: #include \"$target\" reaches up from $area (floor $own) to $target_area (floor $theirs)"
            status=1
        elif [ "$theirs" -eq "$own" ]; then
            # Each folder of game/ is an area of its own here.
            from=$area to=$target_area
            rest=${file#game/}
            [ "$area" = game ] && [ "$rest" != "${rest#*/}" ] && from=game/${rest%%/*}
            rest=${target#game/}
            [ "$target_area" = game ] && [ "$rest" != "${rest#*/}" ] && to=game/${rest%%/*}
            if [ "$from" != "$to" ]; then same_floor["$from $to"]=1; fi
        fi
    done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([a-z_]*\/[^"]*\)".*/\1/p' "$file")
done < <(find . \( -name '*.cpp' -o -name '*.h' \) -not -name '*_test.cpp' -not -path '*/testing/*' | sed 's#^\./##' | sort)

for pair in "${!same_floor[@]}"; do
    read -r from to <<<"$pair"
    if [[ "$from" < "$to" && -n "${same_floor["$to $from"]:-}" ]]; then
        echo "$from and $to include each other"
    fi
done | sort

# Game code names each object, sprite and sound by its generated constant (objects::, sprites::, sounds::), never by a
# bare number: a number goes stale silently when the assets move. Refused are a number or a constant that holds a number
# where a resource is passed (the built-ins that take one, the instance's sprite and object, the sound scripts) and a
# constant named for a sprite, object or sound that holds a number. Negative numbers are the instance keywords (all,
# noone), which are no resources.
takes_resource='audio_(exists|is_playing|is_paused|play_sound|stop_sound|pause_sound|resume_sound)|sound_exists'
takes_resource+='|draw_sprite\w*|sprite_(exists|delete|get_\w+)|distance_to_object|room_(exists|goto|get_name)'
takes_resource+='|instance_(exists|find|number|activate_object|deactivate_object)|object_(exists|get_\w+|is_ancestor)'
resource_call="fn::($takes_resource)\\(\\w+, *"
later_argument='(, *[^,()]+)'
resource_later="fn::(instance_create_depth\\(\\w+$later_argument{3}|instance_place\\(\\w+$later_argument{2}"
resource_later+="|layer_background_(create|change)\\(\\w+$later_argument|layer_tile_create\\(\\w+$later_argument{3}), *"
resource_variable='builtin_var::(sprite_index|object_index|mask_index)(, *|\) *[!=]= *)'
resource_script='kzl_Script_(PlaySound(Lo|Hi|Ambient)|PLaySoundHeartBeat|StopSound), *'
resource_at="($resource_call|$resource_later|$resource_variable|$resource_script)"
named_number='constexpr\s+\w+\s+k\w*(Sprite|Object|Sound)\s*=\s*[0-9]'
numeric_constants() {
    grep -ohP 'constexpr\s+(int|int32_t|int64_t|double)\s+\Kk\w+(?=\s*=\s*[0-9])' /dev/null "$@" |
        sort -u | paste -sd'|' || true
}
game_files=$(cd game && find . \( -name '*.cpp' -o -name '*.h' \) -not -name '*_test.cpp' -not -path '*/testing/*' |
    sed 's#^\./#game/#' | sort)
header_numbers=$(numeric_constants $(grep '\.h$' <<<"$game_files"))
while IFS= read -r file; do
    numbers=$(numeric_constants "$file")
    numbers=${numbers:+$numbers|}$header_numbers
    while IFS= read -r hit; do
        echo "$file:$hit: a resource by a bare number (use its objects::, sprites:: or sounds:: constant)"
        status=1
    done < <(grep -nP "$resource_at([0-9]|(\w+::)?(${numbers:-(?!)})\b)|$named_number" "$file")
done <<<"$game_files"

if [ "$status" -ne 0 ]; then
    echo "Floors or resource names: violations found (see above)." >&2
fi
exit "$status"
