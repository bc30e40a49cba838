/*
 * Runs one step of the game, from garbage collection and input through the events, movement and
 * collisions to drawing. Between the event phases Run_Step applies the queued instance changes,
 * and it returns early when pendingRoomCode shows that a room change was requested, which leaves
 * the request in place. Changes of activation, object and depth are collected in pending lists
 * while instances are being walked, and Run_FlushInstanceLists carries them out between phases.
 * The order of the phases decides what event code sees, so moving one changes how games behave.
 */
#include "graphics/draw_state.h"
#include "shell/run_step.h"

#include "collision/collision_events.h"
#include "core/gc_collector.h"
#include "core/instance.h"
#include "core/instance_list.h"
#include "core/instance_pending_lists.h"
#include "core/instance_walk.h"
#include "datafile/game_data.h"
#include "files/async_request.h"
#include "graphics/debug_overlay.h"
#include "graphics/device.h"
#include "graphics/render_state.h"
#include "input/io_state.h"
#include "motion/instance_motion.h"
#include "particles/particle_system.h"
#include "physics/physics_world.h"
#include "services/pause_event.h"
#include "services/platform_callbacks.h"
#include "shell/profiler.h"
#include "sprites/sprite.h"
#include "sprites/sprite_instance.h"
#include "sprites/sprite_table.h"
#include "world/event_dispatch.h"
#include "world/game_save.h"
#include "world/instance_lifecycle.h"
#include "world/game_speed.h"
#include "world/input_events.h"
#include "world/layer.h"
#include "world/object.h"
#include "world/room.h"
#include "world/room_draw.h"
#include "world/run_state.h"
#include "world/step_events.h"

namespace {

constexpr int32_t kEventOther = 7;
constexpr int32_t kOtherAnimationEnd = 7;
constexpr int32_t kOtherPathEnd = 8;
// The numbers do not follow the order of execution: a step runs begin (1), normal (0) and then end
// (2).
constexpr int32_t kStepNormal = 0;
constexpr int32_t kStepBegin = 1;
constexpr int32_t kStepEnd = 2;

// Flush, then tell whether the step must stop because a room change is pending.
bool FlushAndCheck() {
    // The flush comes first, so the queued changes are applied even when the step stops here.
    Run_FlushInstanceLists();
    return pendingRoomCode != -1;
}

void ApplyObjectChanges() {
    PendingInstanceList& list = Instance_ObjectChangeList;
    for (int32_t i = 0; i < list.count; ++i) {
        CInstance* instance = list.items[i];
        // previousObject is the object whose list still holds the instance. If it equals the
        // present object, the links are already right and stay as they are.
        if (instance->previousObject != nullptr && instance->previousObject != instance->object) {
            instance->previousObject->RemoveInstance(instance);
            if (instance->object != nullptr) instance->object->AddInstance(instance);
        }
        // Cleared so that a second entry for the same instance in this list does not move it
        // between objects again.
        instance->previousObject = nullptr;
        if (CurrentRoom != nullptr && (instance->flags & INSTANCE_DEACTIVATED) == 0) {
            // Taking the instance out and inserting it again puts it at the place its depth calls
            // for. A deactivated instance is left alone, as it does not belong in the active list.
            InstanceList_Remove(&CurrentRoom->activeInstances, instance);
            InstanceList_InsertByDepth(&CurrentRoom->activeInstances, instance);
        }
    }
    PendingInstanceList_Clear(&list);
}

void ProfiledStep(int32_t kind) {
    const ProfileSection section(kPS_HandleStep);
    HandleStep(kind);
}

}  // namespace

void Run_FlushInstanceLists() {
    // Activation goes first, so that ApplyObjectChanges works with the active list and the flags
    // that result from it. The list is emptied even without a current room, so its entries do not
    // wait for a later one.
    if (Instance_ActivationChangeList.count != 0) {
        if (CurrentRoom != nullptr) Room_ApplyActivationChanges(CurrentRoom);
        PendingInstanceList_Clear(&Instance_ActivationChangeList);
    }
    if (Instance_ObjectChangeList.count != 0) ApplyObjectChanges();
    if (Instance_DepthChangeList.count != 0) Layer_FlushDepthChanges();
    ParticleSystem_FlushDepthChanges();
}

