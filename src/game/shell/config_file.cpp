/*
 * Keeps the shared settings and the progress of up to 99 players in one ini file: a game section
 * holds the settings and the name of the current player's section, and each player has a numbered
 * section. MainCfgInit must run first, as it sets the file and section names. MainCreateCfg then
 * puts defaults in the globals and reads the file over them, or creates it. The ini functions work
 * on one open file at a time, so a method closes it before calling another that opens it. Later
 * changes reach the file through MainCfgUpdate, which writes only while CfgFileIO is set.
 */
#include "game/shell/config_file.h"

#include <initializer_list>
#include <utility>

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/shell/cursor_quality_colours.h"
#include "game/shell/game_log.h"
#include "game/shell/player_names.h"
#include "game/shell/player_settings.h"
#include "game/shell/universal_input.h"
#include "game/utility/sound_channels.h"
#include "game/utility/text_helpers.h"
#include "game/widgets/input_box.h"

using kzl::Argument;
using kzl::Return;
using kzl::Value;

namespace {

constexpr int kPlayableAnimals = 13;   // entries of the per-player tables, one per animal
constexpr int kPlayerSections = 99;    // Player0 to Player98
constexpr int kDsTypeListKind = 2;     // ds_exists kind of a list

// With the prefix "Player", n = 7 gives "Player7".
Value PlayerSection(kzl::Scope& s, int n) { return s.Global(var::CfgUserSectPrefix) + fn::string(s, n); }
// Each animal's score list has a key of its own: i = 3 gives "CfgAccScr3".
Value ScoreListKey(kzl::Scope& s, int i) { return Value("CfgAccScr") + fn::string(s, i); }

// The text goes out through ini_write_string, and ReadNumber takes the same key back with
// ini_read_real.
Value WholeNumber(kzl::Scope& s, var::Slot slot) { return kzl::CallScript(s, kzl_Script_NumToStr, s.Global(slot)); }

// A number of the open file's section, the global's value when the key is missing.
Value ReadNumber(kzl::Scope& s, const Value& section, const char* key, var::Slot slot) {
    // The global is its own fallback, so it must hold a usable value before the read;
    // MainCreateCfg sees to that by setting the defaults first.
    return fn::ini_read_real(s, section, key, s.Global(slot));
}
Value ReadText(kzl::Scope& s, const Value& section, const char* key, var::Slot slot) {
    return fn::ini_read_string(s, section, key, s.Global(slot));
}

// An array of the stored text, or the array the player had when the key holds no list text.
void ReadArray(kzl::Scope& s, const Value& section, const char* key, var::Slot slot) {
    // The text comes from ArrayToStr in MainCfgWriteUser, so the two conversions have to stay a
    // matching pair.
    const Value array = kzl::CallScript(s, kzl_Script_StrToArray, fn::ini_read_string(s, section, key, "0"));
    if (array.Raw()->kind == VALUE_ARRAY) s.Global(slot) = array;
}

// The name as the file keeps it: without double quotes and control characters, which would break its line, and
// no longer than the stored limit. A name with nothing left is the guest's. Stored and looked-up names are both
// made so, or a typed name would never find the section stored under it.
Value StorableName(kzl::Scope& s, const Value& name) {
    Value kept = "";
    const int32_t length = Value_GetInt32(fn::string_length(s, name).Raw());
    // String positions start at 1. The limit is checked against the text kept so far, so dropped
    // characters do not use it up.
    for (int32_t i = 1; i <= length && fn::string_length(s, kept) < kStoredNameLength; ++i) {
        const Value c = fn::string_char_at(s, name, i);
        const Value code = fn::ord(s, c);
        // Code 32, the space, is the lowest one kept, and 127 is the delete character. A typed A"b
        // loses its quote and becomes Ab.
        if (c != "\"" && code >= 32 && code != 127) kept += c;
    }
    return kept == "" ? Value(s.Global(var::CfgGuestName)) : kept;
}

// One diagnostic line per setting: its name and its value.
void LogValues(kzl::Scope& s, std::initializer_list<std::pair<const char*, var::Slot>> values) {
    for (const auto& [name, slot] : values) kzl::CallScript(s, kzl_Script_ILog, name, s.Global(slot));
}

}  // namespace

