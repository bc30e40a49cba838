/*
 * Turns a rectangle of room space into view and projection matrices, hands them to the graphics
 * layer, and owns the cameras in a table indexed by id. A rectangle change reaches drawing through
 * Rebuild, which fills both matrices and their derived products, and then Apply. Update moves the
 * rectangle first, by script or by following a target. The manager finds a camera by last hit,
 * then quick slots, then table scan, so removing one must clear all of those references. A
 * separate cache of sixteen ready-built 2D cameras serves repeated view-area requests.
 */
#include "world/camera.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/builtin_function.h"
#include "core/ibuffer.h"
#include "core/instance.h"
#include "core/instance_id_map.h"
#include "core/resource_hold.h"
#include "core/value_conversion.h"
#include "graphics/batcher.h"
#include "graphics/surface.h"
#include "graphics/view.h"
#include "world/object.h"
#include "world/room.h"
#include "world/saved_values.h"
#include "world/script.h"

namespace {

// Splits the meaning of a follow target: 100000 and up is an instance id, 0 to 99999 an object
// index, and below 0 no target.
constexpr int32_t kFirstInstanceId = 100000;

Matrix4x4 Identity() {
    Matrix4x4 m;
    Matrix_Identity(m);
    return m;
}

Matrix4x4 Zero() {
    Matrix4x4 m;
    std::fill(std::begin(m.m), std::end(m.m), 0.0f);
    return m;
}

// Matrix_Inverse works in place, so the copy keeps the caller's matrix intact.
Matrix4x4 Inverse(const Matrix4x4& m) {
    Matrix4x4 result = m;
    Matrix_Inverse(result);
    return result;
}

// A NaN is not 0 here: such a matrix is not treated as plain 2D.
bool IsZero(float f) { return f == 0.0f; }

void WriteMatrix(IBuffer* buffer, const Matrix4x4& m) {
    for (float f : m.m) Saved_WriteF32(buffer, f);
}

// Stops at the first float that can't be read, leaving the earlier elements of m already
// overwritten.
bool ReadMatrix(IBuffer* buffer, Matrix4x4& m) {
    for (float& f : m.m) {
        if (!Saved_ReadF32(buffer, f)) return false;
    }
    return true;
}

float Length3(const float v[3]) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

// A clip-space point (x, y, 0, 1) mapped by m, divided through by w.
void MapPoint(const Matrix4x4& m, float x, float y, float out[3]) {
    // Points are row vectors, so row 3 holds the translation and column 3 yields w. The z input is
    // 0, which is why row 2 never appears.
    float w = x * m(0, 3) + y * m(1, 3) + m(3, 3);
    // Dividing by 1 instead keeps a degenerate point from becoming infinite or NaN.
    if (w == 0.0f) w = 1.0f;
    for (int c = 0; c < 3; ++c) out[c] = (x * m(0, c) + y * m(1, c) + m(3, c)) / w;
}

constexpr int32_t kCameraCacheSize = 16;

// Cache entries live outside the manager's table. Their camera's Target field is no follow target
// here: it holds the frame count of the entry's last use.
struct CameraCacheEntry {
    CCamera camera;
    bool used = false;
};

CameraCacheEntry cameraCache[kCameraCacheSize];

// The tolerance is absolute, so it only absorbs differences in small values. From 128 up,
// neighbouring floats lie more than 1e-5 apart and the test amounts to equality. A NaN matches
// nothing.
bool Near(float a, float b) { return std::fabs(a - b) <= 1e-5f; }

}  // namespace

// An inactive instance named by id gives null, with no fallback to another one. For an object, the
// first active instance in its list wins, so the result can change when that one is deactivated or
// removed.
CInstance* View_FollowedInstance(int32_t target) {
    if (target < 0) return nullptr;
    if (target >= kFirstInstanceId) {
        CInstance* instance = Instance_FindById(target);
        return instance != nullptr && Instance_IsActive(instance) ? instance : nullptr;
    }
    CObject* object = Object_Find(target);
    if (object == nullptr) return nullptr;
    for (ObjectInstanceNode* node = object->instances.first; node != nullptr; node = node->next) {
        if (Instance_IsActive(node->instance)) return node->instance;
    }
    return nullptr;
}

