/*
 * Picks a room for each section of a level, one section at a time. CreateChunkArray settles the
 * type through ChunkType, asks GetRandomRoomChunkName for a room, and stores the answer in
 * LevelChunkNameArr before it moves on. That order matters, because the picker reads the same
 * array to avoid rooms already taken. Neither function clears the array, so entries left in it
 * from before also count as taken.
 */
#include "game/levels/chunk_selection.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/shell/game_log.h"
#include "game/utility/ds_helpers.h"
#include "game/utility/random_helpers.h"

using kzl::Argument;
using kzl::Return;
using kzl::Value;

namespace {

// The type a section spec asks for; a range draws here.
Value ChunkType(kzl::Scope& s, const Value& spec) {
    // A spec of 2 is returned as it is. 1.3 gives low 1 and high 3 and draws between them; 3.1
    // gives high 1, which is not above 3, so the type is 3.
    if (!(fn::abs(s, spec % 1) > 0)) return spec;
    const Value low = fn::floor(s, spec);
    // Rounding absorbs the binary error of the fraction: 2.3 % 1 times 10 comes out just under 3.
    const Value high = fn::round(s, fn::abs(s, spec % 1) * 10);
    if (high > low) return kzl::CallScript(s, kzl_Script_IR, low, high);
    return low;
}

}  // namespace

TaggedValue& kzl_Script_CreateChunkArray(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                         TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_CreateChunkArray");
    const Value p = "@CreateChunkArray() ";
    Value answer = 1;
    Value sum = 0;
    for (int i = 0; i < argc; ++i) {
        if (!(Value(i) < s.Global(var::LevelMaxSections))) {
            kzl::CallScript(s, kzl_Script_ELog, p + "Too many inputs. Stopping at ", i);
            break;
        }
        const Value type = ChunkType(s, Argument(argc, args, i));
        // Type 0 adds 1 and type 3 adds 4, so even the lowest type counts towards the complexity.
        sum = sum + type + 1;
        const Value room =
            kzl::CallScript(s, kzl_Script_GetRandomRoomChunkName, s.Global(var::LevelBiomPrefix), type, i);
        if (room != -4) {
            s.Global(var::LevelChunkNameArr).SetElement(i, room);
            kzl::CallScript(s, kzl_Script_DLog,
                            p + "Room Chunk Selected for section: " + fn::string(s, i) + fn::room_get_name(s, room));
            continue;
        }
        // The walk ends at the first section without a room; entries of later sections are not
        // touched by this call.
        s.Global(var::LevelChunkNameArr).SetElement(i, -1);
        kzl::CallScript(s, kzl_Script_ELog, p + "Critical: No Room chunk found using prefix:",
                        s.Global(var::LevelBiomPrefix), " Type: ", type);
        answer = 0;
        break;
    }
    if (static_cast<bool>(Value(s.Global(var::Diagn))) && answer == 1 && argc > 0) {
        // Four points per section make 100 %: types 1, 2, 3, 2 add up to 12 of 16, which logs 75
        // %. Types above 3 can push it past 100. The argc test above keeps the divisor from being
        // zero.
        sum = fn::round(s, 100 * sum / (Value(argc) * 4));
        kzl::CallScript(s, kzl_Script_ILog,
                        Value("Diagn @CreateChunkArray() Level Complexity of rooms: ") + fn::string(s, sum) + " %");
    }
    return Return(result, answer);
}

TaggedValue& kzl_Script_GetRandomRoomChunkName(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                               TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_GetRandomRoomChunkName");
    const Value p = "@GetRandomRoomChunkName() ";
    Value answer = -4;
    if (argc < 3) {
        kzl::CallScript(s, kzl_Script_ELog, p + "Not enough params");
        return Return(result, -4);
    }
    const Value prefix = Argument(argc, args, 0);
    const Value base = prefix + fn::string(s, Argument(argc, args, 1)) + "_";
    const Value candidates = fn::ds_list_create(s);
    // Misses are counted in total, not in a row, and a hit does not reset them. With rooms 00 to
    // 04 present the search stops at 07; with 02 absent as well it stops at 06.
    Value misses = 3;
    for (int k = 0; k <= 99; ++k) {
        Value name = base + (k < 10 ? Value("0") : Value("")) + fn::string(s, k);
        // DebugRoom replaces the built name on every pass, so an existing debug room fills the
        // list with 100 copies of itself and is chosen even when already taken.
        if (s.Global(var::DebugRoom) != "") name = s.Global(var::DebugRoom);
        const Value room = fn::asset_get_index(s, name);
        if (room != -1) {
            fn::ds_list_add(s, candidates, room);
            continue;
        }
        misses -= 1;
        if (misses == 0) break;
    }
    const Value count = fn::ds_list_size(s, candidates);
    if (count > 0) {
        fn::ds_list_shuffle(s, candidates);
        // Stops at the first shuffled room not yet in the level. When all are taken, answer keeps
        // the last one tried, so a room is repeated rather than the section failing.
        for (Value j = 0; j < count; j += 1) {
            answer = fn::ds_list_find_value(s, candidates, j);
            if (!kzl::CallScript(s, kzl_Script_IsInArray, s.Global(var::LevelChunkNameArr), answer)) break;
        }
        if (static_cast<bool>(Value(s.Global(var::Diagn)))) {
            kzl::CallScript(s, kzl_Script_DLog, p + "Room Chunk Selected: " + fn::room_get_name(s, answer));
        }
    } else {
        kzl::CallScript(s, kzl_Script_ELog, p + "Critical: DIAGN: No Room chunk was found using room prefix:" + prefix +
                                                " Chunk Type: " + fn::string(s, base));
    }
    // A ds_list lives until it is destroyed, so both branches above run on to here instead of
    // returning early.
    fn::ds_list_destroy(s, candidates);
    return Return(result, answer);
}
