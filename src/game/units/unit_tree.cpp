/*
 * Fills in the starting variables of each new board instance and routes the root's, the blocks'
 * and the decorations' events to shared scripts. Each family Create script starts with
 * event_inherited, so the root's defaults land first and the family then overwrites what differs;
 * code that reads a variable must come after that call. The look list made by the root script
 * belongs to the instance and is freed by the Destroy handlers of blocks and decorations. Both
 * families also share one End Step script and one draw script, which rely on the layer and frame
 * variables written at creation.
 */
#include "game/units/unit_tree.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/shell/game_log.h"
#include "game/shell/player_settings.h"
#include "game/units/behaviour_programme.h"
#include "game/units/board_view.h"
#include "game/units/species_record.h"
#include "game/units/unit_codes.h"
#include "game/units/unit_draw.h"
#include "game/units/unit_predicates.h"
#include "game/units/unit_step_cycle.h"
#include "game/utility/logic_helpers.h"
#include "game/utility/random_helpers.h"

using kzl::Return;
using kzl::Value;

namespace {

// Full red, green and blue, 255 + 255 * 256 + 255 * 65536, so a sprite drawn with it keeps its own
// colours.
constexpr double kWhite = 16777215;
// SetDepthZSorted makes the depth the layer less the bottom of the box. With a bottom of 111 a
// decoration gets 999889 and a block on layer 0 gets -111, and the larger depth is drawn further
// back.
constexpr int kDecorationLayer = 1000000;
// How far left of the room a decoration may stand, and the top of the band it may stand in.
constexpr int kDecorationLeftMargin = 64;
constexpr int kDecorationTop = 32;

// The frame ranges a unit takes before its species sets its own, in SetUnitImageStyle's argument order.
constexpr var::Slot kStyleSlots[] = {
    var::_ImageStyle,       var::_ImageRestStart, var::_ImageRestEnd,   var::_ImageMoveStart, var::_ImageMoveEnd,
    var::_ImageSleepStart,  var::_ImageSleepEnd,  var::_ImageAttackStart, var::_ImageAttackEnd, var::_ImageUpStart,
    var::_ImageUpEnd,       var::_ImageDnStart,   var::_ImageDnEnd,     var::_ImageSpeed,     var::_ShadowScale,
};

}  // namespace

// The script's return value is dropped, as an event has nobody to hand it to.
void BoardObject_RunScript(CInstance* self, CInstance* other, const char* name, CompiledScript script) {
    kzl::Scope s(self, other, name);
    kzl::CallScript(s, script);
}

void BoardObject_PassToParent(CInstance* self, CInstance* other, const char* name) {
    kzl::Scope s(self, other, name);
    fn::event_inherited(s);
}

void BoardObject_FreeSpecList(CInstance* self, CInstance* other, const char* name) {
    kzl::Scope s(self, other, name);
    // The object's own code may have destroyed the list earlier while the variable still holds its
    // handle, so the list is looked up before it is destroyed.
    if (fn::ds_exists(s, s.Self(var::_SpecList), unit::kListKind)) fn::ds_list_destroy(s, s.Self(var::_SpecList));
}