// Works on one axis. With view 0, size 100, border 20 and target 90, the far border reaches 110,
// past the edge at 100, so p becomes 10. A speed of 4 then limits the result to 4.
float View_Follow(float view, float size, float border, float speed, float target, float roomSize) {
    float p;
    // The two borders leave no free band between them, so the view centres on the target: size
    // 100, border 50 and target 300 give 250.
    if (2.0f * border >= size) {
        p = target - size * 0.5f;
    } else if (view > target - border) {
        p = target - border;
    } else if (target + border > view + size) {
        p = target + border - size;
    } else {
        p = view;
    }
    p = std::max(0.0f, p);
    // Tested after the clamp to 0, so the far edge wins in a room smaller than the view: room 80
    // and size 100 give -20.
    if (p + size > roomSize) p = roomSize - size;
    // The limit comes last and is measured from the old position, so a clamped destination is also
    // approached gradually. A speed of 0 holds the view still.
    if (speed >= 0.0f) {
        if (view > p && view - p > speed) p = view - speed;
        if (p > view && p - view > speed) p = view + speed;
    }
    return p;
}

CCamera::CCamera()
    : ProjectionMatrix(Identity()),
      ViewMatrix(Identity()),
      ViewProjectionMatrix(Zero()),
      InverseProjectionMatrix(Identity()),
      InverseViewMatrix(Identity()),
      InverseViewProjectionMatrix(Zero()) {}

// The current projection decides which kind replaces it, and both matrices are overwritten.
// Matrices set by hand through SetViewMat or SetProjMat therefore last only until the next
// rebuild.
void CCamera::Rebuild() {
    const float cx = ViewX + ViewWidth * 0.5f;
    const float cy = ViewY + ViewHeight * 0.5f;
    if (IsPerspective()) {
        BuildPerspective(cx, cy);
    } else {
        BuildOrthographic(cx, cy);
    }
}

void CCamera::BuildOrthographic(float cx, float cy) {
    // Angle 0 gives the up vector (0, 1, 0) and angle 90 gives (-1, 0, 0).
    const float a = Angle * -kDegreesToRadians;
    const float up[3] = {std::sin(a), std::cos(a), 0.0f};
    // Standing 16000 in front of the room plane with a depth range of 0 to 32000 lets depths from
    // -16000 to 16000 show.
    const float eye[3] = {cx, cy, -16000.0f};
    const float at[3] = {cx, cy, 0.0f};
    Matrix4x4 view, projection;
    Matrix_LookAt(view, eye, at, up);
    // A negative height turns the y axis down, as the room's coordinates run (the perspective form's negative
    // height does the same).
    Matrix_Ortho(projection, ViewWidth, -ViewHeight, 0.0f, 32000.0f);
    // The first setter combines the new view with the old projection for a moment. The second
    // brings the product, its inverse and Is2D to their final state, so both calls are needed.
    SetViewMat(view);
    SetProjMat(projection);
    ViewDirty = false;
}

void CCamera::BuildPerspective(float cx, float cy) {
    const float a = Angle * -kDegreesToRadians;
    const float up[3] = {std::sin(a), std::cos(a), 0.0f};
    // The distance equals the view width, and the projection's window is 1 wide at distance 1. At
    // 640 by 480 the room plane is 640 away, so it shows 640 by 480 units there, the same area as
    // the orthographic form.
    const float eye[3] = {cx, cy, -ViewWidth};
    const float at[3] = {cx, cy, 0.0f};
    Matrix4x4 view, projection;
    Matrix_LookAt(view, eye, at, up);
    Matrix_Perspective(projection, 1.0f, -(ViewHeight / ViewWidth), 1.0f, 32000.0f);
    SetViewMat(view);
    SetProjMat(projection);
    ViewDirty = false;
}

