// Seeds of the targets over the game code's readers: the plain text of a protected save as the save writes it
// (its JSON, with this machine's device id), separated-values tables, and configuration files as the game writes
// them.
#include <string>

#include "ds/ds_entry_points.h"
#include "fuzz_game_code.h"
#include "game/shell/config_file.h"
#include "game/storage/protected_save.h"
#include "seeds.h"

namespace seeds {

Seeds ProtectedSaveSeeds() {
    fuzz::PrepareGameCode();
    const kzl::Value device = fuzz::RunScript(kzl_Script_safe_device_id);
    const std::string id = device.Text() != nullptr ? device.Text() : "";
    return {Of("{\"_safeini_devID\":\"" + id + "\",\"_safeini_salt\":\"qwerty\",\"name\":\"Fox\",\"level\":3.5}"),
            Of("{\"_safeini_devID\":\"" + id + "\",\"General_name\":\"Owl\",\"Player1_level\":2}"),
            Of("{\"_safeini_devID\":\"another device\"}")};
}

Seeds GameTextFileSeeds() {
    return {Of("name,level,score\r\nFox,3,120\r\n\r\nOwl,,7,extra\n"), Of("a;b;c\nd;e\n"), Of("one")};
}

// The file the game writes at its first start, and one with two players of its own.
Seeds ConfigFileSeeds() {
    fuzz::PrepareGameCode();
    // The sandbox is made first: its save area is where the game writes the file, which the seed then reads.
    const std::string saveFolder = fuzz::Sandbox().SaveFolder();
    fuzz::RunScript(kzl_Script_MainCfgInit);
    fuzz::RunScript(kzl_Script_MainCreateCfg);
    DataStructures_FreeAll();
    return {FileBytes(saveFolder + "Thicket_Saga.cfg"),
            Of("[Durnwhale]\r\nCfgGameId=\"Thicket Saga\"\r\nCfgUserSect=\"Player1\"\r\n[Player0]\r\n"
               "CfgPlayerName=\"Ann\"\r\nCfgSound=\"10\"\r\n[Player1]\r\nCfgPlayerName=\"Kite\"\r\nCfgSound=\"20\"\r\n")};
}

}  // namespace seeds
