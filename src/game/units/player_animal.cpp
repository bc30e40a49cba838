/*
 * Fills the tables of selectable animals and keeps up the state of the one animal the player
 * controls, reached through the global PlayerInst. One script walks a constant table and hands
 * each row to another, which stores it in parallel global maps under the row number. The other
 * scripts run as whichever instance calls them: some change that caller, some step into the
 * player, and the food-web pair changes both. Tinting is a claim kept on the player, taken by one
 * token at a time and given up by the token that holds it.
 */
#include "game/units/player_animal.h"

#include <array>

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/shell/game_log.h"
#include "game/units/board_view.h"
#include "game/units/food_web.h"
#include "game/units/unit_codes.h"
#include "game/units/unit_member.h"
#include "game/units/unit_processes.h"
#include "game/utility/with_each.h"
#include "game_asset_indices.h"

using kzl::Argument;
using kzl::Return;
using kzl::Value;

namespace {

constexpr int kExitPortObject = objects::ObjExitPort;
// Sets the length of the table below: an extra row without raising this does not compile, and a
// missing row would be filled with zeros.
constexpr int kSelectableAnimals = 13;
// The two looks each of the rabbit and the deer.
constexpr int kRabbitLookA = sprites::spr_189_rabbit;
constexpr int kRabbitLookB = sprites::spr_190_rabbit_second_look;
constexpr int kDeerLookA = sprites::spr_158_deer_gender_1;
constexpr int kDeerLookB = sprites::spr_159_deer_gender_2;
// The idle time before automatic play, and a token's turn at tinting the player, in seconds.
constexpr int kIdleSeconds = 15;
constexpr double kTintSeconds = 1.5;
// The tint hold when no token has it, and no tint.
constexpr int kNoToken = -1;
constexpr int kNoColour = -4;
constexpr int kTokenAlarm = 2;
// The input state's cell of the player's input arrays.
constexpr int kInputState = 2;

struct SelectableAnimal {
    int object;
    int sprite;  // the rabbit's and the deer's first look: each has two, one chosen when the table is read
    const char* name;
    int points;
    // Frames may repeat between animals: the owl and the eagle both use 1.
    int buttonFrame;
};

// A row's position becomes its key in the global maps, from 0 for the rabbit to 12 for the bear.
// Moving rows therefore changes the keys, and kRabbitRow and kDeerRow must follow.
constexpr std::array<SelectableAnimal, kSelectableAnimals> kSelectableAnimalTable = {{
    {objects::ObjRabbit, kRabbitLookA, "Rabbit", 100000, 0},
    {objects::ObjDeer, kDeerLookA, "Deer", 200000, 0},
    {objects::ObjLargedeer, sprites::spr_182_moose, "Moose", 300000, 0},
    {objects::ObjSnake, sprites::spr_204_snake, "Snake", 400000, 2},
    {objects::ObjOwl, sprites::spr_185_owl, "Owl", 500000, 1},
    {objects::ObjRaccoon, sprites::spr_192_raccoon, "Raccoon", 600000, 5},
    {objects::ObjFox, sprites::spr_171_fox, "Fox", 0, 3},
    {objects::ObjBobcat, sprites::spr_151_bobcat, "Bobcat", 700000, 3},
    {objects::ObjDogWild, sprites::spr_162_wild_dog, "Wild Dog", 800000, 6},
    {objects::ObjWolf, sprites::spr_212_wolf, "Wolf", 900000, 5},
    {objects::ObjEagle, sprites::spr_163_eagle, "Eagle", 1000000, 1},
    {objects::ObjPuma, sprites::spr_188_puma, "Puma", 1200000, 4},
    {objects::ObjBear, sprites::spr_147_black_bear, "Bear", 1500000, 4},
}};
constexpr int kRabbitRow = 0;
constexpr int kDeerRow = 1;

Value PlayerInstance(kzl::Scope& s) { return s.Global(var::PlayerInst); }

// Runs body as the player's animal, when there is one.
template <typename Body>
void WithPlayer(kzl::Scope& s, const char* name, Body body) {
    // Inside body the scope belongs to the player, so anything needed from the calling instance
    // has to be read beforehand and captured.
    WithEach(s, PlayerInstance(s), name, body);
}

// The player's member, read the way `PlayerInst.name` reads.
Value PlayerMember(kzl::Scope& s, var::Slot slot) { return kzl::Member(PlayerInstance(s), slot); }

// Each side of a food-web link the player takes part in: the player's kind is added to self's list, and self's
// kind to the player's other list unless the player's test already finds it there.
void LinkWithPlayer(kzl::Scope& s, const char* name, var::Slot selfList, var::Slot playerList,
                    CompiledScript alreadyLinked) {
    const Value player = PlayerInstance(s);
    // Without a player there is no object_index to read on the next line, so both lists stay as
    // they are.
    if (!fn::instance_exists(s, player)) return;
    // ds_list_add appends without looking for a match, so each call lists the player's kind once
    // more on the caller's side.
    fn::ds_list_add(s, s.Self(selfList), kzl::TargetVar(Value_GetInt32(player.Raw()), builtin_var::object_index));
    // Read while the caller is still self; inside the block below the same variable would give the
    // player's own kind.
    const Value kind = s.Var(builtin_var::object_index);
    WithPlayer(s, name, [&](kzl::Scope& p) {
        if (!kzl::CallScript(p, alreadyLinked, kind, 0)) fn::ds_list_add(p, p.Self(playerList), kind);
    });
}

}  // namespace