void CCamera::SetViewMat(const Matrix4x4& m) {
    ViewMatrix = m;
    InverseViewMatrix = Inverse(m);
    StoreMatrices();
}

void CCamera::SetProjMat(const Matrix4x4& m) {
    ProjectionMatrix = m;
    InverseProjectionMatrix = Inverse(m);
    StoreMatrices();
}

// Both setters end here, so the derived matrices can't drift from their sources. Writing
// ProjectionMatrix or ViewMatrix directly would skip this.
void CCamera::StoreMatrices() {
    Matrix_Multiply(ViewProjectionMatrix, ViewMatrix, ProjectionMatrix);
    InverseViewProjectionMatrix = Inverse(ViewProjectionMatrix);
    const Matrix4x4& p = ProjectionMatrix;
    // Scale and translation are free to vary. A perspective term, a mix between the projection's
    // axes, or a view whose depth depends on x or y clears the flag.
    Is2D = IsZero(p(2, 3)) && IsZero(p(1, 0)) && IsZero(p(2, 0)) && IsZero(p(0, 1)) && IsZero(p(2, 1)) &&
           IsZero(p(0, 2)) && IsZero(p(1, 2)) && IsZero(ViewMatrix(0, 2)) && IsZero(ViewMatrix(1, 2));
}

// Rebuilds first if needed, because the bounds below are read back from the matrices rather than
// from the rectangle. Matrices set by hand are thus measured as they really are.
void CCamera::Apply() {
    if (ViewDirty) Rebuild();
    ActiveViewBoundsRecord bounds;
    // A perspective view has no single rectangle in the room, so the whole room counts as visible,
    // with x, y and angle left at 0.
    if (IsPerspective()) {
        bounds.width = CurrentRoom != nullptr ? static_cast<float>(CurrentRoom->width) : 1.0f;
        bounds.height = CurrentRoom != nullptr ? static_cast<float>(CurrentRoom->height) : 1.0f;
    } else {
        // The midpoints of the four screen edges are mapped back to the room. Their distances give
        // the true width and height even when the view is rotated.
        float left[3], right[3], top[3], bottom[3];
        MapPoint(InverseViewProjectionMatrix, -1.0f, 0.0f, left);
        MapPoint(InverseViewProjectionMatrix, 1.0f, 0.0f, right);
        MapPoint(InverseViewProjectionMatrix, 0.0f, -1.0f, top);
        MapPoint(InverseViewProjectionMatrix, 0.0f, 1.0f, bottom);
        const float h[3] = {right[0] - left[0], right[1] - left[1], right[2] - left[2]};
        const float v[3] = {bottom[0] - top[0], bottom[1] - top[1], bottom[2] - top[2]};
        const float hl = Length3(h);
        const float vl = Length3(v);
        // A NaN length, or one so small that its square underflows, fails the comparison and
        // becomes 0.
        bounds.width = hl * hl > 0.0f ? hl : 0.0f;
        bounds.height = vl * vl > 0.0f ? vl : 0.0f;
        // Row 3 of the inverse view matrix is the eye position, which is the centre of the view. A
        // centre of 320 and a width of 640 give x = 0.
        bounds.x = InverseViewMatrix(3, 0) - bounds.width * 0.5f;
        bounds.y = InverseViewMatrix(3, 1) - bounds.height * 0.5f;
        // A view of no height has no direction: its angle is left at 0.
        if (vl > 0.0f) {
            // The clamp absorbs rounding that would make acos return NaN. acos covers only half a
            // turn, so the sign of x picks the other half: 90 degrees with a negative x becomes
            // 270.
            float angle = std::acos(std::clamp(v[1] / vl, -1.0f, 1.0f));
            if (v[0] / vl < 0.0f) angle = 6.2831855f - angle;
            bounds.angle = angle / 6.2831855f * 360.0f;
        }
    }
    ActiveViewBounds = bounds;
    GR_SetViewBounds(bounds.x, bounds.y, bounds.width, bounds.height, bounds.angle);
    GR_SetMatrices(nullptr, &ViewMatrix, &ProjectionMatrix);
}