TaggedValue& kzl_Script_GrandParenCreate(CInstance* self, CInstance* other, TaggedValue& result, int,
                                         TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_GrandParenCreate");
    kzl::CallScript(s, kzl_Script_SetLayerId, 0);
    // The unit table in unit_tree_run_test.cpp finds 242 here.
    s.Self(var::_Spec) = unit::kAnyLook;
    s.Self(var::_Tag) = "GrandPar";
    // Codes such as this are written as explicit 64-bit integers. The run test checks the kind as
    // well as the number for several of them, so a plain 0 is no substitute.
    s.Self(var::_Cat) = Value::Int64(0);
    s.Self(var::_Fam) = Value::Int64(0);
    s.Self(var::_UnitType) = Value::Int64(0);
    s.Self(var::_Optimizable) = 0;
    s.Self(var::_Scalable) = 0;
    s.Self(var::_Sense) = 3;
    s.Self(var::_XSpeed) = 0;
    s.Self(var::_YSpeed) = 0;
    // First random draw of the chain. A seeded run repeats only while the draws keep their number
    // and order, so a new choose or irandom placed before a later one changes every value after
    // it.
    s.Self(var::_Dir) = fn::choose(s, 0, 180);
    s.Self(var::_ScorePart) = 0;
    s.Self(var::_ScoreMax) = 0;
    s.Self(var::_PState) = Value::Int64(unit::kRest);
    s.Self(var::_UState) = Value::Int64(unit::kRest);
    s.Self(var::_MyMomyInst) = unit::kNoone;
    s.Self(var::_FollowObj) = unit::kNoone;
    s.Self(var::_CollisionInst) = unit::kNoone;
    // Owned by this instance: whatever destroys the instance has to free the list too, as
    // BoardObject_FreeSpecList does.
    s.Self(var::_SpecList) = fn::ds_list_create(s);
    s.Self(var::_UnitPerSectionMax) = 20;
    s.Self(var::_NestObjectType) = unit::kNoone;
    s.Self(var::_ThePlayerIsMy) = Value::Int64(0);
    s.Self(var::_ImageStyle) = Value::Int64(0);
    s.Self(var::_ImageRestStart) = 0;
    s.Self(var::_ImageRestEnd) = 0;
    s.Self(var::_ShadowScale) = 0.35;
    s.Self(var::_ShadowOffset) = 0;
    // Copied from the rest range, so the two rest variables have to be set before this pair.
    s.Self(var::_ImageIndexStart) = s.Self(var::_ImageRestStart);
    s.Self(var::_ImageIndexEnd) = s.Self(var::_ImageRestEnd);
    s.Self(var::_ImageAnimated) = 0;
    s.Self(var::_ImageSpeed) = 0;
    s.Self(var::_ImageIndexDust) = unit::kNotSet;
    // Second random draw, separate from _Dir: a unit may get direction 180 with either flip.
    s.Self(var::_ImageXFlip) = fn::choose(s, -1, 1);
    s.Self(var::_ImageBlend) = kWhite;
    s.Self(var::_ImageAlpha) = 1;
    s.Self(var::_PostCreateInit) = 0;
    // The frame starts at the beginning of the current range. With image_speed at 0 the engine
    // does not advance it by itself, so it moves only when code writes image_index.
    s.SetVar(builtin_var::image_index, s.Self(var::_ImageIndexStart));
    s.SetVar(builtin_var::image_speed, 0);
    s.SetVar(builtin_var::direction, 0);
    return Return(result, 0);
}