// Sets names, revisions and empty state without touching the file. The other methods here build
// their file and section names from these globals.
TaggedValue& kzl_Script_MainCfgInit(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_MainCfgInit");
    const Value base = "Thicket_Saga";
    s.Global(var::CfgFile) = base + ".cfg";
    s.Global(var::CfgDatFile) = base + ".dat";
    s.Global(var::CfgLogFile) = base + ".log";
    s.Global(var::CfgThemeColorFile) = "ThemeColors.txt";
    s.Global(var::CfgGameId) = "Thicket Saga";
    s.Global(var::CfgGameRev) = 0.96;
    // MainCfgReadHdr compares this number with the one in the file. Changing it makes existing
    // files be deleted and written anew, with the players' progress lost.
    s.Global(var::CfgIniRev) = 1;
    s.Global(var::CfgUpdateUsr) = 0;
    s.Global(var::CfgUpdateHdr) = 0;
    // Stays 0 until MainCreateCfg has read a header, so a MainCfgUpdate before that writes
    // nothing.
    s.Global(var::CfgFileIO) = 0;
    s.Global(var::CfgFirstTimer) = 1;
    // Under another section name the game id of an existing file would read as empty, and
    // MainCfgReadHdr would delete the file.
    s.Global(var::CfgGameSect) = "Durnwhale";
    s.Global(var::CfgUserSectPrefix) = "Player";
    // Serves both as the name of a player who has not typed one and as the replacement for a name
    // with no storable characters.
    s.Global(var::CfgGuestName) = "Enter Your Name";
    s.Global(var::CfgPlayerName) = s.Global(var::CfgGuestName);
    s.Global(var::CfgTileArr).SetElement(0, fn::ds_map_create(s));
    s.Global(var::CfgObjArr).SetElement(0, fn::ds_map_create(s));
    s.Global(var::CfgStatTotalGameTime) = 0;
    return Return(result, 0);
}

// These values are also what ReadNumber and ReadText fall back on when a key is missing, so they
// must be set before the header is read.
TaggedValue& kzl_Script_MainCfgDefaultHdr(CInstance* self, CInstance* other, TaggedValue& result, int,
                                          TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_MainCfgDefaultHdr");
    s.Global(var::CfgKeyboard) = 1;
    s.Global(var::CfgFullScreen) = 1;
    s.Global(var::CfgGameQuality) = s.Var(builtin_var::webgl_enabled) == 0 ? 0 : 1;
    s.Global(var::CfgGameLanguage) = "EN";
    s.Global(var::CfgGameTrain) = 1;
    s.Global(var::CfgCustomCursor) = 0;
    s.Global(var::CfgGamepadEnabled) = 0;
    // A fresh file starts with "Player0" as the current player.
    s.Global(var::CfgUserSect) = s.Global(var::CfgUserSectPrefix) + "0";
    // These points are reset here only; neither of the two writers stores them.
    for (int i = 0; i < kPlayableAnimals; ++i) s.Global(var::CfgPointsArr).SetElement(i, 0);
    return Return(result, 0);
}

// The score lists of the player before are destroyed: each call would otherwise leave thirteen lists behind.
TaggedValue& kzl_Script_MainCfgDefaultUser(CInstance* self, CInstance* other, TaggedValue& result, int,
                                           TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_MainCfgDefaultUser");
    // Sound and music go through their setters here and in MainCfgReadUser, not straight into the
    // globals.
    kzl::CallScript(s, kzl_Script_SetSound, 50);
    kzl::CallScript(s, kzl_Script_SetMusic, 50);
    s.Global(var::CfgGameSpeed) = 1;
    s.Global(var::CfgAuraOption) = 1;
    // The name goes back to the guest's, so a caller that creates a named player has to set the
    // name after this call.
    s.Global(var::CfgPlayerName) = s.Global(var::CfgGuestName);
    s.Global(var::CfgMode) = 1;
    s.Global(var::CfgIdlePlay) = 1;
    s.Global(var::CfgVStickEnable) = 0;
    s.Global(var::CfgStatTotalGameTime) = 0;
    kzl::CallScript(s, kzl_Script_MainSetDoruzuIndex, 0);
    s.Global(var::CfgLevel) = 0;
    // Taken before the loop, because SetElement below can lengthen the array. Entries from this
    // index on hold no earlier list and must not be read.
    const int32_t held = Value_GetInt32(fn::array_length_1d(s, s.Global(var::CfgAccScr)).Raw());
    for (int i = 0; i < kPlayableAnimals; ++i) {
        if (i < held) {
            const Value old = kzl::Element(s.Global(var::CfgAccScr), i);
            // The kind is passed because handles are plain numbers counted separately for each
            // kind: a map and a list can both be number 4.
            if (old.Raw()->kind != VALUE_UNDEFINED && fn::ds_exists(s, old, kDsTypeListKind))
                fn::ds_list_destroy(s, old);
        }
        const Value list = fn::ds_list_create(s);
        // A new list holds a single 0, the same content MainCfgReadUser uses for a missing score
        // key.
        fn::ds_list_add(s, list, 0);
        s.Global(var::CfgAccScr).SetElement(i, list);
        s.Global(var::CfgLastLevels).SetElement(i, 0);
        s.Global(var::CfgHighScr).SetElement(i, 0);
    }
    s.Global(var::CfgTotPoints) = 0;
    s.Global(var::TotPointsTemp) = 0;
    return Return(result, 0);
}