void CCamera::GetViewBox(float& left, float& top, float& right, float& bottom) {
    if (ViewDirty) Rebuild();
    // Starting from inverted infinities lets the first corner set all four sides. A 100 by 100
    // view turned by 45 degrees ends with a box about 141 wide.
    left = top = std::numeric_limits<float>::infinity();
    right = bottom = -std::numeric_limits<float>::infinity();
    constexpr float kClipCorners[4][2] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}};
    for (const auto& corner : kClipCorners) {
        float p[3];
        MapPoint(InverseViewProjectionMatrix, corner[0], corner[1], p);
        left = std::min(left, p[0]);
        right = std::max(right, p[0]);
        top = std::min(top, p[1]);
        bottom = std::max(bottom, p[1]);
    }
}

Matrix4x4 CCamera::ProjectionForTarget() const {
    Matrix4x4 m = ProjectionMatrix;
    if (Surface_StackDepth() > 0) {
        // Column 1 produces the y result for row vectors, so negating it flips y and leaves x,
        // depth and w alone. Only the returned copy changes.
        for (int row = 0; row < 4; ++row) m(row, 1) = -m(row, 1);
    }
    return m;
}

// An update script replaces following altogether: Target is not looked at while one is set.
void CCamera::Update() {
    if (UpdateScript != -1) {
        // The script may destroy this camera and make another under its id: then neither is touched.
        const ResourceHold hold;
        const HeldResource<CCamera> held(Id, this);
        RunScript(UpdateScript);
        if (Camera_Live(held) == nullptr) return;
    } else if (CInstance* instance = View_FollowedInstance(Target); instance != nullptr) {
        // Flooring gives whole-unit targets and steps evenly across 0, so -0.5 becomes -1.
        const float tx = std::floor(instance->x);
        const float ty = std::floor(instance->y);
        const float roomWidth = CurrentRoom != nullptr ? static_cast<float>(CurrentRoom->width) : 0.0f;
        const float roomHeight = CurrentRoom != nullptr ? static_cast<float>(CurrentRoom->height) : 0.0f;
        ViewX = View_Follow(ViewX, ViewWidth, BorderX, SpeedX, tx, roomWidth);
        ViewY = View_Follow(ViewY, ViewHeight, BorderY, SpeedY, ty, roomHeight);
        // Needed here because the lines above write the position without setting ViewDirty.
        Rebuild();
    }
    if (ViewDirty) Rebuild();
}

// Runs with the manager's scratch instance as both self and other. Between EndRoom and the next
// RefreshSlots there is none, and the script is skipped. Its return value is discarded.
void CCamera::RunScript(int32_t script) {
    if (script == -1) return;
    CInstance* self = CameraManager().ScriptInstance;
    if (self == nullptr) return;
    TaggedValue result;
    Value_InitReal(&result, 0);
    Script_CallByIndex(self, self, result, 0, script, nullptr);
    Value_Release(&result);
}

// Target is left out on purpose of the cache: an entry keeps its use stamp there, which must not
// become a camera's follow target. Is2D and ViewDirty also keep the receiver's values.
void CCamera::CopyFrom(const CCamera& other) {
    ProjectionMatrix = other.ProjectionMatrix;
    ViewMatrix = other.ViewMatrix;
    ViewProjectionMatrix = other.ViewProjectionMatrix;
    InverseProjectionMatrix = other.InverseProjectionMatrix;
    InverseViewMatrix = other.InverseViewMatrix;
    InverseViewProjectionMatrix = other.InverseViewProjectionMatrix;
    ViewX = other.ViewX;
    ViewY = other.ViewY;
    ViewWidth = other.ViewWidth;
    ViewHeight = other.ViewHeight;
    Angle = other.Angle;
}

