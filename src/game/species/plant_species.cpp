#include "game/species/plant_species.h"

#include <iterator>

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/hud/diagnostics.h"
#include "game/shell/player_settings.h"
#include "game/species/level_biomes.h"
#include "game/units/behaviour_programme.h"
#include "game/units/species_record.h"
#include "game/units/unit_codes.h"
#include "game/units/unit_creation.h"
#include "game/units/unit_stats.h"
#include "game/utility/logic_helpers.h"
#include "game/utility/random_helpers.h"
#include "game_asset_indices.h"

using kzl::Value;

namespace {

constexpr int kPlantFamily = 10;
constexpr int kPlantScorePart = 20;
// The layer a sleeping plant lies on, and the awake layers of the greens and of the crop and the flower.
constexpr int kSleepingPlantLayer = 32;
constexpr int kAwakeVegetableLayer = -1;
constexpr int kAwakeFieldPlantLayer = 1;

constexpr int kClover = sprites::spr_206_clover;
constexpr int kTwigs = sprites::spr_210_twigs;
constexpr int kLettuce = sprites::spr_117_lettuce;
constexpr int kVegetable = sprites::spr_205_vegetable;
constexpr int kCabbage = sprites::spr_209_cabbage;
constexpr int kWatermelon = sprites::spr_118_watermelon;
constexpr int kPumpkin = sprites::spr_208_pumpkin;
constexpr int kFarmFlower = sprites::spr_116_farm_flower;
constexpr int kFlower = sprites::spr_207_flower;
// The farm's sub-biomes that grow the common flower.
constexpr int kFlowerFarmSubBiome = 4;
constexpr int kOtherFlowerFarmSubBiome = 5;
// Below this level percentage every twig of the level is green.
constexpr int kGreenTwigsBelow = 10;

// The greens' looks past the clover: the larger ones are worth more, fewer of them to a section.
struct VegetableLook {
    int sprite;
    const char* tag;
    double scoreFactor;
    bool roundedScore;
    int perSection;  // 0: the shared record's
};

constexpr VegetableLook kVegetableLooks[] = {
    {kTwigs, "Twigs", 1, false, 0},
    {kLettuce, "Lettuce", 1, false, 0},
    {kVegetable, "Vegetable", 2, false, 2},
    {kCabbage, "Cabbage", 2, false, 2},
    {kWatermelon, "Watermelon", 2.5, false, 1},
    {kPumpkin, "Pumpkin", 2.5, true, 1},
};

// The field crop's look by level percentage: below each bound its sprite, from the last bound on the last.
constexpr int kCropBounds[] = {17, 34, 51, 68, 85};
constexpr int kCropLooks[] = {sprites::spr_110_field_crop, sprites::spr_111_field_crop, sprites::spr_112_field_crop,
                              sprites::spr_113_field_crop, sprites::spr_114_field_crop, sprites::spr_115_field_crop};

// Still and blind; a bite is worth 20 and the whole plant 20 times a number drawn between the bounds.
void SetPlantIntel(kzl::Scope& s, int lowestTimes, int highestTimes) {
    const Value scoreMax = Value(kPlantScorePart) * kzl::CallScript(s, kzl_Script_IR, lowestTimes, highestTimes);
    kzl::CallScript(s, kzl_Script_SetUnitIntel, 0, s.Global(var::SPEED_ZERO), 100, 100, 1, kPlantScorePart,
                    scoreMax);
}

void SetPlantDay(kzl::Scope& s) {
    kzl::CallScript(s, kzl_Script_SetUnitBehavior, Value::Int64(unit::kRest), 20, Value::Int64(unit::kMove), 30,
                    Value::Int64(unit::kSleep), 10);
}

// No hunger, thirst or bite.
void SetPlantVitals(kzl::Scope& s) { kzl::CallScript(s, kzl_Script_SetUnitVitals, 0, 0, 0, 0, 1, 1, 0); }

void SetPlantId(kzl::Scope& s, const char* tag, int sprite) {
    kzl::CallScript(s, kzl_Script_SetUnitId, tag, sprite, Value::Int64(kPlantFamily),
                    Value::Int64(unit::kImmobileFood));
}

// Units per section and the seconds the plant stays away once eaten, the section's count drawn first.
void SetPlantCounters(kzl::Scope& s, const Value& perSection, const Value& awaySeconds) {
    kzl::CallScript(s, kzl_Script_SetUnitCounters, perSection, 1.1, awaySeconds);
}

void ShowPlantSpec(kzl::Scope& s) {
    s.SetVar(builtin_var::sprite_index, s.Self(var::_Spec));
    s.Self(var::_FoodWebSprite) = s.Self(var::_Spec);
}

void PlantBeginStep(kzl::Scope& s, int awakeLayer) {
    fn::event_inherited(s);
    s.Self(var::_LayerId) = kzl::CallScript(s, kzl_Script_Iff, Value(s.Self(var::_UState)) == unit::kSleep,
                                            kSleepingPlantLayer, awakeLayer);
}

// On a farm the level's percentage picks one common look, three times listed, and one large one beside it.
void AddVegetableLooks(kzl::Scope& s) {
    const Value list = s.Self(var::_SpecList);
    const Value biome = s.Global(var::LevelBiom);
    if (biome == level_biome::kGreenForest) {
        fn::ds_list_add(s, list, kClover, kTwigs, kPumpkin, kCabbage);
    } else if (biome == level_biome::kFarm) {
        const Value percent = s.Global(var::LevelRandomPercent);
        const int common = percent < 40 ? kClover : percent < 80 ? kLettuce : kVegetable;
        const int64_t largeRow = kzl::CallScript(s, kzl_Script_GetMod, percent, 3).Int64();
        const int large = largeRow == 0 ? kPumpkin : largeRow == 1 ? kCabbage : kWatermelon;
        fn::ds_list_add(s, list, common, common, common, large);
    } else if (biome == level_biome::kArctic) {
        fn::ds_list_add(s, list, kVegetable);
    } else if (biome == level_biome::kDesert) {
        fn::ds_list_add(s, list, kClover, kTwigs);
    } else {
        fn::ds_list_add(s, list, kPumpkin);
    }
}

const VegetableLook* FindVegetableLook(const Value& spec) {
    for (const VegetableLook& look : kVegetableLooks) {
        if (spec == look.sprite) return &look;
    }
    return nullptr;
}

// A sprite of no look is reported and becomes the clover.
void ApplyVegetableLook(kzl::Scope& s) {
    const VegetableLook* look = FindVegetableLook(s.Self(var::_Spec));
    if (look == nullptr) {
        if (Value(s.Self(var::_Spec)) != kClover) {
            kzl::CallScript(s, kzl_Script_LogSpecError);
            s.Self(var::_Spec) = kClover;
        }
        s.Self(var::_Tag) = "Clover";
        return;
    }
    s.Self(var::_Tag) = look->tag;
    if (look->sprite == kTwigs && Value(s.Global(var::LevelRandomPercent)) < kGreenTwigsBelow) {
        kzl::CallScript(s, kzl_Script_SetUnitBlend, 100, fn::make_colour_rgb(s, 0, 255, 0));
    }
    if (look->perSection == 0) return;
    Value part = s.Self(var::_ScorePart) * look->scoreFactor;
    Value max = s.Self(var::_ScoreMax) * look->scoreFactor;
    if (look->roundedScore) {
        part = fn::round(s, part);
        max = fn::round(s, max);
    }
    s.Self(var::_ScorePart) = part;
    s.Self(var::_ScoreMax) = max;
    SetPlantCounters(s, look->perSection, kzl::CallScript(s, kzl_Script_IR, 25, 35));
}

// The level's percentage alone picks the look, so every crop of a level is alike.
int CropLook(const Value& percent) {
    for (size_t i = 0; i < std::size(kCropBounds); ++i) {
        if (percent < kCropBounds[i]) return kCropLooks[i];
    }
    return kCropLooks[std::size(kCropLooks) - 1];
}

}  // namespace

