// What the game data reader needs of the runtime's tables. The reader parses and checks every record itself and
// reaches the built-in function table, the variable names, the code tables and the other subsystems only through
// this interface; start-up hands it an implementation wired to the real tables. The defaults find no name, so a
// file that refers to functions or variables fails to load until the tables are wired.
#pragma once

#include <cstdint>
#include <string>

struct GameHeader;

class GameDataSink {
public:
    virtual ~GameDataSink() = default;

    // options.ini exists beside the game file: open it as the options file (unless a pass started by a game change
    // already holds one) and hand it to the input layout, the save-area rules, the sound hardware and
    // OptionsIni_Read.
    virtual void OptionsFileFound(const std::string& /*path*/) {}

    // First pass, at the header: every group of built-in functions is registered.
    virtual void RegisterBuiltins() {}
    // VARI: the variable tables are reset to these counts.
    virtual void ResetVariableTables(int32_t /*globals*/, int32_t /*instances*/, int32_t /*locals*/) {}
    // VARI (format 15 on): registers a name with its instance kind and id; answers the id, negative when the name
    // cannot be had.
    virtual int32_t VariableIdLookup(const char* /*name*/, int32_t /*kind*/, int32_t /*id*/) { return -1; }
    // VARI before format 15: the id of a variable name, -1 when unknown.
    virtual int32_t VariableIdFromName(const char* /*name*/) { return -1; }
    // FUNC: the id of a built-in function, script or extension function, -1 when unknown.
    virtual int32_t FunctionFind(const char* /*name*/) { return -1; }
    // An unresolvable reference: show the text as a fatal error (the default prints it on the release console);
    // the game then ends, and the reader stops loading.
    virtual void FatalLoadError(const std::string& text);

    // Second pass, before the chunks: the resource tables are reset (sounds, sprites, backgrounds, paths, scripts,
    // fonts, timelines, objects, rooms).
    virtual void ResetResourceTables() {}
    // Second pass, after the options reset: with the new format the camera manager and the room-drawing state are
    // reset; the variable tables are filled from the compiled code's link and the global object is created.
    virtual void PrepareForChunks(const GameHeader& /*header*/) {}
    // Second pass, at the header: the last instance and tile ids and the room order go to the rooms, the
    // script-object prototypes are built with the collector mode, and the game speed is set.
    virtual void HeaderLoaded(const GameHeader& /*header*/) {}
    // Second pass, after every chunk: the compiled code's variable and built-in slot ids are resolved by name.
    virtual void LoadFinished() {}
};