// A file that can be neither read nor created leaves the game running on its defaults; the warning says that
// its progress is not kept.
TaggedValue& kzl_Script_MainCreateCfg(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_MainCreateCfg");
    kzl::CallScript(s, kzl_Script_ILog, Value("@MainCreateCfg") + "Start... Cfg File: " + s.Global(var::CfgFile));
    // The defaults come first: the reads below fall back on them, the writers store them in a new
    // file, and the score lists must exist before MainCfgReadUser fills them.
    kzl::CallScript(s, kzl_Script_MainCfgDefaultHdr);
    kzl::CallScript(s, kzl_Script_MainCfgDefaultUser);
    // This first read only decides whether the file can be kept; a good file is read again below,
    // where the answer goes into CfgFileIO.
    if (fn::file_exists(s, s.Global(var::CfgFile)) && !kzl::CallScript(s, kzl_Script_MainCfgReadHdr)) {
        kzl::CallScript(s, kzl_Script_WLog,
                        Value("@MainCreateCfg") + "Deleting Cfg File: " + s.Global(var::CfgFile));
        kzl::CallScript(s, kzl_Script_MainCfgClear);
        fn::file_delete(s, s.Global(var::CfgFile));
        // MainCfgReadHdr has already copied the rejected file's settings into the globals, so the
        // new header carries those, including the section name, while the player's values are the
        // defaults.
        kzl::CallScript(s, kzl_Script_MainCfgWriteHdr, s.Global(var::CfgUserSect));
        kzl::CallScript(s, kzl_Script_MainCfgWriteUser, s.Global(var::CfgGuestName));
    }
    // Reached on a first start, and also as a second attempt when the replacement above did not
    // produce a file.
    if (!fn::file_exists(s, s.Global(var::CfgFile))) {
        kzl::CallScript(s, kzl_Script_TLog, Value("@MainCreateCfg") + "First time creation of Cfg file");
        kzl::CallScript(s, kzl_Script_MainCfgWriteHdr, s.Global(var::CfgUserSect));
        kzl::CallScript(s, kzl_Script_MainCfgWriteUser, s.Global(var::CfgGuestName));
    }
    if (fn::file_exists(s, s.Global(var::CfgFile))) {
        // The answer is 1 or 0 and becomes the switch that lets MainCfgUpdate write.
        s.Global(var::CfgFileIO) = kzl::CallScript(s, kzl_Script_MainCfgReadHdr);
        if (s.Global(var::CfgFileIO) == 1) {
            // Giving the section with an empty name loads that section directly, without a search
            // by name.
            kzl::CallScript(s, kzl_Script_MainCfgReadUser, s.Global(var::CfgUserSect), "");
        }
    } else {
        s.Global(var::CfgFileIO) = 0;
        kzl::CallScript(s, kzl_Script_WLog, "@MainCreateCfg Cfg File not usable, progress is not saved: ",
                        s.Global(var::CfgFile));
    }
    kzl::CallScript(s, kzl_Script_TLog, Value("@MainCreateCfg") + "...End");
    return Return(result, 0);
}