// The order must match Deserialise exactly, as the record has no field tags. It is 112 four-byte
// words, 448 bytes: the id, 96 matrix floats, 9 settings, 4 integers and 2 flags.
void CCamera::Serialise(IBuffer* buffer) const {
    Saved_WriteS32(buffer, Id);
    for (const Matrix4x4* m : {&ProjectionMatrix, &ViewMatrix, &ViewProjectionMatrix, &InverseProjectionMatrix,
                               &InverseViewMatrix, &InverseViewProjectionMatrix}) {
        WriteMatrix(buffer, *m);
    }
    for (float f : {ViewX, ViewY, ViewWidth, ViewHeight, SpeedX, SpeedY, BorderX, BorderY, Angle}) Saved_WriteF32(buffer, f);
    for (int32_t n : {Target, BeginScript, EndScript, UpdateScript}) Saved_WriteS32(buffer, n);
    Saved_WriteS32(buffer, Is2D ? 1 : 0);
    Saved_WriteS32(buffer, ViewDirty ? 1 : 0);
}

bool CCamera::Deserialise(IBuffer* buffer) {
    if (!Saved_ReadS32(buffer, Id)) return false;
    for (Matrix4x4* m : {&ProjectionMatrix, &ViewMatrix, &ViewProjectionMatrix, &InverseProjectionMatrix,
                         &InverseViewMatrix, &InverseViewProjectionMatrix}) {
        if (!ReadMatrix(buffer, *m)) return false;
    }
    for (float* f : {&ViewX, &ViewY, &ViewWidth, &ViewHeight, &SpeedX, &SpeedY, &BorderX, &BorderY, &Angle}) {
        if (!Saved_ReadF32(buffer, *f)) return false;
    }
    for (int32_t* n : {&Target, &BeginScript, &EndScript, &UpdateScript}) {
        if (!Saved_ReadS32(buffer, *n)) return false;
    }
    int32_t is2D, dirty;
    if (!Saved_ReadS32(buffer, is2D) || !Saved_ReadS32(buffer, dirty)) return false;
    Is2D = is2D != 0;
    ViewDirty = dirty != 0;
    // Neither flag is in the record. Clearing Cloned means that EndRoom doesn't destroy a loaded
    // camera.
    Cloned = false;
    Keep = false;
    return true;
}

// One empty entry, not none: Place grows the table by doubling, and doubling 0 would leave no
// room.
CCameraManager::CCameraManager() : Cameras(1, nullptr) {}

CCameraManager::~CCameraManager() { Reset(); }

// Takes the first empty entry from FirstFree on. In a full table of 4 the index becomes 4, the
// table grows to 8 and the camera lands in entry 4. Its id always equals its entry, so ids of
// destroyed cameras get reused.
int32_t CCameraManager::Place(CCamera* camera) {
    const int32_t capacity = GetCapacity();
    int32_t index = capacity;
    for (int32_t i = std::max(FirstFree, 0); i < capacity; ++i) {
        if (Cameras[i] == nullptr) {
            index = i;
            break;
        }
    }
    if (index == capacity) Cameras.resize(static_cast<size_t>(capacity) * 2, nullptr);
    Cameras[index] = camera;
    camera->Id = index;
    LastIndex = index;
    return index;
}

CCamera* CCameraManager::CreateCamera() {
    auto* camera = new CCamera();
    Place(camera);
    return camera;
}

