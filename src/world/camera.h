// Cameras: a rectangle of room space (position, size, angle) with the view and projection matrices built from it,
// the settings by which it follows a target, and three optional scripts. The camera manager owns every camera in
// one table indexed by camera id, knows the active and the default camera, and keeps nine quick slots: the
// default camera and the cameras of the current room's eight views.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/matrix.h"

class CInstance;
class IBuffer;
template <class T>
class HeldResource;

// Following, shared by cameras and the views of rooms without cameras. The followed instance: the instance of that
// id, or the object's first live instance. One axis: the border rule, the clamp to the room, then the speed limit
// (negative: none).
CInstance* View_FollowedInstance(int32_t target);
float View_Follow(float view, float size, float border, float speed, float target, float roomSize);

class CCamera {
public:
    // Identity matrices (the combined ones zero until a matrix is set), every script -1, no target, 2D.
    CCamera();

    // Rebuilds the matrices for the centre of the rectangle: perspective when the projection has a perspective
    // term, else orthographic.
    void Rebuild();
    void BuildOrthographic(float cx, float cy);
    void BuildPerspective(float cx, float cy);
    // Store a matrix and recompute its inverse, the product view x projection with its inverse, and Is2D.
    void SetViewMat(const Matrix4x4& m);
    void SetProjMat(const Matrix4x4& m);
    // Makes this camera's matrices the ones drawing uses and publishes the room region it shows.
    void Apply();
    // Once per step for each visible view: the update script, else following the target.
    void Update();
    void RunScript(int32_t script);
    void RunBeginScript() { RunScript(BeginScript); }
    void RunEndScript() { RunScript(EndScript); }
    // The room-space box around the four corners of what the camera shows, its matrices brought up to date first.
    void GetViewBox(float& left, float& top, float& right, float& bottom);
    // The six matrices and the rectangle with its angle; nothing else.
    void CopyFrom(const CCamera& other);

    void Serialise(IBuffer* buffer) const;
    // False when the record ends early; the camera then holds what was read.
    bool Deserialise(IBuffer* buffer);

    int32_t GetID() const { return Id; }
    float GetViewX() const { return ViewX; }
    float GetViewY() const { return ViewY; }
    float GetViewWidth() const { return ViewWidth; }
    float GetViewHeight() const { return ViewHeight; }
    float GetViewAngle() const { return Angle; }
    bool IsDirty() const { return ViewDirty; }
    bool IsAxisAligned2D() const { return Is2D; }
    const Matrix4x4& GetProjMat() const { return ProjectionMatrix; }
    // The projection as drawing into the current target sees it: turned upside down (y negated) while a surface is
    // the target. The device back end turns surface targets itself, so Apply hands over the plain projection.
    Matrix4x4 ProjectionForTarget() const;
    const Matrix4x4& GetViewMat() const { return ViewMatrix; }
    const Matrix4x4& GetViewProjMat() const { return ViewProjectionMatrix; }
    const Matrix4x4& GetInvViewProjMat() const { return InverseViewProjectionMatrix; }
    // These store the value and leave the matrices alone; the script-facing setters mark the camera dirty.
    void SetViewX(float v) { ViewX = v; }
    void SetViewY(float v) { ViewY = v; }
    void SetViewWidth(float v) { ViewWidth = v; }
    void SetViewHeight(float v) { ViewHeight = v; }
    void SetViewAngle(float v) { Angle = v; }

    Matrix4x4 ProjectionMatrix;
    Matrix4x4 ViewMatrix;
    Matrix4x4 ViewProjectionMatrix;
    Matrix4x4 InverseProjectionMatrix;
    Matrix4x4 InverseViewMatrix;
    Matrix4x4 InverseViewProjectionMatrix;
    float ViewX = 0, ViewY = 0;
    float ViewWidth = 0, ViewHeight = 0;
    float SpeedX = 0, SpeedY = 0;  // negative: unlimited
    float BorderX = 0, BorderY = 0;
    float Angle = 0;               // degrees
    int32_t Target = -1;           // instance id (100000 on), object index, or -1
    int32_t Id = -1;
    int32_t BeginScript = -1;
    int32_t EndScript = -1;
    int32_t UpdateScript = -1;
    bool Is2D = true;       // no rotation out of the screen plane and no perspective
    bool ViewDirty = false; // rectangle or angle changed since the matrices were built
    bool Cloned = false;    // copied for a running room; destroyed with it unless Keep is set
    bool Keep = false;

private:
    void StoreMatrices();
    bool IsPerspective() const { return ProjectionMatrix(2, 3) != 0.0f; }
};