// A file of another revision, newer ones included, and a game id that differs in letter case only are rejected:
// the file is deleted.
TaggedValue& kzl_Script_MainCfgReadHdr(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_MainCfgReadHdr");
    const Value prefix = " @MainCfgReadHdr() ";
    kzl::CallScript(s, kzl_Script_ILog, prefix + "Start...");
    // The settings are read into the globals before the file is judged, so they change even when
    // the answer is 0.
    fn::ini_open(s, s.Global(var::CfgFile));
    const Value section = s.Global(var::CfgGameSect);
    // The fallback is empty rather than the expected id, so a file without an id is rejected.
    const Value id = fn::ini_read_string(s, section, "CfgGameId", "");
    s.Global(var::CfgFullScreen) = ReadNumber(s, section, "CfgFullScreen", var::CfgFullScreen);
    s.Global(var::CfgKeyboard) = ReadNumber(s, section, "CfgKeyboard", var::CfgKeyboard);
    s.Global(var::CfgGameQuality) = ReadNumber(s, section, "CfgGameQuality", var::CfgGameQuality);
    s.Global(var::CfgGameLanguage) = ReadText(s, section, "CfgGameLanguage", var::CfgGameLanguage);
    s.Global(var::CfgGameTrain) = ReadNumber(s, section, "CfgGameTrain", var::CfgGameTrain);
    s.Global(var::CfgGamepadEnabled) = ReadNumber(s, section, "CfgGamepadEnabled", var::CfgGamepadEnabled);
    s.Global(var::CfgCustomCursor) = ReadNumber(s, section, "CfgCustomCursor", var::CfgCustomCursor);
    s.Global(var::CfgUserSect) = ReadText(s, section, "CfgUserSect", var::CfgUserSect);
    // Collects the outcome of both checks, so that a file failing both logs both reasons and is
    // closed once.
    bool bad = false;
    if (id != s.Global(var::CfgGameId)) {
        kzl::CallScript(s, kzl_Script_ELog,
                        prefix + "Invalid Cfg Game Id in file: " + s.Global(var::CfgFile) + " Read cfgGameId = " + id);
        bad = true;
    }
    // With revision 1 expected, a stored 2 is rejected. A missing key falls back on the expected
    // revision and passes, which leaves the id to identify the file.
    const Value rev = ReadNumber(s, section, "CfgIniRev", var::CfgIniRev);
    if (rev != s.Global(var::CfgIniRev)) {
        kzl::CallScript(s, kzl_Script_ELog,
                        prefix + "Outdated Cfg File: " + fn::string(s, rev) + " Expected file: " +
                            fn::string(s, s.Global(var::CfgIniRev)));
        bad = true;
    }
    // Closed before the delete below, so that the file is not removed while still open.
    fn::ini_close(s);
    if (bad) {
        if (fn::file_exists(s, s.Global(var::CfgFile))) {
            fn::file_delete(s, s.Global(var::CfgFile));
            kzl::CallScript(s, kzl_Script_ILog, "Deleting previous Cfg File", s.Global(var::CfgFile));
        } else {
            kzl::CallScript(s, kzl_Script_ILog, "Previous Cfg File not found", s.Global(var::CfgFile));
        }
        // MainCreateCfg takes this 0 as the order to write a new file.
        return Return(result, 0);
    }
    // Logged only when diagnostics are on, after the file has been accepted.
    if (Value(s.Global(var::Diagn))) {
        LogValues(s, {{"CfgGameId", var::CfgGameId},
                      {"CfgGameRev", var::CfgGameRev},
                      {"CfgIniRev", var::CfgIniRev},
                      {"CfgFullScreen", var::CfgFullScreen},
                      {"CfgKeyboard", var::CfgKeyboard},
                      {"CfgGameQuality", var::CfgGameQuality},
                      {"CfgGameLanguage", var::CfgGameLanguage},
                      {"CfgGameTrain", var::CfgGameTrain},
                      {"CfgGamepadEnabled", var::CfgGamepadEnabled},
                      {"CfgCustomCursor", var::CfgCustomCursor},
                      {"CfgUserSect", var::CfgUserSect}});
    }
    return Return(result, 1);
}

