/*
 * Loads a game in stages that share one GameData. RunnerLoadGame clears it and reads the file into
 * its image; Code_Load and LoadGameData each walk that image in file order, the first for header,
 * code, strings and variables, the second for header, options, script lists and resources.
 * Resource chunks go to loaders registered by tag through GameData_SetChunkLoader. A damaged chunk
 * stops the walk, and the stage answers false.
 */
#include "datafile/game_data_reader.h"

#include <filesystem>
#include <fstream>
#include <string>

#include "core/console.h"
#include "core/debug_console.h"
#include "core/printable_text.h"
#include "core/runner_globals.h"
#include "datafile/game_data_code.h"
#include "datafile/options_chunk.h"
#include "platform/message_box.h"
#include "platform/paths.h"

GameData gameData;

void GameDataSink::FatalLoadError(const std::string& text) { releaseConsole.Output("%s", text.c_str()); }

namespace {

constexpr uint32_t kIffMagic = ChunkTag_Word("FORM");
constexpr uint32_t kIffMagicReversed = 0x464F524Du;  // "FORM" written as a big-endian word

// An empty loader marks a tag that is known but has nothing to run: its chunk is passed over
// without the unknown-chunk message.
struct SubsystemChunk {
    uint32_t tag;
    ChunkLoader loader;
};

// Built on the first call, so a loader can be registered even while static objects are still being
// set up. Loading a game does not clear the table: a loader stays until it is replaced.
std::vector<SubsystemChunk>& SubsystemChunks() {
    static std::vector<SubsystemChunk> table = {
        {ChunkTag_Word("LANG"), {}}, {ChunkTag_Word("EXTN"), {}}, {ChunkTag_Word("SOND"), {}},
        {ChunkTag_Word("AGRP"), {}}, {ChunkTag_Word("SPRT"), {}}, {ChunkTag_Word("BGND"), {}},
        {ChunkTag_Word("PATH"), {}}, {ChunkTag_Word("SCPT"), {}}, {ChunkTag_Word("SHDR"), {}},
        {ChunkTag_Word("FONT"), {}}, {ChunkTag_Word("TMLN"), {}}, {ChunkTag_Word("OBJT"), {}},
        {ChunkTag_Word("ROOM"), {}}, {ChunkTag_Word("TXTR"), {}}, {ChunkTag_Word("TGIN"), {}},
        {ChunkTag_Word("EMBI"), {}}, {ChunkTag_Word("AUDO"), {}}, {ChunkTag_Word("TPAG"), {}},
    };
    return table;
}

SubsystemChunk* FindSubsystemChunk(uint32_t tag) {
    for (SubsystemChunk& entry : SubsystemChunks()) {
        if (entry.tag == tag) return &entry;
    }
    return nullptr;
}

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out) {
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) return false;
    std::streamoff size = file.tellg();
    // The image keeps its size in 32 bits, so a larger file is refused here instead of having its
    // size cut short.
    if (size < 0 || static_cast<uint64_t>(size) > UINT32_MAX) return false;
    // Room for the zero byte the image keeps past its end, so that adding it does not copy the whole file.
    out.reserve(static_cast<size_t>(size) + 1);
    out.resize(static_cast<size_t>(size));
    file.seekg(0);
    return static_cast<bool>(file.read(reinterpret_cast<char*>(out.data()), size));
}

bool FileExists(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

// Why no game was read from path, naming the path looked for (printable: a path is any bytes).
std::string MissingGameText(const std::string& path) {
    if (path.empty()) {
        return "no game file was given (-game FILE) and there is none at " +
               Text_Printable(platform::ExecutableFolder() + "data.win");
    }
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) return Text_Printable(path) + " is a folder, not a game file";
    return Text_Printable(path);
}

// options.ini in the game file's folder.
std::string OptionsFilePath(const std::string& gamePath) {
    // A slash is looked for first and a backslash only when there is none: games/saga/data.win
    // gives games/saga/options.ini, and a bare data.win gives ./options.ini.
    size_t cut = gamePath.find_last_of('/');
    if (cut == std::string::npos) cut = gamePath.find_last_of('\\');
    return (cut == std::string::npos ? std::string(".") : gamePath.substr(0, cut)) + "/options.ini";
}

// The game file's name with its extension replaced by ".derevar".
std::string DebugInfoPath(const std::string& gamePath) {
    return gamePath.substr(0, gamePath.find_last_of('.')) + ".derevar";
}

// Fills the table with pointers into data.image, so they hold only as long as that image is kept.
// The table gets its full length first: on a bad offset the entries from there on stay null and
// the walk stops.
void ReadStringTable(ChunkReader& chunk, GameData& data) {
    std::vector<uint32_t> offsets;
    if (!chunk.ReadWordList(0, offsets)) return;
    data.stringTable.assign(offsets.size(), nullptr);
    for (size_t i = 0; i < offsets.size(); ++i) {
        if (!chunk.ReadText(offsets[i], data.stringTable[i])) return;
    }
}