TaggedValue& kzl_Script_UnitParentCreate(CInstance* self, CInstance* other, TaggedValue& result, int,
                                         TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_UnitParentCreate");
    // Runs the parent's Create event, and with it GrandParenCreate, so this script has to be
    // called from inside a Create event. The assignments below replace root values such as the tag
    // and _Scalable.
    fn::event_inherited(s);
    s.Self(var::_SnapCount) = 0;
    s.Self(var::_Tag) = "UnitPar";
    s.Self(var::_UnitType) = Value::Int64(unit::kUnitKind);
    s.Self(var::_Gender) = Value::Int64(2);
    s.Self(var::_Fam) = Value::Int64(0);
    s.Self(var::_Cat) = Value::Int64(0);
    s.Self(var::_Vision) = 352;
    s.Self(var::_STargetX) = unit::kNotSet;
    s.Self(var::_STargetY) = unit::kNotSet;
    s.Self(var::_STargetCount) = 0;
    s.Self(var::_LTargetX) = unit::kNotSet;
    s.Self(var::_LTargetY) = unit::kNotSet;
    s.Self(var::_Scalable) = 1;
    s.Self(var::_ReserveSpace) = 1;
    s.Self(var::_Herd) = unit::kNotSet;
    s.Self(var::_MouseOverCount) = 0;
    s.Self(var::_VoiceSound) = unit::kNoone;
    s.Self(var::_FoodWebSprite) = unit::kNoone;
    s.Self(var::_VitalRateHealthGain) = 0;
    s.Self(var::_VitalRateFoodLoss) = 0;
    s.Self(var::_VitalRateHydrationLoss) = 0;
    s.Self(var::_VitalHealth) = 100;
    s.Self(var::_VitalFood) = 100;
    s.Self(var::_VitalHydration) = 100;
    s.Self(var::_VitalStamina) = 50;
    s.Self(var::_HPAttack) = 10;
    s.Self(var::_HPDefense) = 10;
    s.Self(var::_HPXpFactor) = 1;
    s.Self(var::_AggressivePerc) = Value::Int64(0);
    s.Self(var::_DeathCountMax) = 4;
    s.Self(var::_DeathCount) = 0;
    // These two do not survive the chain: once the unit parent's Create event is over, the run
    // test finds 66 and 30 here instead of 1 and 0.25.
    s.Self(var::_PredInactiveMax) = 1;
    s.Self(var::_PreyInactiveMax) = 0.25;
    s.Self(var::_InactiveCount) = 0;
    s.Self(var::_InactiveType) = Value::Int64(0);
    s.Self(var::_InactiveAnim) = Value::Int64(3);
    s.Self(var::_InactiveCountStart) = 0;
    s.Self(var::_OscillationCountdown) = 0;
    s.Self(var::_Poisoned) = 0;
    // Hands the setter the count, type and animation stored just above, so those three assignments
    // must stay ahead of it.
    kzl::CallScript(s, kzl_Script_SetUnitInactiveCount, Value(s.Self(var::_InactiveCount)),
                    Value(s.Self(var::_InactiveType)), Value(s.Self(var::_InactiveAnim)));
    s.Self(var::_TimeToResurrection) = 0;
    s.Self(var::_ResurrectionTurn) = 0;
    // A turn lasts 8 steps at game speed 0 and 12 at any other. The speed is read once, at
    // creation, so a later change of it does not reach this unit.
    s.Self(var::_SynchCountMax) = kzl::CallScript(s, kzl_Script_Iff, Value(s.Global(var::CfgGameSpeed)) == 0, 8, 12);
    // Third random draw. irandom includes its upper bound, so a turn of 8 gives 0 to 8. Starting
    // units at different counts spreads their turns over the steps; one that starts at 0 has its
    // turn in its first step. The turn length must already be set.
    s.Self(var::_SynchCount) = Value::Int64(fn::irandom(s, Value(s.Self(var::_SynchCountMax))).Int64());
    // Milliseconds to whole seconds: the division is done on integers before the cast, so 12999
    // becomes 12.
    s.Self(var::_UnitVoiceTimeout) = static_cast<double>(s.Var(builtin_var::current_time).Int64() / 1000);
    // Fourth and last draw of the chain that the run test replays, a number from 28 to 32.
    s.Self(var::_UnitVoiceTimeoutMax) = kzl::CallScript(s, kzl_Script_IR, 28, 32);
    kzl::CallScript(s, kzl_Script_SetUnitCounters, 99, 1.1, 0.5);
    // Each state is followed by its number, 10 for all three, so none is favoured at the start.
    // The run test expects _BhvArr to be an array afterwards.
    kzl::CallScript(s, kzl_Script_SetUnitBehavior, unit::kRest, 10, unit::kMove, 10, unit::kSleep, 10);
    s.Self(var::_PreyList) = fn::ds_list_create(s);
    s.Self(var::_PredList) = fn::ds_list_create(s);
    s.Self(var::_EnemyList) = fn::ds_list_create(s);
    // object_index is that of the object actually created, not of the unit parent, so a unit
    // begins with its own kind as its single enemy.
    fn::ds_list_add(s, s.Self(var::_EnemyList), s.Var(builtin_var::object_index));
    // Leaves two rows of eight path slots at 999999999 and _PathIndex at 0, as the run test
    // checks.
    kzl::CallScript(s, kzl_Script_ResetPathArr);
    // These have to hold a value before the loop below reads them into the style array; the root
    // script sets only the rest range.
    for (var::Slot slot : {var::_ImageMoveStart, var::_ImageMoveEnd, var::_ImageSleepStart, var::_ImageSleepEnd,
                           var::_ImageAttackStart, var::_ImageAttackEnd, var::_ImageUpStart, var::_ImageUpEnd,
                           var::_ImageDnStart, var::_ImageDnEnd}) {
        s.Self(slot) = 0;
    }
    s.Self(var::_ImageShiftCount) = 0;
    s.Self(var::_ImageShiftDir) = unit::kNotSet;
    // Collected in the order of kStyleSlots, which must match the argument order of
    // SetUnitImageStyle: a slot moved in that table lands in another range.
    Value style[std::size(kStyleSlots)];
    for (size_t i = 0; i < std::size(kStyleSlots); ++i) style[i] = s.Self(kStyleSlots[i]);
    kzl::CallScript(s, kzl_Script_SetUnitImageStyle, style[0], style[1], style[2], style[3], style[4], style[5],
                    style[6], style[7], style[8], style[9], style[10], style[11], style[12], style[13], style[14]);
    // Comes last because its values are the ones the unit keeps: style 0, rest 0 to 0, move 1 to
    // 1, sleep 2 to 2, attack -1 to -1, up and down 1 to 1, speed 4 and shadow scale 0.33 in place
    // of the root's 0.35.
    kzl::CallScript(s, kzl_Script_SetUnitImageStyle, 0, 0, 0, 1, 1, 2, 2, -1, -1, 1, 1, 1, 1, 4, 0.33);
    s.Self(var::_SignalSnapped) = 1;
    for (var::Slot slot : {var::_ChildInst, var::_GrabberInst, var::_GrabbedInst, var::_NestInst, var::_TargInst}) {
        s.Self(slot) = unit::kNoone;
    }
    s.Self(var::_InjuredAlpha) = 0;
    s.Self(var::_NPCEnableDiag) = 1;
    s.Self(var::_NPCPlrInteractions) = 0;
    s.Self(var::_NPCReaction) = 2;
    s.Self(var::_NPCEndurance) = 4;
    // One view width as it is at creation, so ViewWidth has to be set before the first unit is
    // made. The run test sets 1024 and finds 1024.
    s.Self(var::_NPCRadius) = s.Global(var::ViewWidth);
    s.Self(var::_NPCThreatMax) = 4;
    s.Self(var::_NPCThreatCountDown) = 0;
    s.Self(var::_NPCChaseMax) = 6;
    s.Self(var::_NPCChaseCountDown) = 0;
    s.Self(var::_NPCGrabOffsetX) = 0;
    s.Self(var::_NPCGrabOffsetY) = 0;
    for (var::Slot slot : {var::_SignalNPCAtNest, var::_SignalMotionSlowDown, var::_SignalThreatNow,
                           var::_SignalThreatRecently, var::_SignalChaseNow, var::_SignalChaseRecently}) {
        s.Self(slot) = 0;
    }
    s.Self(var::_SignalBestX) = unit::kNotSet;
    s.Self(var::_SignalBestY) = unit::kNotSet;
    s.Self(var::_SignalNearPredInst) = unit::kNoone;
    s.Self(var::_SignalNearPreyInst) = unit::kNoone;
    for (var::Slot slot : {var::_NPCHSpeed, var::_NPCVSpeed, var::_NPCSPEEDFREQ, var::_NPCIsExiting,
                           var::_NPCForcedMoveCount, var::_NPCIdleCount}) {
        s.Self(slot) = 0;
    }
    s.Self(var::_SurvGrid) = unit::kNoone;
    s.Self(var::_PlayerScoreFactor) = unit::kNotSet;
    s.Self(var::_PlayerPowerupCountArr) = 0;
    s.Self(var::_UnitDbgGrid) = unit::kNoone;
    // The position the instance is created at: made at (64, 96), it holds 64 and 96.
    s.Self(var::_UnitDbgX) = s.Var(builtin_var::x);
    s.Self(var::_UnitDbgY) = s.Var(builtin_var::y);
    s.Self(var::_BeginInit) = 0;
    return Return(result, 0);
}

