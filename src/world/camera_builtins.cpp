// Every camera routine answers -1 unless it has something to answer; a camera id that matches no camera is passed
// over without a message. The view routines act on the current room's views through the view variables, an index
// outside 0 to 7 meaning view 0.
#include "world/camera_builtins.h"

#include <string>

#include "core/array_results.h"
#include "core/builtin_variables.h"
#include "core/runtime_error.h"
#include "core/value_array.h"
#include "world/camera.h"

namespace {

// False, with "<name>() - wrong number of arguments" through Error_Show, unless argc is the count wanted.
bool CountIs(int argc, int wanted) {
    if (argc == wanted) return true;
    // The name comes from the built-in being run, so this one check serves routines of any name;
    // with no current entry the message starts at the brackets.
    const BuiltinFunctionEntry* entry = Function_Current();
    Error_Show((std::string(entry != nullptr ? entry->name : "") + "() - wrong number of arguments").c_str(), false);
    return false;
}

// The camera of argument 0 once the count is right; none otherwise.
CCamera* CameraArg(TaggedValue& result, int argc, TaggedValue* args, int wanted) {
    // The -1 goes in before the count check, so a wrong count, an unknown id and a setter with
    // nothing to answer leave the same result, and a getter simply writes over it.
    Value_InitReal(&result, -1);
    if (!CountIs(argc, wanted)) return nullptr;
    return CameraManager().GetCamera(QBGI32(args, 0));
}

// The items are widened from float to double in storage order, and the array takes the place of
// the -1 that CameraArg left in the result.
void AnswerMatrix(TaggedValue& result, const Matrix4x4& m) {
    double values[16];
    for (int i = 0; i < 16; ++i) values[i] = m.m[i];
    ReturnRealArray(result, values);
}

void F_CameraCreate(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue*) {
    Value_InitReal(&result, -1);
    if (argc != 0) {
        Error_Show("camera_create() - doesn't take any arguments", false);
        return;
    }
    Value_InitReal(&result, CameraManager().CreateCamera()->GetID());
}

// x, y, width and height, then optionally angle, target, speeds and borders.
void F_CameraCreateView(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    Value_InitReal(&result, -1);
    if (argc < 4) {
        Error_Show("camera_create_view() - must have at least 4 arguments", false);
        return;
    }
    CCamera* camera = CameraManager().CreateCamera();
    camera->ViewX = QBGF(args, 0);
    camera->ViewY = QBGF(args, 1);
    camera->ViewWidth = QBGF(args, 2);
    camera->ViewHeight = QBGF(args, 3);
    // Arguments past the fourth are optional from the left: with six given, the angle and target
    // are taken, both speeds become -1 and both borders 0.
    camera->Angle = argc > 4 ? QBGF(args, 4) : 0.0f;
    camera->Target = argc > 5 ? QBGI32(args, 5) : -1;
    camera->SpeedX = argc > 6 ? QBGF(args, 6) : -1.0f;
    camera->SpeedY = argc > 7 ? QBGF(args, 7) : -1.0f;
    camera->BorderX = argc > 8 ? QBGF(args, 8) : 0.0f;
    camera->BorderY = argc > 9 ? QBGF(args, 9) : 0.0f;
    // The fields were written directly, without marking the camera, so the matrices are built here
    // and the new camera starts out in step with its rectangle.
    camera->Rebuild();
    Value_InitReal(&result, camera->GetID());
}

void F_CameraDestroy(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    if (CCamera* camera = CameraArg(result, argc, args, 1)) CameraManager().DestroyCamera(camera->GetID());
}

void F_CameraApply(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    if (CCamera* camera = CameraArg(result, argc, args, 1)) camera->Apply();
}

void F_CameraGetActive(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    const CCamera* camera = CameraManager().GetActiveCamera();
    Value_InitReal(&result, camera != nullptr ? camera->GetID() : -1);
}

void F_CameraGetDefault(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    // The stored id is looked up rather than answered as it stands, so a default whose camera has
    // since gone reads as -1.
    const CCamera* camera = CameraManager().GetCamera(DefaultCameraID);
    Value_InitReal(&result, camera != nullptr ? camera->GetID() : -1);
}

void F_CameraSetDefault(TaggedValue&, CInstance*, CInstance*, int argc, TaggedValue* args) {
    if (argc < 1) return;
    const int32_t id = QBGI32(args, 0);
    // An id without a camera leaves the former default in force: with camera 0 as default, setting
    // 50 when there is no camera 50 changes nothing.
    if (CameraManager().GetCamera(id) != nullptr) DefaultCameraID = id;
}

// The 16 items of the first row of argument 1, row by row; false, reported, when it holds no such row.
bool ReadMatrix(TaggedValue* args, const char* name, Matrix4x4& m) {
    const TaggedValue& value = args[1];
    if ((value.kind & VALUE_KIND_MASK) != VALUE_ARRAY || value.arr == nullptr) {
        Error_Report((std::string(name) + "() - array invalid (has it been created properly?)").c_str(), false);
        return false;
    }
    // Exactly 16 is wanted: a row of 15 or 17 is refused, and rows after the first are not looked
    // at.
    if (value.arr->rowCount < 1 || value.arr->rows[0].length != 16) {
        Error_Report((std::string(name) + "() - must be 16 entries in array").c_str(), false);
        return false;
    }
    for (int i = 0; i < 16; ++i) m.m[i] = QBGF(value.arr->rows[0].cells, i);
    return true;
}

// One body serves both matrices; View picks the setter and the name used in the messages.
template <bool View>
void F_CameraSetMat(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    CCamera* camera = CameraArg(result, argc, args, 2);
    Matrix4x4 m;
    // The order of the tests matters: CameraArg gives none on a wrong count, and that stops
    // ReadMatrix from reaching for a missing argument 1. The matrix is filled in full before the
    // camera is touched, so a bad array changes nothing.
    if (camera == nullptr || !ReadMatrix(args, View ? "camera_set_view_mat" : "camera_set_proj_mat", m)) return;
    // Pending changes of the rectangle are worked off first. Otherwise the camera would still be
    // dirty after the call, and the next matrix getter would rebuild and overwrite the matrix
    // given here.
    if (camera->IsDirty()) camera->Rebuild();
    if (View) {
        camera->SetViewMat(m);
    } else {
        camera->SetProjMat(m);
    }
}

// The field is a template argument, so the three script ids and the target each get a setter from
// this body. The number is stored as given and ViewDirty is left alone.
template <int32_t CCamera::*Field>
void F_CameraSetInt(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    if (CCamera* camera = CameraArg(result, argc, args, 2)) camera->*Field = QBGI32(args, 1);
}

// A pair of fields from arguments 1 and 2; a change of the rectangle rebuilds the matrices at their next use.
template <float CCamera::*First, float CCamera::*Second, bool Dirty>
void F_CameraSetPair(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    CCamera* camera = CameraArg(result, argc, args, 3);
    if (camera == nullptr) return;
    camera->*First = QBGF(args, 1);
    camera->*Second = QBGF(args, 2);
    // Position and size pass true; speed and border pass false, as the matrices are not rebuilt
    // for them.
    if (Dirty) camera->ViewDirty = true;
}

void F_CameraSetViewAngle(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    CCamera* camera = CameraArg(result, argc, args, 2);
    if (camera == nullptr) return;
    camera->Angle = QBGF(args, 1);
    camera->ViewDirty = true;
}

void F_CameraGetViewMat(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    CCamera* camera = CameraArg(result, argc, args, 1);
    if (camera == nullptr) return;
    // This is where a change marked by the setters takes effect: without the rebuild the answer
    // would be the matrix from before the change.
    if (camera->IsDirty()) camera->Rebuild();
    AnswerMatrix(result, camera->GetViewMat());
}

void F_CameraGetProjMat(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    CCamera* camera = CameraArg(result, argc, args, 1);
    if (camera == nullptr) return;
    if (camera->IsDirty()) camera->Rebuild();
    // Answers the projection as the current render target needs it, not simply the stored one:
    // while a surface is the target, items 1, 5, 9 and 13 come back with the opposite sign.
    AnswerMatrix(result, camera->ProjectionForTarget());
}

// With auto, one getter takes both int32_t fields, such as Target, and float fields, such as
// ViewX; either is answered as a real.
template <auto Field>
void F_CameraGet(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    if (const CCamera* camera = CameraArg(result, argc, args, 1)) Value_InitReal(&result, camera->*Field);
}

// The view routines call the view variable of their name.
constexpr char kViewCamera[] = "view_camera";
constexpr char kViewVisible[] = "view_visible";
constexpr char kViewXPort[] = "view_xport";
constexpr char kViewYPort[] = "view_yport";
constexpr char kViewWPort[] = "view_wport";
constexpr char kViewHPort[] = "view_hport";
constexpr char kViewSurfaceId[] = "view_surface_id";

// A string literal cannot be a template argument, which is why the names above are arrays of their
// own. The lookup runs at each call, so it follows whatever variables are registered then; a name
// not found gives none.
template <const char* Name>
const BuiltinVariableEntry* ViewVariable() {
    const int32_t id = BuiltinVariable_Find(Name);
    return id >= 0 ? &BuiltinVariable_Get(id) : nullptr;
}

template <const char* Name>
void F_ViewGet(TaggedValue& result, CInstance* self, CInstance*, int argc, TaggedValue* args) {
    if (!CountIs(argc, 1)) {
        Value_InitReal(&result, -1);
        return;
    }
    // The index is handed on as given; the variable's getter settles what one outside 0 to 7 means
    // and writes the answer into the result.
    if (const BuiltinVariableEntry* variable = ViewVariable<Name>()) variable->getter(self, QBGI32(args, 0), &result);
}

template <const char* Name>
void F_ViewSet(TaggedValue& result, CInstance* self, CInstance*, int argc, TaggedValue* args) {
    if (!CountIs(argc, 2)) {
        Value_InitReal(&result, -1);
        return;
    }
    const BuiltinVariableEntry* variable = ViewVariable<Name>();
    // A variable without a setter cannot be written, so the call ends here without a message.
    if (variable == nullptr || variable->setter == nullptr) return;
    TaggedValue value;
    Value_InitReal(&value, QBGR(args, 1));
    variable->setter(self, QBGI32(args, 0), &value);
}

using C = CCamera;

// The number in a row is the argument count the routine wants, except that for camera_create_view
// it is the least, since up to ten are read.
constexpr BuiltinSpec kCameraBuiltins[] = {
    {"camera_create", F_CameraCreate, 0},
    {"camera_create_view", F_CameraCreateView, 4},
    {"camera_destroy", F_CameraDestroy, 1},
    {"camera_apply", F_CameraApply, 1},
    {"camera_get_active", F_CameraGetActive, 0},
    {"camera_get_default", F_CameraGetDefault, 0},
    {"camera_set_default", F_CameraSetDefault, 1},
    {"camera_set_view_mat", F_CameraSetMat<true>, 2},
    {"camera_set_proj_mat", F_CameraSetMat<false>, 2},
    {"camera_set_update_script", F_CameraSetInt<&C::UpdateScript>, 2},
    {"camera_set_begin_script", F_CameraSetInt<&C::BeginScript>, 2},
    {"camera_set_end_script", F_CameraSetInt<&C::EndScript>, 2},
    {"camera_set_view_pos", F_CameraSetPair<&C::ViewX, &C::ViewY, true>, 3},
    {"camera_set_view_size", F_CameraSetPair<&C::ViewWidth, &C::ViewHeight, true>, 3},
    {"camera_set_view_speed", F_CameraSetPair<&C::SpeedX, &C::SpeedY, false>, 3},
    {"camera_set_view_border", F_CameraSetPair<&C::BorderX, &C::BorderY, false>, 3},
    {"camera_set_view_angle", F_CameraSetViewAngle, 2},
    {"camera_set_view_target", F_CameraSetInt<&C::Target>, 2},
    {"camera_get_view_mat", F_CameraGetViewMat, 1},
    {"camera_get_proj_mat", F_CameraGetProjMat, 1},
    {"camera_get_update_script", F_CameraGet<&C::UpdateScript>, 1},
    {"camera_get_begin_script", F_CameraGet<&C::BeginScript>, 1},
    {"camera_get_end_script", F_CameraGet<&C::EndScript>, 1},
    {"camera_get_view_x", F_CameraGet<&C::ViewX>, 1},
    {"camera_get_view_y", F_CameraGet<&C::ViewY>, 1},
    {"camera_get_view_width", F_CameraGet<&C::ViewWidth>, 1},
    {"camera_get_view_height", F_CameraGet<&C::ViewHeight>, 1},
    {"camera_get_view_speed_x", F_CameraGet<&C::SpeedX>, 1},
    {"camera_get_view_speed_y", F_CameraGet<&C::SpeedY>, 1},
    {"camera_get_view_border_x", F_CameraGet<&C::BorderX>, 1},
    {"camera_get_view_border_y", F_CameraGet<&C::BorderY>, 1},
    {"camera_get_view_angle", F_CameraGet<&C::Angle>, 1},
    {"camera_get_view_target", F_CameraGet<&C::Target>, 1},
    {"view_get_camera", F_ViewGet<kViewCamera>, 1},
    {"view_get_visible", F_ViewGet<kViewVisible>, 1},
    {"view_get_xport", F_ViewGet<kViewXPort>, 1},
    {"view_get_yport", F_ViewGet<kViewYPort>, 1},
    {"view_get_wport", F_ViewGet<kViewWPort>, 1},
    {"view_get_hport", F_ViewGet<kViewHPort>, 1},
    {"view_get_surface_id", F_ViewGet<kViewSurfaceId>, 1},
    {"view_set_camera", F_ViewSet<kViewCamera>, 2},
    {"view_set_visible", F_ViewSet<kViewVisible>, 2},
    {"view_set_xport", F_ViewSet<kViewXPort>, 2},
    {"view_set_yport", F_ViewSet<kViewYPort>, 2},
    {"view_set_wport", F_ViewSet<kViewWPort>, 2},
    {"view_set_hport", F_ViewSet<kViewHPort>, 2},
    {"view_set_surface_id", F_ViewSet<kViewSurfaceId>, 2},
};

}  // namespace

std::span<const BuiltinSpec> CameraBuiltins() { return kCameraBuiltins; }
