// Test helpers for the game data reader: a sink that resolves the names it is given and records what the reader
// asked of it, and game data over a file built in memory by the data-file writer.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "data_file_writer.h"
#include "datafile/game_data.h"
#include "datafile/game_data_sink.h"

class RecordingSink : public GameDataSink {
public:
    struct Lookup {
        std::string name;
        int32_t kind;
        int32_t id;
    };

    std::map<std::string, int32_t> functions;  // the names FunctionFind resolves
    std::map<std::string, int32_t> variables;  // the names VariableIdFromName resolves
    bool registerEveryVariable = true;         // VariableIdLookup answers the given id for every name
    std::vector<Lookup> lookups;
    std::vector<std::string> errors;
    std::vector<std::string> optionsFiles;
    std::vector<GameHeader> headers;
    int32_t globals = -1, instances = -1, locals = -1;
    int builtinRegistrations = 0;
    int resourceResets = 0;
    int preparations = 0;
    int finishes = 0;

    void OptionsFileFound(const std::string& path) override { optionsFiles.push_back(path); }
    void RegisterBuiltins() override { ++builtinRegistrations; }
    void ResetVariableTables(int32_t g, int32_t i, int32_t l) override {
        globals = g;
        instances = i;
        locals = l;
    }
    int32_t VariableIdLookup(const char* name, int32_t kind, int32_t id) override {
        lookups.push_back({name, kind, id});
        return registerEveryVariable ? id : -1;
    }
    int32_t VariableIdFromName(const char* name) override {
        auto it = variables.find(name);
        return it == variables.end() ? -1 : it->second;
    }
    int32_t FunctionFind(const char* name) override {
        auto it = functions.find(name);
        return it == functions.end() ? -1 : it->second;
    }
    void FatalLoadError(const std::string& text) override { errors.push_back(text); }
    void ResetResourceTables() override { ++resourceResets; }
    void PrepareForChunks(const GameHeader&) override { ++preparations; }
    void HeaderLoaded(const GameHeader& header) override { headers.push_back(header); }
    void LoadFinished() override { ++finishes; }
};

// The game data of a file built by writer.
inline void UseFile(GameData& data, const datafile::DataFileWriter& writer) {
    data = GameData();
    data.image = GameDataImage(writer.Build());
}