// Takes ownership of the camera and overwrites its Id with the index. The caller must not use the
// pointer after passing an index below -1, since the camera is deleted.
void CCameraManager::InsertAt(CCamera* camera, int32_t index) {
    if (camera == nullptr) return;
    if (index == -1) {
        Place(camera);
        return;
    }
    if (index < 0) {
        delete camera;
        return;
    }
    const int32_t capacity = GetCapacity();
    if (index >= capacity) {
        // Capacity 4 and index 5 give max(8, 21) = 21 entries. The sums are done in 64 bits so
        // that a large index can't overflow.
        const int64_t grown = std::max(int64_t{capacity} * 2, int64_t{index} + 16);
        Cameras.resize(static_cast<size_t>(grown), nullptr);
    }
    if (Cameras[index] != nullptr) FreeEntry(index);
    camera->Id = index;
    Cameras[index] = camera;
}

// Tries the cheap places first: the last entry used, then the slots, then the full scan. A slot
// hit leaves LastIndex unchanged, while a scan hit moves it.
CCamera* CCameraManager::GetCamera(int32_t id) {
    if (LastIndex >= 0 && LastIndex < GetCapacity() && Cameras[LastIndex] != nullptr && Cameras[LastIndex]->Id == id)
        return Cameras[LastIndex];
    for (CCamera* slot : Slots) {
        if (slot != nullptr && slot->Id == id) return slot;
    }
    if (id == -1) return nullptr;
    const int32_t index = IndexOf(id);
    return index >= 0 ? Cameras[index] : nullptr;
}

int32_t CCameraManager::IndexOf(int32_t id) {
    if (id == -1) return -1;
    if (LastIndex >= 0 && LastIndex < GetCapacity() && Cameras[LastIndex] != nullptr && Cameras[LastIndex]->Id == id)
        return LastIndex;
    for (int32_t i = 0; i < GetCapacity(); ++i) {
        if (Cameras[i] != nullptr && Cameras[i]->Id == id) {
            LastIndex = i;
            return i;
        }
    }
    return -1;
}

// The index must name an occupied entry. Every reference goes before the camera is retired, so
// later lookups can't reach it. The slot loop has no early exit because several views may share
// one camera.
void CCameraManager::FreeEntry(int32_t index) {
    CCamera* camera = Cameras[index];
    if (ActiveCamera == camera) ActiveCamera = nullptr;
    for (CCamera*& slot : Slots) {
        if (slot == camera) slot = nullptr;
    }
    if (LastIndex == index) LastIndex = -1;
    Cameras[index] = nullptr;
    Resource_RetireDeleted(camera);
}

void CCameraManager::DestroyCamera(int32_t id) {
    const int32_t index = IndexOf(id);
    if (index >= 0) FreeEntry(index);
}

// An unknown id leaves no camera active instead of keeping the previous one.
CCamera* CCameraManager::SetActiveCamera(int32_t id) {
    ActiveCamera = GetCamera(id);
    return ActiveCamera;
}

CCamera* CCameraManager::CloneCamera(int32_t id) {
    const CCamera* source = GetCamera(id);
    if (source == nullptr) return nullptr;
    // The table may grow here, but it holds pointers, so source stays valid.
    CCamera* camera = CreateCamera();
    camera->ViewX = source->ViewX;
    camera->ViewY = source->ViewY;
    camera->ViewWidth = source->ViewWidth;
    camera->ViewHeight = source->ViewHeight;
    camera->SpeedX = source->SpeedX;
    camera->SpeedY = source->SpeedY;
    camera->BorderX = source->BorderX;
    camera->BorderY = source->BorderY;
    camera->Angle = source->Angle;
    camera->Target = source->Target;
    camera->BeginScript = source->BeginScript;
    camera->EndScript = source->EndScript;
    camera->UpdateScript = source->UpdateScript;
    // Going through the setters recomputes the inverses, the product and Is2D for the copy.
    camera->SetViewMat(source->ViewMatrix);
    camera->SetProjMat(source->ProjectionMatrix);
    camera->Cloned = true;
    camera->Keep = source->Keep;
    return camera;
}