// The walk prints nothing for a size mismatch, so that is reported here; for a stopped walk the
// reason is already out.
bool WalkReport(const GameDataImage& image, ChunkWalk walk) {
    if (walk == ChunkWalk::SizeMismatch) GameData_ReportSizeMismatch(image);
    return walk == ChunkWalk::Done;
}

}  // namespace

// Answers false for a tag without a table entry, such as CODE, which the walks handle themselves.
bool GameData_SetChunkLoader(const char (&tag)[5], ChunkLoader loader) {
    SubsystemChunk* entry = FindSubsystemChunk(ChunkTag_Word(tag));
    if (entry == nullptr) return false;
    entry->loader = std::move(loader);
    return true;
}

// Answers whether the file could be read, not whether it is a game: a wrong magic word only leaves
// out a log line, and checking the contents is left to the later walks. The options file and debug
// information are dealt with before the game file is opened.
bool RunnerLoadGame(GameData& data, GameDataSink& sink) {
    // Every pass reads its game into fresh tables: a list the new file has no chunk for (GLOB, ZKEN) must not keep
    // the previous game's code indices, which would run this game's records.
    data = GameData{};
    const std::string path = runner::GameFilePath;
    // The path comes from the command line and may hold any byte: every line shows it escaped.
    const std::string shown = Text_Printable(path);
    DebugConsole().Output("RunnerLoadGame: %s\n", shown.c_str());
    std::vector<uint8_t> bytes;
    bool loaded = false;
    if (!path.empty()) {
        DebugConsole().Output("RunnerLoadGame() - %s\n", shown.c_str());
        DebugConsole().Output("QBG Game launching. Game file: %s\n", shown.c_str());
        const std::string iniPath = OptionsFilePath(path);
        DebugConsole().Output("Checking if INIFile exists at %s\n", Text_Printable(iniPath).c_str());
        if (FileExists(iniPath)) {
            DebugConsole().Output("INIFile %s Exists, loading....\n", Text_Printable(iniPath).c_str());
            sink.OptionsFileFound(iniPath);
        }
        const std::string debugPath = DebugInfoPath(path);
        std::vector<uint8_t> debugBytes;
        // Debug information is optional, so its absence or damage does not keep the game from
        // loading.
        if (FileExists(debugPath) && ReadWholeFile(debugPath, debugBytes)) {
            DebugInfo_Load(data.debugInfo, std::move(debugBytes));
        }
        DebugConsole().Output("Reading File %s\n", shown.c_str());
        loaded = ReadWholeFile(path, bytes);
        if (loaded) {
            DebugConsole().Output("Loaded File %s(%d)\n", shown.c_str(), static_cast<int>(bytes.size()));
        } else {
            releaseConsole.Output("FAILED to load File %s\n", shown.c_str());
        }
    }
    data.image = GameDataImage(std::move(bytes));
    uint32_t magic;
    if (loaded && data.image.ReadU32(0, magic) && (magic == kIffMagic || magic == kIffMagicReversed)) {
        DebugConsole().Output("IFF wad found\n");
    }
    if (!loaded) {
        platform::ShowMessage("Error", "Unable to find game!!: " + MissingGameText(path));
        return false;
    }
    if (runner::FirstGameFilePath.empty()) runner::FirstGameFilePath = path;
    return true;
}

// Notes where chunks start as offsets into info.image, which takes over the bytes. A stopped walk
// resets info, so no half-read set of offsets remains.
bool DebugInfo_Load(DebugInfo& info, std::vector<uint8_t> bytes) {
    info = DebugInfo();
    info.image = GameDataImage(std::move(bytes));
    ChunkWalk walk = GameData_WalkChunks(info.image, [&](ChunkReader& chunk) {
        DebugConsole().Output("Process Chunk: %s   %d\n", chunk.Tag(), static_cast<int>(chunk.Size()));
        switch (chunk.TagWord()) {
            case ChunkTag_Word("DBGI"):
                info.dbgi = chunk.BodyOffset();
                break;
            case ChunkTag_Word("SCPT"):
                info.scpt = chunk.BodyOffset();
                break;
            case ChunkTag_Word("INST"):
                if (chunk.ReadU32(0, info.instCount)) info.inst = chunk.BodyOffset();
                break;
            default:
                break;
        }
    });
    if (walk == ChunkWalk::Stopped) {
        info = DebugInfo();
        return false;
    }
    return true;
}