void kzl_Object_ObjVegi_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjVegi_Create_0");
    fn::event_inherited(s);
    kzl::CallScript(s, kzl_Script_SetLayerId, 4);
    SetPlantId(s, "Clover", kClover);
    SetPlantIntel(s, 30, 40);
    const Value perSection = kzl::CallScript(s, kzl_Script_IR, 10, 12);
    SetPlantCounters(s, perSection, kzl::CallScript(s, kzl_Script_IR, 25, 35));
    SetPlantDay(s);
    SetPlantVitals(s);
    kzl::CallScript(s, kzl_Script_SetUnitImageStyle, 0, 0, 0, 1, 1, 2, 2, -1, -1, 0, 0, 0, 0, 0, 0.25);
    AddVegetableLooks(s);
    s.Self(var::_Spec) = kzl::CallScript(s, kzl_Script_GetStandardSpec);
    ApplyVegetableLook(s);
    ShowPlantSpec(s);
    kzl::CallScript(s, kzl_Script_PostProcessUnit);
}

// The crop lies below the other units; its list is filled on farms only, and never consulted.
void kzl_Object_ObjVegiCrop_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjVegiCrop_Create_0");
    fn::event_inherited(s);
    kzl::CallScript(s, kzl_Script_SetLayerId, 1);
    s.Self(var::_LayerId) = 0;
    SetPlantId(s, "Vegetable", kCropLooks[0]);
    SetPlantIntel(s, 35, 45);
    SetPlantDay(s);
    SetPlantVitals(s);
    kzl::CallScript(s, kzl_Script_SetUnitImageStyle, 0, 0, 0, 1, 1, 2, 2, -1, -1, 0, 0, 0, 0, 0, 0.28);
    if (Value(s.Global(var::LevelBiom)) == level_biome::kFarm) {
        for (int look : kCropLooks) fn::ds_list_add(s, s.Self(var::_SpecList), look);
    }
    const Value awaySeconds = kzl::CallScript(s, kzl_Script_IR, 35, 40);
    s.Self(var::_Spec) = CropLook(s.Global(var::LevelRandomPercent));
    ShowPlantSpec(s);
    SetPlantCounters(s, kzl::CallScript(s, kzl_Script_IR, 10, 12), awaySeconds);
    kzl::CallScript(s, kzl_Script_PostProcessUnit);
}