CCamera* CCameraManager::CreateFromRoomView(const RoomView* view) {
    if (view == nullptr) return nullptr;
    CCamera* camera = CreateCamera();
    // The rectangle passes through 32-bit integers and so lands on whole units.
    camera->ViewX = static_cast<float>(Real_TruncateInt32(view->xview));
    camera->ViewY = static_cast<float>(Real_TruncateInt32(view->yview));
    camera->ViewWidth = static_cast<float>(Real_TruncateInt32(view->wview));
    camera->ViewHeight = static_cast<float>(Real_TruncateInt32(view->hview));
    camera->SpeedX = static_cast<float>(view->hspeed);
    camera->SpeedY = static_cast<float>(view->vspeed);
    camera->BorderX = static_cast<float>(view->hborder);
    camera->BorderY = static_cast<float>(view->vborder);
    camera->Target = view->object;
    camera->Angle = 0.0f;
    // Built at once, because filling in the fields doesn't mark the camera dirty and Apply would
    // otherwise use the identity matrices.
    camera->BuildOrthographic(camera->ViewX + camera->ViewWidth * 0.5f, camera->ViewY + camera->ViewHeight * 0.5f);
    return camera;
}

// Slots hold pointers looked up from ids, so they go stale when a view is given another camera and
// must be refreshed. A missing room or unknown id gives an empty slot.
void CCameraManager::RefreshSlots() {
    if (ScriptInstance == nullptr) ScriptInstance = new CInstance(0.0f, 0.0f, 0, -1, false);
    const int32_t index = IndexOf(DefaultCameraID);
    Slots[0] = index >= 0 ? Cameras[index] : nullptr;
    for (int32_t i = 0; i < kRoomViewCount; ++i) {
        const int32_t id = CurrentRoom != nullptr ? CurrentRoom->views[i].camera : -1;
        const int32_t at = IndexOf(id);
        Slots[1 + i] = at >= 0 ? Cameras[at] : nullptr;
    }
}

void CCameraManager::EndRoom() {
    delete ScriptInstance;
    ScriptInstance = nullptr;
    // Entries below FirstFree are not examined, so cameras there outlast the room whatever their
    // flags.
    for (int32_t i = std::max(FirstFree, 0); i < GetCapacity(); ++i) {
        if (Cameras[i] != nullptr && Cameras[i]->Cloned && !Cameras[i]->Keep) FreeEntry(i);
    }
    std::fill(std::begin(Slots), std::end(Slots), nullptr);
}

// Empties the table without shrinking it, and FirstFree keeps its value.
void CCameraManager::Reset() {
    for (int32_t i = 0; i < GetCapacity(); ++i) {
        if (Cameras[i] != nullptr) FreeEntry(i);
    }
    std::fill(std::begin(Slots), std::end(Slots), nullptr);
    ActiveCamera = nullptr;
    ScriptInstance = nullptr;
    LastIndex = -1;
}

// Empty entries are written too, as a lone 0 word, so the count is the table's capacity and not
// the number of cameras. Four entries holding one camera take 4 + 16 + 448 = 468 bytes.
void CCameraManager::Serialise(IBuffer* buffer) const {
    Saved_WriteS32(buffer, GetCapacity());
    for (const CCamera* camera : Cameras) {
        Saved_WriteS32(buffer, camera != nullptr ? 1 : 0);
        if (camera != nullptr) camera->Serialise(buffer);
    }
}

bool CCameraManager::Deserialise(IBuffer* buffer) {
    // The old cameras go before anything is read, so a failed load doesn't bring them back.
    for (int32_t i = 0; i < GetCapacity(); ++i) {
        if (Cameras[i] != nullptr) FreeEntry(i);
    }
    int32_t count;
    if (!Saved_ReadS32(buffer, count)) return false;
    // Each entry takes at least its 4-byte presence word: a count beyond the bytes left is damage.
    if (count < 0 || count > buffer->BytesLeft() / 4) return false;
    for (int32_t i = 0; i < count; ++i) {
        int32_t present;
        if (!Saved_ReadS32(buffer, present)) return false;
        if (present == 0) continue;
        auto* camera = new CCamera();
        // The saved table held count entries: an id beyond them is damage, not a slot to grow the table to.
        if (!camera->Deserialise(buffer) || camera->Id < 0 || camera->Id >= count) {
            delete camera;
            return false;
        }
        // The table owns the camera from here on. If two records carry the same id, the later one
        // replaces the earlier.
        InsertAt(camera, camera->Id);
    }
    return true;
}

