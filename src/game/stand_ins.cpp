/*
 * Answers calls to game scripts with a neutral or simply worked result, so that their callers can
 * run without the scripts' full effect. The plain ones go through AnswerZero. Those whose
 * arguments matter to a test of the caller also push them into a function-local static list, which
 * the matching accessor hands out by reference. These lists live until the program ends and
 * nothing here empties them, so a test must clear a list, or note its size, before the calls it
 * counts. A few do real work: the room change, the inherited Create, the state names and the grid
 * division.
 */
#include "game/stand_ins.h"

#include <array>

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/units/unit_codes.h"

TaggedValue& kzl_Script_UStateToStr(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                    TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_UStateToStr");
    return kzl::Return(result, fn::string(s, kzl::Argument(argc, args, 0)));
}

TaggedValue& kzl_Script_inputbox_set_text(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_inputbox_set_text");
    return kzl::Return(result, 0);
}

namespace {

// The stand-ins that only answer 0.
TaggedValue& AnswerZero(CInstance* self, CInstance* other, TaggedValue& result, const char* name) {
    // The name comes from the calling script, so the scope carries that script's name and not the
    // helper's.
    kzl::Scope s(self, other, name);
    return kzl::Return(result, 0);
}

}  // namespace

TaggedValue& kzl_Script_LevelSetup(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    return AnswerZero(self, other, result, "kzl_Script_LevelSetup");
}

TaggedValue& kzl_Script_RoomChunkNameReset(CInstance* self, CInstance* other, TaggedValue& result, int,
                                           TaggedValue**) {
    return AnswerZero(self, other, result, "kzl_Script_RoomChunkNameReset");
}

TaggedValue& kzl_Script_GameStateToStr(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                       TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_GameStateToStr");
    struct StateName {
        int state;
        const char* name;
    };
    // The state numbers have gaps, so each name is paired with its number and not looked up by
    // position: 4 is in the third row and gives "DONE", while 0, 3 and 5 have no row and fall
    // through to "UNKNOWN".
    static constexpr std::array<StateName, 4> kNames = {{{1, "READY"}, {2, "PAUSE"}, {4, "DONE"}, {6, "NOT_READY"}}};
    const kzl::Value state = kzl::Argument(argc, args, 0);
    for (const StateName& known : kNames) {
        if (state == known.state) return kzl::Return(result, known.name);
    }
    return kzl::Return(result, "UNKNOWN");
}

// The list is built on the first use and shared by the script and its tests. The reference is to
// the list itself, so a test can clear it as well as read it.
std::vector<std::vector<double>>& StandIn_VStickInitCalls() {
    static std::vector<std::vector<double>> calls;
    return calls;
}

namespace {

// Keeps the real numbers of one call.
void KeepCall(std::vector<std::vector<double>>& calls, int argc, TaggedValue** args) {
    // The row is added before any argument is read, so a call without arguments still leaves an
    // empty row and the list grows by one per call.
    std::vector<double>& call = calls.emplace_back();
    // Numbers are copied out of the arguments here, so the record does not depend on the caller's
    // values after the call returns.
    for (int i = 0; i < argc; ++i) call.push_back(kzl::Value(args[i]).Real());
}

}  // namespace

TaggedValue& kzl_Script_vstick_init(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                    TaggedValue** args) {
    KeepCall(StandIn_VStickInitCalls(), argc, args);
    return AnswerZero(self, other, result, "kzl_Script_vstick_init");
}

// Runs as an event and not as a script, hence no arguments and no result.
void StandIn_UnitKindCreate(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "StandIn_UnitKindCreate");
    fn::event_inherited(s);
}

// A flat list and not rows, since one number is kept per call: calls with index 2 and then 0 leave
// {2, 0}.
std::vector<double>& StandIn_InventoryConsumeTokenCalls() {
    static std::vector<double> calls;
    return calls;
}

TaggedValue& kzl_Script_InventoryConsumeToken(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                              TaggedValue** args) {
    // Arguments after the first are dropped, unlike in the scripts that use KeepCall.
    StandIn_InventoryConsumeTokenCalls().push_back(kzl::Argument(argc, args, 0).Real());
    return AnswerZero(self, other, result, "kzl_Script_InventoryConsumeToken");
}

TaggedValue& kzl_Script_DisplayFps(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    return AnswerZero(self, other, result, "kzl_Script_DisplayFps");
}

TaggedValue& kzl_Script_LevelRoomSpawn(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    return AnswerZero(self, other, result, "kzl_Script_LevelRoomSpawn");
}

TaggedValue& kzl_Script_vstick_step(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    return AnswerZero(self, other, result, "kzl_Script_vstick_step");
}

TaggedValue& kzl_Script_CleanupLevel(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    return AnswerZero(self, other, result, "kzl_Script_CleanupLevel");
}

TaggedValue& kzl_Script_RoomGoto(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                 TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_RoomGoto");
    // The change of room is really asked for, so a caller still moves the game on to the room it
    // names.
    fn::room_goto(s, kzl::Argument(argc, args, 0));
    return kzl::Return(result, 0);
}

TaggedValue& kzl_Script_vstick_reset(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    return AnswerZero(self, other, result, "kzl_Script_vstick_reset");
}

std::vector<std::vector<double>>& StandIn_DrawHealthbarCircularCalls() {
    static std::vector<std::vector<double>> calls;
    return calls;
}

TaggedValue& kzl_Script_DrawHealthbarCircular(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                              TaggedValue** args) {
    // A row holds the arguments in the order passed, so the percent is at index 4.
    KeepCall(StandIn_DrawHealthbarCircularCalls(), argc, args);
    return AnswerZero(self, other, result, "kzl_Script_DrawHealthbarCircular");
}

std::vector<std::vector<double>>& StandIn_DrawSpriteOutlineCalls() {
    static std::vector<std::vector<double>> calls;
    return calls;
}

TaggedValue& kzl_Script_DrawSpriteOutline(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                          TaggedValue** args) {
    // Here the outline colour is at index 9 of the row and the width at index 10.
    KeepCall(StandIn_DrawSpriteOutlineCalls(), argc, args);
    return AnswerZero(self, other, result, "kzl_Script_DrawSpriteOutline");
}

std::vector<std::vector<double>>& StandIn_DrawSetColorExtCalls() {
    static std::vector<std::vector<double>> calls;
    return calls;
}

TaggedValue& kzl_Script_DrawSetColorExt(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                        TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_DrawSetColorExt");
    KeepCall(StandIn_DrawSetColorExtCalls(), argc, args);
    // The answer is the colour argument and not 0, so a caller that draws with it keeps its own
    // colour. The percent can be checked in the kept row alone.
    return kzl::Return(result, kzl::Argument(argc, args, 0));
}

TaggedValue& kzl_Script_GetGridXY(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                  TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_GetGridXY");
    // The offset goes in before the division, so it can carry a coordinate over a cell's edge:
    // offset 10 and coordinate 25 give 35, and that is divided by kCell. Added afterwards it would
    // count as whole cells.
    const kzl::Value coordinate = kzl::Argument(argc, args, 0) + kzl::Argument(argc, args, 1);
    return kzl::Return(result, unit::WholeDiv(coordinate, unit::kCell));
}

std::vector<std::vector<double>>& StandIn_InventoryAddTokenCalls() {
    static std::vector<std::vector<double>> calls;
    return calls;
}

TaggedValue& kzl_Script_InventoryAddToken(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                          TaggedValue** args) {
    KeepCall(StandIn_InventoryAddTokenCalls(), argc, args);
    return AnswerZero(self, other, result, "kzl_Script_InventoryAddToken");
}