void Run_AnimateInstance(CInstance* instance) {
    const CSprite* sprite = Sprite_Get(instance->spriteIndex);
    if (gameData.header.newFormat && sprite != nullptr) {
        // With speedType 1 playbackSpeed counts images per step; otherwise it counts images per
        // second and is divided by the game speed. A speed of 15 at 60 steps per second advances
        // 0.25 images per step at imageSpeed 1. At a game speed of 0 the image stands still, which
        // avoids a division by zero.
        if (sprite->speedType == 1) {
            instance->imageIndex += sprite->playbackSpeed * instance->imageSpeed;
        } else if (const double fps = GameSpeed_GetFPS(); fps != 0.0) {
            instance->imageIndex += static_cast<float>(sprite->playbackSpeed / fps) * instance->imageSpeed;
        }
    } else {
        instance->imageIndex += instance->imageSpeed;
    }
    // Without images there is no cycle to wrap over: wrapping over 0 would fire the event every step. Without a
    // sprite there are none.
    if (sprite == nullptr) return;
    const float count = CInstance_ImageNumber(instance);
    if (count <= 0.0f) return;
    // The index wraps by adding or subtracting the count, so the fraction is kept: with 4 images,
    // 3.75 + 0.5 = 4.25 becomes 0.25, and -0.25 becomes 3.75. The event fires after the wrap, so
    // its code sees an index inside the cycle.
    if (instance->imageIndex >= count) {
        instance->imageIndex -= count;
        Perform_Event(instance, instance, kEventOther, kOtherAnimationEnd);
    } else if (instance->imageIndex < 0.0f) {
        instance->imageIndex += count;
        Perform_Event(instance, instance, kEventOther, kOtherAnimationEnd);
    }
}

// Returns true if a physics world moved the instances. Run_Step then leaves out
// CollisionEvents_Run.
bool HandleInstanceMovement() {
    CRoom* room = CurrentRoom;
    if (room == nullptr) return false;
    if (room->physicsWorld != nullptr) {
        const ProfileSection section(kPS_PhysicsWorldUpdate);
        room->physicsWorld->Step(PhysicsWorld_RoomUpdateSpeed(room->speed), true);
        return true;
    }
    // Takes the counter's value and moves it on, so instances stamped from it later lie above this
    // pass. With the counter at 50, pass is 50, and an instance stamped 51 gets no path end event
    // in this walk.
    const int64_t pass = Instance_CreationCounter++;
    // A room whose last pass found nothing to move is passed by while nothing could have set an instance moving.
    const uint64_t motionChanges = Instance_MotionChanges, listChanges = InstanceList_Changes;
    if (room->stillAtMotion == motionChanges && room->stillAtLists == listChanges) return false;
    bool still = true;
    InstanceList_Walk(&room->activeInstances, [pass, &still](CInstance* instance) {
        if (still && Instance_Moves(instance)) still = false;
        // Most instances have no friction, gravity or path: what those calls would find out is read here instead.
        if (instance->friction != 0.0f || instance->gravity != 0.0f) CInstance_ApplyFrictionGravity(instance);
        // The stamp is tested last on purpose: a newer instance still advances along its path and
        // only the event is held back.
        if (instance->pathState != nullptr && CInstance_AdvancePath(instance) && instance->creationStamp <= pass) {
            Perform_Event(instance, instance, kEventOther, kOtherPathEnd);
        }
        // Runs after friction, gravity and path, so the speeds they leave are the ones applied in
        // this step.
        CInstance_SetPosition(instance, instance->x + instance->hspeed, instance->y + instance->vspeed);
    }, Instance_FetchMotion);
    // An event in the walk can set an instance moving that was already found still. The room
    // therefore counts as still only if both counters are the same as before the walk.
    const bool unchanged = Instance_MotionChanges == motionChanges && InstanceList_Changes == listChanges;
    room->stillAtMotion = still && unchanged ? motionChanges : 0;
    room->stillAtLists = listChanges;
    return false;
}

