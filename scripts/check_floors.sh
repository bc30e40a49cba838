#!/usr/bin/env bash
# Every area of src/ sits on a floor; an area may include its own floor and those below, never one above.
# Tests and test helpers are exempt: they may set up whatever they exercise. Prints each violation and fails.
# Areas on one floor may include each other; the pairs that do so both ways are printed (without failing), so that a
# new direction between them is a visible choice. Each folder of game/ counts as an area of its own there.
# Last, game code must name each resource by its generated constant (check_resource_names.pl).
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

# Game code names each resource by its generated constant, never by a bare number.
game_files=$(find game \( -name '*.cpp' -o -name '*.h' \) -not -name '*_test.cpp' -not -path '*/testing/*' | sort)
# shellcheck disable=SC2086 # one argument per file; game file names hold no spaces
perl ../scripts/check_resource_names.pl $game_files || status=1

if [ "$status" -ne 0 ]; then
    echo "Floors or resource names: violations found (see above)." >&2
fi
exit "$status"
