// The numbers units fight and move by: damage between two units, the strength factor of a pack, whether a weak
// unit keeps away from a threat, the neighbouring speed classes, the look of a new unit, and statistics in
// percent for displays. Queries only: apart from their diagnostic log lines they write nothing.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

TaggedValue& kzl_Script_GetPackStrength(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                        TaggedValue** args);
TaggedValue& kzl_Script_GetStandardSpec(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                        TaggedValue** args);
TaggedValue& kzl_Script_GetStatAcuity(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                      TaggedValue** args);
TaggedValue& kzl_Script_GetStatHealth(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                      TaggedValue** args);
TaggedValue& kzl_Script_GetStatSpeed(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                     TaggedValue** args);
TaggedValue& kzl_Script_GetStatStrength(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                        TaggedValue** args);
TaggedValue& kzl_Script_GetTooWeakToFight(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                          TaggedValue** args);
TaggedValue& kzl_Script_GetUnitDamage(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                      TaggedValue** args);
TaggedValue& kzl_Script_GetUnitEnergy(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                      TaggedValue** args);
TaggedValue& kzl_Script_GetUnitSpeedDowngrade(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                              TaggedValue** args);
TaggedValue& kzl_Script_GetUnitSpeedUpgrade(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                            TaggedValue** args);
