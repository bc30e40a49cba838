#include "game/levels/biome_settings.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_constants.h"
#include "game/game_variables.h"
#include "game/levels/level_powerups.h"
#include "game/shell/game_log.h"
#include "game/utility/random_helpers.h"

using kzl::Argument;
using kzl::Return;
using kzl::Value;

namespace {

constexpr int kNoColour = -4;
constexpr int kGreenShadow = 2113568;  // rgb(32, 64, 32)

constexpr int kFarm = 4;
constexpr int kSnowyFarm = 6;  // the farm's sub-biome whose weather is snow

// A biome's look. A biome with no shadow alpha or reflection of its own holds the defaults (0.7, not reflecting).
struct BiomeLook {
    int code;
    const char* chunkPrefix;
    int themeColor;
    double shadowAlpha;
    int shadowBlend;
    int shadowReflecting;
    int mostEvents;  // weather events: 1 to this many
};

// In the order the game tries the codes.
constexpr BiomeLook kBiomeLooks[] = {
    {1, "RoomGreen_", 32768, 0.7, kGreenShadow, 0, 4},  // green forest: green
    {2, "RoomArctic_", 12632256, 0.7, 7361620, 1, 3},   // arctic: silver, shadows rgb(84, 84, 112)
    {kFarm, "RoomFarm_", 2971778, 0.7, kBlack, 0, 3},   // farm: rgb(130, 88, 45)
    {16, "RoomGreen_", 255, 0.8, kBlack, 0, 3},         // volcano: red
    {32, "RoomGreen_", 65280, 0.9, kBlack, 0, 3},       // swamp: lime
    {8, "RoomGreen_", 16711935, 0.9, kBlack, 0, 4},     // cave: magenta
    {64, "RoomGreen_", 65535, 0.55, kBlack, 0, 3},      // desert: yellow
};

// The defaults every level starts from, with a new random percentage for the level's choices.
void ResetLevelLook(kzl::Scope& s) {
    s.Global(var::LevelPondArray) = 0;
    s.Global(var::LevelRandomPercent) = fn::irandom_range(s, 1, 100);
    s.Global(var::LevelHBorder) = 448;
    s.Global(var::LevelVBorder) = 256;
    s.Global(var::LevelExitScoreRequired) = 1000;
    s.Global(var::LevelExitKeysRequired) = 0;
    s.Global(var::LevelExitKeysCount) = 0;
    s.Global(var::LevelRoomColor) = kNoColour;
    s.Global(var::LevelBlend) = kNoColour;
    s.Global(var::LevelBlendRatio) = 0.5;
    s.Global(var::LevelAlpha) = 1;
    s.Global(var::LevelShadowAlpha) = 0.7;
    s.Global(var::LevelShadowBlend) = kGreenShadow;
    s.Global(var::LevelShadowScale) = 1;
    s.Global(var::LevelShadowReflecting) = 0;
    s.Global(var::LevelEvents) = 0;
}

// Per section, the prey, predators and competitors the units writers plan from: more predators and fewer prey as
// the difficulty rises; any mode but medium and hard counts as easy.
void SetPopulation(kzl::Scope& s) {
    const Value mode = s.Global(var::CfgMode);
    if (mode == 1) {
        s.Global(var::LevelMaxPrey) = 5;
        s.Global(var::LevelMaxPred) = 3;
        s.Global(var::LevelMaxComp) = 1;
    } else if (mode == 2) {
        s.Global(var::LevelMaxPrey) = 5;
        s.Global(var::LevelMaxPred) = 4;
        s.Global(var::LevelMaxComp) = 1;
    } else {
        s.Global(var::LevelMaxPrey) = 6;
        s.Global(var::LevelMaxPred) = 2;
        s.Global(var::LevelMaxComp) = 1;
    }
}

const BiomeLook* FindLook(const Value& biome) {
    for (const BiomeLook& look : kBiomeLooks) {
        if (biome == look.code) return &look;
    }
    return nullptr;
}

}  // namespace

TaggedValue& kzl_Script_SetLevelBiom(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                     TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_SetLevelBiom");
    ResetLevelLook(s);
    kzl::CallScript(s, kzl_Script_ResetLevelPowerups);
    SetPopulation(s);
    s.Global(var::LevelBiom) = Value::Int64(0);
    s.Global(var::LevelSubBiom) = Value::Int64(0);
    s.Global(var::LevelBiomPrefix) = "RoomGreen_";
    s.Global(var::LevelMaxSections) = 16;
    s.Global(var::LevelBiom) = Argument(argc, args, 0);
    s.Global(var::LevelSubBiom) = Argument(argc, args, 1);
    s.Global(var::LevelBlend) = Argument(argc, args, 2);

    const BiomeLook* look = FindLook(s.Global(var::LevelBiom));
    if (look == nullptr) {
        kzl::CallScript(s, kzl_Script_ELog, "Invalid Biom");
        return Return(result, 0);
    }
    s.Global(var::LevelBiomPrefix) = look->chunkPrefix;
    s.Global(var::LevelThemeColor) = look->themeColor;
    s.Global(var::LevelShadowAlpha) = look->shadowAlpha;
    s.Global(var::LevelShadowBlend) = look->shadowBlend;
    s.Global(var::LevelShadowReflecting) = look->shadowReflecting;
    s.Global(var::LevelEvents) = kzl::CallScript(s, kzl_Script_IR, 1, look->mostEvents);
    if (look->code == kFarm && s.Global(var::LevelSubBiom) == kSnowyFarm) {
        s.Global(var::LevelShadowAlpha) = 0.6;
        s.Global(var::LevelShadowBlend) = kGreenShadow;
        s.Global(var::LevelShadowReflecting) = 1;
        s.Global(var::LevelThemeColor) = 15790320;  // rgb(240, 240, 240)
    }
    s.Global(var::LevelThemeColorArr)
        .SetElement(Value_GetInt32(Value(s.Global(var::CfgLevel)).Raw()), s.Global(var::LevelThemeColor));
    return Return(result, 0);
}
