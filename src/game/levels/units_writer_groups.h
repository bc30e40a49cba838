// The groups both units writers place a section's prey, competitors and predators in, each through the unit placer
// at a location code drawn per group.
#pragma once

#include "core/game_code.h"

// A fifth more food in place of the prey, in one part of the section: small animals for a hunter, fruit otherwise.
void PlaceFoodForPrey(kzl::Scope& s, int section, bool carnivore, const kzl::Value& prey);
// The prey, made even, in two groups of half, or in pairs; or one unit at a time anywhere in the section.
void PlacePreyInHalves(kzl::Scope& s, int section, kzl::Value prey);
void PlacePreyInPairs(kzl::Scope& s, int section, kzl::Value prey);
void PlacePreyOneByOne(kzl::Scope& s, int section, const kzl::Value& prey);

// The competitors in one group, or in two of the larger half each when the roll (1 to 100) is below 35.
void PlaceCompetitorGroups(kzl::Scope& s, int section, const kzl::Value& competitors, const kzl::Value& roll);

// The predators a player meets: a quarter more for a bird of prey (rounded half to even).
kzl::Value PredatorsMet(kzl::Scope& s, const kzl::Value& predators);

// The two group sizes of a count split in two: the larger half each, so an odd count asks for one unit more.
kzl::Value LargerHalf(const kzl::Value& count);

// A roll of 1 to 100, by which a writer picks a section's pattern.
kzl::Value WriterRoll(kzl::Scope& s);

// One placement of count units of the object through the unit placer, at the location code.
void PlaceWriterUnits(kzl::Scope& s, int object, int spec, const kzl::Value& count, int section,
                      const kzl::Value& location);
