// The whole game data file: both passes over an arbitrary file with every chunk loader the runner installs and
// every name resolvable (so that the occurrence chains are followed and patched), then the same bytes as a
// debug-information file. Everything the file made is freed again, so a leak shows for the input that made it.
#include <string>
#include <vector>

#include "audio/audio_engine.h"
#include "audio/legacy_sound.h"
#include "core/code.h"
#include "core/instance_id_map.h"
#include "datafile/game_data_reader.h"
#include "datafile/language.h"
#include "datafile/options_chunk.h"
#include "full_unwind.h"
#include "fuzz_support.h"
#include "graphics/shader_program.h"
#include "graphics/shader_resource.h"
#include "graphics/texture_chunks.h"
#include "graphics/texture_slots.h"
#include "motion/path_table.h"
#include "shell/runner_sink.h"
#include "sprites/sprite_table.h"
#include "text/font_table.h"
#include "world/background.h"
#include "world/event_lists.h"
#include "world/object.h"
#include "world/room_list.h"
#include "world/script.h"
#include "world/timeline.h"

namespace {

class ResolvingSink final : public GameDataSink {
public:
    int32_t VariableIdLookup(const char*, int32_t, int32_t id) override { return id; }
    int32_t VariableIdFromName(const char*) override { return 100000; }
    int32_t FunctionFind(const char*) override { return 1; }
    void FatalLoadError(const std::string&) override {}
    void ResetResourceTables() override {
        Object_Init();
        TimeLine_Init();
    }
};

void FreeGame() {
    Room_FreeAll();
    Sprite_FreeAll();
    Background_Free();
    Path_FreeAll();
    Font_ResetTable();
    Sound_FreeAll();
    Audio_Quit();
    Shader_FreeAll();
    ShaderProgram_FreeAll();
    Instance_FreeAll();
    Object_FreeEventLists();
    Object_Free();
    Script_Free();
    TimeLine_Free();
    Language_Free();
    TextureChunks_Reset();
    GR_Texture_FreeAll();
    Code_Free();
    gameData = GameData{};
    // The options decide which layer reads the sounds: the next input must not inherit this one's choice.
    gameOptions = GameOptions{};
    Audio_SetEnabled(false);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    static const bool installed = [] {
        RunnerSink_InstallChunkLoaders();
        return true;
    }();
    (void)installed;
    fuzz::Prepare();
    const std::vector<uint8_t> file(bytes, bytes + size);
    gameData.image = GameDataImage(file);
    ResolvingSink sink;
    if (Code_Load(gameData, sink)) LoadGameData_Chunks(gameData, sink);
    FreeGame();
    DebugInfo info;
    DebugInfo_Load(info, file);
    return 0;
}