TaggedValue& kzl_Script_AssignAvatarProperties(CInstance* self, CInstance* other, TaggedValue& result, int,
                                               TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_AssignAvatarProperties");
    // Tossed once, before the loop, and used for the deer alone: 1 gives the first look, 0 the
    // second. The rabbit makes its own draw, so the two looks do not depend on each other.
    const Value coin = fn::choose(s, 1, 0);
    int counter = 0;
    for (const SelectableAnimal& row : kSelectableAnimalTable) {
        Value sprite = row.sprite;
        if (counter == kRabbitRow) sprite = fn::choose(s, kRabbitLookA, kRabbitLookB);
        if (counter == kDeerRow) sprite = static_cast<bool>(coin) ? kDeerLookA : kDeerLookB;
        // The snake, for example, goes out as key 3 with its object, its sprite, "Snake", 400000
        // and frame 2.
        kzl::CallScript(s, kzl_Script_SetPlayerProps, counter, row.object, sprite, row.name, row.points,
                        row.buttonFrame);
        ++counter;
    }
    if (static_cast<bool>(Value(s.Global(var::Diagn))) && counter != kSelectableAnimals) {
        kzl::CallScript(s, kzl_Script_ELog, Value(" @LevelInit: DIAGN: Max Selectable Units") + fn::string(s, counter));
    }
    return Return(result, 0);
}

TaggedValue& kzl_Script_SetPlayerProps(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                       TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_SetPlayerProps");
    const Value key = fn::clamp(s, Argument(argc, args, 0), 0, kSelectableAnimals);
    int n = 1;
    // The order of the maps must match the order of the arguments. Argument 0 is the key, so n
    // starts at 1: SelectObj takes argument 1 and SelectBButton argument 5. Setting a key that
    // exists replaces its value, so a repeated call overwrites the entry.
    for (var::Slot map : {var::SelectObj, var::SelectSpec, var::SelectTag, var::SelectPoints, var::SelectBButton}) {
        fn::ds_map_set(s, s.Global(map), key, Argument(argc, args, n++));
    }
    return Return(result, 0);
}

// Works on the calling instance and not through PlayerInst, so it has to run as the player, which
// owns the input arrays cleared at the end.
TaggedValue& kzl_Script_ResetPlayer(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_ResetPlayer");
    if (!static_cast<bool>(Value(s.Self(var::_SignalSnapped)))) {
        kzl::CallScript(s, kzl_Script_ELog, "@ResetPlayer() Error _SignalSnapped != 0");
    }
    s.SetVar(builtin_var::speed, 0);
    kzl::CallScript(s, kzl_Script_SetUnitSTarget, unit::kNotSet, unit::kNotSet);
    kzl::CallScript(s, kzl_Script_SetUnitLTarget, unit::kNotSet, unit::kNotSet);
    kzl::CallScript(s, kzl_Script_SetAnimatedTrackTarget, 0, 0, 0);
    kzl::CallScript(s, kzl_Script_SetAnimatedUnitTarget, 0, unit::kNoone);
    // Just the state cell is cleared in each array; the other cells keep their values.
    s.Self(var::_PlayerKbArr).SetElement(kInputState, 0);
    s.Self(var::_PlayerMouseArr).SetElement(kInputState, 0);
    return Return(result, 0);
}

// Writes the coordinates directly, so the player jumps there; speed and targets are left alone.
TaggedValue& kzl_Script_SetPlayerPosition(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                          TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_SetPlayerPosition");
    WithPlayer(s, "kzl_Script_SetPlayerPosition", [&](kzl::Scope& p) {
        p.SetVar(builtin_var::x, Argument(argc, args, 0));
        p.SetVar(builtin_var::y, Argument(argc, args, 1));
    });
    return Return(result, 0);
}