// Leaves the root's tag, so a block whose own code sets none still answers to "GrandPar".
TaggedValue& kzl_Script_BlockParentCreate(CInstance* self, CInstance* other, TaggedValue& result, int,
                                          TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_BlockParentCreate");
    fn::event_inherited(s);
    s.Self(var::_XSpeed) = 0;
    s.Self(var::_YSpeed) = 0;
    s.Self(var::_UnitType) = Value::Int64(unit::kBlockKind);
    s.Self(var::_ShadowScale) = 0.5;
    s.Self(var::_ThePlayerIsMy) = Value::Int64(unit::kBlockKind);
    // Needs the layer, which the root script has set to 0 by now. A block whose box ends at 111
    // gets depth -111.
    kzl::CallScript(s, kzl_Script_SetDepthZSorted);
    return Return(result, 0);
}

// Only the layer variable is set: depth follows from SetDepthZSorted.
TaggedValue& kzl_Script_DecoParentCreate(CInstance* self, CInstance* other, TaggedValue& result, int,
                                         TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_DecoParentCreate");
    fn::event_inherited(s);
    s.Self(var::_UnitType) = Value::Int64(unit::kDecorationKind);
    s.Self(var::_Tag) = "DecoParent";
    s.Self(var::_ThePlayerIsMy) = Value::Int64(unit::kDecorationKind);
    // Has to be set before the depth is sorted; otherwise the depth would be worked out from the
    // root's layer 0.
    s.Self(var::_LayerId) = kDecorationLayer;
    kzl::CallScript(s, kzl_Script_SetDepthZSorted);
    return Return(result, 0);
}

