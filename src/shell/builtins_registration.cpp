// The order of the built-in groups. Each group is announced on the debug console and registered by the area that
// owns it; the order fixes the built-in indices. Groups whose area is not built yet keep their place and register
// nothing.
#include "shell/builtins_registration.h"

#include "actions/action_builtins.h"
#include "buffers/buffer_async.h"
#include "buffers/buffer_builtins.h"
#include "audio/sound_builtins.h"
#include "buffers/high_score.h"
#include "collision/collision_builtins.h"
#include "core/builtin_group.h"
#include "core/debug_console.h"
#include "core/game_data_flags.h"
#include "core/runner_globals.h"
#include "datafile/game_data.h"
#include "ds/ds_builtins.h"
#include "ds/hash_builtins.h"
#include "files/file_builtins.h"
#include "graphics/application_builtins.h"
#include "graphics/buffer_surface_builtins.h"
#include "graphics/gif_builtins.h"
#include "graphics/gpu_builtins.h"
#include "graphics/shader_builtins.h"
#include "graphics/texture_group_builtins.h"
#include "graphics/vertex_builtins.h"
#include "input/gamepad_builtins.h"
#include "input/input_builtins.h"
#include "motion/motion_builtins.h"
#include "motion/path_builtins.h"
#include "particles/particle_builtins.h"
#include "physics/physics_builtins.h"
#include "services/external_call_builtins.h"
#include "services/interaction_builtins.h"
#include "services/platform_builtins.h"
#include "shell/graphics_group.h"
#include "shell/runner_sink.h"
#include "sprites/sprite_creation_builtins.h"
#include "sprites/sprite_property_builtins.h"
#include "text/font_builtins.h"
#include "world/camera_builtins.h"
#include "world/event_builtins.h"
#include "world/game_builtins.h"
#include "world/game_speed.h"
#include "world/global_variables.h"
#include "world/instance_builtins.h"
#include "world/instance_variables.h"
#include "world/layer_builtins.h"
#include "world/room_builtins.h"
#include "world/world_builtins.h"

void Builtins_RegisterAll() {
    tagIConsole& console = DebugConsole();
    console.Output("HighScore..");
    HighScore_LoadFile();
    console.Output("Game..");
    Function_Game_Register();
    console.Output("Math..");
    Function_Math_Register();
    console.Output("Graphic..");
    RegisterGraphicsFunctions();
    console.Output("Action..");
    Function_Action_Register();
    console.Output("File..");
    Function_File_Register();
    console.Output("Resource..");
    Function_AddGroup(SpritePropertyBuiltins(LayerModeEnabled));
    Function_AddGroup(SpriteCreationBuiltins(gameData.header.generation));
    Function_AddGroup(SoundResourceBuiltins());
    Function_AddGroup(ObjectBuiltins());
    Function_AddGroup(FontResourceBuiltins());
    Function_AddGroup(ScriptBuiltins());
    Function_AddGroup(TimeLineBuiltins());
    Function_AddGroup(PathBuiltins());
    Function_AddGroup(RoomBuiltins());
    console.Output("Interaction..");
    Function_AddGroup(InteractionBuiltins());
    Function_AddGroup(SystemInputBuiltins());
    console.Output("3D..");
    Builtins_Register3D(LayerModeEnabled);
    console.Output("Particle..");
    Function_AddGroup(ParticleBuiltins());
    console.Output("Misc..");
    Function_Misc_Register(runner::SteamRequested);
    console.Output("DS..");
    DataStructureFunctions_Register();
    console.Output("Sound..");
    Function_Sound_Register();
    console.Output("Physics..");
    Function_AddGroup(PhysicsBuiltins());
    Function_AddGroup(PhysicsJointBuiltins());
    Function_AddGroup(PhysicsParticleBuiltins());
    console.Output("Gamepad..");
    Gamepad_Register();
    console.Output("Buffers..");
    Function_AddGroup(BufferHandleBuiltins());
    Function_AddGroup(BufferSurfaceBuiltins());
    Function_AddGroup(BufferVertexBuiltins());
    Function_AddGroup(BufferAsyncBuiltins());
    Function_AddGroup(VertexBufferBuiltins());
    console.Output("Networking..");
    console.Output("Shaders..");
    Function_AddGroup(ShaderBuiltins());
    Function_AddGroup(VertexFormatBuiltins());
    Function_AddGroup(TextureGroupBuiltins());
    console.Output("Quib..");
    Function_AddGroup(PlatformBuiltins());
    Function_AddGroup(HashBuiltins());
    Function_AddGroup(ArrayLiteralBuiltins());
    Room_Layers_Register();
    console.Output("Fini\n");
}

// The game group gathers the room and game commands, the collision and motion built-ins and the instance ones.
// instance_create belongs to data files older than the layer format.
void Function_Game_Register() {
    Function_AddGroup(GameBuiltins());
    Function_AddGroup(CollisionBuiltins());
    Function_AddGroup(MotionBuiltins());
    Function_AddGroup(MotionPlanningBuiltins());
    Function_AddGroup(InstanceBuiltins(!LayerModeEnabled));
}

void Function_Misc_Register(bool steamServicesWanted) {
    Function_AddGroup(EventBuiltins());
    if (!steamServicesWanted) Function_AddGroup(ExternalCallBuiltins());
    for (std::span<const BuiltinSpec> group : {WindowHandleBuiltins(), DebugOutputBuiltins(), ApplicationBuiltins()}) {
        Function_AddGroup(group);
    }
    if (LayerModeEnabled) Function_AddGroup(GifBuiltins());
    for (std::span<const BuiltinSpec> group : {AlarmBuiltins(), VariableBuiltins(), ClipboardBuiltins(), DateBuiltins(),
                                               GameSpeedBuiltins(), ExtensionOptionBuiltins()}) {
        Function_AddGroup(group);
    }
}

// The camera group is registered at early start-up, ahead of every other group.
void Camera_Register() { Function_AddGroup(CameraBuiltins()); }

// The layer families in order; the live-tile group keeps its place before them once registered.
void Room_Layers_Register() {
    for (std::span<const BuiltinSpec> group : {LayerBuiltins(), LayerBackgroundBuiltins(), LayerSpriteBuiltins(),
                                               TilemapBuiltins(), TileDataBuiltins(), LayerTileBuiltins()}) {
        Function_AddGroup(group);
    }
}

// The physics rows come between the two parts of the instance group.
void BuiltinInstanceVariables_Register() {
    BuiltinVariable_AddGroup(InstanceVariables());
    BuiltinVariable_AddGroup(PhysicsInstanceVariables());
    BuiltinVariable_AddGroup(InstanceVariablesAfterPhysics());
}

// The platform group follows the global group.
void BuiltinVariables_Register() {
    BuiltinVariable_AddGroup(GlobalVariables());
    BuiltinVariable_AddGroup(PlatformVariables());
}

void BuiltinVariables_RegisterGroups() {
    BuiltinVariables_SetGroups({BuiltinInstanceVariables_Register, BuiltinVariables_Register});
}