// A new name finds no free section when all 99 are taken: the name is refused and no player's section is handed
// to it, so the player before stays current and the last player's progress is kept.
TaggedValue& kzl_Script_MainCfgReadUser(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                        TaggedValue** args) {
    // Makes a player current and loads that player's values. A given section is used as it is; a
    // name alone is looked up and, if unknown, gets the first free section; with neither, the
    // current section is loaded again. Answers 1 when a player was loaded and 0 otherwise.
    kzl::Scope s(self, other, "kzl_Script_MainCfgReadUser");
    const Value prefix = "@MainCfgReadUser() ";
    Value section = Argument(argc, args, 0);
    const Value name = Argument(argc, args, 1);
    kzl::CallScript(s, kzl_Script_ILog,
                    prefix + "(userSection=" + section + ",userName=" + name + ") Start...");
    fn::ini_open(s, s.Global(var::CfgFile));
    if (section == "" && name == "") {
        section = s.Global(var::CfgUserSect);
    } else if (section == "") {
        // The 0 tells the lookup that the file is already open. If it closed the file, the section
        // tests below would have nothing to look in.
        section = kzl::CallScript(s, kzl_Script_MainCfgReadUserSect, name, 0);
        if (section != "") {
            // Holds only until the section is read below: typing ANN for a stored Ann ends with
            // Ann, the spelling in the file.
            s.Global(var::CfgPlayerName) = name;
        } else {
            // The lowest free number is taken, so gaps are filled: with Player0 and Player2 in the
            // file, a new name gets Player1.
            for (int n = 0; n < kPlayerSections && section == ""; ++n) {
                if (!fn::ini_section_exists(s, PlayerSection(s, n))) section = PlayerSection(s, n);
            }
            if (section == "") {
                // Both early returns close the file themselves, since nothing after them will.
                fn::ini_close(s);
                kzl::CallScript(s, kzl_Script_WLog, prefix + "User List is full");
                return Return(result, 0);
            }
        }
    }
    // Assumed to be a new player until the section turns out to exist.
    s.Global(var::NewUserFlag) = 1;
    // The section can be empty here only when both arguments were empty and CfgUserSect was too.
    if (section == "") {
        fn::ini_close(s);
        kzl::CallScript(s, kzl_Script_ELog, prefix + "Section Not found In Header [1]" + fn::string(s, section));
        return Return(result, 0);
    }
    // Both branches close the file first, because the writers open it themselves. MainCfgWriteHdr
    // then makes the section the current one in CfgUserSect, which MainCfgWriteUser and the reads
    // below go by.
    if (fn::ini_section_exists(s, section)) {
        fn::ini_close(s);
        kzl::CallScript(s, kzl_Script_MainCfgWriteHdr, section);
        s.Global(var::NewUserFlag) = 0;
    } else {
        fn::ini_close(s);
        kzl::CallScript(s, kzl_Script_MainCfgWriteHdr, section);
        // Must come before the write: it resets the name to the guest's, and MainCfgWriteUser then
        // puts the new name in and stores the whole section.
        kzl::CallScript(s, kzl_Script_MainCfgDefaultUser);
        kzl::CallScript(s, kzl_Script_MainCfgWriteUser, name);
    }
    // From here a new and an existing player take the same path; a new one reads back what was
    // just written.
    fn::ini_open(s, s.Global(var::CfgFile));
    const Value current = s.Global(var::CfgUserSect);
    kzl::CallScript(s, kzl_Script_SetSound, ReadNumber(s, current, "CfgSound", var::CfgSound));
    kzl::CallScript(s, kzl_Script_SetMusic, ReadNumber(s, current, "CfgMusic", var::CfgMusic));
    s.Global(var::CfgGameSpeed) = ReadNumber(s, current, "CfgGameSpeed", var::CfgGameSpeed);
    s.Global(var::CfgAuraOption) = ReadNumber(s, current, "CfgAuraOption", var::CfgAuraOption);
    s.Global(var::CfgPlayerName) = ReadText(s, current, "CfgPlayerName", var::CfgPlayerName);
    s.Global(var::CfgMode) = ReadNumber(s, current, "CfgMode", var::CfgMode);
    s.Global(var::CfgIdlePlay) = ReadNumber(s, current, "CfgIdlePlay", var::CfgIdlePlay);
    s.Global(var::CfgStatTotalGameTime) = ReadNumber(s, current, "CfgStatTotalGameTime", var::CfgStatTotalGameTime);
    // Passed through the setter, like sound and music, instead of being assigned.
    kzl::CallScript(s, kzl_Script_MainSetDoruzuIndex, ReadNumber(s, current, "CfgDoruzuIndex", var::CfgDoruzuIndex));
    s.Global(var::CfgLevel) = ReadNumber(s, current, "CfgLevel", var::CfgLevel);
    ReadArray(s, current, "CfgLastLevels", var::CfgLastLevels);
    // ds_list_read needs text in the form ds_list_write produces, so the fallback for a missing
    // key is made by writing out a temporary list holding one 0.
    const Value fallbackList = fn::ds_list_create(s);
    fn::ds_list_add(s, fallbackList, 0);
    const Value fallback = fn::ds_list_write(s, fallbackList);
    fn::ds_list_destroy(s, fallbackList);
    for (int i = 0; i < kPlayableAnimals; ++i) {
        // Fills the lists already held in CfgAccScr and makes no new ones, so MainCfgDefaultUser
        // must have run at least once before.
        fn::ds_list_read(s, kzl::Element(s.Global(var::CfgAccScr), i),
                         fn::ini_read_string(s, current, ScoreListKey(s, i), fallback));
    }
    ReadArray(s, current, "CfgHighScr", var::CfgHighScr);
    s.Global(var::CfgTotPoints) = ReadNumber(s, current, "CfgTotPoints", var::CfgTotPoints);
    // This total is not stored in the file, so it starts from 0 for each loaded player.
    s.Global(var::TotPointsTemp) = 0;
    fn::ini_close(s);
    if (Value(s.Global(var::Diagn))) {
        LogValues(s, {{"CfgSound", var::CfgSound},
                      {"CfgMusic", var::CfgMusic},
                      {"CfgGameSpeed", var::CfgGameSpeed},
                      {"CfgAuraOption", var::CfgAuraOption},
                      {"CfgPlayerName", var::CfgPlayerName},
                      {"CfgMode", var::CfgMode},
                      {"CfgIdlePlay", var::CfgIdlePlay},
                      {"CfgStatTotalGameTime", var::CfgStatTotalGameTime},
                      {"CfgDoruzuIndex", var::CfgDoruzuIndex},
                      {"CfgLevel", var::CfgLevel},
                      {"CfgLastLevels", var::CfgLastLevels},
                      {"CfgTotPoints", var::CfgTotPoints}});
    }
    kzl::CallScript(s, kzl_Script_TLog, prefix + "End...");
    return Return(result, 1);
}