// The flower rests on one bloom, picked by the step it was made in or by that step's random percentage, shows the
// next-to-last frame while its programme moves and the last asleep.
void kzl_Object_ObjVegiFlower_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjVegiFlower_Create_0");
    fn::event_inherited(s);
    kzl::CallScript(s, kzl_Script_SetLayerId, 1);
    s.Self(var::_LayerId) = 2;
    SetPlantId(s, "Flower", kFlower);
    SetPlantIntel(s, 35, 45);
    SetPlantDay(s);
    SetPlantVitals(s);
    const Value subBiome = s.Global(var::LevelSubBiom);
    const bool farmFlower = Value(s.Global(var::LevelBiom)) == level_biome::kFarm &&
                            subBiome != kFlowerFarmSubBiome && subBiome != kOtherFlowerFarmSubBiome;
    fn::ds_list_add(s, s.Self(var::_SpecList), farmFlower ? kFarmFlower : kFlower);
    s.Self(var::_Spec) = kzl::CallScript(s, kzl_Script_GetStandardSpec);
    Value awaySeconds;
    if (Value(s.Self(var::_Spec)) == kFarmFlower) {
        awaySeconds = kzl::CallScript(s, kzl_Script_IR, 35, 45);
    } else {
        if (Value(s.Self(var::_Spec)) != kFlower) {
            kzl::CallScript(s, kzl_Script_LogSpecError);
            s.Self(var::_Spec) = kFlower;
        }
        awaySeconds = kzl::CallScript(s, kzl_Script_IR, 30, 35);
    }
    ShowPlantSpec(s);
    SetPlantCounters(s, kzl::CallScript(s, kzl_Script_IR, 10, 12), awaySeconds);
    SetPlantDay(s);
    const Value frames = fn::sprite_get_number(s, s.Var(builtin_var::sprite_index));
    const Value blooms = frames - 2;
    const Value byStep = kzl::CallScript(s, kzl_Script_GetMod, s.Global(var::HeartBeat), blooms);
    const Value byPercent = kzl::CallScript(s, kzl_Script_GetMod, s.Global(var::FrameRandomPercent), blooms);
    const Value bloom = fn::choose(s, byStep, byPercent);
    const Value asleep = frames - 1;
    kzl::CallScript(s, kzl_Script_SetUnitImageStyle, 0, bloom, bloom, blooms, blooms, asleep, asleep, -1, -1, 0, 0,
                    0, 0, 0, 0.1);
    kzl::CallScript(s, kzl_Script_PostProcessUnit);
}

void kzl_Object_ObjVegi_Step_1(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjVegi_Step_1");
    PlantBeginStep(s, kAwakeVegetableLayer);
}

void kzl_Object_ObjVegiCrop_Step_1(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjVegiCrop_Step_1");
    PlantBeginStep(s, kAwakeFieldPlantLayer);
}

void kzl_Object_ObjVegiFlower_Step_1(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjVegiFlower_Step_1");
    PlantBeginStep(s, kAwakeFieldPlantLayer);
}