void kzl_Object_ObjGrandParent_Create_0(CInstance* self, CInstance* other) {
    BoardObject_RunScript(self, other, "kzl_Object_ObjGrandParent_Create_0", kzl_Script_GrandParenCreate);
}

void kzl_Object_ObjGrandParent_PreCreate_0(CInstance* self, CInstance* other) {
    BoardObject_PassToParent(self, other, "kzl_Object_ObjGrandParent_PreCreate_0");
}

void kzl_Object_ObjParentBlock_Create_0(CInstance* self, CInstance* other) {
    BoardObject_RunScript(self, other, "kzl_Object_ObjParentBlock_Create_0", kzl_Script_BlockParentCreate);
}

void kzl_Object_ObjParentBlock_Destroy_0(CInstance* self, CInstance* other) {
    BoardObject_FreeSpecList(self, other, "kzl_Object_ObjParentBlock_Destroy_0");
}

// Blocks run the units' End Step script, so they need the frame range and the layer from the root
// script even if they never animate.
void kzl_Object_ObjParentBlock_Step_2(CInstance* self, CInstance* other) {
    BoardObject_RunScript(self, other, "kzl_Object_ObjParentBlock_Step_2", kzl_Script_UnitEndStep);
}

void kzl_Object_ObjParentBlock_Draw_0(CInstance* self, CInstance* other) {
    BoardObject_RunScript(self, other, "kzl_Object_ObjParentBlock_Draw_0", kzl_Script_BlockDecoDraw);
}

void kzl_Object_ObjParentBlock_PreCreate_0(CInstance* self, CInstance* other) {
    BoardObject_PassToParent(self, other, "kzl_Object_ObjParentBlock_PreCreate_0");
}

void kzl_Object_ObjParentDeco_Create_0(CInstance* self, CInstance* other) {
    BoardObject_RunScript(self, other, "kzl_Object_ObjParentDeco_Create_0", kzl_Script_DecoParentCreate);
}

void kzl_Object_ObjParentDeco_Destroy_0(CInstance* self, CInstance* other) {
    BoardObject_FreeSpecList(self, other, "kzl_Object_ObjParentDeco_Destroy_0");
}

void kzl_Object_ObjParentDeco_Step_2(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjParentDeco_Step_2");
    // Runs before the limits are checked, so a decoration about to leave still has its frame and
    // depth brought up to date.
    kzl::CallScript(s, kzl_Script_UnitEndStep);
    const Value x = s.Var(builtin_var::x);
    const Value y = s.Var(builtin_var::y);
    // All four limits are inclusive, and only the left one has a margin. With RoomLeft 100 a
    // decoration at x 36 stays and one at 35 goes; with StageBottom 400 it stays at y 400 and goes
    // at 401.
    if (x >= Value(s.Global(var::RoomLeft)) - kDecorationLeftMargin && x <= Value(s.Global(var::RoomRight)) &&
        y >= kDecorationTop && y <= Value(s.Global(var::StageBottom))) {
        return;
    }
    // Logged before the instance is destroyed, while its tag is there to be read.
    if (Value(s.Global(var::Diagn))) {
        kzl::CallScript(s, kzl_Script_WLog, Value("DIAGN Deco: ") + s.Self(var::_Tag) + " is off screen");
    }
    // Raises the Destroy event, whose handler frees the look list, so the list needs no freeing
    // here.
    fn::instance_destroy(s);
}

void kzl_Object_ObjParentDeco_Draw_0(CInstance* self, CInstance* other) {
    BoardObject_RunScript(self, other, "kzl_Object_ObjParentDeco_Draw_0", kzl_Script_BlockDecoDraw);
}

void kzl_Object_ObjParentDeco_PreCreate_0(CInstance* self, CInstance* other) {
    BoardObject_PassToParent(self, other, "kzl_Object_ObjParentDeco_PreCreate_0");
}
