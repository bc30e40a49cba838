// For tests of game code that runs scripts by index: a script table whose entries name compiled functions of the
// link. Declare it as a member of a fixture and load it in SetUp, after the fixture's link is set; the table goes
// with it.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/code_link.h"
#include "core/game_code.h"
#include "data_file_writer.h"
#include "datafile/game_data.h"
#include "datafile/game_data_image.h"
#include "game/game_variables.h"
#include "object_writer.h"
#include "world/script.h"

namespace game_testing {

class ScriptTable {
public:
    ScriptTable() = default;
    ScriptTable(const ScriptTable&) = delete;
    ScriptTable& operator=(const ScriptTable&) = delete;
    ~ScriptTable() { Script_Free(); }

    // The link's compiled functions become these (code record i runs functions[i]); scripts[i], where present,
    // names the script at index i and its code record.
    void Load(std::span<const CompiledFunction> functions,
              const std::vector<std::optional<datafile::ScriptDefinition>>& scripts) {
        m_link = CompiledCodeLink{nullptr,
                                  0,
                                  var::kSlotCount,
                                  var::kSlotCount,
                                  static_cast<int32_t>(functions.size()),
                                  GameVariables(),
                                  kzl::BuiltinSlots(),
                                  functions.data(),
                                  &ScriptTraceHead};
        Code_SetCompiledLink(&m_link);
        datafile::DataFileWriter writer;
        datafile::WriteScriptChunk(writer, scripts);
        m_image.emplace(writer.Build());
        GameData_WalkChunks(*m_image, [](ChunkReader& chunk) {
            if (std::string(chunk.Tag()) == "SCPT") Script_Load(chunk);
        });
        // No global scripts run at preparation: a game run earlier in the program leaves its own list behind.
        gameData.globalScriptList.clear();
        ASSERT_TRUE(Script_Prepare());
    }

private:
    CompiledCodeLink m_link{};
    std::optional<GameDataImage> m_image;  // the script names point into it
};

}  // namespace game_testing
