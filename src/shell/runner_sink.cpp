/*
 * Passes what is read from a game's data file on to the runner's global tables. Option lookups,
 * name lookups and table resets are thin forwards, while PrepareForChunks does the real set-up: it
 * fills the compiled code link, sets the format switches and provides the global object.
 * LoadFinished then resolves that link, so it has to come after PrepareForChunks. Load errors meet
 * in FatalLoadError, which records the failure in m_failed and shows the text.
 */
#include "shell/runner_sink.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "audio/audio_engine.h"
#include "core/builtin_function.h"
#include "core/code.h"
#include "core/console.h"
#include "core/game_data_flags.h"
#include "core/gc_collector.h"
#include "core/object_base.h"
#include "core/runner_globals.h"
#include "core/runtime_error.h"
#include "core/variable_names.h"
#include "datafile/game_data.h"
#include "datafile/game_data_reader.h"
#include "datafile/language.h"
#include "files/ini_file.h"
#include "graphics/shader_resource.h"
#include "graphics/texture_chunk_loaders.h"
#include "motion/path_table.h"
#include "particles/particle_shapes.h"
#include "shell/builtins_registration.h"
#include "shell/command_line.h"
#include "services/extension.h"
#include "sprites/sprite_table.h"
#include "text/font_table.h"
#include "world/background.h"
#include "world/camera.h"
#include "world/object.h"
#include "world/object_chunks.h"
#include "world/room_draw.h"
#include "world/room_list.h"
#include "world/timeline.h"

// The link source is only stored here; it is first called in PrepareForChunks.
RunnerSink::RunnerSink(CompiledLinkSource linkSource) : m_linkSource(linkSource) {}

// Defined here because destroying the IniFile held by m_options needs its full type, which this
// file includes.
RunnerSink::~RunnerSink() = default;

// m_options must be filled before OptionsIni_Read is called, since the lookups it is given come
// back through OptionsKey. A file that cannot be opened gives an empty text, not an error.
void RunnerSink::OptionsFileFound(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    m_options = std::make_unique<IniFile>();
    m_options->FromText(text.str().c_str());
    OptionsIni_Read([this](const std::string& section, const std::string& key) { return OptionsKey(section, key); });
}

// Without an options file, or when the key is absent, the answer is none, which differs from a key
// that is present with an empty value.
std::optional<std::string> RunnerSink::OptionsKey(const std::string& section, const std::string& key) const {
    const IniKey* entry = m_options != nullptr ? m_options->GetKey(section.c_str(), key.c_str()) : nullptr;
    if (entry == nullptr) return std::nullopt;
    return entry->value;
}

// The header was read just before: the save area (where the high scores are read from) is named after the game.
void RunnerSink::RegisterBuiltins() {
    runner::GameName = gameData.header.gameName;
    Builtins_RegisterAll();
}

// Only the global and instance counts are passed on; the third count is ignored.
void RunnerSink::ResetVariableTables(int32_t globals, int32_t instances, int32_t) {
    Variable_ResetTables(globals, instances);
}

int32_t RunnerSink::VariableIdLookup(const char* name, int32_t kind, int32_t id) {
    return Variable_IdLookup(name, kind, id);
}

int32_t RunnerSink::VariableIdFromName(const char* name) { return Variable_IdFromName(name); }

// Turns the found flag and the output id into one number: -1 means not found, whatever
// Function_Find left in id.
int32_t RunnerSink::FunctionFind(const char* name) {
    int32_t id = -1;
    return Function_Find(name, id) ? id : -1;
}

// The flag is set first, so the failure is already recorded while the message is being shown.
void RunnerSink::FatalLoadError(const std::string& text) {
    m_failed = true;
    Error_Show(text.c_str(), true);
}

// These tables are global and Runner_Main can run several passes in one process, so each load
// starts them afresh whatever the previous game left.
void RunnerSink::ResetResourceTables() {
    Sprite_ResetTable();
    Background_Free();
    Font_ResetTable();
    Object_Init();
    TimeLine_Init();
    Path_FreeAll();
}

void RunnerSink::PrepareForChunks(const GameHeader& header) {
    if (header.newFormat) {
        CameraManager().Reset();
        Camera_CreateDefault();
    }
    RoomDraw_Reset(static_cast<int32_t>(header.windowWidth), static_cast<int32_t>(header.windowHeight));
    // The link is emptied before the source fills it, so a field the source leaves alone holds its
    // default. The pointer handed on is to the sink's own member.
    m_link = CompiledCodeLink{};
    m_linkSource(&m_link);
    Code_SetCompiledLink(&m_link);
    Code_SetRecordCount(static_cast<int32_t>(gameData.codeRecords.size()), gameData.codeRecordsExist);
    // Format version 14 selects the old layout, version 15 does not.
    Variable_OldCodeLayout = header.formatVersion < 15;
    // The argument tells whether a global object existed before this call. Moved below the
    // allocation, it would be true every time.
    Code_RegisterLinkVariables(GlobalObject != nullptr);
    RunnerHeader_GCEnabled = header.objectCollectorMode;
    Instance_ObjectResults = header.objectCollectorMode;
    // The game's global variables are the slots of one plain object that lives for the whole pass.
    if (GlobalObject == nullptr) {
        // One object is sized for the larger of the two counts: 40 globals and 60 instance
        // variables give 60 slots.
        GlobalObject = ZARaziduRira_Alloc(std::max(Variable_GlobalCount, Variable_InstanceCount), VALUE_UNDEFINED, true);
    }
    // Runs on every load, also when an existing global object was kept.
    GC_GameLoad(GlobalObject);
}

void RunnerSink::HeaderLoaded(const GameHeader& header) {
    Room_LoadOrder(header.roomOrder);
    Room_SetLastInstanceID(static_cast<int32_t>(header.lastInstanceId));
    Room_SetLastTileID(static_cast<int32_t>(header.lastTileId));
}

// A link that cannot be resolved is treated like damaged data: its text goes through
// FatalLoadError, so a load can still fail after the chunks are read.
void RunnerSink::LoadFinished() {
    ParticleShapes_Init();
    std::string error;
    if (!Code_ResolveLink(&error)) FatalLoadError(error);
}

// Must run before the chunks are read, as each call here installs the handling for its own kind of
// data.
void RunnerSink_InstallChunkLoaders() {
    ObjectChunks_Register(gameData);
    Room_InstallChunkLoader();
    Language_InstallChunkLoader();
    Extension_InstallChunkLoader();
    TextureChunks_InstallLoaders();
    AudioChunks_Register();
    Sprite_InstallChunkLoader();
    Background_InstallChunkLoader();
    Path_InstallChunkLoader();
    Font_InstallChunkLoader();
    Shader_InstallChunkLoader();
}