void Run_Step(int64_t now) {
    run::stepTime = now - run::lastStepTime;
    run::lastStepTime = now;
    {
        const DebugTimerScope marker(0xFF808080u, "Garbage Collector");
        GC_Step();
    }
    // A queued saved game replaces the world before any event code of this step runs.
    if (GameLoad_ApplyQueued()) IO_Clear();
    if (GR_DeviceExists()) StateManager_ApplyAll();
    {
        const DebugTimerScope marker(0xFF00FF00u, "IO&Quib");
        IO_Update();
        PauseEvent_Tick();
    }

    // Open until the particles are updated; a step that ends early for a room change leaves it open.
    DebugTimer_Push(0xFF0000FFu, "Update");

    // Read after the queued load, which may have replaced the current room.
    CRoom* room = CurrentRoom;
    bool anyTimeline = false;
    if (room != nullptr) {
        InstanceList_Walk(&room->activeInstances, [&anyTimeline](CInstance* instance) {
            // The previous position is stored before any event of the step can move the instance.
            instance->xprevious = instance->x;
            instance->yprevious = instance->y;
            if (instance->pathState != nullptr) {
                instance->pathState->pathPositionPrevious = instance->pathState->pathPosition;
            }
            // Lets the step skip HandleTimelines when no timeline runs. This is noted before the
            // begin step events, so a timeline started there in a room without others is first
            // handled in the next step.
            if ((instance->flags & INSTANCE_TIMELINE_RUNNING) != 0) anyTimeline = true;
            Run_AnimateInstance(instance);
        });
        if (gameData.header.newFormat) room->StepLayers();
    }

    ProfiledStep(kStepBegin);
    if (FlushAndCheck()) return;
    if (anyTimeline) {
        HandleTimelines();
        if (FlushAndCheck()) return;
    }
    {
        const ProfileSection section(kPS_HandleAlarm);
        HandleAlarm();
    }
    if (FlushAndCheck()) return;
    HandleKeyboard();
    if (FlushAndCheck()) return;
    HandleJoystick();
    if (FlushAndCheck()) return;
    {
        const ProfileSection section(kPS_HandleMouse);
        HandleMouse();
    }
    if (FlushAndCheck()) return;
    ProfiledStep(kStepNormal);
    if (FlushAndCheck()) return;
    bool physicsStepped = false;
    {
        const ProfileSection section(kPS_HandleInstanceMovement);
        physicsStepped = HandleInstanceMovement();
    }
    if (FlushAndCheck()) return;
    {
        const ProfileSection section(kPS_HandleOther);
        HandleOther();
    }
    if (FlushAndCheck()) return;
    // Callbacks and finished requests can run game code, so another flush and check follow them.
    Platform_RunQueuedCallbacks();
    AsyncRequests_Deliver();
    if (FlushAndCheck()) return;
    if (!physicsStepped) {
        CollisionEvents_Run();
        if (FlushAndCheck()) return;
    }
    ProfiledStep(kStepEnd);
    if (FlushAndCheck()) return;
    {
        const ProfileSection section(kPS_ParticleSystemUpdateAll);
        ParticleSystem_UpdateAll();
    }
    DebugTimer_Pop();

    {
        const DebugTimerScope marker(0xFF00FFFFu, "Draw");
        // Instances destroyed during the step are deleted before drawing, so they are not drawn
        // once more.
        if (CurrentRoom != nullptr) Room_RemoveMarkedInstances(CurrentRoom);
        if (drawEventEnabled) {
            {
                const ProfileSection section(kPS_DrawRoom);
                DrawRoom();
            }
            // Draw events can queue instance changes too. There is no check for a room change
            // here: the step runs to its end with the request pending.
            Run_FlushInstanceLists();
        }
    }
    const DebugTimerScope marker(0xFF008080u, "Scroll");
    if (CurrentRoom != nullptr) CurrentRoom->ScrollBackgrounds();
    Run_FlushInstanceLists();
    // Counts completed steps only; a step cut short by a room change does not get here.
    ++run::stepCounter;
}
