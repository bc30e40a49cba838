// Start-up's side of the game data reader: the sink wired to the runtime's real tables (built-in functions,
// variable names, the compiled code's link, rooms, cameras) and the loaders of the other subsystems' chunks.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/code_link.h"
#include "datafile/game_data_sink.h"

class IniFile;

// Where the compiled game code's link comes from: the game library in the runner, a test's own table in tests.
using CompiledLinkSource = void (*)(CompiledCodeLink* link);

class RunnerSink final : public GameDataSink {
public:
    explicit RunnerSink(CompiledLinkSource linkSource);
    ~RunnerSink() override;

    void OptionsFileFound(const std::string& path) override;
    void RegisterBuiltins() override;
    void ResetVariableTables(int32_t globals, int32_t instances, int32_t locals) override;
    int32_t VariableIdLookup(const char* name, int32_t kind, int32_t id) override;
    int32_t VariableIdFromName(const char* name) override;
    int32_t FunctionFind(const char* name) override;
    void FatalLoadError(const std::string& text) override;
    void ResetResourceTables() override;
    void PrepareForChunks(const GameHeader& header) override;
    void HeaderLoaded(const GameHeader& header) override;
    void LoadFinished() override;

    // The keys of options.ini (none when the game has no such file).
    std::optional<std::string> OptionsKey(const std::string& section, const std::string& key) const;

    // Set when a reference could not be resolved; the game does not start.
    bool Failed() const { return m_failed; }

private:
    CompiledLinkSource m_linkSource;
    CompiledCodeLink m_link{};
    std::unique_ptr<IniFile> m_options;
    bool m_failed = false;
};

// Sets the loaders of the chunks that other subsystems read (objects, scripts, timelines, rooms, languages,
// texture pages, textures, texture groups, embedded images).
void RunnerSink_InstallChunkLoaders();