// Stored names are compared without regard to letter case, with the name as it would be stored; a section without
// a name matches none.
TaggedValue& kzl_Script_MainCfgReadUserSect(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                            TaggedValue** args) {
    // Searches the numbered sections for a player's name and answers the section, or an empty text
    // when there is none. The second argument says whether to open and close the file here; a
    // caller that already has it open passes 0.
    kzl::Scope s(self, other, "kzl_Script_MainCfgReadUserSect");
    const Value name = Argument(argc, args, 0);
    const bool open = static_cast<bool>(Argument(argc, args, 1));
    Return(result, "");
    // Leaves before the file is opened. Past this point an empty name would turn into the guest's
    // and could match a guest section.
    if (name == "") return result;
    if (open) fn::ini_open(s, s.Global(var::CfgFile));
    // Cleaned the same way as a name about to be stored, then lowered: Ann, ANN and ann all find
    // the same section.
    const Value wanted = fn::string_lower(s, StorableName(s, name));
    for (int n = 0; n < kPlayerSections; ++n) {
        const Value section = PlayerSection(s, n);
        // A missing number does not end the search, since the numbers in use may have gaps.
        if (!fn::ini_section_exists(s, section)) continue;
        const Value stored = fn::ini_read_string(s, section, "CfgPlayerName", "");
        if (stored != "" && fn::string_lower(s, stored) == wanted) {
            Return(result, section);
            // Leaves the loop rather than the method, so that the close below still runs. With
            // equal names the lowest number wins.
            break;
        }
    }
    if (open) fn::ini_close(s);
    return result;
}

