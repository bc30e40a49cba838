// The game's configuration file: the input as the file in the save area, read at start-up as the main object does
// it (first values, then the file checked, read, or made again), then players looked up by name and section.
#include "ds/ds_entry_points.h"
#include "fuzz_game_code.h"
#include "game/shell/config_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    fuzz::PrepareGameCode();
    fuzz::PutFile(fuzz::Sandbox().SaveFolder() + "Thicket_Saga.cfg", bytes, size);
    fuzz::RunScript(kzl_Script_MainCfgInit);
    fuzz::RunScript(kzl_Script_MainCreateCfg);
    fuzz::RunScript(kzl_Script_MainCfgReadUser, "", "Kite");
    fuzz::RunScript(kzl_Script_MainCfgReadUserSect, "Bo", 1);
    DataStructures_FreeAll();
    return 0;
}
