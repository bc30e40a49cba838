// Member maps made from a ready layout: many objects that start with the same members in the same places copy
// the layout instead of filing each member, which probes the same way every time.
#pragma once

#include <cstdint>
#include <span>

#include "core/member_map.h"
#include "core/object_base.h"

// A new map with model's capacity, count and entries, every entry in its place (values are shared with model).
MemberMap* MemberMap_CreateCopy(const MemberMap* model);

// Gives an object without a member map one laid out as layout (same capacity, every entry in the same place), each
// member a value holding a bitwise copy of layout's value there: only for values that own nothing. places lists
// layout's used entries. When spare is given and holds a map, the object takes that map and its values (no new
// map, no copy of the entries, no value taken); otherwise the map is a new copy of layout with new values.
void ZARaziduRira_FileMembersLike(ZARaziduRira* object, const MemberMap* layout, std::span<const int32_t> places,
                                  MemberMap** spare);

// Releases every member of object when its map is still laid out as layout: the same capacity and members at exactly
// the used places listed (ascending) in places; a release that visits only those places instead of the whole map.
// False (nothing done) when the map no longer has that layout. The map is then deleted, or, when spare is given and
// empty and every member keeps layout's key, kept there with its released values for the next object filed like it.
bool ZARaziduRira_ReleaseMembersLaidOutAs(ZARaziduRira* object, const MemberMap* layout,
                                          std::span<const int32_t> places, MemberMap** spare);

// Gives the values of the map kept in spare back to be reused, deletes the map and empties spare. places are the
// layout's used entries, where its values sit.
void MemberLayout_DeleteSpare(MemberMap** spare, std::span<const int32_t> places);