TaggedValue& kzl_Script_MainCfgWriteHdr(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                        TaggedValue** args) {
    // Writes the shared settings and switches the current player to the given section. The
    // player's own values are not written here, so a new section also needs MainCfgWriteUser.
    kzl::Scope s(self, other, "kzl_Script_MainCfgWriteHdr");
    const Value prefix = "@MainCfgWriteHdr() ";
    kzl::CallScript(s, kzl_Script_ILog, prefix + "Start... (section=" + Argument(argc, args, 0));
    fn::ini_open(s, s.Global(var::CfgFile));
    // Set before the writes, because the same global is stored below and tells the next start
    // which player to load.
    s.Global(var::CfgUserSect) = Argument(argc, args, 0);
    const Value section = s.Global(var::CfgGameSect);
    fn::ini_write_string(s, section, "CfgGameId", s.Global(var::CfgGameId));
    fn::ini_write_real(s, section, "CfgGameRev", s.Global(var::CfgGameRev));
    fn::ini_write_real(s, section, "CfgIniRev", s.Global(var::CfgIniRev));
    fn::ini_write_string(s, section, "CfgFullScreen", WholeNumber(s, var::CfgFullScreen));
    fn::ini_write_string(s, section, "CfgKeyboard", WholeNumber(s, var::CfgKeyboard));
    fn::ini_write_string(s, section, "CfgGameQuality", WholeNumber(s, var::CfgGameQuality));
    fn::ini_write_string(s, section, "CfgGameLanguage", s.Global(var::CfgGameLanguage));
    fn::ini_write_string(s, section, "CfgGameTrain", WholeNumber(s, var::CfgGameTrain));
    fn::ini_write_string(s, section, "CfgGamepadEnabled", WholeNumber(s, var::CfgGamepadEnabled));
    fn::ini_write_string(s, section, "CfgCustomCursor", WholeNumber(s, var::CfgCustomCursor));
    fn::ini_write_string(s, section, "CfgUserSect", s.Global(var::CfgUserSect));
    fn::ini_close(s);
    // The globals and the file now agree, so a pending header request is settled.
    s.Global(var::CfgUpdateHdr) = 0;
    kzl::CallScript(s, kzl_Script_TLog, prefix + "End...");
    return Return(result, 1);
}

// The name goes into a quoted value of one line: it is stored without the characters that would break the line.
TaggedValue& kzl_Script_MainCfgWriteUser(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                         TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_MainCfgWriteUser");
    const Value prefix = "@MainCfgWriteUser() ";
    kzl::CallScript(s, kzl_Script_ILog, prefix + "(userName=" + Argument(argc, args, 0) + " Start...");
    // The cleaning on the next line works on what CfgPlayerName holds after this call, so the game
    // shows the same name that the file keeps.
    kzl::CallScript(s, kzl_Script_MainSetUserName, Argument(argc, args, 0));
    s.Global(var::CfgPlayerName) = StorableName(s, s.Global(var::CfgPlayerName));
    fn::ini_open(s, s.Global(var::CfgFile));
    // The section is the current one, not one found by the name: a caller storing another player
    // must have changed CfgUserSect through MainCfgWriteHdr first.
    const Value section = s.Global(var::CfgUserSect);
    fn::ini_write_string(s, section, "CfgSound", WholeNumber(s, var::CfgSound));
    fn::ini_write_string(s, section, "CfgMusic", WholeNumber(s, var::CfgMusic));
    fn::ini_write_string(s, section, "CfgGameSpeed", WholeNumber(s, var::CfgGameSpeed));
    fn::ini_write_string(s, section, "CfgAuraOption", WholeNumber(s, var::CfgAuraOption));
    fn::ini_write_string(s, section, "CfgPlayerName", s.Global(var::CfgPlayerName));
    fn::ini_write_string(s, section, "CfgMode", WholeNumber(s, var::CfgMode));
    fn::ini_write_string(s, section, "CfgIdlePlay", WholeNumber(s, var::CfgIdlePlay));
    fn::ini_write_string(s, section, "CfgStatTotalGameTime", WholeNumber(s, var::CfgStatTotalGameTime));
    fn::ini_write_string(s, section, "CfgDoruzuIndex", WholeNumber(s, var::CfgDoruzuIndex));
    fn::ini_write_string(s, section, "CfgLevel", WholeNumber(s, var::CfgLevel));
    for (int i = 0; i < kPlayableAnimals; ++i) {
        // Score lists are stored in the form of ds_list_write, the two arrays below in that of
        // ArrayToStr. MainCfgReadUser reverses each with its own counterpart, so a change of form
        // has to be made on both sides.
        fn::ini_write_string(s, section, ScoreListKey(s, i),
                             fn::ds_list_write(s, kzl::Element(s.Global(var::CfgAccScr), i)));
    }
    fn::ini_write_string(s, section, "CfgLastLevels",
                         kzl::CallScript(s, kzl_Script_ArrayToStr, s.Global(var::CfgLastLevels)));
    fn::ini_write_string(s, section, "CfgHighScr",
                         kzl::CallScript(s, kzl_Script_ArrayToStr, s.Global(var::CfgHighScr)));
    fn::ini_write_string(s, section, "CfgTotPoints", WholeNumber(s, var::CfgTotPoints));
    fn::ini_close(s);
    // Clears the pending player request only; a header request stays as it is.
    s.Global(var::CfgUpdateUsr) = 0;
    kzl::CallScript(s, kzl_Script_TLog, prefix + "End...");
    return Return(result, 1);
}