CCameraManager& CameraManager() {
    // Constructed on the first call and destroyed at program exit, which runs Reset.
    static CCameraManager manager;
    return manager;
}

CCamera* Camera_Live(const HeldResource<CCamera>& held) {
    return held.Live([](int32_t id) { return CameraManager().GetCamera(id); });
}

void Camera_CreateDefault() { DefaultCameraID = CameraManager().CreateCamera()->Id; }

void Camera_SetViewArea(float x, float y, float width, float height, float angle, CCamera* camera) {
    if (camera == nullptr) return;
    if (camera->Is2D) {
        // A hit saves the matrix inversions. The camera takes the cached rectangle, which may
        // differ from the request by up to 1e-5 on each value.
        if (const CCamera* cached = CameraCache_Find(x, y, width, height, angle); cached != nullptr) {
            camera->CopyFrom(*cached);
            camera->Apply();
            return;
        }
        camera->ViewX = x;
        camera->ViewY = y;
        camera->ViewWidth = width;
        camera->ViewHeight = height;
        camera->Angle = angle;
        camera->Rebuild();
        camera->Apply();
        // Stored only after Rebuild, so the entry holds finished matrices that match its
        // rectangle.
        CameraCache_Store(*camera);
        return;
    }
    camera->ViewX = x;
    camera->ViewY = y;
    camera->ViewWidth = width;
    camera->ViewHeight = height;
    camera->Angle = angle;
    camera->BuildPerspective(x + width * 0.5f, y + height * 0.5f);
    camera->Apply();
    // Replaces the room-sized bounds that Apply has just given the graphics layer for a
    // perspective camera. ActiveViewBounds keeps the room-sized ones.
    GR_SetViewBounds(x, y, width, height, angle);
}

// Without a default camera nothing is applied, and the active camera becomes null.
void Camera_SetDefaultViewArea(float x, float y, float width, float height, float angle) {
    Camera_SetViewArea(x, y, width, height, angle, CameraManager().GetCamera(DefaultCameraID));
    CameraManager().SetActiveCamera(DefaultCameraID);
}

CCamera* CameraCache_Find(float x, float y, float width, float height, float angle) {
    for (CameraCacheEntry& entry : cameraCache) {
        const CCamera& c = entry.camera;
        if (entry.used && Near(c.ViewHeight, height) && Near(c.ViewWidth, width) && Near(c.ViewX, x) &&
            Near(c.ViewY, y) && Near(c.Angle, angle)) {
            // Refreshes the use stamp, so areas requested often are the last to be evicted.
            entry.camera.Target = renderedFrameCount;
            return &entry.camera;
        }
    }
    return nullptr;
}

// Takes the first unused entry, else the one with the oldest stamp; on a tie the earlier entry
// goes. Stamps 7, 3, 3 evict the second. It doesn't look for an equal area, so call it only after
// CameraCache_Find has missed.
void CameraCache_Store(const CCamera& camera) {
    CameraCacheEntry* chosen = nullptr;
    for (CameraCacheEntry& entry : cameraCache) {
        if (!entry.used) {
            chosen = &entry;
            break;
        }
        if (chosen == nullptr || entry.camera.Target < chosen->camera.Target) chosen = &entry;
    }
    chosen->used = true;
    chosen->camera.CopyFrom(camera);
    chosen->camera.Target = renderedFrameCount;
}