// Chunks come in file order, so the builtins are registered ahead of code and variables only when
// the header chunk stands before them. Tags not named here are left to LoadGameData_Chunks, which
// reads the header again.
bool Code_Load(GameData& data, GameDataSink& sink) {
    ChunkWalk walk = GameData_WalkChunks(data.image, [&](ChunkReader& chunk) {
        switch (chunk.TagWord()) {
            case ChunkTag_Word("GEN7"):
            case ChunkTag_Word("GEN8"):
            case ChunkTag_Word("GENL"):
                DebugConsole().Output("Get Header Information\n");
                if (!GameHeader_Read(chunk, data.header)) return;
                DebugConsole().Output("InitKZLFunctions\n");
                sink.RegisterBuiltins();
                break;
            case ChunkTag_Word("CODE"):
                DebugConsole().Output("Code_Load()\n");
                CODE_Read(chunk, data);
                break;
            case ChunkTag_Word("STRG"):
                DebugConsole().Output("ID_STRG\n");
                ReadStringTable(chunk, data);
                break;
            case ChunkTag_Word("VARI"):
                DebugConsole().Output("VARI_Load()\n");
                VARI_Load(chunk, data, sink);
                break;
            default:
                break;
        }
    });
    return WalkReport(data.image, walk);
}

bool LoadGameData(GameData& data, GameDataSink& sink) {
    DebugConsole().Output("LoadGameData()\n");
    return LoadGameData_Chunks(data, sink);
}

// headerLoaded is set and the sink told only after a complete read; on failure the walk stops with
// neither done.
void GEN8_Load(ChunkReader& chunk, GameData& data, GameDataSink& sink) {
    if (!GameHeader_Read(chunk, data.header)) return;
    data.headerLoaded = true;
    sink.HeaderLoaded(data.header);
}

// Resources, options and script lists are reset before the image is tested, so this happens even
// when an empty image makes the answer false. An unknown chunk does not stop the walk: the rest is
// loaded and LoadFinished is called, but the answer is false. After damage LoadFinished is not
// called.
bool LoadGameData_Chunks(GameData& data, GameDataSink& sink) {
    DebugConsole().Output("initialise everything!\n");
    sink.ResetResourceTables();
    Options_Reset(gameOptions);
    sink.PrepareForChunks(data.header);
    // The lists of optional chunks start empty: a game without them must not run those of the game loaded before.
    data.globalScriptList.clear();
    data.gameEndScriptList.clear();
    if (data.image.Empty()) return false;
    bool unknownChunk = false;
    ChunkWalk walk = GameData_WalkChunks(data.image, [&](ChunkReader& chunk) {
        DebugConsole().Output("Process Chunk: %s   %d\n", chunk.Tag(), static_cast<int>(chunk.Size()));
        switch (chunk.TagWord()) {
            case ChunkTag_Word("GEN8"):
            case ChunkTag_Word("GEN7"):
            case ChunkTag_Word("GENL"):
                GEN8_Load(chunk, data, sink);
                break;
            case ChunkTag_Word("OPTN"):
                // newFormat comes from the header, so the header has to be read before this chunk.
                OPTN_Load(chunk, gameOptions, data.header.newFormat);
                break;
            case ChunkTag_Word("GLOB"):
                // The answer can be dropped: a list that does not fit marks the chunk damaged, and
                // the walk ends after this visit.
                chunk.ReadWordList(0, data.globalScriptList);
                break;
            case ChunkTag_Word("ZKEN"):
                chunk.ReadWordList(0, data.gameEndScriptList);
                break;
            case ChunkTag_Word("TPAG"):
                data.texturePageChunk = chunk.BodyOffset();
                data.texturePageChunkSize = chunk.Size();
                // There is no null test, so TPAG has to keep its entry in SubsystemChunks. An
                // empty loader is passed over, with the position and size above still stored.
                if (const ChunkLoader& loader = FindSubsystemChunk(chunk.TagWord())->loader) loader(chunk);
                break;
            case ChunkTag_Word("CODE"):
                Code_WalkBytecode(chunk, data);
                break;
            case ChunkTag_Word("FUNC"):
                FUNC_Load(chunk, data, sink);
                break;
            // Known tags with nothing to do in this pass; without these cases they would be
            // reported as unknown and turn the answer to false. STRG and VARI are read by
            // Code_Load.
            case ChunkTag_Word("STRG"):
            case ChunkTag_Word("VARI"):
            case ChunkTag_Word("DAFL"):
            case ChunkTag_Word("HELP"):
            case ChunkTag_Word("RASP"):
            case ChunkTag_Word("PSPS"):
            case ChunkTag_Word("STAT"):
                break;
            default:
                if (SubsystemChunk* entry = FindSubsystemChunk(chunk.TagWord())) {
                    if (entry->loader) entry->loader(chunk);
                } else {
                    debugOutputConsole.Output("unknown Chunk %s:%d\n", chunk.Tag(),
                                              static_cast<int32_t>(chunk.TagWord()));
                    unknownChunk = true;
                }
                break;
        }
    });
    if (!WalkReport(data.image, walk)) return false;
    sink.LoadFinished();
    return !unknownChunk;
}