TaggedValue& kzl_Script_SetPlayerExitXY(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_SetPlayerExitXY");
    // With no exit port in the room both stay at kNotSet and are still written to the player,
    // which replaces an exit stored earlier.
    Value ex = unit::kNotSet;
    Value ey = unit::kNotSet;
    // Index 0 takes the first port found; further ones are ignored.
    const Value port = fn::instance_find(s, kExitPortObject, 0);
    if (port != unit::kNoone) {
        ex = kzl::TargetVar(Value_GetInt32(port.Raw()), builtin_var::x);
        ey = kzl::TargetVar(Value_GetInt32(port.Raw()), builtin_var::y);
    }
    WithPlayer(s, "kzl_Script_SetPlayerExitXY", [&](kzl::Scope& p) {
        p.Self(var::_PlayerExitX) = ex;
        p.Self(var::_PlayerExitY) = ey;
    });
    return Return(result, 0);
}

// Makes the caller prey of the player. If a rabbit calls this while the player is a fox, the fox's
// kind joins the rabbit's _PredList and the rabbit's kind joins the fox's _PreyList.
TaggedValue& kzl_Script_SetPlayerExtraPrey(CInstance* self, CInstance* other, TaggedValue& result, int,
                                           TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_SetPlayerExtraPrey");
    LinkWithPlayer(s, "kzl_Script_SetPlayerExtraPrey", var::_PredList, var::_PreyList, kzl_Script_IsMyPrey);
    return Return(result, 0);
}

// The mirror case, with the caller as predator: the lists swap roles, and the test must look in
// the same player list that is added to.
TaggedValue& kzl_Script_SetPlayerExtraPred(CInstance* self, CInstance* other, TaggedValue& result, int,
                                           TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_SetPlayerExtraPred");
    LinkWithPlayer(s, "kzl_Script_SetPlayerExtraPred", var::_PreyList, var::_PredList, kzl_Script_IsMyPred);
    return Return(result, 0);
}

TaggedValue& kzl_Script_ResetIdlePlay(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_ResetIdlePlay");
    if (static_cast<bool>(Value(s.Global(var::CfgIdlePlay)))) {
        // Alarms count steps, so seconds are multiplied by the room speed: at 60 steps a second
        // this is 900. Each call starts the countdown again. With CfgIdlePlay off, an alarm
        // already running is not touched.
        s.SetVar(builtin_var::alarm, s.Var(builtin_var::room_speed) * kIdleSeconds, unit::kIdleAlarm);
    }
    return Return(result, 0);
}

TaggedValue& kzl_Script_GrabPlayerColorMutex(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                             TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_GrabPlayerColorMutex");
    const Value colour = Argument(argc, args, 0);
    if (!fn::instance_exists(s, s.Global(var::PlayerInst))) return Return(result, 0);
    // The first token to ask wins, and later ones are ignored until the hold is released, even the
    // holder itself, whose alarm is not extended. A request for kNoColour is refused because it
    // would block other tokens without showing a tint.
    if (PlayerMember(s, var::_PlayerPowerupColorMutex) == kNoToken && colour != kNoColour) {
        // Set on the token, not the player, and just when the claim succeeds. At 60 steps a second
        // it is 90 steps; rounding matters for speeds such as 25, which gives 37.5.
        s.SetVar(builtin_var::alarm, fn::round(s, s.Var(builtin_var::room_speed) * kTintSeconds), kTokenAlarm);
        // Has to be read before stepping into the player, where Self no longer means the token.
        const Value token = s.Self(var::_TokenIndex);
        WithPlayer(s, "kzl_Script_GrabPlayerColorMutex", [&](kzl::Scope& p) {
            p.Self(var::_PlayerPowerupColorMutex) = token;
            p.Self(var::_PlayerPowerupColor) = colour;
        });
    }
    return Return(result, 0);
}

TaggedValue& kzl_Script_ReleasePlayerColorMutex(CInstance* self, CInstance* other, TaggedValue& result, int,
                                                TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_ReleasePlayerColorMutex");
    const Value token = s.Self(var::_TokenIndex);
    if (!fn::instance_exists(s, s.Global(var::PlayerInst))) return Return(result, 0);
    // Only the holder may clear the tint: if token 2 holds it, a call from token 4 changes
    // nothing.
    if (PlayerMember(s, var::_PlayerPowerupColorMutex) == token) {
        WithPlayer(s, "kzl_Script_ReleasePlayerColorMutex", [&](kzl::Scope& p) {
            // Hold and colour are reset together; kNoToken is what lets the next grab succeed.
            p.Self(var::_PlayerPowerupColorMutex) = kNoToken;
            p.Self(var::_PlayerPowerupColor) = kNoColour;
        });
    }
    return Return(result, 0);
}