// Empties the file of the player sections and the game section but leaves the file itself;
// MainCreateCfg deletes it afterwards.
TaggedValue& kzl_Script_MainCfgClear(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_MainCfgClear");
    fn::ini_open(s, s.Global(var::CfgFile));
    // All numbers are tried, because a gap does not mean that no later section exists.
    for (int n = 0; n < kPlayerSections; ++n) {
        const Value section = PlayerSection(s, n);
        if (fn::ini_section_exists(s, section)) fn::ini_section_delete(s, section);
    }
    if (fn::ini_section_exists(s, s.Global(var::CfgGameSect))) fn::ini_section_delete(s, s.Global(var::CfgGameSect));
    fn::ini_close(s);
    return Return(result, 0);
}

TaggedValue& kzl_Script_MainCfgUpdate(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                      TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_MainCfgUpdate");
    // The arguments replace requests that are already pending. After MainSetFullScreen has asked
    // for a header write, a call with (0, 1) writes only the player and drops that request.
    s.Global(var::CfgUpdateHdr) = Argument(argc, args, 0);
    s.Global(var::CfgUpdateUsr) = Argument(argc, args, 1);
    // Without a usable file both flags keep their values and nothing is written; otherwise each
    // writer clears its own flag.
    if (Value(s.Global(var::CfgFileIO))) {
        if (Value(s.Global(var::CfgUpdateHdr))) {
            // The current section and name are passed back in, so an update stores the values
            // without switching the player.
            kzl::CallScript(s, kzl_Script_MainCfgWriteHdr, s.Global(var::CfgUserSect));
        }
        if (Value(s.Global(var::CfgUpdateUsr))) {
            kzl::CallScript(s, kzl_Script_MainCfgWriteUser, s.Global(var::CfgPlayerName));
        }
    }
    return Return(result, 0);
}

// The setters record their changes as write requests; the next MainCfgUpdate replaces those with its own.
TaggedValue& kzl_Script_MainCfgApply(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    // Hands the loaded values to the parts of the game that act on them, so it belongs after the
    // configuration has been read.
    kzl::Scope s(self, other, "kzl_Script_MainCfgApply");
    const Value prefix = "@MainCfgApply() ";
    kzl::CallScript(s, kzl_Script_TLog, prefix + "Start...");
    // Calls the window function directly, since MainSetFullScreen would also request a header
    // write for a value that has not changed.
    fn::window_set_fullscreen(s, s.Global(var::CfgFullScreen));
    kzl::CallScript(s, kzl_Script_MainSetGameTrain, s.Global(var::CfgGameTrain));
    kzl::CallScript(s, kzl_Script_MainSetQuality, s.Global(var::CfgGameQuality));
    kzl::CallScript(s, kzl_Script_MainSetGamepad, 0, s.Global(var::CfgGamepadEnabled));
    kzl::CallScript(s, kzl_Script_MainSetCustomCursor, s.Global(var::CfgCustomCursor));
    fn::window_set_caption(s, s.Global(var::TextGameLabel));
    kzl::CallScript(s, kzl_Script_MainSetKeyboard, s.Global(var::CfgKeyboard));
    kzl::CallScript(s, kzl_Script_MainSetGameLevel, s.Global(var::CfgLevel));
    kzl::CallScript(s, kzl_Script_MainSetMusic, s.Global(var::CfgMusic), 0);
    kzl::CallScript(s, kzl_Script_MainSetSound, s.Global(var::CfgSound), 0);
    kzl::CallScript(s, kzl_Script_MainSetGameSpeed, s.Global(var::CfgGameSpeed), 0);
    // The name box may not exist at this moment, so it is filled only when its instance does.
    if (fn::instance_exists(s, s.Global(var::InputBoxNameInst))) {
        kzl::CallScript(s, kzl_Script_inputbox_set_text, s.Global(var::InputBoxNameInst),
                        s.Global(var::CfgPlayerName));
    }
    kzl::CallScript(s, kzl_Script_TLog, prefix + "End...");
    return Return(result, 0);
}