// The room region of the camera last applied; drawing culls against it.
struct ActiveViewBoundsRecord {
    float x = 0, y = 0, width = 0, height = 0, angle = 0;
};
inline ActiveViewBoundsRecord ActiveViewBounds;

struct RoomView;

constexpr int32_t kCameraSlotCount = 9;

class CCameraManager {
public:
    CCameraManager();
    CCameraManager(const CCameraManager&) = delete;
    CCameraManager& operator=(const CCameraManager&) = delete;
    ~CCameraManager();

    CCamera* CreateCamera();
    // Index -1 places by the placement rule; any other index replaces what is there. A null camera does nothing;
    // an index that stays out of range deletes the camera (it is not stored).
    void InsertAt(CCamera* camera, int32_t index);
    CCamera* GetCamera(int32_t id);
    int32_t IndexOf(int32_t id);
    void DestroyCamera(int32_t id);
    CCamera* SetActiveCamera(int32_t id);
    CCamera* GetActiveCamera() const { return ActiveCamera; }
    CCamera* CloneCamera(int32_t id);
    CCamera* CreateFromRoomView(const RoomView* view);
    // Room start: slot 0 the default camera, slots 1 to 8 the cameras of the current room's views; the scratch
    // instance that camera scripts run with is made on first use.
    void RefreshSlots();
    // Room end: the scratch instance goes, room copies not kept are destroyed, the slots are emptied.
    void EndRoom();
    void Reset();
    // Everything from the entry where the search for free entries begins; ids below it are never handed out.
    void SetFirstFree(int32_t index) { FirstFree = index; }
    int32_t GetLastIndex() const { return LastIndex; }
    int32_t GetCapacity() const { return static_cast<int32_t>(Cameras.size()); }
    CCamera* GetSlot(int32_t slot) const { return Slots[slot]; }

    void Serialise(IBuffer* buffer) const;
    // Replaces every camera by the saved ones. False when the record is damaged: what was read stays.
    bool Deserialise(IBuffer* buffer);

    CInstance* ScriptInstance = nullptr;

private:
    int32_t Place(CCamera* camera);
    // Clears the slots and the active camera that refer to the camera, empties its entry and retires it
    // (core/resource_hold.h): a script run by the camera's own update may destroy it.
    void FreeEntry(int32_t index);

    CCamera* ActiveCamera = nullptr;
    std::vector<CCamera*> Cameras;
    CCamera* Slots[kCameraSlotCount] = {};
    int32_t FirstFree = 0;
    int32_t LastIndex = -1;
};

CCameraManager& CameraManager();
inline int32_t DefaultCameraID = -1;

// The camera held while its id still names it; none once it was destroyed, even when another camera took the id.
CCamera* Camera_Live(const HeldResource<CCamera>& held);

// Game data load: a fresh camera whose id becomes the default camera's.
void Camera_CreateDefault();
// Points a camera at a 2D area (through the cache of ready-made cameras when it is 2D) and applies it.
void Camera_SetViewArea(float x, float y, float width, float height, float angle, CCamera* camera);
void Camera_SetDefaultViewArea(float x, float y, float width, float height, float angle);
// The first cached camera within 1e-5 of the area (its use stamped), or none.
CCamera* CameraCache_Find(float x, float y, float width, float height, float angle);
void CameraCache_Store(const CCamera& camera);
// The number of frames ended so far: the cache's use stamps.
inline int32_t renderedFrameCount = 0;
