/*
 * Hands the abstract markers' creation events straight to their parent and turns the gate and the
 * portal into plain board objects. The Create handlers of those two first go through
 * BecomePlainBoardObject, which runs the inherited Create and then overwrites part of its result,
 * and only then set visibility and what is particular to each. Their Destroy handlers do nothing
 * but call the shared helper that frees the look list.
 */
#include "game/shell/marker_objects.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/units/unit_tree.h"
#include "game/utility/logic_helpers.h"

using kzl::Value;

namespace {

// The layers the gate and the portal keep in `_LayerId`; their depth stays what their parent gave them.
constexpr int kGateLayer = 1000000;
constexpr int kPortalLayer = 32;

// What the gate and the portal share after their parent's Create: a plain board object without a shadow.
void BecomePlainBoardObject(kzl::Scope& s, const char* tag, int layer) {
    // The inherited Create comes first because it sets a tag of its own; run after these lines, it
    // would replace the one given here.
    fn::event_inherited(s);
    s.Self(var::_UnitType) = Value::Int64(0);
    s.Self(var::_Tag) = tag;
    s.Self(var::_ShadowScale) = 0;
    s.Self(var::_LayerId) = layer;
}

}  // namespace

void kzl_Object_ObjAbstractComp_PreCreate_0(CInstance* self, CInstance* other) {
    BoardObject_PassToParent(self, other, "kzl_Object_ObjAbstractComp_PreCreate_0");
}

void kzl_Object_ObjAbstractComp_Create_0(CInstance* self, CInstance* other) {
    BoardObject_PassToParent(self, other, "kzl_Object_ObjAbstractComp_Create_0");
}

void kzl_Object_ObjAbstractPred_PreCreate_0(CInstance* self, CInstance* other) {
    BoardObject_PassToParent(self, other, "kzl_Object_ObjAbstractPred_PreCreate_0");
}

void kzl_Object_ObjAbstractPred_Create_0(CInstance* self, CInstance* other) {
    BoardObject_PassToParent(self, other, "kzl_Object_ObjAbstractPred_Create_0");
}

void kzl_Object_ObjAbstractPrey_PreCreate_0(CInstance* self, CInstance* other) {
    BoardObject_PassToParent(self, other, "kzl_Object_ObjAbstractPrey_PreCreate_0");
}

void kzl_Object_ObjAbstractPrey_Create_0(CInstance* self, CInstance* other) {
    BoardObject_PassToParent(self, other, "kzl_Object_ObjAbstractPrey_Create_0");
}

// An empty handler differs from having none: without it the marker would inherit the parent's
// event and run it each frame.
void AbstractMarker_Idle(CInstance*, CInstance*) {}

void kzl_Object_ObjPlayerGate_PreCreate_0(CInstance* self, CInstance* other) {
    BoardObject_PassToParent(self, other, "kzl_Object_ObjPlayerGate_PreCreate_0");
}

void kzl_Object_ObjPlayerGate_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjPlayerGate_Create_0");
    BecomePlainBoardObject(s, "Gate", kGateLayer);
    // Debug is read once, at creation; no handler here follows a later change of the switch.
    s.SetVar(builtin_var::visible, kzl::CallScript(s, kzl_Script_Iff, Value(s.Global(var::Debug)), 1, 0));
    s.Self(var::_Optimizable) = 1;
}

void kzl_Object_ObjPlayerGate_Destroy_0(CInstance* self, CInstance* other) {
    BoardObject_FreeSpecList(self, other, "kzl_Object_ObjPlayerGate_Destroy_0");
}

void kzl_Object_ObjSmallPortal_PreCreate_0(CInstance* self, CInstance* other) {
    BoardObject_PassToParent(self, other, "kzl_Object_ObjSmallPortal_PreCreate_0");
}

// A portal stretched in the room by a fraction of its sprite covers a whole number of sprite lengths on each axis.
void kzl_Object_ObjSmallPortal_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjSmallPortal_Create_0");
    BecomePlainBoardObject(s, "PortalPar", kPortalLayer);
    s.SetVar(builtin_var::visible, s.Global(var::Debug));
    // Halves go to the even number: 1.5 and 2.5 both become 2, and 0.5 becomes 0. The inherited
    // Create has already run by now, so it saw the unrounded scale.
    s.SetVar(builtin_var::image_xscale, fn::round(s, s.Var(builtin_var::image_xscale)));
    s.SetVar(builtin_var::image_yscale, fn::round(s, s.Var(builtin_var::image_yscale)));
}

void kzl_Object_ObjSmallPortal_Destroy_0(CInstance* self, CInstance* other) {
    BoardObject_FreeSpecList(self, other, "kzl_Object_ObjSmallPortal_Destroy_0");
}
